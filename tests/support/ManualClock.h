#pragma once

#include "base/ClockU.h"

#include <QTimeZone>

/// A clock that moves only when told. Local time is UTC plus a fixed offset,
/// or the offset a real zone has at each moment once one is set (SetTimeZone).
class TManualClock final : public TClock {
public:
    TDateTime Now() const override { return LocalTimeOf(m_utcMs); }
    qint64 UtcMSecs() const override { return m_utcMs; }
    std::uint32_t TickCount() const override { return m_tick; }
    qint64 MonotonicMSecs() const override { return m_monotonicMs; }
    qint64 SuspendAwareMSecs() const override { return m_bootMs; }
    TDateTime LocalTimeOf(qint64 utcMs) const override;
    QString LocalZoneId() const override { return m_zone; }

    /// Lets `ms` milliseconds pass: wall clock, tick count and both monotonic clocks move together.
    void Advance(qint64 ms);
    /// The computer sleeps for `ms` milliseconds: the wall clock and the
    /// suspend-aware clock move, the tick count and the monotonic clock stand still.
    void Sleep(qint64 ms);
    /// Sets the wall clock to a local date-time (as when the user sets the clock);
    /// the tick count and the monotonic clocks do not move.
    void SetNow(TDateTime local);
    void SetUtcMSecs(qint64 ms) { m_utcMs = ms; }
    void SetTickCount(std::uint32_t tick) { m_tick = tick; }
    /// Local time minus UTC, in minutes (east of Greenwich is positive).
    void SetUtcOffsetMinutes(int minutes) { m_offsetMin = minutes; }
    int UtcOffsetMinutes() const { return m_offsetMin; }
    /// Local time follows `zone`'s rules (its daylight-saving changes); an
    /// invalid zone goes back to the fixed offset.
    void SetTimeZone(const QTimeZone &zone) { m_timeZone = zone; }
    void SetLocalZoneId(const QString &zone) { m_zone = zone; }

private:
    qint64 m_utcMs = 1'767'225'600'000; // 2026-01-01 00:00 UTC
    std::uint32_t m_tick = 1000;
    qint64 m_monotonicMs = 1000;
    qint64 m_bootMs = 1000;
    int m_offsetMin = 0;
    QTimeZone m_timeZone;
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
