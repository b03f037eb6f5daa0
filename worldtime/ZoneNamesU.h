#pragma once

#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TRegistryTimeZones;
struct TRegistryTimeZone;

/// The place of a zone key for people: "Tokyo" for "Asia/Tokyo", "Buenos Aires"
/// for "America/Argentina/Buenos_Aires", the key itself for "UTC".
QString ZoneCityName(const QString &key);

/// The offset part of a zone's display name: "(UTC+09:00)".
QString ZoneOffsetText(const TRegistryTimeZone &zone);

/// One zone a search found, with the words to show for it.
struct TZoneMatch {
    QString Key;   ///< "Asia/Tokyo"
    QString City;  ///< "Tokyo", or the other name that matched ("Tokio", "Mumbai")
    QString Label; ///< "Tokyo, Japan (UTC+09:00)", with the Windows name when that matched
    /// 0: a whole name matched, 1: a name's start, 2: a word's start; more: a
    /// country the zone serves besides its own.
    int Rank = 0;
};

/// The zones as people know them: by city, by country (the tz database's
/// country tables), by Windows name, by the cities CLDR names in many
/// languages ("Tokio", "Wien") and by large cities the tz database does not
/// name ("Mumbai", "München"). Zones of the country tables are the places of
/// their own; the rest are aliases ("US/Samoa", "Asia/Calcutta") that the
/// lists leave out.
class TZoneNames {
public:
    /// Reads iso3166.tab, zone.tab and zone1970.tab of `zoneInfoDir` (ending
    /// in '/'); without them every zone counts as a place. The other city
    /// names come from zones/exemplar-cities.tsv and zones/cities.tsv of
    /// `assetsDir` (ending in '/'), when given.
    explicit TZoneNames(const QString &zoneInfoDir, const QString &assetsDir = {});

    /// A place of its own (not an alias); "UTC" is one.
    bool IsPlace(const QString &key) const;
    /// The zone's countries' names, the main one first; empty when none.
    QStringList CountriesOf(const QString &key) const;
    /// The place among the zones whose base offset (Bias / 60, as the map
    /// picks it) is `hours`: the nearest to `lonLat` (degrees) by the tables'
    /// coordinates, else the first in `zones`' order; an alias only where no
    /// place has it.
    const TRegistryTimeZone *PlaceWithBaseOffset(const TRegistryTimeZones &zones, double hours,
                                                 const std::optional<QPointF> &lonLat = {}) const;

    /// "Tokyo (UTC+09:00)"
    QString ListName(const TRegistryTimeZone &zone) const;
    /// "(UTC+09:00) Tokyo, Japan"
    QString OffsetListName(const TRegistryTimeZone &zone) const;

    /// The places of `zones` that `text` names, the best first: the whole name,
    /// then names starting with it, then a word of a name starting with it.
    /// Case, accents and '_' do not count. At most `limit`.
    std::vector<TZoneMatch> Search(const TRegistryTimeZones &zones, const QString &text,
                                   int limit = 12) const;

    /// The one zone that `text` names as a whole (a city in any language, a
    /// country, a Windows name), null when none or several do: what a typed
    /// name means when no suggestion was picked. `city` gets the name found.
    const TRegistryTimeZone *ZoneNamed(const TRegistryTimeZones &zones, const QString &text,
                                       QString *city = nullptr) const;

private:
    void ReadOtherNames(const QString &assetsDir);

    bool m_haveTables = false;
    QHash<QString, QStringList> m_countriesByZone;
    /// Each place's longitude (x) and latitude (y) in degrees.
    QHash<QString, QPointF> m_coordinates;
    /// Other names of each zone's cities, as written.
    QHash<QString, QStringList> m_otherNames;
};
