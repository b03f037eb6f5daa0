#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

/// Whether the system keeps the computer's clock right by itself.
enum class TSystemSync {
    /// No time synchronisation service is on (or none can be asked).
    Off,
    /// The service is on and has synchronised the clock.
    Synchronized,
    /// The service is on but has not reached a time server yet.
    NotSynchronized
};

/// Follows systemd-timedated's `NTP` and `NTPSynchronized` properties without
/// blocking: read at creation, on each change the service announces, and
/// every few minutes (NTPSynchronized changes without an announcement).
class TSystemTimeState final : public QObject {
    Q_OBJECT
public:
    /// `connectionName` names a bus connection already made (tests use a
    /// stand-in on a private bus); empty means the system bus.
    explicit TSystemTimeState(const QString &connectionName = {}, QObject *parent = nullptr);

    TSystemSync State() const { return m_state; }
    /// Reads the properties again; Changed follows when the answer differs.
    void Refresh();

Q_SIGNALS:
    void Changed(TSystemSync state);

private Q_SLOTS:
    void PropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                           const QStringList &invalidated);

private:
    void Apply(const QVariantMap &properties);

    QString m_connectionName;
    QTimer m_refresh;
    bool m_ntp = false;
    bool m_synchronized = false;
    TSystemSync m_state = TSystemSync::Off;
};

/// What the sync page says about the system's own synchronisation; empty for Off.
QString SystemSyncText(TSystemSync state);
