#pragma once

// What can be asked of the running program from outside, as operations on
// the document and the alarms ringing: the same as the windows do, by title,
// each either done or refused with a named reason and nothing changed.

#include "config/ConfigU.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

class TAlarmList;

/// Why an operation was refused: the last part of its D-Bus error name
/// ("UnknownTimer") and a message for the user.
struct TRemoteRefusal {
    QString Name;
    QString Message;
};

/// None when the operation was done.
using TRemoteResult = std::optional<TRemoteRefusal>;

/// The timer whose title is `title`, exactly as the window shows it.
std::variant<IXMLProjectType, TRemoteRefusal> FindTimer(TXMLWorkTimeType &workTime,
                                                        const QString &title);

/// What to do with a timer started and stopped by hand.
enum class TTimerAction { Start, Stop, Toggle };

/// Starts, stops or toggles the manual timer `title` as its button does (a
/// start begins a new session, a stop records it); starting a running timer
/// or stopping a stopped one changes nothing. `running` tells the state after.
TRemoteResult ActOnTimer(TXMLWorkTimeType &workTime, const QString &title, TTimerAction action,
                         bool *running = nullptr);

/// Stops every running timer started by hand (automatic ones follow their
/// programs) and gives their titles.
QStringList StopManualTimers(TXMLWorkTimeType &workTime);

/// Adds `seconds` (less for a negative number) to the total of `title`, as
/// Adjust Timer does: the change is recorded as an adjustment. A total that
/// would go below zero is refused.
TRemoteResult BookTime(TXMLWorkTimeType &workTime, const QString &title, qint64 seconds);

/// An alarm as asked for from outside.
struct TNewAlarm {
    QString Time; ///< "HH:MM", 24-hour
    QString Title;
    QString Repeat; ///< "once", "daily", "workdays", "weekend" or days: "mon,wed,fri"
    QString Sound;  ///< an absolute path to a .wav or .mp3 file; empty: `defaultSound`
};

/// Adds the alarm at its next moment of that time of day (today when still
/// ahead, else tomorrow).
TRemoteResult AddAlarm(TXMLAlarmType &alarms, const TNewAlarm &alarm, const QString &defaultSound);

/// The alarm whose title is `title`, exactly as the window shows it.
std::variant<IXMLAlarmInfoType, TRemoteRefusal> FindAlarm(TXMLAlarmType &alarms,
                                                          const QString &title);

/// Switches the alarm `title` on or off.
TRemoteResult SetAlarmEnabledByTitle(TXMLAlarmType &alarms, const QString &title, bool enabled);

/// Deletes the alarm `title`; one that rings goes on ringing until it is
/// ended, as when it is deleted in the window.
TRemoteResult DeleteAlarmByTitle(TXMLAlarmType &alarms, const QString &title);

/// Snoozes, or stops, every alarm ringing now (none before the alarms are
/// wired: `ringing` null); their titles, or the refusal "NothingRinging".
std::variant<QStringList, TRemoteRefusal> EndRinging(TAlarmList *ringing, bool snooze);

/// A timer as the interface lists it.
struct TRemoteTimer {
    QString Title;
    bool Automatic = false;
    bool Running = false;
    qint64 SessionSeconds = 0;
    qint64 TotalSeconds = 0;
};
std::vector<TRemoteTimer> ListTimers(TXMLWorkTimeType &workTime);

/// An alarm as the interface lists it.
struct TRemoteAlarm {
    QString Title;
    QString Repeat; ///< as TNewAlarm::Repeat takes it
    QString Next;   ///< ISO 8601 local time with its offset; empty when it never rings
    bool Enabled = true;
    bool Ringing = false;
};
std::vector<TRemoteAlarm> ListAlarms(TXMLAlarmType &alarms,
                                     const std::vector<IXMLAlarmInfoType> &ringing);
