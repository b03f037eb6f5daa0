#include "timesync/SntpClientU.h"
#include "timesync/TimeSyncU.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr double UsPerDay = 86'400'000'000.0;

std::uint16_t FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

/// chronyd from Debian serving NTP on a loopback port, never touching the
/// clock (-x), with its own configuration, pid and drift files.
class TChronyServer {
public:
    /// `aheadSecs` non-zero runs it under faketime, so its clock is that far ahead.
    explicit TChronyServer(int aheadSecs = 0)
    {
        const QString chronyd = qEnvironmentVariable("BRISKEN_CHRONYD");
        if (chronyd.isEmpty() || !QFile::exists(chronyd))
            throw std::runtime_error("BRISKEN_CHRONYD does not name chronyd");
        m_port = FreeUdpPort();
        m_pidFile = m_dir.filePath(QStringLiteral("chronyd.pid"));
        QFile conf(m_dir.filePath(QStringLiteral("chrony.conf")));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("port %1\n"
                                  "bindaddress 127.0.0.1\n"
                                  "allow 127.0.0.1\n"
                                  "local stratum 1\n"
                                  "cmdport 0\n"
                                  "bindcmdaddress /\n"
                                  "pidfile %2\n"
                                  "driftfile %3\n")
                       .arg(m_port)
                       .arg(m_pidFile, m_dir.filePath(QStringLiteral("chrony.drift")))
                       .toUtf8());
        conf.close();

        QStringList args{QStringLiteral("-x"), QStringLiteral("-d")};
        if (geteuid() == 0)
            args << QStringLiteral("-u") << QStringLiteral("root");
        else
            args << QStringLiteral("-U") << QStringLiteral("-u")
                 << QString::fromLocal8Bit(qgetenv("USER"));
        args << QStringLiteral("-f") << conf.fileName();
        QString program = chronyd;
        if (aheadSecs != 0) {
            program = QStandardPaths::findExecutable(QStringLiteral("faketime"));
            if (program.isEmpty())
                throw std::runtime_error("faketime is not installed");
            args.prepend(chronyd);
            args.prepend(QStringLiteral("+%1s").arg(aheadSecs));
            args.prepend(QStringLiteral("-f"));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // chronyd's timers run on the real monotonic clock; only the wall clock moves.
            env.insert(QStringLiteral("DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
            m_process.setProcessEnvironment(env);
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, args);
        if (!m_process.waitForStarted(5000))
            throw std::runtime_error("chronyd did not start");
    }

    ~TChronyServer()
    {
        // Stopped by its own pid (under faketime that is not our child's pid).
        QFile pidFile(m_pidFile);
        if (pidFile.open(QIODevice::ReadOnly)) {
            const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
            if (pid > 0)
                ::kill(pid, SIGTERM);
        }
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }

    /// Waits until the server answers as a synchronised stratum 1 server;
    /// just after its start it still answers "unsynchronised".
    bool WaitReady()
    {
        const TSntpServer server = ParseSntpServer(Address());
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            try {
                TSntpClient().Query(server, 500);
                return true;
            } catch (const EBriskenError &) {
                QThread::msleep(200);
            }
        }
        return false;
    }

private:
    QTemporaryDir m_dir;
    QString m_pidFile;
    std::uint16_t m_port = 0;
    QProcess m_process;
};

TSyncStatus RunRequest(TTimeSync &engine, TSyncRequest request)
{
    if (request == TSyncRequest::GetTime)
        engine.RequestGetTime();
    else
        engine.RequestSynchronize();
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (!engine.Worker().Busy() && engine.Worker().PendingRequest() == TSyncRequest::None &&
            engine.Status() != TSyncStatus::Started && engine.Status() != TSyncStatus::None)
            break;
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    return engine.Status();
}

TEST(ChronyPeer, GetTimeMeasuresAnOffsetUnderFiveMilliseconds)
{
    TChronyServer chrony;
    ASSERT_TRUE(chrony.WaitReady()) << chrony.Output().toStdString();
    TTimeSync engine(chrony.Address(), std::make_unique<TFakeClockSetter>());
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
    TFakeClockSetter *fake = setter.get();
    TTimeSync engine(chrony.Address(), std::move(setter));
    ASSERT_EQ(engine.ClockSetter().Name(), QStringLiteral("fake"));

    ASSERT_EQ(RunRequest(engine, TSyncRequest::GetTime), TSyncStatus::Finished);
    // The computer is 30 s behind the real time: its clock minus the real time is negative.
    EXPECT_NEAR(engine.ClockOffset() * UsPerDay, -30'000'000.0, 5'000.0);

    int synchronized = 0;
    QObject::connect(&engine, &TTimeSync::OnSynchronized, [&synchronized] { ++synchronized; });
    ASSERT_EQ(RunRequest(engine, TSyncRequest::Synchronize), TSyncStatus::Finished);
    ASSERT_EQ(fake->Adjustments().size(), 1u);
    EXPECT_NEAR(static_cast<double>(fake->Adjustments()[0]), 30'000'000.0, 5'000.0);
    EXPECT_EQ(engine.ClockOffset(), 0.0);
    EXPECT_EQ(synchronized, 1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv(ClockSetterEnvVar, "fake");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
