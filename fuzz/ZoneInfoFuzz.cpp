// Feeds arbitrary bytes to the zone file reader and the POSIX rule parser and,
// when they pass, builds the zone record and converts a few moments with it.
// Nothing may crash, overflow or hang.
#include "worldtime/PosixRuleU.h"
#include "worldtime/TzifFileU.h"
#include "worldtime/ZoneRecordU.h"

#include <cstddef>
#include <cstdint>

namespace {

void Convert(const TIME_ZONE_INFORMATION &info)
{
    // Moments around New Year, mid-year and far out of range.
    for (const TDateTime t : {46022.99, 46023.0, 46204.5, -700000.0, 3.0e6, 1.0e300}) {
        const TDateTime local = ZoneTimeFromUTC(info, t);
        (void)UTCFromZoneTime(info, local, false);
        (void)UTCFromZoneTime(info, local, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TTzifData tzif;
    if (ParseTzif(bytes, tzif)) {
        for (const int year : {1970, 2026, 2040})
            Convert(ZoneRecordFromTzif(tzif, year));
    }
    TPosixTz tz;
    if (ParsePosixTz(bytes, tz)) {
        for (const int year : {2024, 2026})
            Convert(ZoneRecordFromPosix(tz, year));
    }
    return 0;
}
