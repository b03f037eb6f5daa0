#include "cli/AlarmReportU.h"

#include "base/ClockU.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const char *const DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

} // namespace

std::optional<TDateTime> NextAlarmMoment(int kind, TDateTime time, const TWeekdays &days,
                                         TDateTime now)
{
    if (!std::isfinite(time) || !DateOf(time).isValid())
        return std::nullopt;
    if (kind == 0) {
        if (time > now - AlarmTolerance)
            return time;
        return std::nullopt;
    }
    const TDateTime timeOfDay = time - std::floor(time);
    const TDateTime today = std::floor(now);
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

    TLocalTimes times;
    QJsonArray alarms;
    for (const IXMLAlarmInfoType &a : root->Alarm()->Items()) {
        int kind = 0;
        TDateTime time = 0;
        TWeekdays days{};
        bool readable = true;
        try {
            kind = a->Occurence()->Kind();
            time = a->Time();
        } catch (const EBriskenError &) {
            readable = false;
        }
        try {
            days = AlarmDays(*a);
        } catch (const EBriskenError &) {
            // Unreadable day flags tick nothing.
        }
        QStringList dayNames;
        QJsonArray dayArray;
        for (size_t i = 0; i < days.size(); ++i)
            if (days[i]) {
                dayNames << QLatin1String(DayNames[i]).left(3);
                dayArray.append(QLatin1String(DayNames[i]));
            }
        const std::optional<TDateTime> next =
            readable ? NextAlarmMoment(kind, time, days, now) : std::nullopt;
        const QString recurrence = RecurrenceText(kind);
        if (format == TCliFormat::Json) {
            alarms.append(QJsonObject{
                {QStringLiteral("title"), a->Title()},
                {QStringLiteral("recurrence"), recurrence},
                {QStringLiteral("kind"), kind},
                {QStringLiteral("days"), dayArray},
                {QStringLiteral("next"), next ? QJsonValue(times.Iso(*next)) : QJsonValue()}});
        } else {
            *call.Out << (next ? times.Iso(*next) : QStringLiteral("none                     "))
                      << ' ' << recurrence.leftJustified(9) << ' '
                      << (dayNames.isEmpty() ? QStringLiteral("-")
                                             : dayNames.join(QLatin1Char(',')))
                      << ' ' << a->Title() << '\n';
        }
    }
    if (format == TCliFormat::Json)
        *call.Out << QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("alarms"), alarms}}).toJson());
    return CliOk;
}
