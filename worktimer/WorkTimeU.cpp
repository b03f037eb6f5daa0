#include "worktimer/WorkTimeU.h"

#include "base/ClockU.h"

#include <limits>

namespace {

QString Padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

int Lenient(TXMLProjectType &project, int (TXMLProjectType::*read)())
{
    try {
        return (project.*read)();
    } catch (const EBriskenError &) {
        return 0;
    }
}

// The counters are 32-bit in the file; stop at the largest value instead of wrapping.
int PlusOne(int value)
{
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
}

} // namespace

QString FormatWorkTime(qint64 seconds)
{
    if (seconds < 0)
        return QLatin1Char('-') + FormatWorkTime(-seconds);
    return Padded(seconds / 3600, 3) + QLatin1Char(':') + Padded(seconds % 3600 / 60, 2) +
           QLatin1Char(':') + Padded(seconds % 60, 2);
}

int ProjectStatus(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::Status);
}

int ProjectKind(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::Kind);
}

int ProjectTimeWorked(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::TimeWorked);
}

int ProjectTimeNow(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::TimeNow);
}

int ProjectMouseActivity(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::MouseActivity);
}

int ProjectKeybActivity(TXMLProjectType &project)
{
    return Lenient(project, &TXMLProjectType::KeybActivity);
}

void CountWorkSecond(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        if (ProjectStatus(*project) == 0)
            continue;
        project->SetTimeWorked(PlusOne(ProjectTimeWorked(*project)));
        project->SetTimeNow(PlusOne(ProjectTimeNow(*project)));
    }
}

void CountWorkSecond()
{
    CountWorkSecond(*ConfigRoot->WorkTime());
}

void SetProjectRunning(TXMLProjectType &project, bool running)
{
    if (ProjectStatus(project) != 0 && !running) {
        const TDateTime now = Clock().Now();
        const IXMLASessionType session = project.WorkSessions()->Add();
        session->SetStarted(now - ProjectTimeWorked(project) / SecsPerDay);
        session->SetFinished(now);
    }
    project.SetStatus(running ? 1 : 0);
}

void ToggleProject(TXMLProjectType &project)
{
    SetProjectRunning(project, ProjectStatus(project) == 0);
    if (ProjectStatus(project) != 0)
        project.SetTimeWorked(0);
}

void StopAllProjects(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items())
        project->SetStatus(0);
}

void StopAllProjects()
{
    StopAllProjects(*ConfigRoot->WorkTime());
}

void RecordRunningSessions(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        if (ProjectStatus(*project) == 0)
            continue;
        SetProjectRunning(*project, false);
        if (ProjectKind(*project) != 0)
            project->SetTimeWorked(0);
    }
}

void RecordRunningSessions()
{
    RecordRunningSessions(*ConfigRoot->WorkTime());
}
