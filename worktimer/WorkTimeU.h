#pragma once

// The work timer model: per-second counting, starting and stopping with the
// session record, and the text form of every work time. The state lives in the
// document's `Project` items only.

#include "config/ConfigU.h"
#include "worktimer/ProjectRecordU.h"

#include <QString>

/// "hhh:mm:ss" with the hours padded to at least three digits; a part wider
/// than its width is written whole (3600000 s gives "1000:00:00"). A negative
/// count (only a hand-edited file holds one) gets a leading "-".
QString FormatWorkTime(qint64 seconds);

/// Appends a session of `secondsWorked` counted seconds ending at `endUtcMs`
/// (milliseconds since 1970, UTC); the counters stay. Nothing for 0 seconds:
/// the history never holds an empty session.
void RecordSession(TXMLProjectType &project, int secondsWorked, qint64 endUtcMs);

/// Adds one second to the session and the total of every running project of `workTime`.
void CountWorkSecond(TXMLWorkTimeType &workTime);

/// Sets the running state; a running project that stops records its session,
/// ending now.
void SetProjectRunning(TXMLProjectType &project, bool running);
/// The same for a project just read as `record`.
void SetProjectRunning(TXMLProjectType &project, const TProjectRecord &record, bool running);

/// The manual Start/Stop: a start begins a new session at 0.
void ToggleProject(TXMLProjectType &project);

/// Marks every project stopped without recording anything.
void StopAllProjects(TXMLWorkTimeType &workTime);

/// Stops every running project and records its session, so that the history
/// holds every second the totals hold when the program ends. An automatic
/// project's session count goes back to 0, as when the evaluation stops it, so a
/// later start does not count these seconds into a second session.
void RecordRunningSessions(TXMLWorkTimeType &workTime);

/// Records the session of every running project as ending at `endUtcMs`
/// (milliseconds since 1970, UTC) and begins a new one at 0 seconds; the
/// projects keep running. Before the computer sleeps and when the desktop
/// session may end, so that the history holds every counted second.
void CheckpointRunningSessions(TXMLWorkTimeType &workTime, qint64 endUtcMs);

/// The computer went to sleep at `sleptAtUtcMs`: every running session ends
/// there. A timer run by hand goes on counting in a new session (from the
/// wake, as nothing counts during the sleep); an automatic timer stops, to be
/// decided afresh at the next evaluation. Recording twice for one sleep (told
/// before it and found after it) records nothing more.
void EndSessionsAtSleep(TXMLWorkTimeType &workTime, qint64 sleptAtUtcMs);
