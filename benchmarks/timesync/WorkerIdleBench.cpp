// The worker's cost while idle: CPU time and wake-ups of TSyncThread over 60 s
// with no request (goal: none). Also the cost of one Get Time exchange on loopback.
#include "base/StatusU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/TimeSyncU.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

struct TThreadUsage {
    double CpuMs = 0;
    long Switches = 0;
};

// From the kernel's per-thread accounting: utime+stime in clock ticks, and
// context switches, each of which is a wake-up of a sleeping thread.
TThreadUsage ThreadUsage(long tid)
{
    TThreadUsage usage;
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Fields 14 and 15 of stat; the list starts at field 3.
        const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        usage.CpuMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                usage.Switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
    }
    return usage;
}

int IdleSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("BRISKEN_IDLE_SECONDS");
    return seconds > 0 ? seconds : 60;
}

void BM_WorkerIdle(benchmark::State &state)
{
    TStatusMessage status;
    TTimeSync engine(QStringLiteral("127.0.0.1:9"), std::make_unique<TFakeClockSetter>(), status);
    while (engine.Worker().NativeThreadId() == 0)
        QThread::msleep(1);
    // Let the thread reach its wait before counting.
    QThread::msleep(200);
    const long tid = engine.Worker().NativeThreadId();
    for (auto _ : state) {
        const TThreadUsage before = ThreadUsage(tid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds()));
        const TThreadUsage after = ThreadUsage(tid);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["worker_cpu_ms"] = after.CpuMs - before.CpuMs;
        state.counters["worker_wakeups"] = static_cast<double>(after.Switches - before.Switches);
        state.counters["idle_s"] = IdleSeconds();
    }
}
BENCHMARK(BM_WorkerIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_GetTimeExchange(benchmark::State &state)
{
    TFakeSntpServer server(TFakeSntpServer::TBehaviour::Good);
    TStatusMessage status;
    TTimeSync engine(QStringLiteral("127.0.0.1:%1").arg(server.Port()),
                     std::make_unique<TFakeClockSetter>(), status);
    for (auto _ : state) {
        engine.RequestGetTime();
        while (engine.Worker().PendingRequest() != TSyncRequest::None || engine.Worker().Busy())
            std::this_thread::yield();
    }
    if (engine.Status() != TSyncStatus::Finished)
        state.SkipWithError("Get Time failed");
}
BENCHMARK(BM_GetTimeExchange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv(ClockSetterEnvVar, "fake");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
