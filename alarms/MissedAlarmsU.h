#pragma once

// Alarms whose moment passed while the computer slept or the program was not
// running: a slightly late one still rings, an older one is reported and
// marked in the list until the user has seen it.

#include "config/ConfigU.h"

#include <QString>

#include <optional>
#include <vector>

/// A missed alarm later than this does not ring any more: ten minutes.
inline constexpr qint64 MissedRingLimitMs = 10 * 60'000;
/// The furthest back a correction of the clock is taken to go: a mark of the
/// checks further ahead of the clock than this is not trusted.
inline constexpr qint64 MaxClockSetBackMs = 24 * 3600'000;

/// The last moment in (`from`, `to`] at which `alarm` was due (a waiting
/// snoozed moment included); none when there is none, the alarm is switched
/// off or its fields cannot be read.
std::optional<TDateTime> LastOccasionBetween(TXMLAlarmInfoType &alarm, TDateTime from,
                                             TDateTime to);

/// The occasion of a missed alarm the user has not seen yet (the alarm's
/// `MissedAt` element), none when it is not marked.
std::optional<TDateTime> ReadMissedAt(const TXMLAlarmInfoType &alarm);
/// Marks the alarm as missed at `occasion`, or removes the mark for none.
void SetMissedAt(TXMLAlarmInfoType &alarm, std::optional<TDateTime> occasion);

/// The moment (UTC milliseconds since 1970) up to which the running program
/// checked the alarms, kept with them (the `Alarm` element's `checkedUntil`
/// attribute); none in a document it never ran on.
std::optional<qint64> ReadAlarmsCheckedUntil(TXMLConfigType &document);
void SetAlarmsCheckedUntil(TXMLConfigType &document, qint64 utcMs);
/// The running program's mark after a check at `utcMs`: moved there only when
/// an alarm had an occasion since the mark. Otherwise the older mark tells the
/// next start the same, and the document stays as it is (an idle autosave then
/// has nothing to write).
void AdvanceAlarmsCheckedUntil(TXMLConfigType &document, qint64 utcMs);

/// An alarm missed too long ago to ring.
struct TMissedAlarm {
    IXMLAlarmInfoType Alarm;
    TDateTime Occasion = 0;
};

/// The notification of a missed alarm: "Missed alarm: TITLE (at HH:MM)".
QString MissedAlarmText(const QString &title, TDateTime occasion);
/// The alarms list's "Description" of a marked alarm: "TITLE (missed at HH:MM)".
QString MissedTitleText(const QString &title, TDateTime occasion);
