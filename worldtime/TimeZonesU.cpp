/*
 * Builds the list of time zones from the zone folder and converts date-times between UTC and local
 * time with yearly Windows-style records. The constructor fills the list for one year; InfoFor
 * reads further years on demand and keeps them. Both conversions get the year's two clock changes
 * from GetTransitions, but one compares in UTC and the other in local time. Biases are minutes to
 * add to local time to reach UTC, so Berlin's standard offset is -60.
 */
#include "worldtime/TimeZonesU.h"

#include "base/ClockU.h"
#include "base/LocalZoneU.h"
#include "worldtime/CalendarU.h"
#include "worldtime/WindowsZonesU.h"
#include "worldtime/ZoneRecordU.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// v in [x, y). Both bounds allow 0.1 ms: a bound computed from a rule and
// the same moment computed from a clock differ in the last bits, and an exact
// upper bound would keep daylight time at the very moment it ends.
bool InRange(TDateTime v, TDateTime x, TDateTime y)
{
    // A moment within the tolerance of a shared bound falls in the later range and not the earlier
    // one, so adjoining ranges do not overlap.
    return (v > x || std::fabs(v - x) < TimeTolerance) && v < y &&
           std::fabs(v - y) >= TimeTolerance;
}

TDateTime TimeOfDay(const SYSTEMTIME &rule)
{
    return rule.wHour / 24.0 + rule.wMinute / 1440.0 + rule.wSecond / 86400.0 +
           rule.wMilliseconds / 86400000.0;
}

// A zone id that may be opened below the zone folder: no escaping it.
bool IsSafeZoneId(const QString &id)
{
    return !id.isEmpty() && id.size() < 256 && !id.startsWith(QLatin1Char('/')) &&
           !id.contains(QLatin1String("..")) && !id.contains(QLatin1Char('\0'));
}

// The zone ids of tzdata.zi: "Z name ..." lines and "L target name" lines.
struct TZoneEntry {
    QString Key;
    QString File;
};

std::vector<TZoneEntry> ReadZoneIndex(const QString &dir)
{
    std::vector<TZoneEntry> entries;
    QFile index(dir + QStringLiteral("tzdata.zi"));
    if (!index.open(QIODevice::ReadOnly))
        return entries;
    while (!index.atEnd()) {
        const QByteArray line = index.readLine();
        // The length test comes first because at(1) needs two bytes. Rule lines and a zone's
        // continuation lines start differently and are skipped.
        if (line.size() < 3 || line.at(1) != ' ' || (line.at(0) != 'Z' && line.at(0) != 'L'))
            continue;
        // simplified also drops the line end, which would otherwise stick to the last field. In "L
        // Europe/London Europe/Jersey" the second name becomes the key.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.at(0) == 'Z' && fields.size() >= 2) {
            const QString id = QString::fromUtf8(fields.at(1));
            entries.push_back({id, id});
        } else if (line.at(0) == 'L' && fields.size() >= 3) {
            // A link reads its target's data when its own file is missing.
            const QString target = QString::fromUtf8(fields.at(1));
            const QString id = QString::fromUtf8(fields.at(2));
            entries.push_back({id, QFile::exists(dir + id) ? id : target});
        }
    }
    return entries;
}

int CurrentYear()
{
    return YearOf(Clock().Now());
}

} // namespace

const TIME_ZONE_INFORMATION &TRegistryTimeZone::InfoFor(int year) const
{
    if (year == Year || File.isEmpty())
        return Info;
    auto it = m_otherYears.find(year);
    if (it == m_otherYears.end()) {
        TIME_ZONE_INFORMATION info;
        // The file was read once; should it be gone now, the table's year stands in.
        if (!ReadZoneRecord(File, year, info))
            info = Info;
        it = m_otherYears.insert(year, info);
    }
    return *it;
}

TRegistryTimeZones::TRegistryTimeZones()
    : TRegistryTimeZones(ZoneInfoDir(), CurrentYear())
{}

