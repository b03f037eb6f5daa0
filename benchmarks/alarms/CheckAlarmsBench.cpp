// One main-tick pass of the alarm check over 1,000 alarms, none of them due
// (the pass that runs every second); goal: well under 1 ms.
#include "tests/support/ManualClock.h"
#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CheckAlarms(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    ConfigRoot = ParseConfig("<Config><Alarm/></Config>");
    const TDateTime base = EncodeDateTime(QDate(2026, 3, 16), QTime(6, 0));
    for (int i = 0; i < count; ++i) {
        const IXMLAlarmInfoType a = ConfigRoot->Alarm()->Add();
        a->SetTitle(QStringLiteral("Alarm %1").arg(i));
        a->SetTime(base + i * OneMinute);
        a->SetSound(QStringLiteral("/usr/share/sounds/alarm.wav"));
        a->Occurence()->SetKind(i % 5);
        SetAlarmDays(*a, WeekdayPreset(i % 4));
    }
    TManualClock clock;
    TClockOverride override(clock);
    clock.SetNow(base - OneHour);
    for (auto _ : state)
        CheckAlarms();
    state.SetItemsProcessed(state.iterations() * count);
    ConfigRoot.reset();
}

BENCHMARK(BM_CheckAlarms)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
