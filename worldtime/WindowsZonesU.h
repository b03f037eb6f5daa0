#pragma once

#include <QString>

#include <span>

/// One Windows zone key with its tz zone.
struct TWindowsZone {
    const char *Key;  ///< "W. Europe Standard Time"
    const char *Zone; ///< "Europe/Berlin"
};

/// The keys current Windows ships, from the Unicode CLDR's mapping.
std::span<const TWindowsZone> CurrentWindowsZones();
/// The keys older Windows shipped that the CLDR no longer lists.
std::span<const TWindowsZone> RetiredWindowsZones();

/// The tz zone of a Windows zone key, current or retired; empty when `key`
/// is none.
QString WindowsZoneToIana(const QString &key);
