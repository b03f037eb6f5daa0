#include "timesync/SyncScheduleU.h"

#include "base/ClockU.h"
#include "timesync/TimeSyncU.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr qint64 MSecsPerHour = 3'600'000;
constexpr qint64 MSecsPerDayInt = 86'400'000;
// Dates this far out are no real synchronisation; keeping them in range keeps
// the arithmetic exact and every count of days within an int.
constexpr double DateLimitDays = 10'000'000.0;

// The context of this file's messages.
struct TSyncScheduleTexts {
    Q_DECLARE_TR_FUNCTIONS(TSyncSchedule)
};

} // namespace

QString DayDistanceText(int n)
{
    if (n < -30000)
        return TSyncScheduleTexts::tr("Never");
    if (n == 0)
        return TSyncScheduleTexts::tr("Today");
    if (n == -1)
        return TSyncScheduleTexts::tr("Yesterday");
    if (n == 1)
        return TSyncScheduleTexts::tr("Tomorrow");
    if (n >= 2)
        return TSyncScheduleTexts::tr("In %n days", nullptr, n);
    return TSyncScheduleTexts::tr("%n days ago", nullptr, -n);
}

int SyncIntervalHours(TSyncFrequency frequency)
{
    switch (frequency) {
    case TSyncFrequency::EveryHour:
        return 1;
    case TSyncFrequency::Daily:
        return 24;
    case TSyncFrequency::Weekly:
        return 168;
    case TSyncFrequency::Monthly:
        return 744;
    case TSyncFrequency::Manually:
        break;
    }
    return 0;
}

TSyncScheduleState EvaluateSyncSchedule(TDateTime now, std::optional<TDateTime> lastSync,
                                        TSyncFrequency frequency)
{
    // Whole milliseconds, so "24 hours later" is exactly due and never a rounding short.
    qint64 elapsedMs = 0;
    if (lastSync) {
        const TDateTime last = std::clamp(*lastSync, -DateLimitDays, DateLimitDays);
        elapsedMs = DateTimeToMSecs(now) - DateTimeToMSecs(last);
    }
    TSyncScheduleState state;
    // Integer division cuts toward zero, as the day texts want.
    state.LastText = DayDistanceText(static_cast<int>(-elapsedMs / MSecsPerDayInt));
    const int hours = SyncIntervalHours(frequency);
    if (hours == 0) {
        state.NextText = TSyncScheduleTexts::tr("Manually");
        return state;
    }
    const qint64 leftMs = hours * MSecsPerHour - elapsedMs;
    state.Due = leftMs <= 0;
    // A due synchronisation is asked for now, however long ago the last one was.
    state.NextText = DayDistanceText(state.Due ? 0 : static_cast<int>(leftMs / MSecsPerDayInt));
    return state;
}

std::uint32_t TSyncRetryGate::IntervalMs() const
{
    return m_holdMs > 0 ? m_holdMs : m_backoffMs;
}

bool TSyncRetryGate::TryPass()
{
    const std::uint32_t now = Clock().TickCount();
    // Unsigned difference: right across the tick count's wrap.
    if (m_passedOnce && now - m_lastTick < IntervalMs())
        return false;
    m_passedOnce = true;
    m_lastTick = now;
    m_holdMs = 0;
    return true;
}

qint64 TSyncRetryGate::MsUntilPass() const
{
    if (!m_passedOnce)
        return 0;
    const std::uint32_t since = Clock().TickCount() - m_lastTick;
    const std::uint32_t interval = IntervalMs();
    return since >= interval ? 0 : qint64{interval - since};
}

void TSyncRetryGate::Hold(std::uint32_t ms)
{
    m_holdMs = std::max(ms, MinIntervalMs);
}

void TSyncRetryGate::Failed(std::uint32_t capMs)
{
    const std::uint32_t cap = std::max(capMs, FirstBackoffMs);
    // Doubled in 64 bits: a month's cap is more than half the 32-bit range.
    const std::uint64_t next = m_failures == 0 ? FirstBackoffMs : std::uint64_t{m_backoffMs} * 2U;
    m_backoffMs = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, cap));
    ++m_failures;
}

void TSyncRetryGate::Succeeded()
{
    m_failures = 0;
    m_backoffMs = MinIntervalMs;
}

void TSyncRetryGate::Reset()
{
    Succeeded();
    m_holdMs = 0;
    m_passedOnce = false;
}

std::uint32_t SyncHoldMs(TSyncFrequency frequency)
{
    // At most 31 days: well inside the tick count's 49-day wrap.
    return static_cast<std::uint32_t>(SyncIntervalHours(frequency) * MSecsPerHour);
}

TSyncScheduleState CheckSyncSchedule(const TSyncSettings &settings, TTimeSync &engine,
                                     TSyncRetryGate &gate)
{
    TSyncScheduleState state =
        EvaluateSyncSchedule(Clock().Now(), settings.LastTimeSync, settings.Frequency);
    if (engine.SystemKeepsTime() && settings.Frequency != TSyncFrequency::Manually) {
        state.NextText = TSyncScheduleTexts::tr("By the system");
        state.Due = false;
        return state;
    }
    // Renewed while due, at most every 15 s; the engine drops it while one runs.
    if (state.Due && gate.TryPass()) {
        engine.RequestSynchronize();
        state.Asked = true;
    }
    return state;
}

qint64 MsUntilSyncCheck(const TSyncSettings &settings, bool systemKeepsTime,
                        const TSyncRetryGate &gate)
{
    const int hours = SyncIntervalHours(settings.Frequency);
    if (hours == 0 || systemKeepsTime)
        return -1;
    qint64 elapsedMs = 0;
    if (settings.LastTimeSync) {
        const TDateTime last = std::clamp(*settings.LastTimeSync, -DateLimitDays, DateLimitDays);
        elapsedMs = DateTimeToMSecs(Clock().Now()) - DateTimeToMSecs(last);
    }
    const qint64 leftMs = hours * MSecsPerHour - elapsedMs;
    return leftMs > 0 ? leftMs : gate.MsUntilPass();
}

void SyncCompleted(TXMLTimeSyncType &settings)
{
    settings.SetLastTimeSync(Clock().Now());
}
