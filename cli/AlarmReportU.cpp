/*
 * Prints a row for each alarm in the data document, as text lines or as one JSON object, with the
 * moment it will next ring. RunAlarms checks its arguments before it reads the document, takes the
 * clock once for the whole list, and asks NextAlarmMoment for the scheduled moment, which a
 * pending snooze may then replace. Moments are local days with a fraction, and one counts as still
 * to come until AlarmTolerance has passed.
 */
#include "cli/AlarmReportU.h"

#include "base/ClockU.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Same index as the day flags in TWeekdays, Sunday at 0, so the order has to match them.
const char *const DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

} // namespace

std::optional<TDateTime> NextAlarmMoment(TAlarmKind kind, TDateTime time, const TWeekdays &days,
                                         TDateTime now)
{
    // The day arithmetic below needs a finite time with a valid date; without one there is no next
    // moment.
    if (!std::isfinite(time) || !DateOf(time).isValid())
        return std::nullopt;
    if (kind == TAlarmKind::Once) {
        if (time > now - AlarmTolerance)
            return time;
        return std::nullopt;
    }
    const TDateTime timeOfDay = time - std::floor(time);
    const TDateTime today = std::floor(now);
    // Eight days, not seven: when just today's weekday is ticked and its time is past the
    // tolerance, the next ringing is a week on. With now at 46204.5 and a time of day of 0.25, d =
    // 0 gives 46204.25 and d = 7 gives 46211.25.
    for (int d = 0; d <= 7; ++d) {
        const TDateTime day = today + d;
        const TDateTime moment = day + timeOfDay;
        if (days[static_cast<size_t>(WeekdayOf(day) - 1)] && moment > now - AlarmTolerance)
            return moment;
    }
    return std::nullopt;
}

int RunAlarms(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {});
    const TCliFormat format = args.Format();
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("alarms has no --csv")};
    if (!args.Words().isEmpty())
        throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(args.Words().first())};
    const IXMLConfigType root = ReadDataDocument(call);
    const TDateTime now = Clock().Now();

    // One converter for the whole list, since it keeps the last UTC offset it worked out.
    TLocalTimes times;
    QJsonArray alarms;
    for (const IXMLAlarmInfoType &a : root->Alarm()->Items()) {
        // Unreadable day flags tick nothing; an unreadable kind shows as Once.
        const TAlarmRecord record = ReadAlarm(*a);
        // The fallback is for display: record.Kind is tested again below, so such an alarm gets no
        // scheduled moment.
        const TAlarmKind kind = record.Kind.value_or(TAlarmKind::Once);
        const TWeekdays &days = record.Days;
        QStringList dayNames;
        QJsonArray dayArray;
        for (size_t i = 0; i < days.size(); ++i)
            if (days[i]) {
                dayNames << QLatin1String(DayNames[i]).left(3);
                dayArray.append(QLatin1String(DayNames[i]));
            }
        // An alarm switched off never rings: it has no next moment.
        const bool enabled = AlarmEnabled(*a);
        std::optional<TDateTime> next = enabled && record.Kind && record.Time
                                            ? NextAlarmMoment(kind, *record.Time, days, now)
                                            : std::nullopt;
        // A waiting snooze comes first: it rings within minutes of its occasion.
        if (const std::optional<TDateTime> snoozed = ReadSnoozedUntil(*a);
            enabled && snoozed && *snoozed > now - AlarmTolerance && (!next || *snoozed < *next))
            next = snoozed;
        const QString recurrence = RecurrenceText(kind);
        if (format == TCliFormat::Json) {
            // next is null both for an alarm switched off and for one with nothing to come;
            // enabled tells them apart.
            alarms.append(QJsonObject{
                {QStringLiteral("title"), record.Title},
                {QStringLiteral("recurrence"), recurrence},
                {QStringLiteral("kind"), static_cast<int>(kind)},
                {QStringLiteral("days"), dayArray},
                {QStringLiteral("enabled"), enabled},
                {QStringLiteral("next"), next ? QJsonValue(times.Iso(*next)) : QJsonValue()}});
        } else {
            *call.Out << (next      ? times.Iso(*next)
                          : enabled ? QStringLiteral("none                     ")
                                    : QStringLiteral("off                      "))
                      << ' ' << recurrence.leftJustified(9) << ' '
                      << (dayNames.isEmpty() ? QStringLiteral("-")
                                             : dayNames.join(QLatin1Char(',')))
                      << ' ' << record.Title << '\n';
        }
    }
    if (format == TCliFormat::Json)
        *call.Out << QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("alarms"), alarms}}).toJson());
    return CliOk;
}
