/*
 * Reads recorded sessions and adjustments from the XML into a flat history, and edits the records
 * so that a project's stored total moves in step with them. ReadWorkHistory comes first; running
 * sessions and shared records are then added to its result, relying on the project order it set
 * up. Edits go through DeleteSession and WriteSession, which pass the change in seconds to
 * ApplyChange. They do not call SessionEditProblem, so a caller has to ask it beforehand.
 */
#include "worktimer/WorkHistoryU.h"

#include "base/ClockU.h"
#include "config/FieldReaderU.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/SharedSessionsU.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// Records with missing or impossible values are counted in Unreadable and skipped, but stay in the
// XML. Positions in history.Sessions can therefore differ from those in the XML list.
void ReadProjectHistory(TXMLProjectType &project, int index, TWorkHistory &history)
{
    const IXMLWorkSessionsType list = project.WorkSessions();
    for (const IXMLASessionType &s : list->Items()) {
        const TSessionRecord r = ReadSession(*s);
        // Presence is tested before the values are used. A session that ends at its start is
        // accepted; an earlier end is not.
        if (!r.Started || !r.Finished || !DateOf(*r.Started).isValid() ||
            !DateOf(*r.Finished).isValid() || *r.Finished < *r.Started) {
            ++history.Unreadable;
            continue;
        }
        history.Sessions.push_back({index, *r.Started, *r.Finished});
    }
    for (const IXMLAAdjustmentType &a : list->Adjustments()->Items()) {
        TFieldReader read;
        const std::optional<TDateTime> at = read.ReadOptional(*a, &TXMLAAdjustmentType::At);
        const std::optional<int> secs = read.ReadOptional(*a, &TXMLAAdjustmentType::Seconds);
        if (!at || !secs || !DateOf(*at).isValid()) {
            ++history.Unreadable;
            continue;
        }
        history.Adjustments.push_back({index, *at, *secs});
    }
}

// Holds a value at the limits of int instead of letting it wrap: 3000000000 becomes 2147483647.
int Clamped(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

} // namespace

TWorkHistory ReadWorkHistory(TXMLWorkTimeType &workTime)
{
    TWorkHistory history;
    int index = 0;
    for (const IXMLProjectType &p : workTime.Items()) {
        history.Projects.append(p->Title());
        // The index advances with each title appended, so it is the project's position in
        // history.Projects.
        ReadProjectHistory(*p, index++, history);
    }
    return history;
}

void AddRunningSessions(TWorkHistory &history, TXMLWorkTimeType &workTime)
{
    // One reading of the clock serves both ends, so the session's length is exactly the counted
    // time.
    const qint64 nowUtc = Clock().UtcMSecs();
    const TDateTime now = Clock().LocalTimeOf(nowUtc);
    int index = 0;
    for (const IXMLProjectType &p : workTime.Items()) {
        // Taken before the skip below, so that timers that are not running still use up their
        // index.
        const int project = index++;
        const TProjectRecord r = ReadProject(*p);
        if (!r.Running() || r.TimeWorked <= 0)
            continue;
        // The same start as the session will be recorded with when it ends.
        const TDateTime started = Clock().LocalTimeOf(nowUtc - qint64(r.TimeWorked) * 1000);
        // The 0 is the computer: AddSharedRecords puts this computer first in Computers.
        history.Sessions.push_back({project, started, now, 0, true});
    }
}

void AddSharedRecords(TWorkHistory &history, const TSharedFolder &shared,
                      const QString &thisComputer)
{
    if (shared.Records.empty())
        return;
    history.Computers = QStringList{thisComputer} + shared.Computers;
    QHash<QString, int> projectOf;
    // Goes backwards because insert replaces an earlier entry: for the titles A, B, A the index 2
    // of A is replaced by 0, so records go to the first project of that name.
    for (qsizetype i = history.Projects.size() - 1; i >= 0; --i)
        projectOf.insert(history.Projects[i], static_cast<int>(i));
    for (const TSharedRecord &r : shared.Records) {
        auto project = projectOf.constFind(r.Timer);
        if (project == projectOf.constEnd()) {
            // The size before the append is the new title's index. Later records of the same timer
            // find it in the hash, so the title is added once.
            project = projectOf.insert(r.Timer, static_cast<int>(history.Projects.size()));
            history.Projects << r.Timer;
        }
        const int computer = static_cast<int>(history.Computers.indexOf(r.Computer));
        if (r.Adjustment)
            history.Adjustments.push_back({*project, r.Started, r.Seconds, computer});
        else
            history.Sessions.push_back({*project, r.Started, r.Finished, computer});
    }
}

