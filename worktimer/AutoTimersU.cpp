#include "worktimer/AutoTimersU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/WorkTimeU.h"

namespace {

// The names straight from the list: no binding is made for each name every second.
bool AnyRunning(TXMLTextList &programs, TProcessControl &processes)
{
    for (const QString &program : programs.Names())
        if (processes.IsProgramRunning(program))
            return true;
    return false;
}

bool Recent(std::uint32_t lastActivity, std::uint32_t now)
{
    // Unsigned difference: correct across the 2^32 wrap of the tick count.
    return static_cast<std::uint32_t>(now - lastActivity) <= ActivityWindowMs;
}

bool Counts(TXMLProjectType &project, const TProjectRecord &record, TProcessControl &processes,
            const TInputActivity &activity)
{
    const std::uint32_t now = Clock().TickCount();
    if (record.MouseActivity && !Recent(activity.LastMouseActivity(), now))
        return false;
    if (record.KeybActivity && !Recent(activity.LastKeybActivity(), now))
        return false;
    return AnyRunning(*project.ProgramsRunning(), processes) &&
           !AnyRunning(*project.ProgramsNotRunning(), processes);
}

} // namespace

void EvaluateAutomaticTimers(TXMLWorkTimeType &workTime, TProcessControl &processes,
                             const TInputActivity &activity)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (!r.Automatic())
            continue;
        const bool counts = Counts(*project, r, processes, activity);
        SetProjectRunning(*project, r, counts);
        if (!counts)
            project->SetTimeWorked(0);
    }
}

bool WorkTimersNeedEverySecond(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (r.Running() || r.Automatic())
            return true;
    }
    return false;
}

bool HasAutomaticTimers(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items())
        if (ReadProject(*project).Automatic())
            return true;
    return false;
}
