#pragma once

#include "base/ClockU.h"

/// A clock that moves only when told. Local time is UTC plus a fixed offset.
class TManualClock final : public TClock {
public:
    TDateTime Now() const override;
    qint64 UtcMSecs() const override { return m_utcMs; }
    std::uint32_t TickCount() const override { return m_tick; }
    qint64 MonotonicMSecs() const override { return m_monotonicMs; }
    QString LocalZoneId() const override { return m_zone; }

    /// Lets `ms` milliseconds pass: wall clock, tick count and monotonic clock move together.
    void Advance(qint64 ms);
    /// Sets the wall clock to a local date-time (as when the user sets the clock);
    /// the tick count and the monotonic clock do not move.
    void SetNow(TDateTime local);
    void SetUtcMSecs(qint64 ms) { m_utcMs = ms; }
    void SetTickCount(std::uint32_t tick) { m_tick = tick; }
    /// Local time minus UTC, in minutes (east of Greenwich is positive).
    void SetUtcOffsetMinutes(int minutes) { m_offsetMin = minutes; }
    int UtcOffsetMinutes() const { return m_offsetMin; }
    void SetLocalZoneId(const QString &zone) { m_zone = zone; }

private:
    qint64 m_utcMs = 1'767'225'600'000; // 2026-01-01 00:00 UTC
    std::uint32_t m_tick = 1000;
    qint64 m_monotonicMs = 1000;
    int m_offsetMin = 0;
    QString m_zone;
};

/// Installs a clock for the lifetime of the object.
class TClockOverride {
public:
    explicit TClockOverride(TClock &clock) { SetClock(&clock); }
    ~TClockOverride() { SetClock(nullptr); }
    TClockOverride(const TClockOverride &) = delete;
    TClockOverride &operator=(const TClockOverride &) = delete;
};
