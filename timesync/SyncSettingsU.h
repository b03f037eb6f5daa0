#pragma once

#include "config/ConfigU.h"
#include "config/DateTimeU.h"

#include <QString>

#include <optional>

/// How often the schedule synchronises; the numbers are the stored SyncFrequency values.
enum class TSyncFrequency { Manually = 0, EveryHour = 1, Daily = 2, Weekly = 3, Monthly = 4 };

/// The frequency a stored SyncFrequency value means: any value outside 1-4
/// behaves as Manually.
TSyncFrequency SyncFrequencyOf(int stored);

/// The document's time sync settings (element TimeSync).
struct TSyncSettings {
    /// "host" or "host:port"; empty when none is set.
    QString TimeServer;
    /// The last synchronisation; nullopt when it cannot be read, which the
    /// schedule counts as just synchronised.
    std::optional<TDateTime> LastTimeSync;
    TSyncFrequency Frequency = TSyncFrequency::Manually;
};

/// Reads the settings. A field that cannot be read keeps its fallback above;
/// the first failure's message goes to `firstError`.
TSyncSettings ReadSyncSettings(TXMLTimeSyncType &node, QString *firstError = nullptr);
