#pragma once

#include "worldtime/PosixRuleU.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/TzifFileU.h"

#include <QString>

/// The zone record of a POSIX TZ rule for `year`. Julian-day dates become
/// one-off rules of that year; a daylight time that runs the whole year becomes
/// a fixed offset; a daylight time behind standard time (Europe/Dublin) swaps
/// the roles so the record reads like its neighbours'.
TIME_ZONE_INFORMATION ZoneRecordFromPosix(const TPosixTz &tz, int year);

/// The zone record of a TZif file for `year`: its footer's rule when that agrees
/// with the transition table in that year, else one-off rules made from the
/// table's transitions of that year (Africa/Casablanca's Ramadan changes).
/// A file without a footer reads its table the same way, which past the table's
/// end is the last transition's offset.
TIME_ZONE_INFORMATION ZoneRecordFromTzif(const TTzifData &data, int year);

/// Reads and builds the record of a TZif file; false when it cannot be read or parsed.
bool ReadZoneRecord(const QString &path, int year, TIME_ZONE_INFORMATION &info);

/// "(UTC+05:30) Asia/Kolkata" for a zone's base offset.
QString ZoneDisplayName(const QString &keyName, int bias);
