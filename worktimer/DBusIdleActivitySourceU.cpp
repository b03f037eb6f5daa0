#include "worktimer/DBusIdleActivitySourceU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString MutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// A sample that blocks for long is useless: the next poll asks again.
constexpr int CallTimeoutMs = 900;

} // namespace

TDBusIdleActivitySource::TDBusIdleActivitySource(QDBusConnection bus, QObject *parent)
    : TActivitySource(parent)
    , m_bus(std::move(bus))
{}

bool TDBusIdleActivitySource::Start()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    // The freedesktop interface is also served by desktops that do not implement its
    // idle time, so it is used only when a first call answers.
    if (m_bus.interface()->isServiceRegistered(MutterService)) {
        m_service = TService::Mutter;
    } else if (m_bus.interface()->isServiceRegistered(ScreenSaverService)) {
        const QDBusMessage probe = m_bus.call(
            QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService,
                                           QStringLiteral("GetSessionIdleTime")),
            QDBus::Block, CallTimeoutMs);
        if (probe.type() != QDBusMessage::ReplyMessage)
            return false;
        m_service = TService::ScreenSaver;
    } else {
        return false;
    }
    m_lastPollTick = Clock().TickCount();
    return true;
}

void TDBusIdleActivitySource::Stop()
{
    m_service = TService::None;
}

QString TDBusIdleActivitySource::Description() const
{
    return m_service == TService::Mutter ? tr("GNOME idle monitor")
                                         : tr("desktop screen saver idle time");
}

void TDBusIdleActivitySource::Poll()
{
    if (m_service == TService::None || m_waiting)
        return;
    const QDBusMessage call =
        m_service == TService::Mutter
            ? QDBusMessage::createMethodCall(MutterService, MutterPath, MutterService,
                                             QStringLiteral("GetIdletime"))
            : QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath,
                                             ScreenSaverService,
                                             QStringLiteral("GetSessionIdleTime"));
    const std::uint32_t askedAt = Clock().TickCount();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    m_waiting = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, askedAt](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                m_waiting = false;
                const QDBusMessage reply = w->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    return;
                bool ok = false;
                const qulonglong value = reply.arguments().constFirst().toULongLong(&ok);
                if (!ok)
                    return;
                // Mutter answers in milliseconds, the screen saver in seconds.
                IdleTimeArrived(m_service == TService::Mutter ? value : value * 1000, askedAt);
            });
}

void TDBusIdleActivitySource::IdleTimeArrived(std::uint64_t idleMs, std::uint32_t askedAt)
{
    const std::uint32_t sincePoll = askedAt - m_lastPollTick;
    m_lastPollTick = askedAt;
    // The screen saver's whole seconds: an idle time of 0 s means input within the last second.
    if (idleMs < sincePoll || idleMs == 0) {
        // The idle time was measured when asked; the answer comes a little later.
        const auto ago = static_cast<std::uint32_t>(idleMs) + (Clock().TickCount() - askedAt);
        Q_EMIT Activity(MouseActivityKind, ago);
        Q_EMIT Activity(KeybActivityKind, ago);
    }
}
