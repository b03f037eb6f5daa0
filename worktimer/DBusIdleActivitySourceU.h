#pragma once

#include "worktimer/ActivitySourceU.h"

#include <QDBusConnection>

#include <cstdint>

/// Input activity where no X11 events can be watched (Wayland): the session's
/// idle time over D-Bus, from GNOME's Mutter idle monitor, else the
/// freedesktop screen saver. The idle time cannot tell mouse from keyboard, so
/// input is reported as both kinds.
class TDBusIdleActivitySource final : public TActivitySource {
    Q_OBJECT
public:
    explicit TDBusIdleActivitySource(QDBusConnection bus = QDBusConnection::sessionBus(),
                                     QObject *parent = nullptr);

    bool Start() override;
    void Stop() override;
    QString Description() const override;
    void Poll() override;
    bool TellsKindsApart() const override { return false; }

private:
    enum class TService { None, Mutter, ScreenSaver };

    void IdleTimeArrived(std::uint64_t idleMs, std::uint32_t askedAt);

    QDBusConnection m_bus;
    TService m_service = TService::None;
    std::uint32_t m_lastPollTick = 0;
    bool m_waiting = false;
};