TRegistryTimeZones::TRegistryTimeZones(const QString &zoneInfoDir, int year)
{
    std::vector<TZoneEntry> entries = ReadZoneIndex(zoneInfoDir);
    // Puts equal keys side by side for the duplicate test below; being stable, it keeps them in
    // file order, so the later one is skipped.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TZoneEntry &a, const TZoneEntry &b) { return a.Key < b.Key; });
    m_zones.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const TZoneEntry &e = entries[i];
        if (i > 0 && entries[i - 1].Key == e.Key)
            continue; // key names are unique
        if (!IsSafeZoneId(e.Key) || !IsSafeZoneId(e.File))
            continue;
        // tzdata's placeholder for systems whose zone is not set: no place to pick.
        if (e.Key == QLatin1String("Factory"))
            continue;
        auto zone = std::make_unique<TRegistryTimeZone>();
        if (!ReadZoneRecord(zoneInfoDir + e.File, year, zone->Info))
            continue; // an unreadable zone is left out
        zone->KeyName = e.Key;
        zone->Year = year;
        zone->File = zoneInfoDir + e.File;
        zone->DisplayName = ZoneDisplayName(e.Key, zone->Info.Bias);
        // Taken before push_back, so the size is the index this zone will get. The zones sit
        // behind unique_ptr, so pointers to them stay valid while the vector grows.
        m_indexByKey.insert(e.Key, static_cast<int>(m_zones.size()));
        m_zones.push_back(std::move(zone));
    }
}

const TRegistryTimeZone *TRegistryTimeZones::FindExactKey(const QString &key) const
{
    const auto it = m_indexByKey.constFind(key);
    return it == m_indexByKey.constEnd() ? nullptr : m_zones[static_cast<size_t>(*it)].get();
}

const TRegistryTimeZone *TRegistryTimeZones::FindByKey(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    if (const TRegistryTimeZone *zone = FindExactKey(key))
        return zone;
    // Documents without IANA zone ids store Windows key names.
    if (key.size() > 64)
        return nullptr;
    const QString iana = WindowsZoneToIana(key);
    return iana.isEmpty() ? nullptr : FindExactKey(iana);
}

const TRegistryTimeZone *TRegistryTimeZones::FindByDisplayName(const QString &text) const
{
    for (const auto &z : m_zones)
        if (z->DisplayName == text)
            return z.get();
    return nullptr;
}

// Weekdays run from 1 (Sunday) to 7; occurrence 5 is the last one in the month. For the second
// Sunday of March 2024, the 1st is a Friday (6): 1 + 1 - 6 = -4 becomes 3, and adding 7 gives the
// 10th.
TDateTime NthWeekdayOfMonth(int year, int month, int occurrence, int weekday)
{
    if (month < 1 || month > 12 || occurrence < 1 || occurrence > 5)
        return 0;
    int day = 0;
    if (occurrence <= 4) {
        const int d = DayOfWeek(EncodeDayDate(year, month, 1));
        int first = weekday + 1 - d;
        if (first <= 0)
            first += 7;
        day = first + 7 * (occurrence - 1);
    } else {
        const int m = DaysInMonthOf(year, month);
        const int d = DayOfWeek(EncodeDayDate(year, month, m));
        // October 2024 ends on a Thursday (5): Sunday gives 1 - 5 + 31 = 27, Saturday gives 33 and
        // drops to 26.
        day = weekday - d + m;
        if (day > m)
            day -= 7;
    }
    return EncodeDayDate(year, month, day);
}

TDateTime RuleDate(const SYSTEMTIME &rule, int year)
{
    if (rule.wMonth == 0)
        return 0;
    // With wYear 0 the rule repeats yearly and wDay is an occurrence, not a day of the month; the
    // added 1 turns the 0-based weekday into the 1-based one expected.
    if (rule.wYear == 0)
        return NthWeekdayOfMonth(year, rule.wMonth, rule.wDay, rule.wDayOfWeek + 1) +
               TimeOfDay(rule);
    if (rule.wYear == year)
        return EncodeDayDate(year, rule.wMonth, rule.wDay) + TimeOfDay(rule);
    return 0;
}

// start is in local standard time, end in local daylight time. On false the outputs may be
// untouched, so callers fall back to Bias alone.
bool GetTransitions(const TIME_ZONE_INFORMATION &info, int year, TDateTime &start, TDateTime &end,
                    int &standardOffset, int &daylightOffset)
{
    if (info.DaylightDate.wMonth == 0 || info.StandardDate.wMonth == 0)
        return false;
    start = RuleDate(info.DaylightDate, year);
    end = RuleDate(info.StandardDate, year);
    daylightOffset = info.Bias + info.DaylightBias;
    standardOffset = info.Bias + info.StandardBias;
    return start != 0 && end != 0;
}

