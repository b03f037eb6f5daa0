/*
 * Tests the time engine and its SNTP client against a scripted UDP server on loopback, without
 * touching the real clock. A test starts a TFakeSntpServer with a behaviour and a clock shift,
 * points a TEngine at its port, makes a request and lets WaitDone run the event loop until the
 * outcome is known. It then compares the engine's status, offset and details with what the fake
 * clock setter and the signal counters recorded. The SntpClient tests call QueryHosts directly, to
 * check how the timeout is spread over several addresses.
 */
#include "base/StatusU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/TimeSyncU.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using TBehaviour = TFakeSntpServer::TBehaviour;
// Turns the engine's offsets, which are in days, into microseconds: 5 s is 5 / 86,400 of a day and
// becomes 5,000,000.
constexpr double UsPerDay = 86'400'000'000.0;
// Short, so the replies that never count end the test quickly.
constexpr int TestTimeoutMs = 1500;

QString Loopback(std::uint16_t port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// An engine together with everything it reports to: the status message, the fake setter and
// counters for its two signals. The signal handlers capture this object's address, so it must stay
// where it was built.
struct TEngine {
    explicit TEngine(const QString &server, int timeoutMs = TestTimeoutMs)
    {
        auto fake = std::make_unique<TFakeClockSetter>();
        // Kept before the move, because the engine owns the setter afterwards; valid only as long
        // as Engine is.
        Setter = fake.get();
        Engine = std::make_unique<TTimeSync>(server, std::move(fake), Status, timeoutMs);
        // No receiver object is given, so the handler runs directly in the thread that emits the
        // signal. That is why comparing threads here tells where the engine emitted it.
        QObject::connect(Engine.get(), &TTimeSync::OnSynchronized, [this] {
            ++Notifications;
            NotifiedOnMainThread = QThread::currentThread() == qApp->thread();
        });
        QObject::connect(Engine.get(), &TTimeSync::OnClockNotSet, [this] { ++NotSet; });
    }
    /// Waits until the status leaves "Started" (or never got there), running events.
    TSyncStatus WaitDone(int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            const TSyncStatus s = Engine->Status();
            // The worker must also be idle with nothing pending, or a status left by an earlier
            // request could be taken for the result of the new one.
            if ((s == TSyncStatus::Finished || s == TSyncStatus::Error) &&
                !Engine->Worker().Busy() && Engine->Worker().PendingRequest() == TSyncRequest::None)
                break;
            QThread::msleep(5);
        }
        // Delivers events posted since the last pass, so the counters are complete when the caller
        // reads them.
        QCoreApplication::processEvents();
        return Engine->Status();
    }
    // Declared before Engine and so destroyed after it, since the engine puts its error texts
    // here.
    TStatusMessage Status;
    TFakeClockSetter *Setter = nullptr;
    std::unique_ptr<TTimeSync> Engine;
    int Notifications = 0;
    int NotSet = 0;
    bool NotifiedOnMainThread = false;
};

/// A UDP socket on [::1] that swallows every request, as a broken IPv6 route does.
class TSilentIpv6Port {
public:
    // Binds the port number that the fake server uses on IPv4. Nothing reads from the socket, so a
    // request meets neither a reply nor a refusal and the client has to wait. Bound stays false
    // where the machine has no IPv6 loopback.
    explicit TSilentIpv6Port(std::uint16_t port)
        : m_fd(::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in6 addr{};
        addr.sin6_family = AF_INET6;
        addr.sin6_addr = in6addr_loopback;
        addr.sin6_port = htons(port);
        Bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }
    ~TSilentIpv6Port()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    TSilentIpv6Port(const TSilentIpv6Port &) = delete;
    TSilentIpv6Port &operator=(const TSilentIpv6Port &) = delete;
    bool Bound = false;

private:
    int m_fd;
};

TEST(TimeSyncEngine, StartsEmptyWithUnknownOffset)
{
    // No request is made, so the port in this address is never contacted.
    TEngine e(QStringLiteral("127.0.0.1:9"));
    EXPECT_EQ(e.Engine->Status(), TSyncStatus::None);
    EXPECT_EQ(SyncStatusText(e.Engine->Status()), QString());
    EXPECT_EQ(e.Engine->ClockOffset(), OffsetUnknown);
}

TEST(TimeSyncEngine, ClockSetterUnderTestIsTheFake)
{
    TEngine e(QStringLiteral("127.0.0.1:9"));
    EXPECT_EQ(e.Engine->ClockSetter().Name(), QStringLiteral("fake"));
    EXPECT_NE(dynamic_cast<const TFakeClockSetter *>(&e.Engine->ClockSetter()), nullptr);
    // What test runs of the whole program rely on.
    ASSERT_EQ(qgetenv(ClockSetterEnvVar), QByteArray("fake"));
    // Follows the environment variable that main sets, not the fake handed to the engine above.
    // The empty text from AdjustClock means that it reports no error.
    const auto setter = CreateClockSetter();
    EXPECT_NE(dynamic_cast<const TDryRunClockSetter *>(setter.get()), nullptr);
    EXPECT_EQ(setter->AdjustClock(1'000'000), QString());
}

