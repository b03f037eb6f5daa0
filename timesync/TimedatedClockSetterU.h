#pragma once

#include "timesync/ClockSetterU.h"

#include <QDBusConnection>

/// Sets the clock through systemd-timedated's SetTime over D-Bus; polkit asks
/// the user for authorisation when needed.
class TTimedatedClockSetter final : public TClockSetter {
public:
    /// `connectionName` names a bus connection already made (tests use a
    /// session-bus stand-in); empty means the system bus.
    explicit TTimedatedClockSetter(const QString &connectionName = {});

    QString Name() const override { return QStringLiteral("timedated"); }
    QString AdjustClock(std::int64_t deltaUs) override;

private:
    QString m_connectionName;
};
