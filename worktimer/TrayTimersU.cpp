/*
 * Picks and describes timers for the tray from the work time document. The functions keep no
 * state: each call walks the document's items and reads a fresh record of every timer it looks at.
 * Ordering comes from one time value per timer, with the extremes of the type standing for running
 * and never used.
 */
#include "worktimer/TrayTimersU.h"

#include "worktimer/WorkTimeU.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

struct TTrayTexts {
    Q_DECLARE_TR_FUNCTIONS(TTrayTimers)
};

// When the timer last worked: its last session's end, else its start; lowest for none.
TDateTime LastWorked(TXMLProjectType &project)
{
    const IXMLWorkSessionsType sessions = project.WorkSessions();
    const int count = sessions->Count();
    if (count == 0)
        return std::numeric_limits<TDateTime>::lowest();
    // The last session in the list counts as the latest; the times of earlier ones are not
    // compared.
    const TSessionRecord last = ReadSession(*sessions->ASession(count - 1));
    if (last.Finished)
        return *last.Finished;
    // A session without an end still ranks its timer, by its start.
    if (last.Started)
        return *last.Started;
    return std::numeric_limits<TDateTime>::lowest();
}

} // namespace

std::vector<TTrayTimer> RecentTimers(TXMLWorkTimeType &workTime, int limit)
{
    struct TRanked {
        TTrayTimer Timer;
        TDateTime Last;
    };
    std::vector<TRanked> ranked;
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord record = ReadProject(*project);
        // The largest value puts a running timer before any finished one, whatever its session
        // times are.
        const TDateTime last =
            record.Running() ? std::numeric_limits<TDateTime>::max() : LastWorked(*project);
        ranked.push_back({{project, record}, last});
    }
    // Stability matters for equal keys: running timers all share the maximum and unused ones the
    // lowest value, so each group stays in document order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TRanked &a, const TRanked &b) { return a.Last > b.Last; });
    std::vector<TTrayTimer> timers;
    for (const TRanked &r : ranked) {
        // Checked before adding, so a limit of zero or less gives an empty list.
        if (static_cast<int>(timers.size()) >= limit)
            break;
        timers.push_back(r.Timer);
    }
    return timers;
}

bool AnyTimerRunning(TXMLWorkTimeType &workTime)
{
    for (const IXMLProjectType &project : workTime.Items())
        if (ReadProject(*project).Running())
            return true;
    return false;
}

QString TrayToolTip(TXMLWorkTimeType &workTime, const QString &programName)
{
    QString text = programName;
    for (const IXMLProjectType &project : workTime.Items()) {
        const TProjectRecord r = ReadProject(*project);
        if (!r.Running())
            continue;
        // The three texts go into one arg call, which replaces all places in a single pass; with
        // chained calls a title containing "%2" would be filled in as well.
        text += QLatin1Char('\n') +
                TTrayTexts::tr("%1: %2 now, %3 in all")
                    .arg(r.Title, FormatWorkTime(r.TimeWorked), FormatWorkTime(r.TimeNow));
    }
    return text;
}
