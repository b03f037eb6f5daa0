/*
 * Works out when alarms ring and what Snooze and Stop do to the stored ones. A moment is a count
 * of days whose fraction is the time of day, so one-time alarms are compared by the whole value
 * and recurring ones by the fraction and the weekday. NextAlarmMoment finds the next moment of one
 * alarm, and the two list-wide functions reduce those to the earliest, as a wait or as a UTC
 * moment. The rest makes the display texts and the preset weekdays.
 */
#include "alarms/AlarmU.h"

#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "config/FieldReaderU.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

double FractionOfDay(TDateTime value)
{
    return value - std::trunc(value);
}

// Closer than one second, judged in whole milliseconds so that two moments
// exactly one second apart are never due through a rounding error.
bool WithinTolerance(double days)
{
    constexpr double ToleranceMs = 1000.0; // AlarmTolerance
    // The window lies on both sides of the moment: 999 ms early and 999 ms late both pass, 1000 ms
    // does not. Checks one second apart can therefore find the same alarm due twice.
    return std::round(std::fabs(days) * MSecsPerDay) < ToleranceMs;
}

} // namespace

int WeekdayOf(TDateTime value)
{
    // Day 0, 1899-12-30, was a Saturday.
    const double day = std::floor(value);
    // Adding 6 puts Sunday at 0: day 0 gives 6 and so 7, Saturday; day 1 gives 0 and so 1, Sunday.
    // Before day 0 fmod turns negative, hence the added 7: day -7 gives -1, then 6, again
    // Saturday.
    const double r = std::fmod(day + 6.0, 7.0);
    return static_cast<int>(r < 0 ? r + 7.0 : r) + 1;
}

// Looks at neither the switched-off state nor a waiting snooze; callers have to check those
// themselves.
bool IsAlarmDue(TAlarmKind kind, TDateTime time, const TWeekdays &days, TDateTime now)
{
    if (kind == TAlarmKind::Once)
        return WithinTolerance(now - time);
    // The flags alone decide, not the kind: a Workdays alarm with no day ticked is never due.
    if (!days[static_cast<size_t>(WeekdayOf(now) - 1)])
        return false;
    return WithinTolerance(FractionOfDay(now) - FractionOfDay(time));
}

std::optional<TDateTime> NextAlarmMoment(TXMLAlarmInfoType &alarm, TDateTime now)
{
    if (!AlarmEnabled(alarm))
        return std::nullopt;
    std::optional<TDateTime> best;
    // A moment less than a second past still counts, so an alarm just due is not skipped to its
    // next day. A one-time alarm from an hour ago yields nothing.
    const TDateTime earliest = now - AlarmTolerance;
    const auto consider = [&best, earliest](TDateTime moment) {
        if (moment >= earliest && (!best || moment < *best))
            best = moment;
    };
    // Considered before the other fields, so a snooze still counts when the kind or time below
    // cannot be read. Otherwise the earlier of the two moments wins.
    if (const std::optional<TDateTime> snoozed = ReadSnoozedUntil(alarm))
        consider(*snoozed);
    TFieldReader read;
    const std::optional<TAlarmKind> kind = ReadAlarmKind(alarm, read);
    const std::optional<TDateTime> time = ReadAlarmTime(alarm, read);
    if (!kind || !time)
        return best;
    if (*kind == TAlarmKind::Once) {
        consider(*time);
        return best;
    }
    const TWeekdays days = ReadAlarmDays(alarm, read);
    if (!read.Ok())
        return best;
    // Today's time of day if still ahead, else the next ticked weekday's.
    for (int d = 0; d <= 7; ++d) {
        // Eight days are tried, because today's weekday may be the only one ticked: on Monday at
        // 08:00, an alarm for Mondays at 07:00 fails at d = 0 and is found at d = 7.
        const TDateTime day = std::floor(now) + d;
        const TDateTime moment = day + FractionOfDay(*time);
        if (days[static_cast<size_t>(WeekdayOf(day) - 1)] && moment >= earliest) {
            consider(moment);
            break;
        }
    }
    return best;
}

