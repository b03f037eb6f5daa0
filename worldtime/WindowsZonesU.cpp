/*
 * Translates Windows zone keys to tz zones by binary search in two constant tables compiled in
 * from include files.
 */
#include "worldtime/WindowsZonesU.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TWindowsZone Current[] = {
#include "worldtime/WindowsZonesData.inc"
};

constexpr TWindowsZone Retired[] = {
#include "worldtime/RetiredWindowsZones.inc"
};

const char *Find(std::span<const TWindowsZone> table, const QByteArray &key)
{
    // Both tables are sorted by key.
    const auto it = std::lower_bound(table.begin(), table.end(), key,
                                     [](const TWindowsZone &z, const QByteArray &k) {
                                         return std::strcmp(z.Key, k.constData()) < 0;
                                     });
    // lower_bound() gives the first key not below the wanted one, which may be just a neighbour,
    // so equality is checked before its zone is used.
    return it != table.end() && key == it->Key ? it->Zone : nullptr;
}

} // namespace

std::span<const TWindowsZone> CurrentWindowsZones()
{
    return Current;
}

std::span<const TWindowsZone> RetiredWindowsZones()
{
    return Retired;
}

QString WindowsZoneToIana(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    const char *zone = Find(Current, utf8);
    // Asked second, so a key present in both tables gets its current zone.
    if (!zone)
        zone = Find(Retired, utf8);
    return zone ? QString::fromLatin1(zone) : QString();
}