// How far a measured offset may be off, in microseconds: the server's timestamps
// lie inside the round trip, so by at most half its delay (a busy machine
// stretches one leg of it), and never as much as a formula error would make.
static double MeasurementBound(const TTimeSync &engine)
{
    // Half the delay plus 500 microseconds of slack: a delay of 2,000 gives a bound of 1,500.
    const double bound = static_cast<double>(engine.Details().DelayUs) / 2 + 500.0;
    // Keeps the tolerance meaningful: a delay of 199,000 microseconds or more fails here instead
    // of loosening the caller's comparison. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    EXPECT_LT(bound, 100'000.0);
    return bound;
}

TEST(TimeSyncEngine, GetTimeMeasuresServerAheadAndLeavesClock)
{
    TFakeSntpServer server(TBehaviour::Good, 5'000'000);
    TEngine e(Loopback(server.Port()));
    e.Engine->RequestGetTime();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished) << e.Engine->Details().LastError.toStdString();
    // The server is 5 s ahead: the computer is 5 s behind, a negative offset.
    EXPECT_NEAR(e.Engine->ClockOffset() * UsPerDay, -5'000'000.0, MeasurementBound(*e.Engine));
    EXPECT_GE(e.Engine->Details().DelayUs, 0);
    EXPECT_EQ(e.Engine->Details().Stratum, 2);
    // A plain measurement must neither reach the setter nor announce a synchronisation, however
    // large the offset.
    EXPECT_TRUE(e.Setter->Adjustments().empty());
    EXPECT_EQ(e.Notifications, 0);
}

TEST(TimeSyncEngine, DelayedReplyMeasuresOffsetAndDelay)
{
    TFakeSntpServer server(TBehaviour::Delayed, -3'000'000);
    TEngine e(Loopback(server.Port()));
    e.Engine->RequestGetTime();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished) << e.Engine->Details().LastError.toStdString();
    // The server sleeps 100 ms before and after its timestamps. A busy machine
    // oversleeps either one by a few ms, which the symmetric formula cannot tell
    // from an offset; a formula that ignored the delay would be off by 100 ms.
    EXPECT_NEAR(e.Engine->ClockOffset() * UsPerDay, 3'000'000.0, 20'000.0);
    // Two sleeps of 100 ms make about 200,000 microseconds. The lower limit leaves 5 ms of slack,
    // the upper one 100 ms for a busy machine.
    EXPECT_GE(e.Engine->Details().DelayUs, 195'000);
    EXPECT_LT(e.Engine->Details().DelayUs, 300'000);
}

TEST(TimeSyncEngine, SynchronizeSetsClockByMeasuredOffsetAndNotifies)
{
    TFakeSntpServer server(TBehaviour::Good, 7'000'000);
    TEngine e(Loopback(server.Port()));
    e.Engine->RequestSynchronize();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished);
    const auto adjustments = e.Setter->Adjustments();
    ASSERT_EQ(adjustments.size(), 1u);
    // Compared with the bound of the same measurement. The sign is that of the server's lead: 7 s
    // ahead means moving the clock forward by 7 s.
    EXPECT_NEAR(static_cast<double>(adjustments[0]), 7'000'000.0, MeasurementBound(*e.Engine));
    // Exactly zero, not a small remainder: after a successful setting the engine resets the offset
    // instead of measuring again.
    EXPECT_EQ(e.Engine->ClockOffset(), 0.0);
    EXPECT_EQ(e.Notifications, 1);
    EXPECT_TRUE(e.NotifiedOnMainThread);
    EXPECT_EQ(e.Status.Text(), QString());
}

TEST(TimeSyncEngine, RefusedClockSettingIsAnErrorThatKeepsTheMeasurement)
{
    TFakeSntpServer server(TBehaviour::Good, 4'000'000);
    TEngine e(Loopback(server.Port()));
    const QString reason = QStringLiteral("The clock was not set: permission was refused.");
    e.Setter->SetFailure(reason);
    e.Engine->RequestSynchronize();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Error);
    // The clock did not move, so the measured offset still holds and must not be reset to zero as
    // after a success.
    EXPECT_NEAR(e.Engine->ClockOffset() * UsPerDay, -4'000'000.0, MeasurementBound(*e.Engine));
    EXPECT_EQ(e.Engine->Details().LastError, reason);
    EXPECT_EQ(e.Status.Text(), reason);
    EXPECT_EQ(e.Notifications, 0);
    // A refused setting is announced by OnClockNotSet in place of OnSynchronized.
    EXPECT_EQ(e.NotSet, 1);
}

