#include "tests/support/ManualClock.h"

namespace {

constexpr qint64 UnixEpochAsDateTimeMs =
    25569LL * 86400000LL; // 1970-01-01 in days since 1899-12-30

} // namespace

TDateTime TManualClock::Now() const
{
    return MSecsToDateTime(m_utcMs + UnixEpochAsDateTimeMs + m_offsetMin * 60'000LL);
}

void TManualClock::Advance(qint64 ms)
{
    m_utcMs += ms;
    m_monotonicMs += ms;
    m_tick = static_cast<std::uint32_t>(m_tick + static_cast<std::uint64_t>(ms));
}

void TManualClock::SetNow(TDateTime local)
{
    m_utcMs = DateTimeToMSecs(local) - UnixEpochAsDateTimeMs - m_offsetMin * 60'000LL;
}