qint64 MsUntilNextAlarm(TXMLAlarmType &list, TDateTime now)
{
    qint64 best = -1;
    for (const IXMLAlarmInfoType &alarm : list.Items()) {
        const std::optional<TDateTime> moment = NextAlarmMoment(*alarm, now);
        if (!moment)
            continue;
        // Aims at the start of the due window: a moment 10 seconds ahead gives 9000. One whose
        // window has already opened gives 0, as a negative wait would be mistaken for the -1 that
        // means none.
        const qint64 in =
            std::max<qint64>(0, DateTimeToMSecs(*moment - AlarmTolerance) - DateTimeToMSecs(now));
        best = best < 0 ? in : std::min(best, in);
    }
    return best;
}

std::optional<qint64> NextAlarmUtcMs(TXMLAlarmType &list)
{
    const TDateTime now = Clock().Now();
    std::optional<TDateTime> best;
    for (const IXMLAlarmInfoType &alarm : list.Items()) {
        const std::optional<TDateTime> moment = NextAlarmMoment(*alarm, now);
        if (moment && (!best || *moment < *best))
            best = moment;
    }
    if (!best)
        return std::nullopt;
    TLocalTimes local;
    // Local times cannot simply be subtracted: if the clocks go forward an hour in between, 8
    // hours on the clock are 25200 real seconds.
    return Clock().UtcMSecs() + local.Seconds(now, *best) * 1000;
}

void ApplySnooze(TXMLAlarmInfoType &alarm)
{
    TFieldReader read;
    // Counts from the stored moment, not from the clock, so two snoozes take 07:00 to 07:10, and
    // 23:58 moves into the next day. Time itself changes here, unlike with SetSnoozedUntil.
    if (const std::optional<TDateTime> time = ReadAlarmTime(alarm, read))
        alarm.SetTime(*time + SnoozeInterval);
}

bool ApplyStop(TXMLAlarmType &list, const IXMLAlarmInfoType &alarm)
{
    TFieldReader read;
    const std::optional<TDateTime> time = ReadAlarmTime(*alarm, read);
    if (!time)
        return false;
    alarm->SetTime(*time);
    // An unreadable kind is an empty optional, which never equals Once, so such an alarm is kept.
    if (ReadAlarmKind(*alarm, read) != TAlarmKind::Once)
        return false;
    return list.Remove(alarm) >= 0;
}

QString RecurrenceText(TAlarmKind kind)
{
    switch (kind) {
    case TAlarmKind::Once:
        return QCoreApplication::translate("TAlarm", "Once");
    case TAlarmKind::EveryDay:
        return QCoreApplication::translate("TAlarm", "Every day");
    case TAlarmKind::Workdays:
        return QCoreApplication::translate("TAlarm", "Workdays");
    case TAlarmKind::Weekend:
        return QCoreApplication::translate("TAlarm", "Weekend");
    case TAlarmKind::Custom:
        return QCoreApplication::translate("TAlarm", "Custom");
    }
    // Only a hand-edited document holds another kind; it rings by its days.
    return QCoreApplication::translate("TAlarm", "Custom");
}

QString SnoozedRecurrenceText(const QString &recurrence, TDateTime snoozedUntil)
{
    const QString snoozed =
        QCoreApplication::translate("TAlarm", "snoozed until %1").arg(AlarmTimeText(snoozedUntil));
    return recurrence.isEmpty() ? snoozed : recurrence + QStringLiteral(", ") + snoozed;
}

QString AlarmTimeText(TDateTime time)
{
    if (!std::isfinite(time))
        return QString();
    const QTime t = TimeOf(time);
    // A time that is not valid is shown as midnight.
    return QLocale::system().toString(t.isValid() ? t : QTime(0, 0),
                                      ShortTimeFormatWithoutSeconds());
}

TWeekdays WeekdayPreset(TAlarmKind kind)
{
    // Sunday comes first, so Monday to Friday are indexes 1 to 5 and the weekend is 0 and 6.
    if (kind == TAlarmKind::Workdays)
        return {false, true, true, true, true, true, false};
    if (kind == TAlarmKind::Weekend)
        return {true, false, false, false, false, false, true};
    return {true, true, true, true, true, true, true};
}
