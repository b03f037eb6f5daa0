// One main-tick pass of the alarm check over 1,000 alarms, none of them due
// (the pass that runs every second); goal: well under 1 ms.
#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "tests/support/ManualClock.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CheckAlarms(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const IXMLConfigType doc = ParseConfig("<Config><Alarm/></Config>");
    const TDateTime base = EncodeDateTime(QDate(2026, 3, 16), QTime(6, 0));
    for (int i = 0; i < count; ++i) {
        const IXMLAlarmInfoType a = doc->Alarm()->Add();
        a->SetTitle(QStringLiteral("Alarm %1").arg(i));
        a->SetTime(base + i * OneMinute);
        a->SetSound(QStringLiteral("/usr/share/sounds/alarm.wav"));
        a->Occurence()->SetKind(i % 5);
        SetAlarmDays(*a, WeekdayPreset(static_cast<TAlarmKind>(i % 4)));
    }
    const TDataPaths paths;
    TStatusMessage status;
    TSoundPlayer player;
    TAlarmList ringing(*doc, paths, status, player);
    TManualClock clock;
    TClockOverride override(clock);
    clock.SetNow(base - OneHour);
    const qint64 now = clock.UtcMSecs();
    // Each pass looks at the second since the one before, as the tick's does.
    for (auto _ : state) {
        ringing.SetCheckedUntil(now - 1000);
        CheckAlarms(*doc, ringing);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_CheckAlarms)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
