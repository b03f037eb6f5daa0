#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

/// One running program per user: a lock file held for the whole run and a
/// local socket, both in the user's private runtime folder. A second start
/// asks the first to come forward and ends. The kernel drops the lock of a
/// crashed instance, so a stale lock is simply taken over.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    /// `runtimeDir` is where the lock and the socket live (tests pass their own).
    explicit TSingleInstance(QString runtimeDir, QObject *parent = nullptr);
    ~TSingleInstance() override;

    /// True when another instance already runs; unless `comeForward` is false
    /// (a start that asks for no window), it has then been asked to come
    /// forward. False when this is the first: it holds the lock and listens.
    bool CheckSingleInstance(bool comeForward = true);

    /// $XDG_RUNTIME_DIR, else a private folder in /tmp made for this user.
    /// Empty when no folder private to this user can be had.
    static QString DefaultRuntimeDir();

    QString LockPath() const;
    QString SocketPath() const;

Q_SIGNALS:
    /// A second start asked this instance to show its main window.
    void ActivateRequested();

private:
    void OnNewConnection();
    bool NotifyRunningInstance() const;

    QString m_runtimeDir;
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
};