TEST(TimeSyncEngine, SystemThatKeepsTheTimeIsOnlyMeasured)
{
    TFakeSntpServer server(TBehaviour::Good, 3'000'000);
    TEngine e(Loopback(server.Port()));
    e.Engine->SetSystemKeepsTime(true);
    e.Engine->RequestSynchronize();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished);
    EXPECT_TRUE(e.Setter->Adjustments().empty());
    EXPECT_TRUE(e.Engine->Details().LeftToSystem);
    EXPECT_NEAR(e.Engine->ClockOffset() * UsPerDay, -3'000'000.0, 2'000.0);
    // Nothing was set, so nothing is recorded as a synchronisation.
    EXPECT_EQ(e.Notifications, 0);
    EXPECT_EQ(e.NotSet, 0);

    e.Engine->SetSystemKeepsTime(false);
    e.Engine->RequestSynchronize();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished);
    // The setter's record covers the whole test, so a count of one also confirms that the first
    // round added nothing.
    EXPECT_EQ(e.Setter->Adjustments().size(), 1u);
    EXPECT_FALSE(e.Engine->Details().LeftToSystem);
    EXPECT_EQ(e.Notifications, 1);
}

// Sends both kinds of request to a server that misbehaves in one way at a time. Its clock is 9 s
// ahead, so a reply accepted by mistake would show as a known offset.
TEST(TimeSyncEngine, BadRepliesEndInErrorWithNothingChanged)
{
    const std::pair<TBehaviour, const char *> cases[] = {
        {TBehaviour::WrongOriginate, "wrong originate"},
        {TBehaviour::WrongSourcePort, "wrong source port"},
        {TBehaviour::ClientMode, "client mode"},
        {TBehaviour::Leap3, "leap 3"},
        {TBehaviour::Stratum0, "stratum 0"},
        {TBehaviour::Stratum16, "stratum 16"},
        {TBehaviour::Short20, "20 bytes"},
        {TBehaviour::ZeroTransmit, "zero timestamp"},
        {TBehaviour::NoReply, "no reply"},
    };
    for (const auto &[behaviour, name] : cases) {
        SCOPED_TRACE(name);
        TFakeSntpServer server(behaviour, 9'000'000);
        TEngine e(Loopback(server.Port()));
        for (const TSyncRequest request : {TSyncRequest::GetTime, TSyncRequest::Synchronize}) {
            if (request == TSyncRequest::GetTime)
                e.Engine->RequestGetTime();
            else
                e.Engine->RequestSynchronize();
            EXPECT_EQ(e.WaitDone(), TSyncStatus::Error);
            EXPECT_EQ(e.Engine->ClockOffset(), OffsetUnknown);
        }
        // One datagram for each of the two requests: the engine does not ask again after a bad or
        // absent reply.
        EXPECT_EQ(server.Requests(), 2);
        EXPECT_TRUE(e.Setter->Adjustments().empty());
        EXPECT_EQ(e.Notifications, 0);
    }
}

TEST(TimeSyncEngine, FailureKeepsEarlierOffset)
{
    std::uint16_t port = 0;
    // Starts without a server, which is no error until a request is made; SetServer supplies the
    // address before each one.
    TEngine e(QString{});
    {
        TFakeSntpServer good(TBehaviour::Good, 2'000'000);
        e.Engine->SetServer(Loopback(good.Port()));
        e.Engine->RequestGetTime();
        ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished);
        port = good.Port();
    }
    const double measured = e.Engine->ClockOffset();
    TFakeSntpServer bad(TBehaviour::Stratum0);
    e.Engine->SetServer(Loopback(bad.Port()));
    e.Engine->RequestGetTime();
    EXPECT_EQ(e.WaitDone(), TSyncStatus::Error);
    // Exact equality is intended, since a failed request must leave the stored number untouched.
    EXPECT_EQ(e.Engine->ClockOffset(), measured);
    EXPECT_NE(port, 0);
}

TEST(TimeSyncEngine, BadServerSettingsAreAnErrorAtTheRequest)
{
    // An empty setting, a port above 65,535, a name longer than DNS allows, and a name under
    // .invalid, which is reserved so that it never resolves.
    const QString cases[] = {QString(), QStringLiteral("host:99999"),
                             QString(1000, QLatin1Char('a')),
                             QStringLiteral("no-such-host.invalid")};
    for (const QString &setting : cases) {
        SCOPED_TRACE(setting.left(40).toStdString());
        TEngine e(setting);
        e.Engine->RequestSynchronize();
        EXPECT_EQ(e.WaitDone(), TSyncStatus::Error);
        EXPECT_FALSE(e.Engine->Details().LastError.isEmpty());
        EXPECT_TRUE(e.Setter->Adjustments().empty());
    }
}

