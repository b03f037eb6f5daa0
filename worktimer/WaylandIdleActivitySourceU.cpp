/*
 * Learns from the Wayland compositor when the user goes idle and comes back, over a display
 * connection of its own. Start connects, binds the seat and the idle interface of the chosen
 * protocol, and asks for a notification after IdleTimeoutMs. From then on a socket notifier drives
 * Dispatch, whose events reach Idled and Resumed; these keep m_idle, which Poll reads to report
 * continuing activity. Stop releases everything, and also serves as the cleanup for a failed Start
 * and a lost connection.
 */
#include "worktimer/WaylandIdleActivitySourceU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstring>

namespace {

// Takes the pointer by reference to null it after the release, so Stop can run on a partly started
// or already stopped source.
template <class T> void Destroy(T *&object, void (*destroy)(T *))
{
    if (object)
        destroy(object);
    object = nullptr;
}

} // namespace

TWaylandIdleActivitySource::TWaylandIdleActivitySource(TProtocol protocol, QObject *parent)
    : TActivitySource(parent)
    , m_protocol(protocol)
{}

TWaylandIdleActivitySource::~TWaylandIdleActivitySource()
{
    Stop();
}

// Called once for each global the compositor announces, during the roundtrip in Start. It binds
// only the idle interface that belongs to m_protocol, so at most one of m_extNotifier and
// m_kdeIdle is ever set. Both are bound at version 1, as is the seat.
void TWaylandIdleActivitySource::Global(void *data, wl_registry *registry, std::uint32_t name,
                                        const char *interface, std::uint32_t /*version*/)
{
    auto *self = static_cast<TWaylandIdleActivitySource *>(data);
    // The first seat: a desktop session has one.
    if (!self->m_seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        self->m_seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (self->m_protocol == TProtocol::ExtIdleNotify && !self->m_extNotifier &&
             std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        self->m_extNotifier = static_cast<ext_idle_notifier_v1 *>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (self->m_protocol == TProtocol::KdeIdle && !self->m_kdeIdle &&
             std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        self->m_kdeIdle = static_cast<org_kde_kwin_idle *>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

bool TWaylandIdleActivitySource::Start()
{
    // Starting again begins from a clean state, so no earlier connection or proxy is leaked.
    Stop();
    // Only the session's own display: without WAYLAND_DISPLAY the library
    // would try "wayland-0", which may be another session's.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return false;
    // The library keeps a pointer to the listener and does not copy it, so it must outlive this
    // call, hence static. The removal handler does nothing but must be there: libwayland aborts on
    // an event whose handler is null.
    static const wl_registry_listener registryListener = {
        &TWaylandIdleActivitySource::Global,
        [](void *, wl_registry *, std::uint32_t) {},
    };
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The roundtrip returns after the compositor has answered all earlier requests, so every
    // global has been through Global by now. A missing seat or idle interface means this protocol
    // cannot be used here.
    if (wl_display_roundtrip(m_display) < 0 || !m_seat || (!m_extNotifier && !m_kdeIdle)) {
        Stop();
        return false;
    }

    // Whichever interface was bound tells the protocol. Both branches lead to the same Idled and
    // Resumed, so the rest of the class need not know which one is in use.
    if (m_extNotifier) {
        static const ext_idle_notification_v1_listener listener = {
            [](void *data, ext_idle_notification_v1 *) {
                static_cast<TWaylandIdleActivitySource *>(data)->Idled();
            },
            [](void *data, ext_idle_notification_v1 *) {
                static_cast<TWaylandIdleActivitySource *>(data)->Resumed();
            },
        };
        m_extNotification =
            ext_idle_notifier_v1_get_idle_notification(m_extNotifier, IdleTimeoutMs, m_seat);
        ext_idle_notification_v1_add_listener(m_extNotification, &listener, this);
    } else {
        static const org_kde_kwin_idle_timeout_listener listener = {
            [](void *data, org_kde_kwin_idle_timeout *) {
                static_cast<TWaylandIdleActivitySource *>(data)->Idled();
            },
            [](void *data, org_kde_kwin_idle_timeout *) {
                static_cast<TWaylandIdleActivitySource *>(data)->Resumed();
            },
        };
        m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(m_kdeIdle, m_seat, IdleTimeoutMs);
        org_kde_kwin_idle_timeout_add_listener(m_kdeTimeout, &listener, this);
    }
    // Requests are only queued until flushed. Without this the compositor might never see the one
    // for the notification, and no event would wake the notifier.
    wl_display_flush(m_display);
    m_idle = false;
    // Poll measures its waiting time from here.
    m_startedAt = Clock().TickCount();

    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TWaylandIdleActivitySource::Dispatch);
    return true;
}

void TWaylandIdleActivitySource::Dispatch()
{
    // The socket is readable, so this does not block; -1 is a lost compositor.
    if (wl_display_dispatch(m_display) < 0) {
        // Stop clears m_display, so the flush below must not be reached.
        Stop();
        return;
    }
    wl_display_flush(m_display);
}

void TWaylandIdleActivitySource::Stop()
{
    // The order matters: the notifier goes before the disconnect closes its descriptor, and the
    // proxies go before the display they belong to.
    delete m_notifier;
    m_notifier = nullptr;
    Destroy(m_extNotification, ext_idle_notification_v1_destroy);
    Destroy(m_extNotifier, ext_idle_notifier_v1_destroy);
    Destroy(m_kdeTimeout, org_kde_kwin_idle_timeout_release);
    Destroy(m_kdeIdle, org_kde_kwin_idle_destroy);
    Destroy(m_seat, wl_seat_destroy);
    Destroy(m_registry, wl_registry_destroy);
    if (m_display) {
        wl_display_disconnect(m_display);
        m_display = nullptr;
    }
}

QString TWaylandIdleActivitySource::Description() const
{
    return m_protocol == TProtocol::ExtIdleNotify
               ? tr("Wayland idle notification (ext-idle-notify-v1)")
               : tr("KDE Wayland idle protocol (org_kde_kwin_idle)");
}

// Fills the silence between events: the protocols tell only of changes, so ongoing input is
// reported here on each call. With a timeout of 10000 ms, nothing is reported until 15000 ms after
// Start.
void TWaylandIdleActivitySource::Poll()
{
    // Active means input within the timeout; a fresh watch knows that only
    // once a whole timeout has passed without "idle" (and its event had time to come).
    if (m_idle || Clock().TickCount() - m_startedAt < IdleTimeoutMs + IdleTimeoutMs / 2)
        return;
    // The protocols do not say which device was used, so both kinds are reported.
    Q_EMIT Activity(MouseActivityKind);
    Q_EMIT Activity(KeybActivityKind);
}

void TWaylandIdleActivitySource::Idled()
{
    m_idle = true;
    Q_EMIT Idle(IdleTimeoutMs);
}

// Reports activity at once instead of leaving it to the next Poll, and clearing m_idle lets Poll
// report again.
void TWaylandIdleActivitySource::Resumed()
{
    m_idle = false;
    Q_EMIT Activity(MouseActivityKind);
    Q_EMIT Activity(KeybActivityKind);
}
