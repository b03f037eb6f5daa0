#include "timesync/ClockSetterU.h"

#include "timesync/SystemClockSetterU.h"

QString TFakeClockSetter::AdjustClock(std::int64_t deltaUs)
{
    const std::lock_guard guard(m_lock);
    if (!m_failure.isEmpty())
        return m_failure;
    m_adjustments.push_back(deltaUs);
    return {};
}

void TFakeClockSetter::SetFailure(const QString &reason)
{
    const std::lock_guard guard(m_lock);
    m_failure = reason;
}

std::vector<std::int64_t> TFakeClockSetter::Adjustments() const
{
    const std::lock_guard guard(m_lock);
    return m_adjustments;
}

std::unique_ptr<TClockSetter> CreateClockSetter(bool forceFake)
{
    if (forceFake || qEnvironmentVariable(ClockSetterEnvVar) == QLatin1String("fake"))
        return std::make_unique<TFakeClockSetter>();
    return std::make_unique<TSystemClockSetter>();
}
