#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

/// chronyd from Debian serving NTP on a loopback port, never touching the
/// clock (-x), with its own configuration, pid and drift files. The test
/// fixture "chrony" unpacks it; BRISKEN_CHRONYD names its chronyd.
class TChronyServer {
public:
    /// `aheadSecs` non-zero runs it under faketime, so its clock is that far ahead.
    explicit TChronyServer(int aheadSecs = 0);
    ~TChronyServer();
    TChronyServer(const TChronyServer &) = delete;
    TChronyServer &operator=(const TChronyServer &) = delete;

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }

    /// Waits until the server answers as a synchronised stratum 1 server;
    /// just after its start it still answers "unsynchronised".
    bool WaitReady();

private:
    QTemporaryDir m_dir;
    QString m_pidFile;
    std::uint16_t m_port = 0;
    QProcess m_process;
};
