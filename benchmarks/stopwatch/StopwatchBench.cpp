// The time of one display update of the live stopwatch (goal: well under 1 ms).
#include "base/DataPathsU.h"
#include "base/components/LcdFontF.h"
#include "stopwatch/StopwatchF.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

TStopwatchForm *g_form = nullptr;

// The new time taken and the display's changed cells marked for repainting.
void BM_UpdateDisplay(benchmark::State &state)
{
    for (auto _ : state) {
        g_form->UpdateDisplay();
        benchmark::DoNotOptimize(g_form->Stopwatch().ShownText().constData());
    }
}
BENCHMARK(BM_UpdateDisplay)->Unit(benchmark::kMicrosecond);

// The same plus the window's repaint of the cells that the update asks for.
void BM_UpdateDisplayAndPaint(benchmark::State &state)
{
    for (auto _ : state) {
        g_form->UpdateDisplay();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UpdateDisplayAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The face the program registers at start.
    RegisterLcdFont(ResolveAssetsDir(QCoreApplication::applicationDirPath()));
    TStopwatchForm form(nullptr);
    form.ShowStopwatch();
    form.findChild<QPushButton *>(QStringLiteral("StartButton"))->click();
    g_form = &form;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
