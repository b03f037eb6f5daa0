#pragma once

// The recorded history of the work timers as plain records: the sessions and
// the changes of a total by hand. A total is the sum of what its history
// lists; every change of a total outside the counting goes through here.

#include "base/LocalTimesU.h"
#include "config/ConfigU.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

struct TSharedFolder;

/// A finished session of the project with index `Project` (list order), on
/// the computer with index `Computer` (0: this one).
struct TWorkSession {
    int Project = 0;
    TDateTime Started = 0;
    TDateTime Finished = 0;
    int Computer = 0;
    bool Running = false; ///< a timer's running session, up to now
};

/// A change of a project's total by hand, at local time `At`.
struct TWorkAdjustment {
    int Project = 0;
    TDateTime At = 0;
    qint64 Seconds = 0;
    int Computer = 0;
};

struct TWorkHistory {
    /// Titles: this computer's timers in list order, then the titles only
    /// other computers have.
    QStringList Projects;
    std::vector<TWorkSession> Sessions;
    std::vector<TWorkAdjustment> Adjustments;
    int Unreadable = 0; ///< entries left out: a time that cannot be read, an end before its start
    /// The computers the records come from; empty for this computer's alone.
    /// With others, the first is this one.
    QStringList Computers;
};

/// Adds the other computers' records of `shared` to `history`, whose own are
/// `thisComputer`'s: a timer is matched by its title (this computer's first
/// timer of that title); a title only others have becomes a project of its own.
void AddSharedRecords(TWorkHistory &history, const TSharedFolder &shared,
                      const QString &thisComputer);

/// Reads every project's sessions and adjustments, never raising.
TWorkHistory ReadWorkHistory(TXMLWorkTimeType &workTime);

/// Adds the running timers' sessions of `workTime` (read into `history` by
/// ReadWorkHistory) from their start up to the clock's now, marked as running.
void AddRunningSessions(TWorkHistory &history, TXMLWorkTimeType &workTime);

/// The adjustments of one project, oldest first; unreadable ones are left out.
std::vector<TWorkAdjustment> ReadAdjustments(TXMLProjectType &project);

/// Records a change of the total by `seconds` at the clock's now; nothing for 0.
void RecordAdjustment(TXMLProjectType &project, qint64 seconds);

/// Sets the total and records the difference, so the history still adds up.
void SetProjectTotal(TXMLProjectType &project, qint64 total);

/// Removes every session and adjustment; the counters stay.
void ClearHistory(TXMLProjectType &project);

/// Calls `part(day, seconds)` for each local day that [from, to) covers, with
/// the real seconds of that day's share (a day of a clock change has 23 or 25 hours).
void ForEachDayPart(TLocalTimes &times, TDateTime from, TDateTime to,
                    const std::function<void(const QDate &, qint64)> &part);

/// What a change of the recorded sessions does to the timer's total.
enum class TTotalRule {
    FollowHistory, ///< the total grows or shrinks with the sessions
    KeepTotal      ///< the total stays; the difference is recorded as an adjustment
};

/// Why a session from `started` to `finished` cannot replace the session at
/// `index` (-1: a new one): an end not after its start, an end in the future,
/// an overlap with another session of the project or with its running one
/// (from its start on). Empty when it can.
QString SessionEditProblem(TXMLProjectType &project, int index, TDateTime started,
                           TDateTime finished);

/// Removes the session at `index`; false when there is none.
bool DeleteSession(TXMLProjectType &project, int index, TTotalRule rule);
/// Gives the session at `index` (-1: a new one, appended) these times.
/// Call SessionEditProblem first; false when `index` names no session.
bool WriteSession(TXMLProjectType &project, int index, TDateTime started, TDateTime finished,
                  TTotalRule rule);
/// Takes the period from `from` to `to` out of the recorded sessions: a
/// session within it goes, one across an end is cut back to it, one across
/// the whole period becomes the two parts around it.
void CutSessions(TXMLProjectType &project, TDateTime from, TDateTime to, TTotalRule rule);
