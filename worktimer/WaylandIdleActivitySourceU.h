#pragma once

#include "worktimer/ActivitySourceU.h"

#include <cstdint>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

/// Input activity from the compositor's idle protocol, on a Wayland
/// connection of its own: `ext-idle-notify-v1` or KWin's older
/// `org_kde_kwin_idle` (sway 1.7, KWin). Both only say "idle for the timeout"
/// and "active again", and cannot tell mouse from keyboard.
///
/// With a short timeout the last input is known to the timeout while the user
/// is active, and exactly once the "idle" event comes: a poll in an active
/// stretch reports input now, and the idle event moves it back to its moment.
class TWaylandIdleActivitySource final : public TActivitySource {
    Q_OBJECT
public:
    enum class TProtocol { ExtIdleNotify, KdeIdle };
    /// How long without input before the compositor says "idle".
    static constexpr std::uint32_t IdleTimeoutMs = 1000;

    explicit TWaylandIdleActivitySource(TProtocol protocol, QObject *parent = nullptr);
    ~TWaylandIdleActivitySource() override;

    /// False without a Wayland display, or when the compositor lacks the protocol.
    bool Start() override;
    void Stop() override;
    QString Description() const override;
    void Poll() override;
    bool TellsKindsApart() const override { return false; }

    // The protocol's events (also what the tests drive).
    void Idled();
    void Resumed();

private:
    static void Global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t version);
    void Dispatch();

    TProtocol m_protocol;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    ext_idle_notifier_v1 *m_extNotifier = nullptr;
    ext_idle_notification_v1 *m_extNotification = nullptr;
    org_kde_kwin_idle *m_kdeIdle = nullptr;
    org_kde_kwin_idle_timeout *m_kdeTimeout = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    bool m_idle = false;
    std::uint32_t m_startedAt = 0;
};
