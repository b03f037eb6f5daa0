#pragma once

#include <QtGlobal>

#include <array>
#include <functional>

/// The steps of the one-second main tick, in the order they run.
enum class TMainTickStep {
    CountWorkSecond,
    PlayClockTick,
    CheckHourlySound,
    AutosaveTick,
    CheckSyncSchedule,
    EvaluateAutomaticTimers,
    RefreshProjectIcons,
    CheckAlarms,
    UpdateWorldClockTimes,
    UpdateSelectedClock,
    ClearOldStatus,
    TellRemoteClients,
    Count
};

/// Runs the tools' once-a-second operations in their fixed order. Each tool
/// installs its operation in its slot; a step that raises is discarded alone
/// and the steps after it still run.
///
/// A step may also say when it next has work (its need): milliseconds from
/// now, 0 for every second, -1 for nothing until something changes. While no
/// step needs every second the tick sleeps until the earliest need; a step
/// without a need runs every second.
class TMainTick {
public:
    void SetStep(TMainTickStep step, std::function<void()> operation);
    void SetStepNeed(TMainTickStep step, std::function<qint64()> needIn);
    void Run();
    /// Milliseconds until the tick must run (0: every second), -1 for never.
    qint64 NextNeedIn() const;

private:
    static constexpr size_t StepCount = static_cast<size_t>(TMainTickStep::Count);
    std::array<std::function<void()>, StepCount> m_steps;
    std::array<std::function<qint64()>, StepCount> m_needs;
};
