// The Work Reports window on the large document (50 projects with 2,000
// sessions each, 100,000 in all, over four years): opening it on a year, and
// moving to the next or previous period. Goals: under 200 ms and under 50 ms.

#include "base/components/HelpViewerF.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkChartF.h"
#include "worktimer/WorkReportsF.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Generates the document as XML text, parses it once in main and times the reports window and the
// history reader against that one shared copy. The BENCHMARK lines only register functions during
// static initialisation; they run later from main, once the application, the fixed clock and the
// document exist. Opening builds a new window in each iteration, while switching keeps one window
// and times only the step and the repaint.
class TNoHelp : public THelpViewer {
public:
    void ShowTopic(QWidget *, const QString &) override {}
};

IXMLConfigType LargeDocument()
{
    QByteArray xml = "<Config><WorkTime>";
    for (int p = 0; p < 50; ++p) {
        xml += "<Project><Title>Project " + QByteArray::number(p) +
               ", \"quoted\"</Title><Kind>0</Kind><Status>0</Status><TimeWorked>0</TimeWorked>"
               "<TimeNow>3600000</TimeNow><WorkSessions>";
        for (int s = 0; s < 2000; ++s) {
            // Starts are in days: 2,000 steps of 0.75 span about 1,500 days, and p / 97.0 shifts
            // each project by some 15 minutes from the one before. For p = 1 and s = 2 the start
            // is 45000 + 1.5 + 0.0103 = 45001.5103. A session lasts 1/48 day, or 30 minutes, so
            // neighbouring projects overlap.
            const double start = 45000.0 + s * 0.75 + p / 97.0;
            // Five of the 15 digits go to the whole days, leaving ten decimals. The default of six
            // digits would round to a tenth of a day and lose the half hour.
            xml += "<ASession><Started>" + QByteArray::number(start, 'g', 15) +
                   "</Started><Finished>" +
                   QByteArray::number(start + 0.0208333333333333, 'g', 15) +
                   "</Finished></ASession>";
        }
        xml += "</WorkSessions></Project>";
    }
    xml += "</WorkTime></Config>";
    return ParseConfig(xml);
}

IXMLConfigType g_doc;
TNoHelp g_help;

const TReportPeriod Year2025{TReportSpan::Year, QDate(2025, 1, 1), QDate(2025, 12, 31)};

void BM_OpenOnAYear(benchmark::State &state)
{
    for (auto _ : state) {
        TWorkReportsForm form(*g_doc, g_help);
        form.resize(900, 640);
        form.SetPeriod(Year2025);
        form.ShowWorkReports();
        // repaint() paints at once, where update() would only queue the work and leave it out of
        // the timing.
        form.Chart()->repaint();
        benchmark::DoNotOptimize(form.Report().Total);
        form.close();
    }
}
BENCHMARK(BM_OpenOnAYear)->Unit(benchmark::kMillisecond);

// The part of opening that reads the document.
void BM_ReadHistory(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWorkHistory(*g_doc->WorkTime()).Sessions.size());
}
BENCHMARK(BM_ReadHistory)->Unit(benchmark::kMillisecond);

void SwitchPeriods(benchmark::State &state, TReportSpan span)
{
    TWorkReportsForm form(*g_doc, g_help);
    form.resize(900, 640);
    form.SetPeriod(ReportPeriodOf(span, QDate(2025, 6, 11), Qt::Monday));
    form.ShowWorkReports();
    // The sign flips after each step, so the window alternates between two neighbouring periods,
    // such as June and July, and never drifts off the data however many iterations run.
    int step = 1;
    for (auto _ : state) {
        form.StepPeriod(step);
        step = -step;
        form.Chart()->repaint();
        benchmark::DoNotOptimize(form.Report().Total);
    }
}
void BM_SwitchYear(benchmark::State &state)
{
    SwitchPeriods(state, TReportSpan::Year);
}
void BM_SwitchMonth(benchmark::State &state)
{
    SwitchPeriods(state, TReportSpan::Month);
}
void BM_SwitchWeek(benchmark::State &state)
{
    SwitchPeriods(state, TReportSpan::Week);
}
BENCHMARK(BM_SwitchYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TManualClock clock;
    clock.SetUtcMSecs(QDateTime(QDate(2025, 6, 11), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    const TClockOverride use(clock);
    g_doc = LargeDocument();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_doc.reset();
    return 0;
}
