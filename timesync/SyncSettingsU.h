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

/// The server of a document that names none (documents without the
/// TimeServer element).
inline constexpr char DefaultTimeServer[] = "time.nist.gov";

/// The document's time sync settings (element TimeSync).
struct TSyncSettings {
    /// "host" or "host:port"; DefaultTimeServer when the document has none.
    QString TimeServer = QString::fromLatin1(DefaultTimeServer);
    /// The last synchronisation; nullopt when it cannot be read, which the
    /// schedule counts as just synchronised.
    std::optional<TDateTime> LastTimeSync;
    TSyncFrequency Frequency = TSyncFrequency::Manually;
};

/// Why `text` is no usable server setting ("host", "host:port",
/// "[v6 address]:port"), for the user; empty when it is one.
QString TimeServerProblem(const QString &text);

/// Reads the settings. A field that cannot be read keeps its fallback above;
/// the first failure's message goes to `firstError`.
TSyncSettings ReadSyncSettings(TXMLTimeSyncType &node, QString *firstError = nullptr);
