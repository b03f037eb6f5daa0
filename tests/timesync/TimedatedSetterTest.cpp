/*
 * Tests the clock setter that works through systemd's time service, and the object that follows
 * that service's synchronisation state, against a fake service on the session bus. The setter
 * blocks until it is answered, so it is called on a second thread while the test's thread runs the
 * events that let the fake reply. The fixture registers the fake under the service's own name and
 * opens a separate connection for the client side. One test joins the setter with the engine, the
 * schedule and a fake SNTP server, to show that an open password prompt never leads to a second
 * setting.
 */
#include "base/StatusU.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestNeeds.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/SyncScheduleU.h"
#include "timesync/SystemTimeStateU.h"
#include "timesync/TimeSyncU.h"
#include "timesync/TimedatedClockSetterU.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Used both as the bus name and as the interface name of the exported object.
const QString Service = QStringLiteral("org.freedesktop.timedate1");
// A connection of its own makes the client's calls cross the bus, as they would between two
// programs.
const QString ClientConnection = QStringLiteral("timedated-test-client");

/// Stands in for systemd-timedated on the session bus: records SetTime calls
/// and answers as told, at once or (as a password prompt nobody answers) only
/// when the test releases the answer.
class TFakeTimedated : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
    Q_PROPERTY(bool NTP MEMBER Ntp)
    Q_PROPERTY(bool NTPSynchronized MEMBER NtpSynchronized)
public:
    // When empty, SetTime succeeds. HoldAnswers goes first: a held call is not refused, whatever
    // is set here.
    QString ErrorName;
    qlonglong Usec = 0;
    bool Relative = false;
    bool Interactive = false;
    int Calls = 0;
    bool HoldAnswers = false;
    // Exported as the D-Bus property NTP. Changing the member sends no signal, so clients learn of
    // it only by reading.
    bool Ntp = false;
    bool NtpSynchronized = false;

    // Answers the held calls with success and forgets them, so that none is answered twice.
    void ReleaseAnswers()
    {
        for (const QDBusMessage &call : m_held)
            QDBusConnection::sessionBus().send(call.createReply());
        m_held.clear();
    }

public Q_SLOTS:
    void SetTime(qlonglong usec, bool relative, bool interactive)
    {
        // Counted before the answer is chosen, so refused and held calls are included.
        ++Calls;
        Usec = usec;
        Relative = relative;
        Interactive = interactive;
        if (HoldAnswers) {
            // Keeps Qt from replying when the slot returns. The stored message is what the later
            // reply is built from.
            setDelayedReply(true);
            m_held.push_back(message());
        } else if (!ErrorName.isEmpty()) {
            sendErrorReply(ErrorName, QStringLiteral("refused by the test"));
        }
    }

private:
    QList<QDBusMessage> m_held;
};

/// Runs the blocking call on another thread while this one serves the fake.
QString AdjustWhileServing(TTimedatedClockSetter &setter, std::int64_t deltaUs)
{
    // Written by the other thread and read only after join, so it needs no lock of its own.
    QString result;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        result = setter.AdjustClock(deltaUs);
        done = true;
    });
    // Limits only how long events are served; join still waits until the setter gives up by
    // itself.
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    caller.join();
    return result;
}

// Uses a new setter for each call, so an unanswered setting is not remembered from one call to the
// next. Tests about pending settings pass their own setter.
QString AdjustWhileServing(std::int64_t deltaUs)
{
    TTimedatedClockSetter setter(ClientConnection);
    return AdjustWhileServing(setter, deltaUs);
}

class TimedatedSetter : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is registered before the name, so a client that finds the service also finds
        // the object. The properties must be exported for the state tests to read them.
        ASSERT_TRUE(bus.registerObject(
            QStringLiteral("/org/freedesktop/timedate1"), Service, &m_fake,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(bus.registerService(Service));
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, ClientConnection);
    }
    void TearDown() override
    {
        // Frees the name, the path and the client connection, so the next test can register its
        // own fake.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(Service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        QDBusConnection::disconnectFromBus(ClientConnection);
    }
    TFakeTimedated m_fake;
};

