#include "worktimer/AwayTimeU.h"

#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace {

std::vector<IXMLProjectType> RunningManualProjects(TXMLWorkTimeType &workTime)
{
    std::vector<IXMLProjectType> running;
    for (const IXMLProjectType &p : workTime.Items()) {
        const TProjectRecord r = ReadProject(*p);
        if (r.Running() && !r.Automatic())
            running.push_back(p);
    }
    return running;
}

// Ages rather than tick counts are compared: they stay right across the
// tick count's wrap, and input older than the watch never looks new.
std::uint32_t Age(std::uint32_t tick, std::uint32_t now)
{
    return now - tick;
}

std::uint32_t LastInput(const TInputActivity &activity, std::uint32_t now)
{
    const std::uint32_t mouse = activity.LastMouseActivity();
    const std::uint32_t keyb = activity.LastKeybActivity();
    return Age(mouse, now) < Age(keyb, now) ? mouse : keyb;
}

// A sleep stands the tick count still: a tick's moment is as long before the
// wall clock's now as the ticks say, which is right for input of the last
// seconds and for the start of an absence found as it begins.
qint64 UtcOfTick(std::uint32_t tick, std::uint32_t now)
{
    return Clock().UtcMSecs() - Age(tick, now);
}

std::uint32_t AwayMs(int minutes)
{
    return static_cast<std::uint32_t>(minutes) * 60000u;
}

QString HoursMinutes(qint64 utcMs)
{
    return QLocale::system().toString(TimeOf(Clock().LocalTimeOf(utcMs)),
                                      ShortTimeFormatWithoutSeconds());
}

// "'A', 'B' and 'C'" in the language of the program's texts (the locale's own
// list form follows the desktop's region, not the language).
QString NameList(const QStringList &names)
{
    QString list = names.value(0);
    for (qsizetype i = 1; i < names.size(); ++i)
        list = i + 1 < names.size()
                   ? QCoreApplication::translate("AwayTime", "%1, %2").arg(list, names[i])
                   : QCoreApplication::translate("AwayTime", "%1 and %2").arg(list, names[i]);
    return list;
}

} // namespace

QString AwayQuestionText(const TAbsence &absence)
{
    // The minutes between the two times shown, so that the figures agree.
    const qint64 minutes = absence.ToUtcMs / 60000 - absence.FromUtcMs / 60000;
    const QString length =
        minutes == 1 ? QCoreApplication::translate("AwayTime", "1 minute")
                     : QCoreApplication::translate("AwayTime", "%n minutes", nullptr, int(minutes));
    QStringList names;
    for (const QString &title : absence.Titles)
        names << QStringLiteral("'%1'").arg(title);
    const QString from = HoursMinutes(absence.FromUtcMs);
    const QString to = HoursMinutes(absence.ToUtcMs);
    if (names.size() == 1)
        return QCoreApplication::translate("AwayTime",
                                           "You were away from %1 to %2 (%3) while %4 was running.")
            .arg(from, to, length, names.front());
    return QCoreApplication::translate("AwayTime",
                                       "You were away from %1 to %2 (%3) while %4 were running.")
        .arg(from, to, length, NameList(names));
}

