#include "worktimer/WorkTimeU.h"

#include "base/ClockU.h"

#include <limits>

namespace {

QString Padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The counters are 32-bit in the file; stop at the largest value instead of wrapping.
int PlusOne(int value)
{
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

} // namespace

// The session's moments are the local times of the true instants: its start is
// the counted seconds before its end in UTC, so a session over a
// daylight-saving change keeps its real start and its counted length.
void RecordSession(TXMLProjectType &project, int secondsWorked, qint64 endUtcMs)
{
    // Every path that ends a session comes here; one with nothing counted
    // (a stop right after a checkpoint or a start) leaves no empty row.
    if (secondsWorked <= 0)
        return;
    const IXMLASessionType session = project.WorkSessions()->Add();
    session->SetStarted(Clock().LocalTimeOf(endUtcMs - static_cast<qint64>(secondsWorked) * 1000));
    session->SetFinished(Clock().LocalTimeOf(endUtcMs));
}

QString FormatWorkTime(qint64 seconds)
{
    if (seconds < 0)
        return QLatin1Char('-') + FormatWorkTime(-seconds);
    return Padded(seconds / 3600, 3) + QLatin1Char(':') + Padded(seconds % 3600 / 60, 2) +
           QLatin1Char(':') + Padded(seconds % 60, 2);
}

void CountWorkSecond(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (!r.Running())
            continue;
        project->SetTimeWorked(PlusOne(r.TimeWorked));
        project->SetTimeNow(PlusOne(r.TimeNow));
    }
}

void SetProjectRunning(TXMLProjectType &project, bool running)
{
    SetProjectRunning(project, ReadProject(project), running);
}

void SetProjectRunning(TXMLProjectType &project, const TProjectRecord &record, bool running)
{
    if (record.Running() && !running)
        RecordSession(project, record.TimeWorked, Clock().UtcMSecs());
    WriteProjectStatus(project, running ? TProjectStatus::Running : TProjectStatus::Stopped);
}

void ToggleProject(TXMLProjectType &project)
{
    const TProjectRecord r = ReadProject(project);
    SetProjectRunning(project, r, !r.Running());
    if (!r.Running())
        project.SetTimeWorked(0);
}

void StopAllProjects(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items())
        WriteProjectStatus(*project, TProjectStatus::Stopped);
}

void RecordRunningSessions(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (!r.Running())
            continue;
        SetProjectRunning(*project, r, false);
        if (r.Automatic())
            project->SetTimeWorked(0);
    }
}

void CheckpointRunningSessions(TXMLWorkTimeType &workTime, qint64 endUtcMs)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (!r.Running())
            continue;
        RecordSession(*project, r.TimeWorked, endUtcMs);
        project->SetTimeWorked(0);
    }
}

void EndSessionsAtSleep(TXMLWorkTimeType &workTime, qint64 sleptAtUtcMs)
{
    CheckpointRunningSessions(workTime, sleptAtUtcMs);
    for (const IXMLProjectType &project : workTime.Items())
        if (ReadProject(*project).Automatic())
            WriteProjectStatus(*project, TProjectStatus::Stopped);
}
