#include "worktimer/SharedSessionsWatchU.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>

QString InstallationId(bool create)
{
    QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Brisken"));
    QString id = settings.value(QStringLiteral("SharedSessions/Installation")).toString();
    if (id.isEmpty() && create) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(QStringLiteral("SharedSessions/Installation"), id);
    }
    return id;
}

TSharedSessionsWatch::TSharedSessionsWatch(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(500);
    connect(&m_settle, &QTimer::timeout, this, &TSharedSessionsWatch::Reread);
    // Nothing tells when a folder that is gone comes back; a look twice a
    // minute costs nothing while it is gone and stops once it is there.
    m_missing.setSingleShot(true);
    m_missing.setInterval(30'000);
    connect(&m_missing, &QTimer::timeout, this, &TSharedSessionsWatch::Reread);
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        // The parent changes with everything beside the folder: only the
        // folder's going or coming counts.
        if (path != m_parent || QDir(m_folder).exists() == m_gone)
            m_settle.start();
    });
    connect(&m_watch, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
}

void TSharedSessionsWatch::SetFolder(const QString &folder, const QString &computer)
{
    if (folder == m_folder && computer == m_computer)
        return;
    if (!m_watch.directories().isEmpty())
        m_watch.removePaths(m_watch.directories());
    if (!m_watch.files().isEmpty())
        m_watch.removePaths(m_watch.files());
    m_folder = folder;
    m_computer = computer;
    m_gone = false;
    // The folder's own watch does not tell when the folder is renamed or
    // removed; its parent's does.
    m_parent = folder.isEmpty() ? QString() : QFileInfo(folder).absolutePath();
    if (!m_parent.isEmpty() && QDir(m_parent).exists())
        m_watch.addPath(m_parent);
    m_written.clear();
    m_told.clear();
    m_writeProblem.clear();
    if (m_installation.isEmpty() && !folder.isEmpty())
        m_installation = InstallationId();
    Reread();
}

void TSharedSessionsWatch::WriteOwn(TXMLWorkTimeType &workTime)
{
    if (!Active())
        return;
    const QByteArray digest = WorkRecordsDigest(workTime);
    if (digest == m_written)
        return;
    m_writeProblem = WriteSharedSessions(m_folder, workTime, m_computer, m_installation);
    if (m_writeProblem.isEmpty())
        m_written = digest;
    Tell();
}

void TSharedSessionsWatch::Reread()
{
    if (!Active()) {
        m_missing.stop();
        if (!m_others.Records.empty() || !m_others.Computers.isEmpty()) {
            m_others = {};
            Q_EMIT OthersChanged();
        }
        return;
    }
    if (!QDir(m_folder).exists()) {
        // Gone (unmounted, renamed): what was read stays until it is back.
        if (m_watch.directories().contains(m_folder))
            m_watch.removePath(m_folder);
        if (!m_watch.files().isEmpty())
            m_watch.removePaths(m_watch.files());
        m_gone = true;
        m_missing.start();
        Tell();
        return;
    }
    // Watched anew when it is back: it may be another folder of the same name.
    if (m_gone && m_watch.directories().contains(m_folder))
        m_watch.removePath(m_folder);
    m_gone = false;
    m_missing.stop();
    if (!m_watch.directories().contains(m_folder))
        m_watch.addPath(m_folder);
    if (!m_watch.directories().contains(m_parent) && QDir(m_parent).exists())
        m_watch.addPath(m_parent);
    TSharedFolder read = ReadSharedFolder(m_folder, m_computer, m_installation);
    // Files changed in place (a network share) are told by their own watch.
    QStringList files;
    for (const QString &name : QDir(m_folder).entryList({QStringLiteral("*.jsonl")}, QDir::Files))
        files << QDir(m_folder).filePath(name);
    const QStringList watched = m_watch.files();
    for (const QString &file : files)
        if (!watched.contains(file))
            m_watch.addPath(file);
    const bool changed =
        read.Records.size() != m_others.Records.size() || read.Computers != m_others.Computers ||
        !std::equal(read.Records.begin(), read.Records.end(), m_others.Records.begin(),
                    [](const TSharedRecord &a, const TSharedRecord &b) {
                        return a.Id == b.Id && a.Computer == b.Computer && a.Timer == b.Timer &&
                               a.Started == b.Started && a.Finished == b.Finished &&
                               a.Seconds == b.Seconds;
                    });
    m_others = std::move(read);
    Tell();
    if (changed)
        Q_EMIT OthersChanged();
}

void TSharedSessionsWatch::Tell()
{
    QStringList problems = m_others.Problems;
    if (m_gone)
        problems
            << tr("The shared folder %1 cannot be found.").arg(QDir::toNativeSeparators(m_folder));
    if (!m_writeProblem.isEmpty())
        problems << m_writeProblem;
    // Told once; a problem gone may be told again if it comes back.
    QSet<QString> now(problems.begin(), problems.end());
    for (const QString &problem : problems)
        if (!m_told.contains(problem))
            Q_EMIT Problem(problem);
    m_told = now;
}
