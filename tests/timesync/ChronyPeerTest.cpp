/*
 * Checks the time engine against a real chronyd on the loopback address: the measured offset, its
 * sign, and the adjustment that a synchronisation asks for. Each test starts a TChronyServer of
 * its own, waits until it answers, and then drives a TTimeSync through RunRequest, which runs the
 * Qt event loop until the request has settled. Adjustments end in a TFakeClockSetter, whose record
 * the tests read back. main looks for chronyd first, because the server's constructor throws
 * without it.
 */
#include "base/StatusU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/support/TestNeeds.h"
#include "tests/timesync/ChronyServer.h"
#include "timesync/SntpClientU.h"
#include "timesync/TimeSyncU.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// ClockOffset() counts in days: 30 s is 30 / 86,400 of a day, which this factor turns into
// 30,000,000 microseconds.
constexpr double UsPerDay = 86'400'000'000.0;

TSyncStatus RunRequest(TTimeSync &engine, TSyncRequest request)
{
    if (request == TSyncRequest::GetTime)
        engine.RequestGetTime();
    else
        engine.RequestSynchronize();
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // An idle worker alone does not prove the end, since a request may still be pending; the
        // status must also have moved past "Started".
        if (!engine.Worker().Busy() && engine.Worker().PendingRequest() == TSyncRequest::None &&
            engine.Status() != TSyncStatus::Started && engine.Status() != TSyncStatus::None)
            break;
        QThread::msleep(5);
    }
    // One more pass delivers what was posted after the last one, so that signal handlers have run
    // before the caller counts their calls.
    QCoreApplication::processEvents();
    return engine.Status();
}

TEST(ChronyPeer, GetTimeMeasuresAnOffsetUnderFiveMilliseconds)
{
    TChronyServer chrony;
    ASSERT_TRUE(chrony.WaitReady()) << chrony.Output().toStdString();
    TStatusMessage status;
    TTimeSync engine(chrony.Address(), std::make_unique<TFakeClockSetter>(), status);
    ASSERT_EQ(RunRequest(engine, TSyncRequest::GetTime), TSyncStatus::Finished)
        << engine.Details().LastError.toStdString();
    EXPECT_LT(std::abs(engine.ClockOffset() * UsPerDay), 5'000.0);
    EXPECT_EQ(engine.Details().Stratum, 1);
    EXPECT_LT(engine.Details().DelayUs, 5'000);
}

TEST(ChronyPeer, ServerThirtySecondsAheadGivesTheOffsetItsSign)
{
    TChronyServer chrony(30);
    ASSERT_TRUE(chrony.WaitReady()) << chrony.Output().toStdString();
    auto setter = std::make_unique<TFakeClockSetter>();
    // The engine takes over the setter, so this pointer may be used only while the engine lives.
    TFakeClockSetter *fake = setter.get();
    TStatusMessage status;
    TTimeSync engine(chrony.Address(), std::move(setter), status);
    ASSERT_EQ(engine.ClockSetter().Name(), QStringLiteral("fake"));

    ASSERT_EQ(RunRequest(engine, TSyncRequest::GetTime), TSyncStatus::Finished);
    // The computer is 30 s behind the real time: its clock minus the real time is negative.
    EXPECT_NEAR(engine.ClockOffset() * UsPerDay, -30'000'000.0, 5'000.0);

    int synchronized = 0;
    QObject::connect(&engine, &TTimeSync::OnSynchronized, [&synchronized] { ++synchronized; });
    ASSERT_EQ(RunRequest(engine, TSyncRequest::Synchronize), TSyncStatus::Finished);
    ASSERT_EQ(fake->Adjustments().size(), 1u);
    // The adjustment has the opposite sign of the offset: a clock 30 s behind has to move forward
    // by 30 s.
    EXPECT_NEAR(static_cast<double>(fake->Adjustments()[0]), 30'000'000.0, 5'000.0);
    EXPECT_EQ(engine.ClockOffset(), 0.0);
    EXPECT_EQ(synchronized, 1);
}

} // namespace

int main(int argc, char **argv)
{
    const QString chronyd = qEnvironmentVariable("BRISKEN_CHRONYD");
    // An unset variable gives an empty name, which exists() rejects like a wrong path.
    if (!QFile::exists(chronyd)) {
        std::fprintf(stderr,
                     "%s: chronyd is missing at '%s' (bash scripts/fetch-test-peers.sh "
                     "unpacks it)\n",
                     TestNeedsRequired() ? "FAIL" : "SKIP", qPrintable(chronyd));
        return TestNeedsRequired() ? 1 : SkipExitCode;
    }
    qputenv(ClockSetterEnvVar, "fake");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