TEST_F(TimedatedSetter, AsksForARelativeInteractiveChange)
{
    // An empty result means that the clock was set; otherwise it is the reason to show the user.
    EXPECT_EQ(AdjustWhileServing(-2'500'000), QString());
    EXPECT_EQ(m_fake.Calls, 1);
    EXPECT_EQ(m_fake.Usec, -2'500'000);
    EXPECT_TRUE(m_fake.Relative);
    EXPECT_TRUE(m_fake.Interactive);
}

TEST_F(TimedatedSetter, RefusalsBecomeReasonsForTheUser)
{
    // Two different errors share the text about permission. An error with no text of its own
    // passes on the service's message, here the one the fake sends.
    const std::pair<const char *, const char *> cases[] = {
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
         "The clock was not set: automatic time synchronization is on."},
        {"org.freedesktop.DBus.Error.AccessDenied",
         "The clock was not set: permission was refused."},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         "The clock was not set: permission was refused."},
        {"org.freedesktop.DBus.Error.Failed", "The clock was not set: refused by the test"},
    };
    for (const auto &[error, reason] : cases) {
        SCOPED_TRACE(error);
        m_fake.ErrorName = QString::fromLatin1(error);
        EXPECT_EQ(AdjustWhileServing(1000).toStdString(), reason);
    }
}

TEST_F(TimedatedSetter, MissingServiceIsReported)
{
    // Takes back the name that SetUp registered, so the call finds no service and the fake counts
    // nothing.
    QDBusConnection::sessionBus().unregisterService(Service);
    EXPECT_EQ(AdjustWhileServing(1000).toStdString(),
              "The clock was not set: the system's time service is not available.");
    EXPECT_EQ(m_fake.Calls, 0);
}

TEST_F(TimedatedSetter, NoSecondSettingWhileAnUnansweredOneMayStillBeGranted)
{
    // A password prompt left open past our wait: the service may still set the
    // clock later, so a second relative setting could move it twice.
    TTimedatedClockSetter setter(ClientConnection, 300);
    // The setter waits only 300 ms, so the held answer outlasts it. The second attempt is refused
    // by the setter itself, which is why the count stays at 1.
    m_fake.HoldAnswers = true;
    EXPECT_EQ(AdjustWhileServing(setter, 5'000'000).toStdString(),
              "The clock was not set: no authorization was given in time.");
    EXPECT_EQ(AdjustWhileServing(setter, 5'000'000).toStdString(),
              "The clock was not set: an earlier setting still waits for authorization.");
    EXPECT_EQ(m_fake.Calls, 1);

    m_fake.HoldAnswers = false;
    m_fake.ReleaseAnswers();
    // The late answer crosses the bus to the setter's connection: until it
    // arrives the first setting still counts as pending, and nothing is sent.
    QString result;
    const QDeadlineTimer deadline(5000);
    // Attempts made before the late answer arrives return a reason and send nothing. The first
    // accepted one ends the loop, so the service has seen two calls in all, the second with 7 s.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        result = AdjustWhileServing(setter, 7'000'000);
    } while (!result.isEmpty() && !deadline.hasExpired());
    EXPECT_EQ(result, QString());
    EXPECT_EQ(m_fake.Calls, 2);
    EXPECT_EQ(m_fake.Usec, 7'000'000);
}

