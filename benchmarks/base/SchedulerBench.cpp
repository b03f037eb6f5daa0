#include "tests/support/ManualClock.h"
#include "base/ClockU.h"
#include "base/SchedulerU.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// One wake-up of the scheduler with the main window's three tasks, the main
// tick due: the fixed cost the program pays every second.
void BM_SchedulerWakeUp(benchmark::State &state)
{
    EnsureApp();
    TManualClock clock;
    TClockOverride use(clock);
    TScheduler scheduler;
    int runs = 0;
    scheduler.AddTask(100, false, [&] { ++runs; });
    scheduler.AddTask(20, false, [&] { ++runs; });
    scheduler.AddTask(
        1000, true, [&] { ++runs; }, TTaskAlignment::WallSecond);
    for (auto _ : state) {
        clock.Advance(scheduler.NextDueIn());
        scheduler.OnSchedulerTimer();
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_SchedulerWakeUp);

} // namespace

BENCHMARK_MAIN();
