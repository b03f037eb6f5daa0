#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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

/// Records the adjustments instead of touching the clock; tests and test runs
/// of the program use it. Can be told to fail like a refused request.
class TFakeClockSetter final : public TClockSetter {
public:
    QString Name() const override { return QStringLiteral("fake"); }
    QString AdjustClock(std::int64_t deltaUs) override;

    /// From now on every adjustment fails with `reason` (empty: succeeds again).
    void SetFailure(const QString &reason);
    std::vector<std::int64_t> Adjustments() const;

private:
    mutable std::mutex m_lock;
    std::vector<std::int64_t> m_adjustments;
    QString m_failure;
};

/// The environment variable that makes the program use the fake setter; test
/// runs of the whole program set it to "fake" so no test can set the real clock.
inline constexpr char ClockSetterEnvVar[] = "BRISKEN_CLOCK_SETTER";

/// The clock setter of this run: the fake when BRISKEN_CLOCK_SETTER is "fake"
/// or `forceFake` is set, else the system's (clock_settime where allowed,
/// otherwise systemd-timedated over the system bus).
std::unique_ptr<TClockSetter> CreateClockSetter(bool forceFake = false);
