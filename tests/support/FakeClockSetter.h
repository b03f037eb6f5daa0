#pragma once

#include "timesync/ClockSetterU.h"

#include <mutex>
#include <vector>

/// Records the adjustments instead of touching the clock; can be told to fail
/// like a refused request.
class TFakeClockSetter final : public TClockSetter {
public:
    QString Name() const override { return QStringLiteral("fake"); }
    QString AdjustClock(std::int64_t deltaUs) override
    {
        const std::lock_guard guard(m_lock);
        if (!m_failure.isEmpty())
            return m_failure;
        m_adjustments.push_back(deltaUs);
        return {};
    }

    /// From now on every adjustment fails with `reason` (empty: succeeds again).
    void SetFailure(const QString &reason)
    {
        const std::lock_guard guard(m_lock);
        m_failure = reason;
    }
    std::vector<std::int64_t> Adjustments() const
    {
        const std::lock_guard guard(m_lock);
        return m_adjustments;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::int64_t> m_adjustments;
    QString m_failure;
};
