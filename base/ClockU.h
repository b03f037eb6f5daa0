#pragma once

#include "config/DateTimeU.h"

#include <QString>

#include <cstdint>
#include <mutex>

/// Where the program's time comes from. Production reads the system; tests
/// install a manual clock so a tick wrap, a clock change or an hour of counting
/// runs in milliseconds.
class TClock {
public:
    virtual ~TClock() = default;
    /// The local date and time.
    virtual TDateTime Now() const = 0;
    /// Milliseconds since 1970-01-01 UTC.
    virtual qint64 UtcMSecs() const = 0;
    /// Milliseconds since the system started, wrapping at 2^32.
    virtual std::uint32_t TickCount() const = 0;
    /// A clock that never jumps when the wall clock is set, in milliseconds.
    /// It stands still while the computer sleeps, like the tick count.
    virtual qint64 MonotonicMSecs() const = 0;
    /// Like MonotonicMSecs, but it goes on while the computer sleeps
    /// (CLOCK_BOOTTIME): real elapsed time, immune to setting the wall clock.
    virtual qint64 SuspendAwareMSecs() const = 0;
    /// The local date and time of the UTC moment `utcMs` (milliseconds since
    /// 1970), with the offset in force at that moment.
    virtual TDateTime LocalTimeOf(qint64 utcMs) const = 0;
    /// The computer's time zone id ("Europe/Berlin") or TZ's POSIX rule;
    /// empty when nothing names one (see FindLocalZoneId).
    virtual QString LocalZoneId() const = 0;
};

/// The process-wide clock; the system clock unless a test installed another.
TClock &Clock();
/// Installs `clock` (not owned) as the process-wide clock; nullptr restores the system clock.
void SetClock(TClock *clock);

class TSystemClock final : public TClock {
public:
    TDateTime Now() const override;
    qint64 UtcMSecs() const override;
    std::uint32_t TickCount() const override;
    qint64 MonotonicMSecs() const override;
    qint64 SuspendAwareMSecs() const override;
    TDateTime LocalTimeOf(qint64 utcMs) const override;
    QString LocalZoneId() const override;

private:
    mutable std::mutex m_zoneLock;
    mutable QString m_zoneKey;
    mutable QString m_zoneId;
    mutable bool m_zoneKnown = false;
};
