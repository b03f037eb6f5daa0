/*
 * Keeps the last known answer about the tray and signals only a difference. Notices from the X11
 * plugin and the session bus lead through RecheckLater to Recheck, which asks again and compares,
 * so several notices for one change give one signal.
 */
#include "app/components/TrayWatchF.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

std::optional<bool> g_override;

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

TTrayWatch::TTrayWatch(QObject *parent)
    : QObject(parent)
    , m_available(AskDesktop())
{
    // X11: the toolkit's platform plugin reports the tray host's window coming
    // and going. The platform interface is a QObject whose header is private.
    if (auto *native = reinterpret_cast<QObject *>(QGuiApplication::platformNativeInterface())) {
        // Looked up first because a platform's interface may lack this signal, and connecting to
        // it by name would then fail with a warning.
        if (native->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen *)), this, SLOT(RecheckLater()));
    }
    // StatusNotifier trays (KDE, and bars on Wayland) live on the session bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto *watcher = new QDBusServiceWatcher(WatcherService, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &TTrayWatch::RecheckLater);
        // The watcher service can stay while hosts come and go, so its owner changes alone would
        // miss these.
        for (const char *signal :
             {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            bus.connect(WatcherService, QStringLiteral("/StatusNotifierWatcher"), WatcherService,
                        QLatin1String(signal), this, SLOT(RecheckLater()));
    }
}

bool TTrayWatch::AskDesktop()
{
    return g_override ? *g_override : QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayWatch::Recheck()
{
    const bool available = AskDesktop();
    if (available == m_available)
        return;
    // Stored before the signal, so a slot that calls Available() gets the new answer.
    m_available = available;
    Q_EMIT Changed(available);
}

void TTrayWatch::RecheckLater()
{
    // With this object as context, a look still waiting is dropped when the watch is destroyed.
    QTimer::singleShot(0, this, &TTrayWatch::Recheck);
}

void TTrayWatch::SetOverride(std::optional<bool> available)
{
    g_override = available;
}
