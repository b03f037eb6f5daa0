// Start-up cost of the zone table and the per-second cost of the world clocks.
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "config/ConfigU.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldTimePageF.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ReadZoneTable(benchmark::State &state)
{
    for (auto _ : state) {
        const TRegistryTimeZones zones;
        benchmark::DoNotOptimize(zones.Count());
    }
}
BENCHMARK(BM_ReadZoneTable)->Unit(benchmark::kMillisecond);

void BM_ZoneTimeFromUTC(benchmark::State &state)
{
    const TRegistryTimeZones zones;
    const TRegistryTimeZone *berlin = zones.FindByKey(QStringLiteral("Europe/Berlin"));
    TDateTime utc = 46204.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZoneTimeFromUTC(berlin->Info, utc));
        utc += 1.0 / 86400.0;
    }
}
BENCHMARK(BM_ZoneTimeFromUTC);

// The same with the record of each moment's year, over ten years: the records
// of the other years are built once and then kept.
void BM_ZoneTimeFromUTCOverYears(benchmark::State &state)
{
    const TRegistryTimeZones zones;
    const TRegistryTimeZone *casablanca = zones.FindByKey(QStringLiteral("Africa/Casablanca"));
    TDateTime utc = 46023.5; // 2026-01-01
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZoneTimeFromUTC(*casablanca, utc));
        utc += 3653.0 / 100000.0; // ten years in 100000 steps, then again
        if (utc > 46023.5 + 3653.0)
            utc = 46023.5;
    }
}
BENCHMARK(BM_ZoneTimeFromUTCOverYears);

// The computer's zone as every conversion asks for it.
void BM_LocalZoneId(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Clock().LocalZoneId());
}
BENCHMARK(BM_LocalZoneId);

// One main tick's UpdateWorldClockTimes with 50 clocks, the computer's zone
// fetched for each as the page does.
void BM_UpdateWorldClockTimes50(benchmark::State &state)
{
    const IXMLConfigType document = NewConfig();
    const char *zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Sydney",
                           "America/Sao_Paulo"};
    for (int i = 0; i < 50; ++i) {
        const IXMLClockType clock = document->WorldTime()->Add();
        clock->SetCaption(QStringLiteral("Clock %1").arg(i));
        clock->SetTimeZone(QLatin1String(zones[i % 5]));
    }
    const TRegistryTimeZones zoneList;
    TWorldTimePage page(zoneList, *document, TDataPaths());
    page.FillWorldClockList();
    for (auto _ : state)
        page.UpdateWorldClockTimes();
}
BENCHMARK(BM_UpdateWorldClockTimes50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
