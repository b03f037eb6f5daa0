#pragma once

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
    Count
};

/// Runs the tools' once-a-second operations in their fixed order. Each tool
/// installs its operation in its slot; a step that raises is discarded alone
/// and the steps after it still run.
class TMainTick {
public:
    void SetStep(TMainTickStep step, std::function<void()> operation);
    void Run();

private:
    std::array<std::function<void()>, static_cast<size_t>(TMainTickStep::Count)> m_steps;
};
