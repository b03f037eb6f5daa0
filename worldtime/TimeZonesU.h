#pragma once

#include "config/DateTimeU.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

/// The system's date-time record as a zone rule uses it. `wHour` is signed:
/// a rule may name a time before its day's midnight or beyond its end
/// ("M3.5.0/-1", "M10.4.4/50"), which is then added to that midnight.
struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::int16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    friend bool operator==(const SYSTEMTIME &, const SYSTEMTIME &) = default;
};

/// A zone's offsets, names and daylight-saving rules. Offsets are minutes
/// with UTC = local time + offset (one hour east of Greenwich is -60).
struct TIME_ZONE_INFORMATION {
    std::int32_t Bias = 0;
    QString StandardName;
    SYSTEMTIME StandardDate; ///< daylight time ends, in local daylight time
    std::int32_t StandardBias = 0;
    QString DaylightName;
    SYSTEMTIME DaylightDate; ///< daylight time begins, in local standard time
    std::int32_t DaylightBias = 0;

    friend bool operator==(const TIME_ZONE_INFORMATION &, const TIME_ZONE_INFORMATION &) = default;
};

/// Longest zone name kept in a record.
inline constexpr int ZoneNameMaxLength = 31;

/// One zone of the computer's zone table.
struct TRegistryTimeZone {
    QString DisplayName;        ///< "(UTC+05:30) Asia/Kolkata"
    QString KeyName;            ///< the zone id; what a clock stores
    TIME_ZONE_INFORMATION Info; ///< built for the table's year
    int Year = 0;               ///< the year Info was built for
    QString File;               ///< the zone file Info was read from

    /// The record for `year`: a zone's rules change from year to year (one-off
    /// rules of Africa/Casablanca), so a moment is converted with its own
    /// year's. Built once per year, then kept.
    const TIME_ZONE_INFORMATION &InfoFor(int year) const;

private:
    mutable QHash<int, TIME_ZONE_INFORMATION> m_otherYears;
};

/// The computer's zone table, read once at creation from the IANA database:
/// every zone and link that tzdata.zi lists but "Factory" (no place), in key
/// name order, each built for the year in which the list is created.
class TRegistryTimeZones {
public:
    /// Reads the system's database (ZoneInfoDir()) for the current year of Clock().
    TRegistryTimeZones();
    /// Reads the database in `zoneInfoDir` (ending in '/') with the rules of `year`.
    TRegistryTimeZones(const QString &zoneInfoDir, int year);

    int Count() const { return static_cast<int>(m_zones.size()); }
    /// The zone at a 0-based position; a position outside the list is a caller error.
    const TRegistryTimeZone &Items(int index) const
    {
        return *m_zones.at(static_cast<size_t>(index));
    }

    /// The first zone whose KeyName equals `key`; a Windows zone key name
    /// ("W. Europe Standard Time") finds its IANA zone. Null when none.
    const TRegistryTimeZone *FindByKey(const QString &key) const;
    /// The first zone whose DisplayName equals `text`, or null.
    const TRegistryTimeZone *FindByDisplayName(const QString &text) const;

private:
    const TRegistryTimeZone *FindExactKey(const QString &key) const;

    std::vector<std::unique_ptr<TRegistryTimeZone>> m_zones;
    QHash<QString, int> m_indexByKey; ///< the clocks look their zone up every second
};

/// One tenth of a millisecond, in days.
inline constexpr TDateTime TimeTolerance = 1.0 / 864000000.0;

/// 00:00 of the n-th (1 ... 4, 5 = last) weekday (1 = Sunday ... 7 = Saturday)
/// of a month; zero for an occurrence outside 1 ... 5 or a month outside 1 ... 12.
TDateTime NthWeekdayOfMonth(int year, int month, int occurrence, int weekday);
/// The moment a rule names in `year`; zero when it names none.
TDateTime RuleDate(const SYSTEMTIME &rule, int year);
/// The year's daylight time start (local standard time) and end (local daylight
/// time) and the two offsets; false when the zone has no daylight time that year.
bool GetTransitions(const TIME_ZONE_INFORMATION &info, int year, TDateTime &start, TDateTime &end,
                    int &standardOffset, int &daylightOffset);
/// The zone's local time at a UTC moment.
TDateTime ZoneTimeFromUTC(const TIME_ZONE_INFORMATION &info, TDateTime utc);
/// The same with the zone's record for the moment's year.
TDateTime ZoneTimeFromUTC(const TRegistryTimeZone &zone, TDateTime utc);
/// The UTC moment of a zone's local time; zero for a local time that the
/// spring change skips. A repeated local time is read in daylight time when
/// `preferDaylight`, else in standard time.
TDateTime UTCFromZoneTime(const TIME_ZONE_INFORMATION &info, TDateTime local, bool preferDaylight);
/// UTCFromZoneTime with the computer's zone record for the year of `local`.
TDateTime UTCFromLocalTime(TDateTime local, bool preferDaylight);
/// The computer's zone record (Clock().LocalZoneId()) for `year`; UTC when
/// nothing names a usable zone.
TIME_ZONE_INFORMATION GetTimeZoneInformation(int year);
