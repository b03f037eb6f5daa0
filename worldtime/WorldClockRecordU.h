#pragma once

#include "config/ConfigU.h"

#include <QString>

#include <vector>

/// One world clock of the document (element Clock).
struct TWorldClockRecord {
    /// The city's or person's name the user gave it; rows find their clock by it.
    QString Caption;
    /// The zone's key name ("Europe/Berlin", or a Windows key name from an older document).
    QString TimeZone;
    bool operator==(const TWorldClockRecord &) const = default;
};

/// Reads one clock. A field that cannot be read is empty; the first failure's
/// message goes to `firstError`.
TWorldClockRecord ReadWorldClock(TXMLClockType &clock, QString *firstError = nullptr);

/// Every clock of `worldTime` in document order; the first failure of any
/// goes to `firstError`.
std::vector<TWorldClockRecord> ReadWorldClocks(TXMLWorldTimeType &worldTime,
                                               QString *firstError = nullptr);
