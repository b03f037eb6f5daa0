#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

class QDBusMessage;

/// Whether the desktop asks for high contrast, from the desktop portal's
/// settings on the session bus: the portal's own "contrast" of
/// org.freedesktop.appearance (1: high), else GNOME's "high-contrast" of
/// org.gnome.desktop.a11y.interface. Read without blocking at start and
/// followed as the user changes it; without a portal it stays false.
class TDesktopContrast : public QObject {
    Q_OBJECT
public:
    explicit TDesktopContrast(const QDBusConnection &bus, QObject *parent = nullptr);

    bool High() const { return m_portalHigh.value_or(m_gnomeHigh); }

Q_SIGNALS:
    /// High() changed.
    void Changed(bool high);

private Q_SLOTS:
    /// org.freedesktop.portal.Settings.SettingChanged(s namespace, s key, v value).
    void SettingChanged(const QDBusMessage &message);

private:
    void Read(const QString &group, const QString &key);
    void Take(const QString &group, const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    // The portal's own setting wins where it has one.
    std::optional<bool> m_portalHigh;
    bool m_gnomeHigh = false;
};
