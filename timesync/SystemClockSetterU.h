#pragma once

#include "timesync/ClockSetterU.h"
#include "timesync/TimedatedClockSetterU.h"

/// The real clock setter: clock_settime when the process may set the clock,
/// otherwise systemd-timedated. Never used by tests.
class TSystemClockSetter final : public TClockSetter {
public:
    QString Name() const override { return QStringLiteral("system"); }
    QString AdjustClock(std::int64_t deltaUs) override;

private:
    /// Kept for the run: it knows whether a setting still waits for authorisation.
    TTimedatedClockSetter m_timedated;
};
