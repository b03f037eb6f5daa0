/*
 * Keeps UTC milliseconds as the one wall-clock value and converts to and from local time on
 * demand, through the time zone if a valid one is set and through the fixed offset otherwise.
 */
#include "tests/support/ManualClock.h"

#include <QDateTime>

namespace {

constexpr qint64 UnixEpochAsDateTimeMs =
    25569LL * 86400000LL; // 1970-01-01 in days since 1899-12-30

} // namespace

TDateTime TManualClock::LocalTimeOf(qint64 utcMs) const
{
    if (m_timeZone.isValid())
        return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(utcMs, m_timeZone));
    // With an offset of 60 minutes this adds 3,600,000 ms; SetNow subtracts the same amount.
    return MSecsToDateTime(utcMs + UnixEpochAsDateTimeMs + m_offsetMin * 60'000LL);
}

void TManualClock::Advance(qint64 ms)
{
    m_utcMs += ms;
    m_monotonicMs += ms;
    m_bootMs += ms;
    // The tick count wraps at 32 bits: 4294967295 advanced by 2 ms becomes 1.
    m_tick = static_cast<std::uint32_t>(m_tick + static_cast<std::uint64_t>(ms));
}

void TManualClock::Sleep(qint64 ms)
{
    m_utcMs += ms;
    m_bootMs += ms;
}

void TManualClock::SetNow(TDateTime local)
{
    if (m_timeZone.isValid()) {
        m_utcMs = QDateTime(DateOf(local), TimeOf(local), m_timeZone).toMSecsSinceEpoch();
        return;
    }
    m_utcMs = DateTimeToMSecs(local) - UnixEpochAsDateTimeMs - m_offsetMin * 60'000LL;
}
