#include "worktimer/AutoTimersU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/WorkTimeU.h"

namespace {

bool AnyRunning(TXMLTextList &programs, TProcessControl &processes)
{
    for (const IXMLNode &program : programs.Items())
        if (processes.IsProgramRunning(program->Text()))
            return true;
    return false;
}

bool Recent(std::uint32_t lastActivity, std::uint32_t now)
{
    // Unsigned difference: correct across the 2^32 wrap of the tick count.
    return static_cast<std::uint32_t>(now - lastActivity) <= ActivityWindowMs;
}

} // namespace

bool AutomaticTimerCounts(TXMLProjectType &project, TProcessControl &processes,
                          const TInputActivity &activity)
{
    const std::uint32_t now = Clock().TickCount();
    if (ProjectMouseActivity(project) != 0 && !Recent(activity.LastMouseActivity(), now))
        return false;
    if (ProjectKeybActivity(project) != 0 && !Recent(activity.LastKeybActivity(), now))
        return false;
    return AnyRunning(*project.ProgramsRunning(), processes) &&
           !AnyRunning(*project.ProgramsNotRunning(), processes);
}

void EvaluateAutomaticTimers(TXMLWorkTimeType &workTime, TProcessControl &processes,
                             const TInputActivity &activity)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        if (ProjectKind(*project) == 0)
            continue;
        const bool counts = AutomaticTimerCounts(*project, processes, activity);
        SetProjectRunning(*project, counts);
        if (!counts)
            project->SetTimeWorked(0);
    }
}

bool HasAutomaticTimers(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items())
        if (ProjectKind(*project) != 0)
            return true;
    return false;
}

bool HasAutomaticTimers()
{
    return HasAutomaticTimers(*ConfigRoot->WorkTime());
}

void EvaluateAutomaticTimers()
{
    EvaluateAutomaticTimers(*ConfigRoot->WorkTime(), ProcessControl(), InputActivity());
}
