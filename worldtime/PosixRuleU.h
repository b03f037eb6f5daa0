#pragma once

#include <QByteArray>

#include <string>

/// One transition date of a POSIX TZ rule.
struct TPosixDate {
    enum class TKind { MonthWeekDay, Julian1, Julian0 };
    TKind Kind = TKind::MonthWeekDay;
    int Month = 0;   ///< Mm.w.d: 1 ... 12
    int Week = 0;    ///< Mm.w.d: 1 ... 5 (5 = last)
    int WeekDay = 0; ///< Mm.w.d: 0 = Sunday ... 6
    int Day = 0;     ///< Jn: 1 ... 365 (29 February never counted); n: 0 ... 365
    int Time = 7200; ///< seconds after the day's local midnight; may be negative or beyond a day
};

/// A POSIX TZ string such as "CET-1CEST,M3.5.0,M10.5.0/3". Offsets keep the
/// POSIX sign: seconds to add to local time to get UTC (west is positive).
struct TPosixTz {
    std::string StdName;
    int StdOffset = 0;
    bool HasDst = false;
    std::string DstName;
    int DstOffset = 0;
    TPosixDate Start; ///< daylight time begins, in local standard time
    TPosixDate End;   ///< daylight time ends, in local daylight time
};

/// Parses a POSIX TZ string with the extensions of RFC 8536 (rule times from
/// -167 to 167 hours). False for anything malformed or trailing text.
bool ParsePosixTz(const QByteArray &text, TPosixTz &tz);
