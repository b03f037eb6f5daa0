#pragma once

// The running program's side of the shared folder: it writes this computer's
// file after each save and keeps the other computers' records current,
// re-reading them when the folder tells of a change (no polling).

#include "worktimer/SharedSessionsU.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>

/// This installation's mark in its file: made once, kept in the user's
/// settings of this computer (not in the document, which may be copied).
/// Without `create`, empty until the program has made it.
QString InstallationId(bool create = true);

class TSharedSessionsWatch : public QObject {
    Q_OBJECT
public:
    explicit TSharedSessionsWatch(QObject *parent = nullptr);

    /// Shares through `folder` (empty: not at all) as `computer`.
    void SetFolder(const QString &folder, const QString &computer);
    bool Active() const { return !m_folder.isEmpty(); }
    const QString &Folder() const { return m_folder; }
    const QString &Computer() const { return m_computer; }

    /// How often a folder that is gone is looked for (30 s).
    void SetLookAgainInterval(int ms) { m_missing.setInterval(ms); }

    /// The other computers' records as last read.
    const TSharedFolder &Others() const { return m_others; }
    /// Writes this computer's file when its contents changed since the last
    /// write (a running timer's seconds are not in it).
    void WriteOwn(TXMLWorkTimeType &workTime);

Q_SIGNALS:
    /// The other computers' records changed.
    void OthersChanged();
    /// Something the user must know: a damaged file, a name used twice, a
    /// folder that cannot be written. Each is told once while it lasts.
    void Problem(const QString &text);

private:
    void Reread();
    void Tell();

    QString m_folder;
    QString m_computer;
    QString m_parent; // the folder's parent, watched for the folder's going and coming
    bool m_gone = false;
    QString m_installation;
    TSharedFolder m_others;
    QByteArray m_written; // the digest of the records this computer's file was last written with
    QFileSystemWatcher m_watch;
    QTimer m_settle;      // a syncer writes a file in steps: read once it is done
    QTimer m_missing;     // a folder gone (unmounted) is looked for now and then
    QSet<QString> m_told; // the problems told, while they last
    QString m_writeProblem;
};
