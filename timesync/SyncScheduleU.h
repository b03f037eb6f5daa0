#pragma once

#include "config/ConfigU.h"
#include "config/DateTimeU.h"
#include "timesync/SyncSettingsU.h"

#include <QString>

#include <cstdint>
#include <optional>

class TTimeSync;

/// "Never", "Today", "Yesterday", "Tomorrow", "In n days" or "n days ago".
QString DayDistanceText(int n);

/// Hours between automatic synchronisations; 0 for "Manually".
int SyncIntervalHours(TSyncFrequency frequency);

/// What the schedule shows and whether a synchronisation is due.
struct TSyncScheduleState {
    QString LastText;
    QString NextText;
    bool Due = false;
    bool Asked = false; ///< this check asked the engine to synchronise
};

/// The schedule at `now` for a last synchronisation at `lastSync` (nullopt when
/// it cannot be read: treated as just synchronised).
TSyncScheduleState EvaluateSyncSchedule(TDateTime now, std::optional<TDateTime> lastSync,
                                        TSyncFrequency frequency);

/// Spaces the schedule's own attempts. While a synchronisation stays due and
/// keeps failing, asking every second would load the public server beyond
/// what SNTP allows (no client may ask more often than every 15 s), and an
/// offline laptop would be woken for nothing: failures space the attempts out.
class TSyncRetryGate {
public:
    static constexpr std::uint32_t MinIntervalMs = 15000;
    /// The wait after the first failed attempt; each further failure doubles it.
    static constexpr std::uint32_t FirstBackoffMs = 30000;
    /// True, and the attempt noted, when the last attempt is at least the
    /// present spacing (or the hold) of the tick count ago (or there was none).
    bool TryPass();
    /// The last attempt reached the server but the clock could not be set:
    /// asking again in 15 s would only bring the same refusal (or password
    /// prompt) back, so the next attempt waits `ms` from the last one.
    void Hold(std::uint32_t ms);
    /// The last attempt failed (no network, no answer): the next waits 30 s,
    /// then 1 min, 2 min and so on, at most `capMs` (at least 30 s).
    void Failed(std::uint32_t capMs);
    /// A synchronisation succeeded: the failures are forgotten.
    void Succeeded();
    /// The network may be back (it came up, the computer woke): the next
    /// attempt may go at once and the spacing starts over.
    void Reset();
    /// Failed attempts since the last success or reset.
    int Failures() const { return m_failures; }
    /// Milliseconds until TryPass would let an attempt through.
    qint64 MsUntilPass() const;

private:
    std::uint32_t IntervalMs() const;

    bool m_passedOnce = false;
    std::uint32_t m_lastTick = 0;
    std::uint32_t m_holdMs = 0; ///< one refusal's wait, used by the next pass only
    int m_failures = 0;
    std::uint32_t m_backoffMs = MinIntervalMs;
};

/// The once-a-second schedule for the document's `settings`: asks `engine` to
/// synchronise when due and `gate` lets it, and returns the texts. While the
/// system keeps the clock itself the schedule pauses.
TSyncScheduleState CheckSyncSchedule(const TSyncSettings &settings, TTimeSync &engine,
                                     TSyncRetryGate &gate);

/// Milliseconds until the schedule has work (a synchronisation falls due, or
/// the gate lets a due one try again), -1 when it never will by itself or the
/// system keeps the clock.
qint64 MsUntilSyncCheck(const TSyncSettings &settings, bool systemKeepsTime,
                        const TSyncRetryGate &gate);

/// After a successful synchronisation: records the computer's time, read now
/// (after the clock was set), as `LastTimeSync`.
void SyncCompleted(TXMLTimeSyncType &settings);

/// How long a refused setting waits for the next scheduled attempt: the
/// frequency's interval, or the retry spacing for "Manually".
std::uint32_t SyncHoldMs(TSyncFrequency frequency);
