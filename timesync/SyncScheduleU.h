#pragma once

#include "config/ConfigU.h"
#include "config/DateTimeU.h"

#include <QString>

#include <optional>

class TTimeSync;

/// "Never", "Today", "Yesterday", "Tomorrow", "In n days" or "n days ago".
QString DayDistanceText(int n);

/// Hours between automatic synchronisations for a SyncFrequency value; 0 for
/// "Manually" and for any value outside 1-4, which behaves as "Manually".
int SyncIntervalHours(int frequency);

/// What the schedule shows and whether a synchronisation is due.
struct TSyncScheduleState {
    QString LastText;
    QString NextText;
    bool Due = false;
};

/// The schedule at `now` for a last synchronisation at `lastSync` (nullopt when
/// it cannot be read: treated as just synchronised).
TSyncScheduleState EvaluateSyncSchedule(TDateTime now, std::optional<TDateTime> lastSync,
                                        int frequency);

/// The once-a-second schedule: reads `LastTimeSync` and `SyncFrequency` from
/// `settings`, asks `engine` to synchronise when due, and returns the texts.
TSyncScheduleState CheckSyncSchedule(TXMLTimeSyncType &settings, TTimeSync &engine);

/// After a successful synchronisation: records the computer's time, read now
/// (after the clock was set), as `LastTimeSync`.
void SyncCompleted(TXMLTimeSyncType &settings);
