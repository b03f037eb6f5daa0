#pragma once

// A real Wayland compositor for a test, headless, started as an ordinary
// user (sway refuses root; a root test runs it as "nobody"). Clients of the
// test reach it through the socket's full path.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

class TWaylandCompositor {
public:
    enum class TKind { Sway, KWin };

    explicit TWaylandCompositor(TKind kind)
    {
        const QString program =
            kind == TKind::Sway ? QStringLiteral("sway") : QStringLiteral("kwin_wayland");
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty() || !m_dir.isValid()) {
            m_why = program + QStringLiteral(" is missing");
            return;
        }
        const QString home = m_dir.path();
        const QString runtime = home + QStringLiteral("/run");
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(home).constData(), 0755);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        // A session of its own, so that the whole group ends with the test.
        QStringList command{QStringLiteral("setsid")};
        if (::geteuid() == 0) {
            if (::chown(QFile::encodeName(runtime).constData(), 65534, 65534) != 0 ||
                ::chown(QFile::encodeName(home).constData(), 65534, 65534) != 0) {
                m_why = QStringLiteral("cannot give the folder to nobody");
                return;
            }
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
                    << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups");
        }
        command << QStringLiteral("env") << QStringLiteral("-i") << QStringLiteral("HOME=") + home
                << QStringLiteral("XDG_RUNTIME_DIR=") + runtime
                << QStringLiteral("PATH=/usr/bin:/bin");
        if (kind == TKind::Sway) {
            QFile config(home + QStringLiteral("/sway.conf"));
            if (config.open(QIODevice::WriteOnly))
                config.write("output HEADLESS-1 resolution 1024x768\n");
            config.close();
            config.setPermissions(QFile::ReadOwner | QFile::ReadOther | QFile::WriteOwner);
            command << QStringLiteral("WLR_BACKENDS=headless")
                    << QStringLiteral("WLR_RENDERER=pixman")
                    << QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1") << path << QStringLiteral("-c")
                    << config.fileName();
            m_socket = runtime + QStringLiteral("/wayland-1");
        } else {
            // KWin's file capability is not for an unprivileged start: a copy
            // without it runs as anyone (KWin finds its parts by the program's name).
            const QString bin = home + QStringLiteral("/bin");
            QDir().mkpath(bin);
            QFile::copy(path, bin + QStringLiteral("/kwin_wayland"));
            command << QStringLiteral("dbus-run-session") << QStringLiteral("--")
                    << bin + QStringLiteral("/kwin_wayland") << QStringLiteral("--virtual")
                    << QStringLiteral("--no-lockscreen") << QStringLiteral("--socket")
                    << QStringLiteral("wayland-brisken");
            m_socket = runtime + QStringLiteral("/wayland-brisken");
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(command.takeFirst(), command);
        if (!m_process.waitForStarted(5000)) {
            m_why = QStringLiteral("cannot start ") + program;
            return;
        }
        // Up when its socket is there (a slow machine may take seconds).
        for (int i = 0; i < 300 && !QFile::exists(m_socket); ++i)
            QTest::qWait(50);
        if (!QFile::exists(m_socket))
            m_why = program + QStringLiteral(" did not start: ") +
                    QString::fromLocal8Bit(m_process.readAll().right(2000));
    }

    ~TWaylandCompositor()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(5000))
            ::kill(-static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(2000);
    }

    /// Why it is not running, or empty.
    QString Why() const { return m_why; }
    /// The socket's full path, for WAYLAND_DISPLAY.
    QString Socket() const { return m_socket; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QString m_why;
};