TEST_F(TimedatedSetter, ScheduleNeitherRetriesNorSendsASecondSettingAfterAnOpenPrompt)
{
    // Hourly, never synchronised: due at once. The prompt outlives the wait.
    TFakeSntpServer server(TFakeSntpServer::TBehaviour::Good, 3'000'000);
    TStatusMessage status;
    TTimeSync engine(QStringLiteral("127.0.0.1:%1").arg(server.Port()),
                     std::make_unique<TTimedatedClockSetter>(ClientConnection, 300), status, 1500);
    TSyncRetryGate gate;
    TSyncSettings settings;
    settings.LastTimeSync = 0.0;
    settings.Frequency = TSyncFrequency::EveryHour;
    // Closes the gate when the clock could not be set, for a time that depends on the frequency,
    // here an hour. Without it the schedule would ask again within the hour.
    QObject::connect(&engine, &TTimeSync::OnClockNotSet,
                     [&] { gate.Hold(SyncHoldMs(settings.Frequency)); });
    TManualClock clock;
    TClockOverride use(clock);
    // Idle for 200 ms on end: a request handed to the worker shows as busy
    // only once the worker has taken it up.
    const auto serveUntilIdle = [&] {
        const QDeadlineTimer deadline(10000);
        QDeadlineTimer settled(200);
        while (!settled.hasExpired() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (engine.Worker().Busy() || engine.Status() == TSyncStatus::Started ||
                engine.Worker().PendingRequest() != TSyncRequest::None)
                settled.setRemainingTime(200);
        }
    };
    m_fake.HoldAnswers = true;

    CheckSyncSchedule(settings, engine, gate);
    serveUntilIdle();
    ASSERT_EQ(engine.Status(), TSyncStatus::Error);
    EXPECT_EQ(m_fake.Calls, 1);
    // Every second of the hour: nothing asks the server or the service again.
    for (int second = 1; second < 3600; ++second) {
        clock.Advance(1000);
        CheckSyncSchedule(settings, engine, gate);
    }
    serveUntilIdle();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(m_fake.Calls, 1);

    // The next slot comes while the prompt is still open: measured, not sent.
    clock.Advance(1000);
    CheckSyncSchedule(settings, engine, gate);
    serveUntilIdle();
    // The server is asked a second time, but the setter still has an unanswered setting and sends
    // no other.
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(m_fake.Calls, 1);
    EXPECT_EQ(engine.Details().LastError.toStdString(),
              "The clock was not set: an earlier setting still waits for authorization.");
}

TEST_F(TimedatedSetter, SystemTimeStateFollowsTheServiceProperties)
{
    struct TCase {
        bool Ntp;
        bool Synchronized;
        TSystemSync Expected;
    };
    // With NTP off the second property does not matter: the state is Off even if the clock is
    // reported as synchronised.
    const TCase cases[] = {
        {false, false, TSystemSync::Off},
        {false, true, TSystemSync::Off},
        {true, false, TSystemSync::NotSynchronized},
        {true, true, TSystemSync::Synchronized},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Expected));
        m_fake.Ntp = c.Ntp;
        m_fake.NtpSynchronized = c.Synchronized;
        TSystemTimeState state(ClientConnection);
        // The state is read over the bus and arrives later, so events are served until it does,
        // for five seconds at most.
        QDeadlineTimer deadline(5000);
        while (state.State() != c.Expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(state.State(), c.Expected);
        // There is a text for the user exactly when the system's synchronisation is on.
        EXPECT_EQ(SystemSyncText(c.Expected).isEmpty(), c.Expected == TSystemSync::Off);
    }
}

TEST_F(TimedatedSetter, SystemTimeStateFollowsAnnouncedChanges)
{
    m_fake.Ntp = true;
    m_fake.NtpSynchronized = true;
    TSystemTimeState state(ClientConnection);
    QSignalSpy changed(&state, &TSystemTimeState::Changed);
    QDeadlineTimer deadline(5000);
    while (state.State() != TSystemSync::Synchronized && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(state.State(), TSystemSync::Synchronized);

    // The user turns the system's synchronisation off (timedatectl set-ntp false).
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed properties and the names of invalidated ones.
    // The fake's own Ntp stays true, so the new state has to come from the signal.
    signal << Service << QVariantMap{{QStringLiteral("NTP"), false}} << QStringList();
    QDBusConnection::sessionBus().send(signal);
    deadline.setRemainingTime(5000);
    while (state.State() != TSystemSync::Off && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(state.State(), TSystemSync::Off);
    // One change from Off to Synchronized when the properties were first read, and one back to
    // Off.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(TimedatedSetter, SystemTimeStateWithoutTheServiceIsOff)
{
    QDBusConnection::sessionBus().unregisterService(Service);
    TSystemTimeState state(ClientConnection);
    // Leaves time for the failing query to come back, so that its effect on the state is seen.
    QTest::qWait(300);
    EXPECT_EQ(state.State(), TSystemSync::Off);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a session bus the program ends with the skip code, before the tests could fail in
    // SetUp.
    if (SkipForMissingNeeds({TTestNeed::SessionBus}))
        return SkipExitCode;
    // Has to exist before the tests run, as they process events and use Qt's D-Bus connections.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "TimedatedSetterTest.moc"
