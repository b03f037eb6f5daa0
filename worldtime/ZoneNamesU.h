#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
    QString City;  ///< "Tokyo"
    QString Label; ///< "Tokyo, Japan (UTC+09:00)", with the Windows name when that matched
};

/// The zones as people know them: by city, by country (the tz database's
/// country tables) and by Windows name. Zones of the country tables are the
/// places of their own; the rest are aliases ("US/Samoa", "Etc/GMT+12") that
/// the lists leave out.
class TZoneNames {
public:
    /// Reads iso3166.tab, zone.tab and zone1970.tab of `zoneInfoDir` (ending
    /// in '/'); without them every zone counts as a place.
    explicit TZoneNames(const QString &zoneInfoDir);

    /// A place of its own (not an alias); "UTC" is one.
    bool IsPlace(const QString &key) const;
    /// The zone's countries' names, the main one first; empty when none.
    QStringList CountriesOf(const QString &key) const;

    /// "Tokyo (UTC+09:00)"
    QString ListName(const TRegistryTimeZone &zone) const;
    /// "(UTC+09:00) Tokyo, Japan"
    QString OffsetListName(const TRegistryTimeZone &zone) const;

    /// The places of `zones` that `text` names, the best first: the whole name,
    /// then names starting with it, then a word of a name starting with it.
    /// Case, accents and '_' do not count. At most `limit`.
    std::vector<TZoneMatch> Search(const TRegistryTimeZones &zones, const QString &text,
                                   int limit = 12) const;

private:
    bool m_haveTables = false;
    QHash<QString, QStringList> m_countriesByZone;
};
