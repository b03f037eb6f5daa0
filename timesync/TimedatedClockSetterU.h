#pragma once

#include "timesync/ClockSetterU.h"

#include <QDBusConnection>
#include <QDBusPendingCall>

#include <optional>

/// How long a setting waits for the user to answer polkit's password prompt.
inline constexpr int AuthorisationTimeoutMs = 120'000;

/// Sets the clock through systemd-timedated's SetTime over D-Bus; polkit asks
/// the user for authorisation when needed. A setting whose wait ran out may
/// still be granted later, so no second one is sent until it has ended.
class TTimedatedClockSetter final : public TClockSetter {
public:
    /// `connectionName` names a bus connection already made (tests use a
    /// session-bus stand-in); empty means the system bus.
    explicit TTimedatedClockSetter(const QString &connectionName = {},
                                   int authorisationTimeoutMs = AuthorisationTimeoutMs);

    QString Name() const override { return QStringLiteral("timedated"); }
    QString AdjustClock(std::int64_t deltaUs) override;

private:
    QString m_connectionName;
    int m_authorisationTimeoutMs;
    /// The last setting sent, until its answer came.
    std::optional<QDBusPendingCall> m_inFlight;
};
