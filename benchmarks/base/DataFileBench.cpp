// Load and save of a large document (50 projects with 2,000 sessions each,
// 200 alarms, 100 clocks) beside the parser's own parse and a plain write +
// flush of the same bytes.
#include "base/AtomicFileU.h"
#include "base/DataFileU.h"
#include "base/StatusU.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Swallows error messages, so that a failing load or save cannot stop a benchmark run with a
// dialog.
class TQuietHost : public TDataFileHost {
public:
    void ShowErrorBox(const QString &) override {}
    void ShowFatalError(const QString &) override {}
};

// Builds the same content at every run, with no clock or random values, so that timings can be
// compared between runs.
IXMLConfigType BuildLargeDocument()
{
    IXMLConfigType root = NewConfig();
    for (int p = 0; p < 50; ++p) {
        auto project = root->WorkTime()->Add();
        project->SetTitle(QStringLiteral("Project %1").arg(p));
        project->SetKind(p % 2);
        project->ProgramsRunning()->Add(QStringLiteral("code"));
        project->SetMouseActivity(1);
        project->SetKeybActivity(1);
        project->SetStatus(0);
        project->SetTimeWorked(0);
        // 2000 sessions of 1800 seconds, matching the length given to the sessions below:
        // 0.0208333 of a day is half an hour.
        project->SetTimeNow(2000 * 1800);
        auto sessions = project->WorkSessions();
        for (int s = 0; s < 2000; ++s) {
            auto session = sessions->Add();
            // Within a project, starts lie 0.75 of a day (18 hours) apart, so the half-hour
            // sessions do not overlap. The p / 97 part shifts the projects against each other, by
            // about half a day for the last one.
            const double start = 45000.0 + s * 0.75 + p / 97.0;
            session->SetStarted(start);
            session->SetFinished(start + 0.0208333333333333);
        }
    }
    for (int a = 0; a < 200; ++a) {
        auto alarm = root->Alarm()->Add();
        alarm->SetTitle(QStringLiteral("Alarm %1").arg(a));
        alarm->SetTime(46000.3125 + a);
        alarm->SetSound(QStringLiteral("/usr/share/brisken/Sound/Alarm.wav"));
        alarm->Occurence()->SetKind(a % 5);
        auto days = alarm->Occurence()->Days();
        days->SetMonday(1);
        days->SetFriday(1);
    }
    for (int c = 0; c < 100; ++c) {
        auto clock = root->WorldTime()->Add();
        clock->SetTimeZone(QStringLiteral("Europe/Berlin"));
        clock->SetCaption(QStringLiteral("Clock %1").arg(c));
    }
    return root;
}

// Dir has to be declared before Config and Backup, whose initialisers use it. It is also destroyed
// after them, and takes the folder and its files with it.
struct TFixture {
    QTemporaryDir Dir;
    QString Config = Dir.filePath(QStringLiteral("Config.xml"));
    QString Backup = Dir.filePath(QStringLiteral("Backup.xml"));
    QByteArray Bytes;
    IXMLConfigType Document;
    TFixture()
    {
        Document = BuildLargeDocument();
        // These bytes also feed the parser and plain write benchmarks, so the comparisons work on
        // the same content as the file.
        Bytes = ConfigToFileBytes(*Document);
        WriteFileAtomically(Config, Bytes);
    }
};

TFixture &Fixture()
{
    // Built at the first call and shared from then on. The benchmarks call this before their timed
    // loops, so building the document is not part of their results.
    static TFixture f;
    return f;
}

void BM_Load(benchmark::State &state)
{
    auto &f = Fixture();
    for (auto _ : state) {
        // The document is released at the end of each pass, so the time includes giving it up as
        // well as loading it.
        IXMLConfigType root = LoadConfig(f.Config);
        benchmark::DoNotOptimize(root);
    }
    state.counters["bytes"] = static_cast<double>(f.Bytes.size());
}

// The floor of a load: pugixml's own parse of the same bytes, as the file
// reader hands them over.
void BM_ParserOnly(benchmark::State &state)
{
    auto &f = Fixture();
    for (auto _ : state) {
        // A new document per pass, so building and freeing the tree are both timed. load_buffer()
        // parses a copy of its own and leaves the shared bytes unchanged.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(f.Bytes.constData(),
                                                 static_cast<size_t>(f.Bytes.size())));
    }
}

void BM_Serialize(benchmark::State &state)
{
    auto &f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ConfigToFileBytes(*f.Document));
}

// What the user waits for at every save: serialise, write, flush, rename (and the backup link).
void BM_Save(benchmark::State &state)
{
    auto &f = Fixture();
    TQuietHost host;
    TStatusMessage status;
    TDataFile file(f.Config, f.Backup, host, status);
    // After SkipWithError() the loop below runs no passes, so no return is needed. Loading stays
    // outside the timed part.
    if (!file.LoadData())
        state.SkipWithError("cannot load the document");
    for (auto _ : state)
        benchmark::DoNotOptimize(file.SaveData());
}

// The floor: the same bytes written to one file and flushed.
void BM_PlainWriteFlush(benchmark::State &state)
{
    auto &f = Fixture();
    const QByteArray path = QFile::encodeName(f.Dir.filePath(QStringLiteral("plain.xml")));
    for (auto _ : state) {
        // Truncating makes each pass write the full content again, not over old data.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const char *p = f.Bytes.constData();
        size_t left = static_cast<size_t>(f.Bytes.size());
        // write() may take fewer bytes than asked, so the loop moves on by what was taken: of 10
        // bytes with 4 written, 6 are left for the next call.
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
    }
}

void BM_PeakMemory(benchmark::State &state)
{
    // Builds the shared document first, so its memory is part of the peak along with the copy
    // loaded below.
    Fixture();
    for (auto _ : state) {
        IXMLConfigType root = LoadConfig(Fixture().Config);
        benchmark::DoNotOptimize(root);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200. It is the highest value since the
    // process started, so benchmarks run earlier in the same process count too; running this one
    // by itself leaves them out.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParserOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteFlush)->Unit(benchmark::kMillisecond);
// One pass is enough, because the counter reads a peak that never falls and the time is of no
// interest here.
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
