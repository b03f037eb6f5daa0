#pragma once

#include "alarms/AlarmRecordU.h"

#include <QString>

/// How far a snoozed alarm moves: five minutes.
inline constexpr TDateTime SnoozeInterval = 5.0 / 1440.0;
/// An alarm is due while the clock is closer to it than this: one second.
inline constexpr TDateTime AlarmTolerance = 1.0 / 86400.0;
inline constexpr qint64 AlarmToleranceMs = 1000;

/// The weekday of a local date-time, 1 = Sunday to 7 = Saturday.
int WeekdayOf(TDateTime value);

/// The due test of one alarm at local time `now`. A one-time alarm is due
/// within one second of its moment; any other kind on a ticked weekday within
/// one second of its time of day, without wrapping at midnight.
bool IsAlarmDue(TAlarmKind kind, TDateTime time, const TWeekdays &days, TDateTime now);

/// The next moment at or after `now` (less the tolerance) at which `alarm`
/// is due: its snoozed moment, its one-time moment, or its time of day on the
/// next ticked weekday. None for an alarm switched off or whose fields cannot be read.
std::optional<TDateTime> NextAlarmMoment(TXMLAlarmInfoType &alarm, TDateTime now);
/// Milliseconds from `now` until the earliest alarm of `list` can be due (its
/// moment less the tolerance; 0 when one is), -1 when none ever is.
qint64 MsUntilNextAlarm(TXMLAlarmType &list, TDateTime now);
/// The real moment (UTC milliseconds since 1970) of the earliest alarm of
/// `list` still to come by the clock, none when no alarm ever rings; a
/// daylight-saving change before it counts.
std::optional<qint64> NextAlarmUtcMs(TXMLAlarmType &list);

/// The Snooze outcome: the stored moment moves five minutes later (nothing
/// happens when it cannot be read).
void ApplySnooze(TXMLAlarmInfoType &alarm);
/// The Stop outcome: the moment is written back; a one-time alarm is removed
/// from `list`. Returns true when it was removed. An alarm whose moment or
/// kind cannot be read stays.
bool ApplyStop(TXMLAlarmType &list, const IXMLAlarmInfoType &alarm);

/// The alarms list's "Recurrence" text of a kind (Custom for an unknown one).
QString RecurrenceText(TAlarmKind kind);
/// The "Recurrence" text of a snoozed alarm: "Every day, snoozed until 07:05".
QString SnoozedRecurrenceText(const QString &recurrence, TDateTime snoozedUntil);
/// The alarms list's "Time" text: hours and minutes in the user's short time
/// format, without seconds or date.
QString AlarmTimeText(TDateTime time);

/// The weekdays a recurrence preset ticks: every day for any kind but
/// Workdays and Weekend.
TWeekdays WeekdayPreset(TAlarmKind kind);
