#include "worktimer/SharedSessionsWatchU.h"

#include <QDir>
#include <QSettings>
#include <QUuid>

QString InstallationId()
{
    QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Brisken"));
    QString id = settings.value(QStringLiteral("SharedSessions/Installation")).toString();
    if (id.isEmpty()) {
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
    connect(&m_watch, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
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
    const QByteArray bytes = SharedSessionsBytes(workTime, m_computer, m_installation);
    if (bytes == m_written)
        return;
    m_writeProblem = WriteSharedSessions(m_folder, workTime, m_computer, m_installation);
    if (m_writeProblem.isEmpty())
        m_written = bytes;
    Tell({});
}

void TSharedSessionsWatch::Reread()
{
    if (!Active()) {
        if (!m_others.Records.empty() || !m_others.Computers.isEmpty()) {
            m_others = {};
            Q_EMIT OthersChanged();
        }
        return;
    }
    // A folder that was gone (unmounted) and is back is watched again.
    if (m_watch.directories().isEmpty() && QDir(m_folder).exists())
        m_watch.addPath(m_folder);
    TSharedFolder read = ReadSharedFolder(m_folder, m_computer, m_installation);
    if (!QDir(m_folder).exists())
        read.Problems
            << tr("The shared folder %1 cannot be found.").arg(QDir::toNativeSeparators(m_folder));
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
    const QStringList problems = read.Problems;
    m_others = std::move(read);
    Tell(problems);
    if (changed)
        Q_EMIT OthersChanged();
}

void TSharedSessionsWatch::Tell(const QStringList &readProblems)
{
    QStringList problems = readProblems.isEmpty() ? m_others.Problems : readProblems;
    if (!m_writeProblem.isEmpty())
        problems << m_writeProblem;
    // Told once; a problem gone may be told again if it comes back.
    QSet<QString> now(problems.begin(), problems.end());
    for (const QString &problem : problems)
        if (!m_told.contains(problem))
            Q_EMIT Problem(problem);
    m_told = now;
}
