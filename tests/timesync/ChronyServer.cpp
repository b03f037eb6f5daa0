/*
 * Runs a private chronyd as a child process, so that tests can query a real NTP server on
 * 127.0.0.1. The constructor picks a free port, writes a configuration into the temporary folder
 * and launches the daemon, through faketime when its clock is to be ahead. It returns once the
 * process has started, which may be before the server can answer, so callers go through WaitReady
 * first. The destructor finds the daemon again by the pid file named in that configuration.
 */
#include "tests/timesync/ChronyServer.h"

#include "timesync/SntpClientU.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binds to port 0, for which the kernel chooses a free port, and reads the choice back with
// getsockname. The socket is closed before returning because chronyd has to bind the same port
// itself.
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

} // namespace

TChronyServer::TChronyServer(int aheadSecs)
{
    const QString chronyd = qEnvironmentVariable("BRISKEN_CHRONYD");
    if (chronyd.isEmpty() || !QFile::exists(chronyd))
        throw std::runtime_error("BRISKEN_CHRONYD does not name chronyd");
    m_port = FreeUdpPort();
    m_pidFile = m_dir.filePath(QStringLiteral("chronyd.pid"));
    QFile conf(m_dir.filePath(QStringLiteral("chrony.conf")));
    conf.open(QIODevice::WriteOnly);
    // "local stratum 1" makes chronyd serve its own clock without any upstream source. The command
    // port and socket are turned off, and the pid and drift files stay in the temporary folder,
    // which keeps it apart from a chronyd of the system.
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

    // With -d chronyd stays in the foreground and logs to standard error, which Output() can then
    // read.
    QStringList args{QStringLiteral("-x"), QStringLiteral("-d")};
    // As root, chronyd is told to stay root instead of changing to its default user; otherwise -U
    // lifts its demand to be started by root.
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
        // Prepending builds the line from back to front: for 30 it becomes "faketime -f +30s
        // chronyd -x -d ...".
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

TChronyServer::~TChronyServer()
{
    // Stopped by its own pid (under faketime that is not our child's pid).
    QFile pidFile(m_pidFile);
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
        // Unreadable text converts to 0, and kill() with 0 would signal the test's own process
        // group.
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

// Tries a query of up to 500 ms, then pauses 200 ms, until 15 s have passed. An EBriskenError
// counts as "not ready yet"; another exception would reach the caller.
bool TChronyServer::WaitReady()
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
