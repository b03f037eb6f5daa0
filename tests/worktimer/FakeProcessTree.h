#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

/// A folder laid out like /proc: PID folders with an `exe` link and a `comm` file.
class TFakeProcessTree {
public:
    QString Root() const { return m_dir.path(); }

    /// A process whose executable is `exePath` (a link that need not resolve);
    /// empty: no link, as for a process of another user. `comm` empty: no comm file.
    /// `cmdline` empty: none, as for a kernel thread.
    void AddProcess(int pid, const QString &exePath, const QString &comm = {},
                    const QByteArray &cmdline = QByteArrayLiteral("prog"))
    {
        const QString dir = m_dir.filePath(QString::number(pid));
        QDir().mkpath(dir);
        if (!exePath.isEmpty())
            ::symlink(exePath.toUtf8().constData(),
                      (dir + QStringLiteral("/exe")).toUtf8().constData());
        if (!comm.isEmpty()) {
            QFile f(dir + QStringLiteral("/comm"));
            if (f.open(QIODevice::WriteOnly))
                f.write(comm.toUtf8() + '\n');
        }
        QFile c(dir + QStringLiteral("/cmdline"));
        if (c.open(QIODevice::WriteOnly))
            c.write(cmdline);
    }

    void RemoveProcess(int pid) { QDir(m_dir.filePath(QString::number(pid))).removeRecursively(); }

private:
    QTemporaryDir m_dir;
};