TDateTime ZoneTimeFromUTC(const TIME_ZONE_INFORMATION &info, TDateTime utc)
{
    TDateTime start = 0;
    TDateTime end = 0;
    int s = 0;
    int d = 0;
    if (!GetTransitions(info, YearOf(utc), start, end, s, d))
        return utc - info.Bias / 1440.0;
    // Each change is taken to UTC with the offset in force before it. Berlin 2024 has s -60 and d
    // -120: 31 March 02:00 and 27 October 03:00 both become 01:00 UTC.
    const TDateTime startUtc = start + s / 1440.0;
    const TDateTime endUtc = end + d / 1440.0;
    bool inDaylight = false;
    // South of the equator daylight time spans New Year, so start comes after end and the standard
    // period is tested instead.
    if (startUtc < endUtc)
        inDaylight = InRange(utc, startUtc, endUtc);
    else
        inDaylight = !InRange(utc, endUtc, startUtc);
    return utc - (inDaylight ? d : s) / 1440.0;
}

TDateTime ZoneTimeFromUTC(const TRegistryTimeZone &zone, TDateTime utc)
{
    return ZoneTimeFromUTC(zone.InfoFor(YearOf(utc)), utc);
}

TDateTime UTCFromZoneTime(const TIME_ZONE_INFORMATION &info, TDateTime v, bool preferDaylight)
{
    TDateTime start = 0;
    TDateTime end = 0;
    int s = 0;
    int d = 0;
    if (!GetTransitions(info, YearOf(v), start, end, s, d))
        return v + info.Bias / 1440.0;
    // Positive when daylight time is ahead: local times repeat just before end and are missing
    // just after start. With d greater than s it is negative, and they repeat before start and are
    // missing after end.
    const TDateTime shift = (s - d) / 1440.0;
    const int chosen = preferDaylight ? d : s;
    int offset = 0;
    if (start < end) {
        // Repeated and missing times come first, or the plain range would answer for them. In
        // Berlin, 27 October 2024 02:30 becomes 00:30 UTC with preferDaylight and 01:30 without;
        // 31 March 02:30 does not exist and gives 0.
        if (d < s ? InRange(v, end - shift, end) : InRange(v, start + shift, start))
            offset = chosen;
        else if (d < s ? InRange(v, start, start + shift) : InRange(v, end, end - shift))
            return 0;
        else
            offset = InRange(v, start, end) ? d : s;
    } else {
        // The same two tests; the last one asks for the standard period, which lies between end
        // and start here.
        if (d < s ? InRange(v, end - shift, end) : InRange(v, start + shift, start))
            offset = chosen;
        else if (d < s ? InRange(v, start, start + shift) : InRange(v, end, end - shift))
            return 0;
        else
            offset = InRange(v, end, start) ? s : d;
    }
    return v + offset / 1440.0;
}

TIME_ZONE_INFORMATION GetTimeZoneInformation(int year)
{
    // Building a record reads a file, so the records are kept per year while
    // the computer's zone stays the same.
    struct TCache {
        QString Id;
        QString Dir;
        QHash<int, TIME_ZONE_INFORMATION> Years;
    };
    // Shared by all calls without a lock, so they have to stay on one thread.
    static TCache cache;
    const QString id = Clock().LocalZoneId();
    const QString dir = ZoneInfoDir();
    if (cache.Id != id || cache.Dir != dir)
        cache = {id, dir, {}};
    const auto known = cache.Years.constFind(year);
    if (known != cache.Years.constEnd())
        return *known;
    TIME_ZONE_INFORMATION info; // UTC unless the id names a usable zone
    if (IsSafeZoneId(id)) {
        // The file goes first, then the rule. When both fail, info is reset so that nothing of the
        // failed read is kept, and this UTC record is cached like any other.
        if (!ReadZoneRecord(dir + id, year, info)) {
            // TZ may hold a rule itself ("CET-1CEST,M3.5.0,M10.5.0/3").
            TPosixTz tz;
            if (ParsePosixTz(id.toLatin1(), tz))
                info = ZoneRecordFromPosix(tz, year);
            else
                info = TIME_ZONE_INFORMATION{};
        }
    }
    cache.Years.insert(year, info);
    return info;
}

// The local year selects the record. A time skipped by the clock change gives 0, which the caller
// has to check for.
TDateTime UTCFromLocalTime(TDateTime local, bool preferDaylight)
{
    return UTCFromZoneTime(GetTimeZoneInformation(YearOf(local)), local, preferDaylight);
}
