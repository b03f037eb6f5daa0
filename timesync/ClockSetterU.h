#pragma once

#include <QString>

#include <cstdint>
#include <memory>

/// Sets the computer's clock. Called on the time sync worker thread.
class TClockSetter {
public:
    virtual ~TClockSetter() = default;
    /// A short name of the way the clock is set ("fake", "system").
    virtual QString Name() const = 0;
    /// Moves the system clock by `deltaUs` microseconds. Returns an empty text
    /// on success, else the reason the clock was not set, for the user.
    virtual QString AdjustClock(std::int64_t deltaUs) = 0;
};

/// Never touches the clock: each adjustment is only logged (category
/// brisken.clocksetter). Test runs of the whole program use it, so that no
/// test can set the real clock, even as root.
class TDryRunClockSetter final : public TClockSetter {
public:
    QString Name() const override { return QStringLiteral("fake"); }
    QString AdjustClock(std::int64_t deltaUs) override;
};

/// The environment variable that chooses the dry-run setter: test runs of the
/// whole program set it to "fake".
inline constexpr char ClockSetterEnvVar[] = "BRISKEN_CLOCK_SETTER";

/// The clock setter of this run: the dry run when BRISKEN_CLOCK_SETTER is
/// "fake" or `dryRun` is set, else the system's (clock_settime where allowed,
/// otherwise systemd-timedated over the system bus).
std::unique_ptr<TClockSetter> CreateClockSetter(bool dryRun = false);
