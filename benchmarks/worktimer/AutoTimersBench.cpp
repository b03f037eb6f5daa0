// One pass of the automatic evaluation as the main tick runs it: 50 automatic
// timers of 5 programs each against a process tree of 1,000 processes, with the
// process list enumerated afresh (every tick is at least 1000 ms after the last).

#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Every process as /proc shows it: an exe link, a comm and a command line;
// one in ten a Python script, whose arguments are read too.
void BuildTree(const QString &root, int processes)
{
    for (int pid = 1; pid <= processes; ++pid) {
        const QString dir = root + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(dir);
        const bool script = pid % 10 == 0;
        const QByteArray name = "program" + QByteArray::number(pid % 400);
        const QByteArray exe =
            script ? QByteArray("/usr/bin/python3.11") : "/usr/bin/" + name + ".bin";
        ::symlink(exe.constData(), (dir + QStringLiteral("/exe")).toUtf8().constData());
        QFile comm(dir + QStringLiteral("/comm"));
        if (comm.open(QIODevice::WriteOnly))
            comm.write(name + '\n');
        QByteArray args = exe;
        if (script)
            args = QByteArray("/usr/bin/python3") + '\0' + "/usr/bin/" + name + '\0' + "--flag";
        args += '\0';
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::WriteOnly))
            cmdline.write(args);
    }
}

IXMLConfigType BuildTimers(int timers, int programsEach)
{
    IXMLConfigType doc = NewConfig();
    for (int t = 0; t < timers; ++t) {
        IXMLProjectType p = doc->WorkTime()->Add();
        p->SetTitle(QStringLiteral("timer %1").arg(t));
        p->SetKind(1);
        p->SetMouseActivity(0);
        p->SetKeybActivity(0);
        p->SetStatus(0);
        p->SetTimeWorked(0);
        p->SetTimeNow(0);
        // Most names match nothing, so every name of every timer is looked up.
        for (int i = 0; i < programsEach; ++i)
            p->ProgramsRunning()->Add(QStringLiteral("Missing%1").arg(t * programsEach + i));
        if (t % 10 == 0)
            p->ProgramsRunning()->Add(QStringLiteral("PROGRAM%1").arg(t));
    }
    return doc;
}

void BM_EvaluateAutomaticTimers(benchmark::State &state)
{
    QTemporaryDir tree;
    BuildTree(tree.path(), static_cast<int>(state.range(0)));
    const IXMLConfigType doc = BuildTimers(50, 5);
    TManualClock clock;
    TClockOverride over(clock);
    TProcessControl processes(tree.path());
    TInputActivity activity;
    for (auto _ : state) {
        clock.Advance(1000);
        EvaluateAutomaticTimers(*doc->WorkTime(), processes, activity);
    }
    state.counters["enumerations_per_pass"] =
        benchmark::Counter(static_cast<double>(processes.EnumerationCount()) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EvaluateAutomaticTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The parts: the enumeration alone, and the evaluation with the list cached.
void BM_EnumerateProcesses(benchmark::State &state)
{
    QTemporaryDir tree;
    BuildTree(tree.path(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EnumerateProcesses(tree.path()));
}
BENCHMARK(BM_EnumerateProcesses)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EvaluateCachedList(benchmark::State &state)
{
    QTemporaryDir tree;
    BuildTree(tree.path(), 1000);
    const IXMLConfigType doc = BuildTimers(50, 5);
    TManualClock clock;
    TClockOverride over(clock);
    TProcessControl processes(tree.path());
    TInputActivity activity;
    for (auto _ : state)
        EvaluateAutomaticTimers(*doc->WorkTime(), processes, activity);
}
BENCHMARK(BM_EvaluateCachedList)->Unit(benchmark::kMicrosecond);

// The same against this machine's own /proc, for comparison.
void BM_EvaluateAutomaticTimersRealProc(benchmark::State &state)
{
    const IXMLConfigType doc = BuildTimers(50, 5);
    TManualClock clock;
    TClockOverride over(clock);
    TProcessControl processes;
    TInputActivity activity;
    for (auto _ : state) {
        clock.Advance(1000);
        EvaluateAutomaticTimers(*doc->WorkTime(), processes, activity);
    }
}
BENCHMARK(BM_EvaluateAutomaticTimersRealProc)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
