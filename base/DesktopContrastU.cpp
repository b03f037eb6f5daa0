/*
 * Tracks the desktop's high contrast wish through two portal settings. The start-up replies and
 * the later change signals both end in one method, which stores the value and announces a change
 * only when the combined answer differs. Without a bus connection nothing is requested and the
 * answer stays false.
 */
#include "base/DesktopContrastU.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString Contrast = QStringLiteral("contrast");
const QString GnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString GnomeHighContrast = QStringLiteral("high-contrast");

// Read answers a variant in a variant (ReadOne, newer, only one): unwrap all.
QVariant Unwrapped(QVariant value)
{
    // Each pass removes one layer, so a 1 wrapped twice comes out as a plain 1, and an unwrapped
    // value passes through untouched.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

TDesktopContrast::TDesktopContrast(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    // Subscribing before the reads means a change made while they are under way is still noticed.
    m_bus.connect(Service, Path, Interface, QStringLiteral("SettingChanged"), this,
                  SLOT(SettingChanged(QDBusMessage)));
    Read(Appearance, Contrast);
    Read(GnomeA11y, GnomeHighContrast);
}

void TDesktopContrast::Read(const QString &group, const QString &key)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Read"));
    call << group << key;
    // The watcher is a child of this object, so a reply cannot arrive after its destruction. It is
    // released with deleteLater because the handler runs inside the watcher's own signal.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group, key](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<QDBusVariant> reply = *w;
                // No portal, or a setting it does not know: nothing is asked for.
                if (!reply.isError())
                    Take(group, key, reply.value().variant());
                w->deleteLater();
            });
}

void TDesktopContrast::SettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3)
        Take(arguments[0].toString(), arguments[1].toString(), arguments[2]);
}

void TDesktopContrast::Take(const QString &group, const QString &key, const QVariant &value)
{
    // The effective answer is compared, not the single setting: if the portal says false and GNOME
    // turns true, the answer stays false and no signal goes out.
    const bool before = High();
    const QVariant v = Unwrapped(value);
    if (group == Appearance && key == Contrast)
        m_portalHigh = v.toUInt() == 1;
    else if (group == GnomeA11y && key == GnomeHighContrast)
        m_gnomeHigh = v.toBool();
    else
        return;
    if (High() != before)
        Q_EMIT Changed(High());
}
