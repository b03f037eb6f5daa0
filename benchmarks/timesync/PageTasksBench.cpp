// The cost of the Time Sync page's display tasks: the 100 ms clock update and
// the 20 ms strip step, with the page shown (offscreen) and a request running.
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

IXMLConfigType g_document;
std::unique_ptr<TStatusMessage> g_status;
std::unique_ptr<TTimeSync> g_engine;
std::unique_ptr<TTimeSyncPage> g_page;

void BM_UpdateSyncClocks(benchmark::State &state)
{
    for (auto _ : state)
        g_page->UpdateSyncClocks();
}
BENCHMARK(BM_UpdateSyncClocks)->Unit(benchmark::kMicrosecond);

void BM_AnimateSyncStripAndPaint(benchmark::State &state)
{
    for (auto _ : state) {
        g_page->AnimateSyncStrip();
        // The step only schedules a repaint; count the painting too.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AnimateSyncStripAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv(ClockSetterEnvVar, "fake");
    QApplication app(argc, argv);
    // A server that never answers keeps the request running, so the strip shows.
    const TFakeSntpServer silent(TFakeSntpServer::TBehaviour::NoReply);
    g_document = NewConfig();
    g_status = std::make_unique<TStatusMessage>();
    g_engine =
        std::make_unique<TTimeSync>(QStringLiteral("127.0.0.1:%1").arg(silent.Port()),
                                    std::make_unique<TFakeClockSetter>(), *g_status, 600'000);
    const QString assets =
        qEnvironmentVariable("BRISKEN_ASSETS_DIR", QCoreApplication::applicationDirPath() +
                                                       QStringLiteral("/../share/brisken"));
    g_page =
        std::make_unique<TTimeSyncPage>(*g_engine, *g_document, QDir(assets).absolutePath() + u'/');
    g_page->show();
    g_engine->RequestGetTime();
    while (g_engine->Status() != TSyncStatus::Started)
        QCoreApplication::processEvents();
    g_page->UpdateSyncClocks();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page.reset();
    g_engine.reset();
    g_status.reset();
    g_document.reset();
    return 0;
}
