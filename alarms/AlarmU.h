#pragma once

#include "config/ConfigU.h"

#include <QString>

#include <array>

/// How far a snoozed alarm moves: five minutes.
inline constexpr TDateTime SnoozeInterval = 5.0 / 1440.0;
/// An alarm is due while the clock is closer to it than this: one second.
inline constexpr TDateTime AlarmTolerance = 1.0 / 86400.0;

/// The seven weekday flags in document order: Sunday first, Saturday last.
using TWeekdays = std::array<bool, 7>;

/// The weekday of a local date-time, 1 = Sunday to 7 = Saturday.
int WeekdayOf(TDateTime value);

/// The due test of one alarm at local time `now`. A one-time alarm (kind 0) is
/// due within one second of its moment; a recurring one on a ticked weekday
/// within one second of its time of day, without wrapping at midnight.
bool IsAlarmDue(int kind, TDateTime time, const TWeekdays &days, TDateTime now);
/// The same for an alarm of the document; raises when its fields are unreadable.
bool IsAlarmDue(TXMLAlarmInfoType &alarm, TDateTime now);

/// The weekday flags of an alarm's `Days`.
TWeekdays AlarmDays(TXMLAlarmInfoType &alarm);
void SetAlarmDays(TXMLAlarmInfoType &alarm, const TWeekdays &days);

/// The Snooze outcome: the stored moment moves five minutes later.
void ApplySnooze(TXMLAlarmInfoType &alarm);
/// The Stop outcome: the moment is written back; a one-time alarm is removed
/// from `list`. Returns true when it was removed.
bool ApplyStop(TXMLAlarmType &list, const IXMLAlarmInfoType &alarm);

/// The alarms list's "Recurrence" text of a kind.
QString RecurrenceText(int kind);
/// The alarms list's "Time" text: hours and minutes in the user's short time
/// format, without seconds or date.
QString AlarmTimeText(TDateTime time);
/// A time format without its seconds and zone ("HH:mm:ss t" -> "HH:mm").
QString TimeFormatWithoutSeconds(QString format);
/// The user's short time format without its seconds.
QString ShortTimeFormatWithoutSeconds();

/// The weekdays a recurrence preset ticks: 1 every day, 2 workdays, 3 weekend.
TWeekdays WeekdayPreset(int kind);