// Runs the full reading and throws the sessions away, so adjustments pass the same checks as in
// ReadWorkHistory. The project index in the result is 0 whatever the project's real place.
std::vector<TWorkAdjustment> ReadAdjustments(TXMLProjectType &project)
{
    TWorkHistory history;
    ReadProjectHistory(project, 0, history);
    return history.Adjustments;
}

void RecordAdjustment(TXMLProjectType &project, qint64 seconds)
{
    if (seconds == 0)
        return;
    const IXMLAAdjustmentType a = project.WorkSessions()->Adjustments()->Add();
    a->SetAt(Clock().Now());
    a->SetSeconds(Clamped(seconds));
}

void SetProjectTotal(TXMLProjectType &project, qint64 total)
{
    const int stored = Clamped(std::max<qint64>(0, total));
    // Must come before SetTimeNow, as it needs the old total: going from 3600 to 5400 records
    // +1800. The clamped value is used, so the adjustment matches what is really stored.
    RecordAdjustment(project, qint64(stored) - ReadProject(project).TimeNow);
    project.SetTimeNow(stored);
}

// Leaves the stored total as it is; only the records behind it go.
void ClearHistory(TXMLProjectType &project)
{
    const IXMLWorkSessionsType list = project.WorkSessions();
    list->Clear();
    list->Adjustments()->Clear();
}

// Cuts the span at each midnight: 22:00 to 01:30 gives two hours for the first day and an hour and
// a half for the next. Nothing is called when the end is not after the start.
void ForEachDayPart(TLocalTimes &times, TDateTime from, TDateTime to,
                    const std::function<void(const QDate &, qint64)> &part)
{
    TDateTime a = from;
    while (a < to) {
        const QDate day = DateOf(a);
        // Without a valid day there is no next midnight to go to, so the walk ends here.
        if (!day.isValid())
            return;
        const TDateTime b = std::min(to, EncodeDate(day.addDays(1)));
        part(day, times.Seconds(a, b));
        a = b;
    }
}

namespace {

// A session's length as the reports count it: real seconds.
qint64 SessionSeconds(TDateTime started, TDateTime finished)
{
    TLocalTimes times;
    return times.Seconds(started, finished);
}

// delta is the change in the sessions' sum. With KeepTotal the total stays and an opposite
// adjustment balances it: deleting an hour (-3600) records +3600. Otherwise the total itself
// moves.
void ApplyChange(TXMLProjectType &project, qint64 delta, TTotalRule rule)
{
    if (delta == 0)
        return;
    if (rule == TTotalRule::KeepTotal) {
        RecordAdjustment(project, -delta);
        return;
    }
    const qint64 total = ReadProject(project).TimeNow;
    // With a total of 1000 and a delta of -3600 the total becomes 0 and +2600 is recorded below,
    // so total and history both fall by 1000.
    project.SetTimeNow(Clamped(std::max<qint64>(0, total + delta)));
    // A total that cannot go below 0 keeps the rest as an adjustment, so the
    // history still adds up.
    if (total + delta < 0)
        RecordAdjustment(project, -(total + delta));
}

} // namespace

