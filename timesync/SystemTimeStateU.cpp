/*
 * Follows over D-Bus whether the system's time service keeps the clock, and reduces that to one of
 * three states. The constructor subscribes to property changes, starts a periodic timer and sends
 * a first query. Query answers and change signals both end in Apply, which merges them into two
 * flags and emits Changed only when the resulting state differs. The text shown to the user for a
 * state comes from a separate function.
 */
#include "timesync/SystemTimeStateU.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString Service = QStringLiteral("org.freedesktop.timedate1");
const QString Path = QStringLiteral("/org/freedesktop/timedate1");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Often enough to notice the service reach its server, rarely enough to let
// the bus-activated service exit in between.
constexpr int RefreshIntervalMs = 10 * 60 * 1000;

struct TSystemTimeTexts {
    Q_DECLARE_TR_FUNCTIONS(TSystemTimeState)
};

// A non-empty name must belong to a connection opened earlier: this constructor only looks it up,
// and an unknown name gives a disconnected one.
QDBusConnection Bus(const QString &connectionName)
{
    return connectionName.isEmpty() ? QDBusConnection::systemBus()
                                    : QDBusConnection(connectionName);
}

} // namespace

TSystemTimeState::TSystemTimeState(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
    QDBusConnection bus = Bus(m_connectionName);
    if (!bus.isConnected())
        return; // no system bus: nobody keeps the time for us
    // Subscribed before the first query, so a change made while that query is under way is still
    // noticed.
    bus.connect(Service, Path, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    m_refresh.setInterval(RefreshIntervalMs);
    connect(&m_refresh, &QTimer::timeout, this, &TSystemTimeState::Refresh);
    m_refresh.start();
    Refresh();
}

void TSystemTimeState::Refresh()
{
    QDBusConnection bus = Bus(m_connectionName);
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, PropertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << Service;
    // Asynchronous, so the caller does not wait while the service starts. The watcher is a child
    // of this object, so it cannot outlive the `this` its handler uses.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QVariantMap> reply = *w;
        // No service, no answer: the clock is ours to set.
        Apply(reply.isValid() ? reply.value() : QVariantMap{{QStringLiteral("NTP"), false}});
        w->deleteLater();
    });
}

void TSystemTimeState::PropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                                         const QStringList &invalidated)
{
    // The signal carries the name of the interface whose properties changed; here that name is the
    // same as the service's.
    if (interfaceName != Service)
        return;
    Apply(changed);
    // Invalidated properties arrive as names without values, so they have to be queried.
    if (!invalidated.isEmpty())
        Refresh();
}

// Accepts a partial map: a property that is absent keeps its last value. With m_ntp already true,
// a map holding only NTPSynchronized = true moves the state from NotSynchronized to Synchronized.
// NTP = false alone gives Off, whatever m_synchronized still holds.
void TSystemTimeState::Apply(const QVariantMap &properties)
{
    const auto ntp = properties.constFind(QStringLiteral("NTP"));
    if (ntp != properties.constEnd())
        m_ntp = ntp->toBool();
    const auto synchronized = properties.constFind(QStringLiteral("NTPSynchronized"));
    if (synchronized != properties.constEnd())
        m_synchronized = synchronized->toBool();
    const TSystemSync state = !m_ntp           ? TSystemSync::Off
                              : m_synchronized ? TSystemSync::Synchronized
                                               : TSystemSync::NotSynchronized;
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT Changed(state);
}

QString SystemSyncText(TSystemSync state)
{
    switch (state) {
    case TSystemSync::Synchronized:
        return TSystemTimeTexts::tr(
            "The system keeps this computer's clock synchronized by itself, so Brisken leaves it "
            "alone: Synchronize only measures how far the clock is off.");
    case TSystemSync::NotSynchronized:
        return TSystemTimeTexts::tr(
            "The system's own time synchronization is on, though it has not reached a time "
            "server yet. Brisken leaves the clock to it: Synchronize only measures how far the "
            "clock is off.");
    case TSystemSync::Off:
        break;
    }
    return {};
}
