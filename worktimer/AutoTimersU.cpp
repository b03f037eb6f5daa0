/*
 * Decides from running programs and recent input whether automatic projects count, and explains to
 * the user why one does not. Counts holds the rule; EvaluateAutomaticTimers applies it to the
 * projects, and WaitingReason takes the same conditions apart to name the one that fails. The last
 * two functions only read the projects, to tell the caller how much ticking and sampling is
 * needed. No state is kept here between calls.
 */
#include "worktimer/AutoTimersU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/WorkTimeU.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Gives the free functions below a tr() with the translation context TAutoTimers.
struct TAutoTimerTexts {
    Q_DECLARE_TR_FUNCTIONS(TAutoTimers)
};

// The program names as a person reads them: "gimp", not "/usr/bin/gimp".
QString ProgramNames(const std::vector<QString> &programs)
{
    QStringList names;
    for (const QString &program : programs) {
        const QString name = QFileInfo(program).fileName();
        // A path that ends in a slash has an empty file name and is shown whole. Two paths to the
        // same name, such as /usr/bin/gimp and /opt/gimp, are listed once.
        const QString shown = name.isEmpty() ? program : name;
        if (!names.contains(shown))
            names << shown;
    }
    return names.join(QStringLiteral(", "));
}

// The names straight from the list: no binding is made for each name every second.
bool AnyRunning(TXMLTextList &programs, TProcessControl &processes)
{
    // An empty list gives false: a project with no wanted programs never counts, and one with no
    // unwanted programs is never blocked.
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
    // One reading serves both checks. The window's edge is included: input 15000 ms old still
    // counts, 15001 ms does not.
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
        // Cleared on every pass that does not count, so the next stretch starts from 0.
        if (!counts)
            project->SetTimeWorked(0);
    }
}

QString WaitingReason(TXMLProjectType &project, TProcessControl &processes,
                      const TInputActivity &activity)
{
    const TProjectRecord r = ReadProject(project);
    if (!r.Automatic() || Counts(project, r, processes, activity))
        return {};
    const IXMLProgramsRunningType wanted = project.ProgramsRunning();
    // AnyRunning is false for an empty list too, and the next message would then end without a
    // name.
    if (wanted->Names().empty())
        return TAutoTimerTexts::tr("Waiting for: no program chosen");
    if (!AnyRunning(*wanted, processes))
        return TAutoTimerTexts::tr("Waiting for: %1").arg(ProgramNames(wanted->Names()));
    std::vector<QString> unwanted;
    const IXMLProgramsNotRunningType notRunning = project.ProgramsNotRunning();
    for (const QString &program : notRunning->Names())
        if (processes.IsProgramRunning(program))
            unwanted.push_back(program);
    if (!unwanted.empty())
        return TAutoTimerTexts::tr("Waiting until this ends: %1").arg(ProgramNames(unwanted));
    // The programs are as wanted, so of the conditions in Counts only the activity is left.
    return TAutoTimerTexts::tr("Waiting for activity");
}

bool WorkTimersNeedEverySecond(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        // An automatic project needs the tick even while stopped, since it is the tick that starts
        // it.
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
