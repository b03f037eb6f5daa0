#pragma once

// A stand-in for the desktop portal's settings (org.freedesktop.portal.Settings)
// and a session bus of the test's own to serve it on, so that no other test's
// window sees its settings.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QVariant>

#include <map>
#include <utility>

using TSettings = std::map<std::pair<QString, QString>, QVariant>;

class TFakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    TSettings Settings;

    void Change(const QString &group, const QString &key, const QVariant &value,
                QDBusConnection &bus)
    {
        Settings[{group, key}] = value;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        bus.send(signal);
    }

public Q_SLOTS:
    // As the portal answers: the value in a variant in a variant, an error
    // for a setting it does not have.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        const auto found = Settings.find({group, key});
        if (found == Settings.end()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(found->second)));
    }
};

/// A dbus-daemon of the test's own; empty Address() when it did not start.
class TPrivateBus {
public:
    TPrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~TPrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    TPrivateBus(const TPrivateBus &) = delete;
    TPrivateBus &operator=(const TPrivateBus &) = delete;

    QString Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

/// Serves `portal` on the bus at `address` under the portal's name, on a
/// connection called `name`.
inline bool ServePortal(const QString &address, const QString &name, TFakePortal &portal)
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    return bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                              QDBusConnection::ExportAllSlots);
}