// Returns a message for the user, or an empty string when the times fit. index is the session
// being edited, which is not compared with itself; a negative one, for a new session, skips
// nothing.
QString SessionEditProblem(TXMLProjectType &project, int index, TDateTime started,
                           TDateTime finished)
{
    const qint64 start = DateTimeToMSecs(started);
    const qint64 end = DateTimeToMSecs(finished);
    if (end <= start)
        return QCoreApplication::translate("WorkHistory", "The end must be after the start.");
    if (end > DateTimeToMSecs(Clock().Now()))
        return QCoreApplication::translate("WorkHistory", "The session cannot end in the future.");
    // The running session holds the time from its start (its counted seconds
    // before now) on: a session there would count those seconds twice.
    if (const TProjectRecord r = ReadProject(project); r.Running()) {
        const TDateTime runningFrom =
            Clock().LocalTimeOf(Clock().UtcMSecs() - qint64(r.TimeWorked) * 1000);
        if (end > DateTimeToMSecs(runningFrom))
            return QCoreApplication::translate(
                "WorkHistory", "The session overlaps the running session of this timer.");
    }
    int i = 0;
    for (const IXMLASessionType &s : project.WorkSessions()->Items()) {
        // Counted before any skip, so it is the position in the XML list, unreadable sessions
        // included, as WriteSession and DeleteSession expect.
        const int at = i++;
        if (at == index)
            continue;
        const TSessionRecord r = ReadSession(*s);
        if (!r.Started || !r.Finished)
            continue;
        // Touching is no overlap: a session from 9 to 10 and one from 10 to 11 both pass.
        if (start < DateTimeToMSecs(*r.Finished) && DateTimeToMSecs(*r.Started) < end)
            return QCoreApplication::translate("WorkHistory",
                                               "The session overlaps another one of this timer.");
    }
    return {};
}

bool DeleteSession(TXMLProjectType &project, int index, TTotalRule rule)
{
    const IXMLWorkSessionsType list = project.WorkSessions();
    if (index < 0 || index >= list->Count())
        return false;
    // Read before the deletion, as the length is needed after the record is gone. A session
    // lacking a time has no known length and leaves the total alone.
    const TSessionRecord r = ReadSession(*list->ASession(index));
    list->Delete(index);
    if (r.Started && r.Finished)
        ApplyChange(project, -SessionSeconds(*r.Started, *r.Finished), rule);
    return true;
}

bool WriteSession(TXMLProjectType &project, int index, TDateTime started, TDateTime finished,
                  TTotalRule rule)
{
    const IXMLWorkSessionsType list = project.WorkSessions();
    // Stays 0 for a new session and for one without readable times, so the whole new length then
    // counts as the change. Stretching one hour to an hour and a half counts 1800.
    qint64 before = 0;
    IXMLASessionType session;
    if (index >= 0) {
        if (index >= list->Count())
            return false;
        session = list->ASession(index);
        const TSessionRecord r = ReadSession(*session);
        if (r.Started && r.Finished)
            before = SessionSeconds(*r.Started, *r.Finished);
    } else {
        session = list->Add();
    }
    session->SetStarted(started);
    session->SetFinished(finished);
    ApplyChange(project, SessionSeconds(started, finished) - before, rule);
    return true;
}

// Removes the range from the sessions: cutting 10 to 11 out of 9 to 12 leaves 9 to 10 and 11 to
// 12.
void CutSessions(TXMLProjectType &project, TDateTime from, TDateTime to, TTotalRule rule)
{
    const qint64 fromMs = DateTimeToMSecs(from);
    const qint64 toMs = DateTimeToMSecs(to);
    if (toMs <= fromMs)
        return;
    const IXMLWorkSessionsType list = project.WorkSessions();
    // Backwards, so that a deletion or a split leaves the indexes still to come.
    for (int i = list->Count() - 1; i >= 0; --i) {
        const TSessionRecord s = ReadSession(*list->ASession(i));
        if (!s.Started || !s.Finished)
            continue;
        const qint64 started = DateTimeToMSecs(*s.Started);
        const qint64 finished = DateTimeToMSecs(*s.Finished);
        // Sessions that merely touch the range stay as they are.
        if (finished <= fromMs || started >= toMs)
            continue;
        const bool before = started < fromMs;
        const bool after = finished > toMs;
        if (!before && !after) {
            DeleteSession(project, i, rule);
            continue;
        }
        // Keeps the piece before the range if there is one, else the piece after it. For a session
        // reaching out on both sides the later piece is taken off here and added back below: -7200
        // and +3600 for the example of 9 to 12.
        WriteSession(project, i, before ? *s.Started : to, before ? from : *s.Finished, rule);
        if (before && after) {
            // The inserted record has no times yet, so WriteSession counts its full length as new.
            // It lies at i + 1, which the backward loop has already passed, and s still holds the
            // old end.
            list->InsertAfter(i);
            WriteSession(project, i + 1, to, *s.Finished, rule);
        }
    }
}
