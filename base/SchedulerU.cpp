#include "base/SchedulerU.h"

#include "base/ClockU.h"
#include "base/WallClockWatchU.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <limits>

namespace {

qint64 FloorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

TScheduler::TScheduler(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    // The wall-second alignment needs millisecond precision; a coarse timer may
    // fire up to 5 % late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TScheduler::OnSchedulerTimer);
}

TScheduledTask *TScheduler::AddTask(std::int32_t period, bool enabled,
                                    std::function<void()> callback, TTaskAlignment alignment)
{
    auto task = std::make_unique<TScheduledTask>();
    task->Callback = std::move(callback);
    task->Period = period;
    task->Enabled = enabled;
    task->Alignment = alignment;
    m_tasks.push_back(std::move(task));
    Arm();
    return m_tasks.back().get();
}

void TScheduler::SetTaskEnabled(TScheduledTask *task, bool enabled)
{
    if (task->Enabled == enabled)
        return;
    task->Enabled = enabled;
    Arm();
}

namespace {

// Milliseconds until a task that sleeps must run, 0 for every second.
qint64 NeedIn(const TScheduledTask &task)
{
    if (task.Alignment != TTaskAlignment::WallSecond || !task.NextNeedIn)
        return 0;
    const qint64 in = task.NextNeedIn();
    return in < 0 ? std::numeric_limits<qint64>::max() : in;
}

} // namespace

bool TScheduler::IsDue(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const
{
    if (!task.Enabled)
        return false;
    const std::uint32_t elapsed = tick - task.LastRun;
    if (task.Alignment == TTaskAlignment::Period)
        return elapsed >= static_cast<std::uint32_t>(task.Period) &&
               (!task.NextNeedIn || task.NextNeedIn() == 0);
    // Once per wall-clock second. The half period since the last run keeps a
    // clock set back by a fraction of a second from giving two runs close together.
    if (FloorDiv(utcMs, 1000) == task.LastSecond ||
        (task.LastSecond >= 0 && elapsed < static_cast<std::uint32_t>(task.Period / 2)))
        return false;
    // A sleeping task runs in the second its need falls in.
    const qint64 need = NeedIn(task);
    return need == 0 || (need < 1000 && FloorDiv(utcMs + need, 1000) == FloorDiv(utcMs, 1000));
}

qint64 TScheduler::DueIn(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const
{
    if (IsDue(task, tick, utcMs))
        return 0;
    const std::uint32_t elapsed = tick - task.LastRun;
    if (task.Alignment == TTaskAlignment::Period) {
        const qint64 gap = elapsed >= static_cast<std::uint32_t>(task.Period)
                               ? 0
                               : static_cast<qint64>(static_cast<std::uint32_t>(task.Period) -
                                                     static_cast<std::uint32_t>(elapsed));
        if (!task.NextNeedIn)
            return gap;
        const qint64 need = task.NextNeedIn();
        return need < 0 ? std::max(gap, MaxSleepMs) : std::max(gap, need);
    }
    const qint64 intoSecond = utcMs - FloorDiv(utcMs, 1000) * 1000;
    qint64 wait = 1000 - intoSecond + AlignMarginMs;
    if (intoSecond < AlignMarginMs && FloorDiv(utcMs, 1000) != task.LastSecond)
        wait = AlignMarginMs - intoSecond; // due in this second, just not yet past the margin
    const qint64 minGap = task.Period / 2 - static_cast<qint64>(elapsed);
    while (wait < minGap)
        wait += 1000;
    const qint64 need = NeedIn(task);
    if (need >= MaxSleepMs)
        return std::max(wait, MaxSleepMs);
    if (need > 0) {
        // The moment of the need itself, and never before the margin of its
        // second: a step asked at the start of that second could still find
        // its moment a few hundred milliseconds away and need a second wake.
        const qint64 second = FloorDiv(utcMs + need, 1000) * 1000;
        wait = std::max({wait, second + AlignMarginMs - utcMs, need});
    }
    return wait;
}

qint64 TScheduler::NextDueIn() const
{
    const std::uint32_t tick = Clock().TickCount();
    const qint64 utcMs = Clock().UtcMSecs();
    qint64 best = -1;
    for (const auto &task : m_tasks) {
        if (!task->Enabled)
            continue;
        const qint64 in = DueIn(*task, tick, utcMs);
        best = best < 0 ? in : std::min(best, in);
    }
    return best;
}

void TScheduler::Arm()
{
    const qint64 in = NextDueIn();
    if (in < 0) {
        m_timer.stop();
        if (m_wallClock)
            m_wallClock->Disarm();
        return;
    }
    // A long wait goes to the wall clock watch alone: it also ends the wait
    // when the clock is set or a suspend passes the moment, and one timer
    // instead of two means one wake-up.
    if (m_wallClock && in > 2000 && m_wallClock->ArmAt(Clock().UtcMSecs() + in)) {
        m_timer.stop();
        return;
    }
    if (m_wallClock)
        m_wallClock->Disarm();
    m_timer.start(static_cast<int>(std::min<qint64>(in, 24LL * 3600 * 1000)));
}

void TScheduler::SetWallClockWatch(TWallClockWatch *watch)
{
    m_wallClock = watch;
    if (watch) {
        connect(watch, &TWallClockWatch::Due, this, &TScheduler::OnSchedulerTimer);
        connect(watch, &TWallClockWatch::ClockSet, this, &TScheduler::Realign);
    }
    Arm();
}

void TScheduler::RearmOnUserInput()
{
    QCoreApplication::instance()->installEventFilter(this);
}

void TScheduler::RealignAfterEvent()
{
    m_realignAfterEvent = true;
    QueueAfterEvent();
}

void TScheduler::QueueAfterEvent()
{
    if (m_afterEventQueued)
        return;
    m_afterEventQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_afterEventQueued = false;
            if (m_realignAfterEvent) {
                m_realignAfterEvent = false;
                Arm();
            }
            Q_EMIT UserEventHandled();
        },
        Qt::QueuedConnection);
}

bool TScheduler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // Cheap enough: only a long wait (on the watch, or the timer's) is cut short.
        if (!m_timer.isActive() || m_timer.remainingTime() > 1000)
            m_realignAfterEvent = true;
        QueueAfterEvent();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TScheduler::OnSchedulerTimer()
{
    m_currentTick = Clock().TickCount();
    // By index: a callback may add tasks, and a nested event loop inside a
    // callback runs this function again.
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        TScheduledTask &task = *m_tasks[i];
        const qint64 utcMs = Clock().UtcMSecs();
        if (!IsDue(task, m_currentTick, utcMs))
            continue;
        task.LastRun = m_currentTick;
        if (task.Alignment == TTaskAlignment::WallSecond)
            task.LastSecond = FloorDiv(utcMs, 1000);
        // Armed before the call, so a nested loop in the callback keeps the
        // other tasks (and this one, next period) running.
        Arm();
        task.Callback();
    }
    Arm();
}
