#include "alarms/AlarmU.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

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
    return std::round(std::fabs(days) * MSecsPerDay) < ToleranceMs;
}

} // namespace

int WeekdayOf(TDateTime value)
{
    // Day 0, 1899-12-30, was a Saturday.
    const double day = std::floor(value);
    const double r = std::fmod(day + 6.0, 7.0);
    return static_cast<int>(r < 0 ? r + 7.0 : r) + 1;
}

bool IsAlarmDue(int kind, TDateTime time, const TWeekdays &days, TDateTime now)
{
    if (kind == 0)
        return WithinTolerance(now - time);
    if (!days[static_cast<size_t>(WeekdayOf(now) - 1)])
        return false;
    return WithinTolerance(FractionOfDay(now) - FractionOfDay(time));
}

bool IsAlarmDue(TXMLAlarmInfoType &alarm, TDateTime now)
{
    const int kind = alarm.Occurence()->Kind();
    const TDateTime time = alarm.Time();
    if (kind == 0)
        return IsAlarmDue(kind, time, {}, now);
    // The time of day rules out nearly every alarm: read the seven days only then.
    if (!IsAlarmDue(kind, time, WeekdayPreset(1), now))
        return false;
    return IsAlarmDue(kind, time, AlarmDays(alarm), now);
}

TWeekdays AlarmDays(TXMLAlarmInfoType &alarm)
{
    const auto d = alarm.Occurence()->Days();
    return {d->Sunday() != 0,   d->Monday() != 0, d->Tuesday() != 0, d->Wednesday() != 0,
            d->Thursday() != 0, d->Friday() != 0, d->Saturday() != 0};
}

void SetAlarmDays(TXMLAlarmInfoType &alarm, const TWeekdays &days)
{
    const auto d = alarm.Occurence()->Days();
    d->SetSunday(days[0] ? 1 : 0);
    d->SetMonday(days[1] ? 1 : 0);
    d->SetTuesday(days[2] ? 1 : 0);
    d->SetWednesday(days[3] ? 1 : 0);
    d->SetThursday(days[4] ? 1 : 0);
    d->SetFriday(days[5] ? 1 : 0);
    d->SetSaturday(days[6] ? 1 : 0);
}

void ApplySnooze(TXMLAlarmInfoType &alarm)
{
    alarm.SetTime(alarm.Time() + SnoozeInterval);
}

bool ApplyStop(TXMLAlarmType &list, const IXMLAlarmInfoType &alarm)
{
    alarm->SetTime(alarm->Time());
    if (alarm->Occurence()->Kind() != 0)
        return false;
    return list.Remove(alarm) >= 0;
}

QString RecurrenceText(int kind)
{
    switch (kind) {
    case 0:
        return QCoreApplication::translate("TAlarm", "Once");
    case 1:
        return QCoreApplication::translate("TAlarm", "Every day");
    case 2:
        return QCoreApplication::translate("TAlarm", "Workdays");
    case 3:
        return QCoreApplication::translate("TAlarm", "Weekend");
    case 4:
        return QCoreApplication::translate("TAlarm", "Custom");
    default:
        // Only a hand-edited document holds such a kind; it rings by its days.
        return QCoreApplication::translate("TAlarm", "Custom");
    }
}

QString ShortTimeFormatWithoutSeconds()
{
    return TimeFormatWithoutSeconds(QLocale::system().timeFormat(QLocale::ShortFormat));
}

QString TimeFormatWithoutSeconds(QString format)
{
    // Drop the seconds together with the separator before them ("HH:mm:ss" -> "HH:mm").
    static const QRegularExpression seconds(QStringLiteral("[^Hhmap]?s+(\\.z+)?"));
    format.remove(seconds);
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    return format.trimmed();
}

QString AlarmTimeText(TDateTime time)
{
    if (!std::isfinite(time))
        return QString();
    const QTime t = TimeOf(time);
    return QLocale::system().toString(t.isValid() ? t : QTime(0, 0),
                                      ShortTimeFormatWithoutSeconds());
}

TWeekdays WeekdayPreset(int kind)
{
    switch (kind) {
    case 2:
        return {false, true, true, true, true, true, false};
    case 3:
        return {true, false, false, false, false, false, true};
    default:
        return {true, true, true, true, true, true, true};
    }
}
