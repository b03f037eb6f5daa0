#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// How a task's runs are placed in time.
enum class TTaskAlignment {
    /// Runs when `Period` milliseconds of the tick count have passed since its last run.
    Period,
    /// Runs once in every wall-clock second, a few milliseconds after the second
    /// begins; never twice in the same second, missed seconds are not made up.
    WallSecond
};

/// One task of the scheduler.
struct TScheduledTask {
    std::function<void()> Callback;
    std::int32_t Period = 0;
    std::uint32_t LastRun = 0;
    bool Enabled = true;
    TTaskAlignment Alignment = TTaskAlignment::Period;
    /// The wall-clock second (UTC seconds since 1970) of the last run of a WallSecond task.
    qint64 LastSecond = -1;
    /// For a WallSecond task that need not run every second: milliseconds
    /// from now until it must run next (0: this second, as usual; -1: not
    /// before something changes). For a Period task: milliseconds from now
    /// until it must run, its Period then being the least time between two
    /// runs. Asked whenever the timer is armed.
    std::function<qint64()> NextNeedIn;
};

class TWallClockWatch;

/// Runs every registered task on the user-interface thread when its period has
/// elapsed. Instead of polling, one timer is armed for the moment the next task
/// falls due, so an idle program wakes only for its tasks. Qt timers fire in
/// nested event loops too (modal dialogs, message boxes), so tasks keep running there.
/// A long wait is never longer than MaxSleepMs, and ends early when the wall
/// clock is set or reaches the due moment across a suspend (the wall clock
/// watch), or when the user does something (RearmOnUserInput).
class TScheduler : public QObject {
    Q_OBJECT
public:
    /// Milliseconds after the start of a wall-clock second at which aligned tasks run.
    static constexpr int AlignMarginMs = 5;
    /// The longest wait of the timer: what nothing announces (the time zone
    /// changed, a notification's button pressed) is seen within a minute.
    static constexpr qint64 MaxSleepMs = 60'000;

    explicit TScheduler(QObject *parent = nullptr);

    /// Appends a task (LastRun 0); tasks run in the order added. The task lives
    /// as long as the scheduler; the pointer lets its owner switch it on and off.
    TScheduledTask *AddTask(std::int32_t period, bool enabled, std::function<void()> callback,
                            TTaskAlignment alignment = TTaskAlignment::Period);
    /// Switches a task on or off and re-arms the timer.
    void SetTaskEnabled(TScheduledTask *task, bool enabled);

    /// The timer event: runs every enabled task that is due, in list order.
    void OnSchedulerTimer();

    /// Milliseconds from now until the next task is due (0 when one is due now),
    /// or -1 when no task is enabled.
    qint64 NextDueIn() const;

    /// Arms the timer afresh from the clocks and the tasks' needs as they are
    /// now: after a wake (the timer's wait, measured on a clock that stood
    /// still, says nothing about the wall-clock second) or a change the needs
    /// do not announce.
    void Realign() { Arm(); }
    /// Realigns once the event being handled is done. What a key, a click or
    /// a menu item changes (a dialog's OK adds an alarm, a tray item starts a
    /// timer) is in the document only after the event itself was delivered.
    void RealignAfterEvent();
    /// Also waits on `watch` (not owned): a wait ends when the wall clock is
    /// set or reaches the due moment, even across a suspend.
    void SetWallClockWatch(TWallClockWatch *watch);
    /// Re-arms after every key or button the user presses and every window
    /// shown or hidden: what the user changes may be due sooner. Each such
    /// event, once handled, is also told by UserEventHandled.
    void RearmOnUserInput();

    std::uint32_t CurrentTick() const { return m_currentTick; }
    const std::vector<std::unique_ptr<TScheduledTask>> &Tasks() const { return m_tasks; }
    /// The platform timer (tests look at whether and when it is armed).
    const QTimer &Timer() const { return m_timer; }

Q_SIGNALS:
    /// A key, a click, a window shown or hidden or a menu item has been
    /// handled (RearmOnUserInput): what it changed is in the document now.
    /// Several events in one pass of the event loop are told once.
    void UserEventHandled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Queues the one call after the events being handled: it re-arms when
    /// asked to and tells UserEventHandled.
    void QueueAfterEvent();

    bool IsDue(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const;
    qint64 DueIn(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const;
    void Arm();

    QTimer m_timer;
    TWallClockWatch *m_wallClock = nullptr;
    std::vector<std::unique_ptr<TScheduledTask>> m_tasks;
    std::uint32_t m_currentTick = 0;
    bool m_afterEventQueued = false;
    bool m_realignAfterEvent = false;
};
