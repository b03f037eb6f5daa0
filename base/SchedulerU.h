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
};

/// Runs every registered task on the user-interface thread when its period has
/// elapsed. Instead of polling, one timer is armed for the moment the next task
/// falls due, so an idle program wakes only for its tasks. Qt timers fire in
/// nested event loops too (modal dialogs, message boxes), so tasks keep running there.
class TScheduler : public QObject {
    Q_OBJECT
public:
    /// Milliseconds after the start of a wall-clock second at which aligned tasks run.
    static constexpr int AlignMarginMs = 5;

    explicit TScheduler(QObject *parent = nullptr);

    /// Appends a task (LastRun 0); tasks run in the order added. The task lives
    /// as long as the scheduler; the pointer lets its owner switch it on and off.
    TScheduledTask *AddTask(std::int32_t period, bool enabled, std::function<void()> callback,
                            TTaskAlignment alignment = TTaskAlignment::Period);
    /// Switches a task on or off and re-arms the timer.
    void SetTaskEnabled(TScheduledTask *task, bool enabled);

    /// The timer event: runs every enabled task that is due, in list order.
    void OnSchedulerTimer();

    /// Arms the timer afresh from the clocks as they are now. After a wake the
    /// timer's wait, measured on a clock that stood still, says nothing about
    /// the wall-clock second; connect the sleep watch's Woke here.
    void Realign() { Arm(); }

    /// Milliseconds from now until the next task is due (0 when one is due now),
    /// or -1 when no task is enabled.
    qint64 NextDueIn() const;

    std::uint32_t CurrentTick() const { return m_currentTick; }
    const std::vector<std::unique_ptr<TScheduledTask>> &Tasks() const { return m_tasks; }
    /// The platform timer (tests look at whether and when it is armed).
    const QTimer &Timer() const { return m_timer; }

private:
    bool IsDue(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const;
    qint64 DueIn(const TScheduledTask &task, std::uint32_t tick, qint64 utcMs) const;
    void Arm();

    QTimer m_timer;
    std::vector<std::unique_ptr<TScheduledTask>> m_tasks;
    std::uint32_t m_currentTick = 0;
};
