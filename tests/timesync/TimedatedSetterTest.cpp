#include "tests/support/TestNeeds.h"
#include "timesync/TimedatedClockSetterU.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QString Service = QStringLiteral("org.freedesktop.timedate1");
const QString ClientConnection = QStringLiteral("timedated-test-client");

/// Stands in for systemd-timedated on the session bus: records SetTime calls
/// and answers as told.
class TFakeTimedated : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    QString ErrorName;
    qlonglong Usec = 0;
    bool Relative = false;
    bool Interactive = false;
    int Calls = 0;

public Q_SLOTS:
    void SetTime(qlonglong usec, bool relative, bool interactive)
    {
        ++Calls;
        Usec = usec;
        Relative = relative;
        Interactive = interactive;
        if (!ErrorName.isEmpty())
            sendErrorReply(ErrorName, QStringLiteral("refused by the test"));
    }
};

/// Runs the blocking call on another thread while this one serves the fake.
QString AdjustWhileServing(std::int64_t deltaUs)
{
    QString result;
    std::atomic<bool> done{false};
    std::thread caller([&] {
        result = TTimedatedClockSetter(ClientConnection).AdjustClock(deltaUs);
        done = true;
    });
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    caller.join();
    return result;
}

class TimedatedSetter : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), Service,
                                       &m_fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(Service));
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, ClientConnection);
    }
    void TearDown() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(Service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/timedate1"));
        QDBusConnection::disconnectFromBus(ClientConnection);
    }
    TFakeTimedated m_fake;
};

TEST_F(TimedatedSetter, AsksForARelativeInteractiveChange)
{
    EXPECT_EQ(AdjustWhileServing(-2'500'000), QString());
    EXPECT_EQ(m_fake.Calls, 1);
    EXPECT_EQ(m_fake.Usec, -2'500'000);
    EXPECT_TRUE(m_fake.Relative);
    EXPECT_TRUE(m_fake.Interactive);
}

TEST_F(TimedatedSetter, RefusalsBecomeReasonsForTheUser)
{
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
    QDBusConnection::sessionBus().unregisterService(Service);
    EXPECT_EQ(AdjustWhileServing(1000).toStdString(),
              "The clock was not set: the system's time service is not available.");
    EXPECT_EQ(m_fake.Calls, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (SkipForMissingNeeds({TTestNeed::SessionBus}))
        return SkipExitCode;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "TimedatedSetterTest.moc"