TEST(TimeSyncEngine, SecondSynchronizeWhileRunningIsDropped)
{
    TFakeSntpServer server(TBehaviour::Delayed);
    TEngine e(Loopback(server.Port()));
    e.Engine->RequestSynchronize();
    QDeadlineTimer deadline(5000);
    // The later requests must arrive while the first is in progress. The server's delayed reply
    // holds that state open long enough for them.
    while (!e.Engine->Worker().Busy() && !deadline.hasExpired())
        QThread::msleep(1);
    e.Engine->RequestSynchronize();
    e.Engine->RequestGetTime();
    ASSERT_EQ(e.WaitDone(), TSyncStatus::Finished);
    // Gives a request that was queued by mistake time to start, so that the counts below would
    // reveal it.
    QThread::msleep(100);
    EXPECT_EQ(e.WaitDone(), TSyncStatus::Finished);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(e.Setter->Adjustments().size(), 1u);
    EXPECT_EQ(e.Notifications, 1);
}

TEST(TimeSyncEngine, ExitDuringARequestEndsPromptly)
{
    TFakeSntpServer server(TBehaviour::NoReply);
    // Uses the program's own receive timeout. With TestTimeoutMs, 1.5 s, an exit that simply
    // waited for the timeout would still pass the 2 s limit below.
    auto e = std::make_unique<TEngine>(Loopback(server.Port()), SntpReceiveTimeoutMs);
    e->Engine->RequestGetTime();
    QDeadlineTimer deadline(5000);
    // Once the server has counted the request, the worker has sent it and no reply will come,
    // which is the state the exit has to interrupt.
    while (server.Requests() == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    const auto start = std::chrono::steady_clock::now();
    e.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SntpClient, EveryAddressIsTriedInTurnWithinTheTimeout)
{
    TFakeSntpServer server(TBehaviour::Good, 2'000'000);
    const QStringList ipv6ThenIpv4 = {QStringLiteral("::1"), QStringLiteral("127.0.0.1")};
    {
        SCOPED_TRACE("nothing listens on IPv6: the refusal moves on at once");
        const auto start = std::chrono::steady_clock::now();
        const TSntpMeasurement m = TSntpClient().QueryHosts(ipv6ThenIpv4, server.Port(), 4000);
        EXPECT_NEAR(static_cast<double>(m.OffsetUs), 2'000'000.0, 2'000.0);
        // An even split of the 4 s would give IPv6 2 s, so finishing within 1 s shows that its
        // share was not waited out.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    {
        SCOPED_TRACE("IPv6 swallows the request: IPv4 still gets its share of the time");
        TSilentIpv6Port silent(server.Port());
        // Without the silent socket the request would be refused rather than swallowed, and this
        // case would only repeat the one before.
        if (!silent.Bound)
            GTEST_SKIP() << "no IPv6 loopback";
        const auto start = std::chrono::steady_clock::now();
        const TSntpMeasurement m = TSntpClient().QueryHosts(ipv6ThenIpv4, server.Port(), 2000);
        EXPECT_NEAR(static_cast<double>(m.OffsetUs), 2'000'000.0, 2'000.0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
        // The server counts over both blocks, one IPv4 request in each; what went to the silent
        // socket is not included.
        EXPECT_EQ(server.Requests(), 2);
    }
}

TEST(SntpClient, NoAddressAnsweringIsAnErrorAfterTheTimeout)
{
    TFakeSntpServer server(TBehaviour::NoReply);
    // Bound is not checked here: whether ::1 swallows the request or refuses it, no address
    // answers and the query must throw.
    TSilentIpv6Port silent(server.Port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(TSntpClient().QueryHosts({QStringLiteral("::1"), QStringLiteral("127.0.0.1")},
                                          server.Port(), 600),
                 EBriskenError);
    const auto took = std::chrono::steady_clock::now() - start;
    // The client must use up its time before giving up: 550 leaves 50 ms of slack below the 600 ms
    // it was given.
    EXPECT_GE(took, std::chrono::milliseconds(550));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST(TimeSyncEngine, RequestsAfterShutdownAreIgnored)
{
    TEngine e(QStringLiteral("127.0.0.1:9"));
    e.Engine->Shutdown();
    e.Engine->RequestGetTime();
    // The status is still None, so the request was dropped before it could even count as started.
    EXPECT_EQ(e.Engine->Status(), TSyncStatus::None);
    EXPECT_EQ(e.Engine->Worker().PendingRequest(), TSyncRequest::None);
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing in this program may reach the real clock.
    qputenv(ClockSetterEnvVar, "fake");
    // Has to exist before the tests run: they process events through it, and TEngine compares
    // threads with qApp's.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
