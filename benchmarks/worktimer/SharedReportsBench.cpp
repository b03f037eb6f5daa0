// The Work Reports window over two computers that share their sessions
// through a folder, 100,000 sessions each, against one computer's 200,000 in
// one document. Goal: within 1.5 times the one computer's time. Also the
// reading of the other computer's file, which happens when the folder changes.

#include "base/components/HelpViewerF.h"
#include "tests/support/ManualClock.h"
#include "worktimer/CalendarEventsU.h"
#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkChartF.h"
#include "worktimer/WorkReportsF.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class TNoHelp : public THelpViewer {
public:
    void ShowTopic(QWidget *, const QString &) override {}
};

// 50 timers of `perProject` sessions each; `offset` days apart from the other computer's.
IXMLConfigType Document(int perProject, double offset)
{
    QByteArray xml = "<Config><WorkTime>";
    for (int p = 0; p < 50; ++p) {
        xml += "<Project><Title>Project " + QByteArray::number(p) +
               "</Title><Kind>0</Kind><Status>0</Status><TimeWorked>0</TimeWorked>"
               "<TimeNow>3600000</TimeNow><WorkSessions>";
        for (int s = 0; s < perProject; ++s) {
            const double start = 45000.0 + offset + s * 1461.0 / perProject + p / 97.0;
            xml += "<ASession><Started>" + QByteArray::number(start, 'g', 15) +
                   "</Started><Finished>" +
                   QByteArray::number(start + 0.0208333333333333, 'g', 15) +
                   "</Finished></ASession>";
        }
        xml += "</WorkSessions></Project>";
    }
    xml += "</WorkTime></Config>";
    IXMLConfigType doc = ParseConfig(xml);
    EnsureRecordIds(*doc->WorkTime());
    return doc;
}

TNoHelp g_help;
const TReportPeriod Year2025{TReportSpan::Year, QDate(2025, 1, 1), QDate(2025, 12, 31)};
IXMLConfigType g_oneComputer; // 200,000 sessions
IXMLConfigType g_desk;        // 100,000
QTemporaryDir *g_folder;      // the laptop's 100,000 in its file
TSharedSessionsWatch *g_watch;

void OpenOnAYear(benchmark::State &state, TXMLConfigType &doc, TSharedSessionsWatch *shared)
{
    for (auto _ : state) {
        TWorkReportsForm form(doc, g_help);
        form.SetSharedSessions(shared);
        form.resize(900, 640);
        form.SetPeriod(Year2025);
        form.ShowWorkReports();
        form.Chart()->repaint();
        benchmark::DoNotOptimize(form.Report().Total);
        form.close();
    }
}

void BM_OneComputer200k(benchmark::State &state)
{
    OpenOnAYear(state, *g_oneComputer, nullptr);
}
BENCHMARK(BM_OneComputer200k)->Unit(benchmark::kMillisecond);

void BM_TwoComputers100kEach(benchmark::State &state)
{
    OpenOnAYear(state, *g_desk, g_watch);
}
BENCHMARK(BM_TwoComputers100kEach)->Unit(benchmark::kMillisecond);

void BM_ReadOtherComputersFile100k(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSharedFolder(g_folder->path(), QStringLiteral("desk"),
                                                  QStringLiteral("desk-installation"))
                                     .Records.size());
}
BENCHMARK(BM_ReadOtherComputersFile100k)->Unit(benchmark::kMillisecond);

// What each save costs with sharing and publishing on (a running timer saves
// every minute): this computer's file formed to see whether it changed, and
// the calendar's events formed to see which changed.
void BM_OwnFileFormed100k(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SharedSessionsBytes(*g_desk->WorkTime(), QStringLiteral("desk"),
                                                     QStringLiteral("desk-installation"))
                                     .size());
}
BENCHMARK(BM_OwnFileFormed100k)->Unit(benchmark::kMillisecond);

// What a save costs when the sessions did not change: the digest alone.
void BM_RecordsDigest100k(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WorkRecordsDigest(*g_desk->WorkTime()).size());
}
BENCHMARK(BM_RecordsDigest100k)->Unit(benchmark::kMillisecond);

void BM_CalendarEventsFormed100k(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SessionEvents(*g_desk->WorkTime(), QStringLiteral("desk")).size());
}
BENCHMARK(BM_CalendarEventsFormed100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_oneComputer = Document(4000, 0);
    g_desk = Document(2000, 0);
    g_folder = new QTemporaryDir;
    const IXMLConfigType laptop = Document(2000, 0.3);
    WriteSharedSessions(g_folder->path(), *laptop->WorkTime(), QStringLiteral("laptop"),
                        QStringLiteral("laptop-installation"));
    g_watch = new TSharedSessionsWatch;
    g_watch->SetFolder(g_folder->path(), QStringLiteral("desk"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_watch;
    delete g_folder;
    return 0;
}
