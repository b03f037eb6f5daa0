#pragma once

// A stand-in for logind on the test run's own session bus: it hands out sleep
// locks through Inhibit, sends PrepareForSleep, and tells whether the lock it
// handed out last is still held.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

#include <vector>

class TFakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    /// Takes org.freedesktop.login1 on a connection of its own to the session bus.
    TFakeLogind();
    ~TFakeLogind() override;

    /// False when the name could not be taken (no session bus).
    bool Registered() const { return m_registered; }
    /// The bus a program under test watches: the same bus, its own connection.
    static QDBusConnection ClientBus() { return QDBusConnection::sessionBus(); }

    /// Answers the next Inhibit calls with an error, as a bus that refuses does.
    void SetRefuse(bool refuse) { m_refuse = refuse; }
    void SendPrepareForSleep(bool start);

    int InhibitCalls() const { return static_cast<int>(m_lockReadEnds.size()); }
    /// The arguments of the last Inhibit call: what, who, why, mode.
    QStringList LastInhibit() const { return m_lastInhibit; }
    /// True while the delay lock handed out last has not been given back.
    bool LockHeld() const;
    /// How many locks of `mode` ("delay", "block") are held now.
    int HeldLocks(const QString &mode) const;

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why,
                                    const QString &mode);

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_refuse = false;
    QStringList m_lastInhibit;
    std::vector<int> m_lockReadEnds;
    std::vector<QString> m_lockModes; ///< of each of m_lockReadEnds
};