void DiscardAwayTime(const TAbsence &absence, bool stop)
{
    const qint64 nowUtc = Clock().UtcMSecs();
    // The question may be answered long after the return: only the period it
    // names goes, what was worked since stays.
    const qint64 leftUtc = std::min(absence.FromUtcMs, nowUtc);
    const qint64 backUtc = std::clamp(absence.ToUtcMs, leftUtc, nowUtc);
    const TDateTime left = Clock().LocalTimeOf(leftUtc);
    const TDateTime back = Clock().LocalTimeOf(backUtc);
    for (const IXMLProjectType &p : absence.Projects) {
        if (!p || p->Detached())
            continue;
        // Sessions recorded since the user left (a stop meanwhile, a sleep).
        CutSessions(*p, left, back, TTotalRule::FollowHistory);
        const TProjectRecord r = ReadProject(*p);
        if (!r.Running())
            continue;
        // The running session's share of the absence: from its start (the
        // counted seconds before now) or the leaving, whichever is later.
        const qint64 startedUtc = nowUtc - qint64(r.TimeWorked) * 1000;
        const qint64 awayFrom = std::max(startedUtc, leftUtc);
        const int away = static_cast<int>(
            std::clamp<qint64>((backUtc - awayFrom + 500) / 1000, 0, r.TimeWorked));
        if (away > 0) {
            // What ran before the leaving becomes a session of its own; the
            // running one goes on from the return.
            const int before = static_cast<int>(
                std::clamp<qint64>((leftUtc - startedUtc + 500) / 1000, 0, r.TimeWorked - away));
            RecordSession(*p, before, leftUtc);
            p->SetTimeWorked(r.TimeWorked - away - before);
            p->SetTimeNow(std::max(0, r.TimeNow - away));
        }
        if (stop)
            SetProjectRunning(*p, false);
    }
}

std::optional<TAbsence> TAwayWatch::Check(TXMLWorkTimeType &workTime,
                                          const TInputActivity &activity, int minutes)
{
    if (m_state == TState::Asking)
        return std::nullopt;
    // With the question off, the tick reads no timers for it.
    if (minutes <= 0) {
        m_state = TState::Idle;
        return std::nullopt;
    }
    std::vector<IXMLProjectType> running = RunningManualProjects(workTime);
    if (running.empty()) {
        m_state = TState::Idle;
        return std::nullopt;
    }
    const std::uint32_t now = Clock().TickCount();
    const std::uint32_t input = LastInput(activity, now);
    switch (m_state) {
    case TState::Idle:
        m_state = TState::Watching;
        m_sinceTick = now;
        break;
    case TState::Watching: {
        const std::uint32_t last = LastSeen(activity, now);
        if (Age(last, now) < AwayMs(minutes))
            break;
        m_state = TState::Away;
        m_awayTick = last;
        m_absence = TAbsence{};
        m_absence.FromUtcMs = UtcOfTick(last, now);
        m_absence.Projects = std::move(running);
        break;
    }
    case TState::Away: {
        if (Age(input, now) >= Age(m_awayTick, now))
            break;
        // A sample that arrives late can show input from within the absence
        // thought to have begun: then there was none.
        if (Age(m_awayTick, now) - Age(input, now) < AwayMs(minutes)) {
            m_state = TState::Watching;
            break;
        }
        m_absence.ToUtcMs = UtcOfTick(input, now);
        std::erase_if(m_absence.Projects, [](const IXMLProjectType &p) { return p->Detached(); });
        if (m_absence.Projects.empty()) {
            m_state = TState::Idle;
            break;
        }
        for (const IXMLProjectType &p : m_absence.Projects)
            m_absence.Titles << p->Title();
        m_state = TState::Asking;
        return m_absence;
    }
    case TState::Asking:
        break;
    }
    return std::nullopt;
}

bool TAwayWatch::WantsSample(const TInputActivity &activity, int minutes) const
{
    const std::uint32_t now = Clock().TickCount();
    switch (m_state) {
    case TState::Watching:
        return minutes > 0 && Age(LastSeen(activity, now), now) >= AwayMs(minutes);
    case TState::Away:
        return true;
    case TState::Idle:
    case TState::Asking:
        break;
    }
    return false;
}

std::uint32_t TAwayWatch::LastSeen(const TInputActivity &activity, std::uint32_t now) const
{
    const std::uint32_t input = LastInput(activity, now);
    return Age(input, now) < Age(m_sinceTick, now) ? input : m_sinceTick;
}

void TAwayWatch::Answer(TAwayAnswer answer)
{
    if (m_state != TState::Asking)
        return;
    if (answer != TAwayAnswer::Keep)
        DiscardAwayTime(m_absence, answer == TAwayAnswer::DiscardAndStop);
    m_absence = TAbsence{};
    m_state = TState::Idle;
}
