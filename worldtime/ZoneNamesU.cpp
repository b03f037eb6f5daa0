/*
 * Loads the names, countries and coordinates of time zones from tab-separated tables into hashes
 * keyed by zone, and answers lookups from them. The constructor does all the reading; the lookups
 * are const and take the zone list from the caller, so the pointers they return point into that
 * list. Text is compared in folded form and graded by how well it matches, the lower the better.
 * Search combines these grades over all kinds of names, and ZoneNamed accepts its result only when
 * it is unambiguous.
 */
#include "worldtime/ZoneNamesU.h"

#include "worldtime/TimeZonesU.h"
#include "worldtime/WindowsZonesU.h"

#include <QCollator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Lines of a tz table, split at tabs; comments and empty lines left out.
std::vector<QStringList> ReadTable(const QString &path)
{
    std::vector<QStringList> rows;
    QFile file(path);
    // A file that cannot be opened counts as an empty table, so callers need no error path.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        // Trimming removes the line end and also tabs at either end, so an empty last column is
        // lost; callers check the row's size before indexing.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}

// What a search compares: lower case, no accents, '_' and runs of blanks as one space.
QString Folded(const QString &text)
{
    QString plain;
    // Compatibility decomposition splits an accented letter into the base letter and a combining
    // mark, and the loop drops the mark: "München" becomes "munchen".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c == QLatin1Char('_') ? QLatin1Char(' ') : c.toLower());
    return plain.simplified();
}

// 0: the whole name, 1: its start, 2: the start of one of its words; -1: no match.
int MatchRank(const QString &foldedName, const QString &foldedText)
{
    if (foldedName == foldedText)
        return 0;
    if (foldedName.startsWith(foldedText))
        return 1;
    // Position 0 was handled above, so each hit here has a character before it. In "new york",
    // "york" follows a blank and ranks 2, while "ork" follows a letter and gives -1.
    for (qsizetype at = foldedName.indexOf(foldedText); at > 0;
         at = foldedName.indexOf(foldedText, at + 1)) {
        const QChar before = foldedName.at(at - 1);
        if (!before.isLetterOrNumber())
            return 2;
    }
    return -1;
}

// "+3540+13942" or "-332445-0703838" (ISO 6709, as the tz tables write it)
// as longitude (x) and latitude (y) in degrees.
std::optional<QPointF> Coordinates(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^([+-])(\\d{2})(\\d{2})(\\d{2})?([+-])(\\d{3})(\\d{2})(\\d{2})?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The seconds group is optional; when absent it is captured as an empty string, which converts
    // to 0. "+3540" gives 35 + 40/60, about 35.67. The sign is applied last, so that minutes and
    // seconds count in the same direction as the degrees.
    const auto degrees = [&m](int sign, int whole) {
        const double value = m.captured(whole).toDouble() + m.captured(whole + 1).toDouble() / 60 +
                             m.captured(whole + 2).toDouble() / 3600;
        return m.captured(sign) == QLatin1String("-") ? -value : value;
    };
    return QPointF(degrees(5, 6), degrees(1, 2));
}

// The angle between two places on the sphere, in radians.
double Distance(const QPointF &a, const QPointF &b)
{
    const double rad = M_PI / 180.0;
    const double cosine =
        std::sin(a.y() * rad) * std::sin(b.y() * rad) +
        std::cos(a.y() * rad) * std::cos(b.y() * rad) * std::cos((a.x() - b.x()) * rad);
    // Rounding can push the cosine of two equal or opposite points just past 1 or -1, where acos
    // would return NaN and spoil the comparisons of distances.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

} // namespace

QString ZoneCityName(const QString &key)
{
    QString city = key.section(QLatin1Char('/'), -1);
    city.replace(QLatin1Char('_'), QLatin1Char(' '));
    return city;
}

QString ZoneOffsetText(const TRegistryTimeZone &zone)
{
    // Relies on the display name being the offset, a blank and then the rest, with no blank inside
    // the offset.
    return zone.DisplayName.section(QLatin1Char(' '), 0, 0);
}

TZoneNames::TZoneNames(const QString &zoneInfoDir, const QString &assetsDir)
{
    if (!assetsDir.isEmpty())
        ReadOtherNames(assetsDir);
    QHash<QString, QString> countryNames;
    for (const QStringList &row : ReadTable(zoneInfoDir + QStringLiteral("iso3166.tab")))
        if (row.size() >= 2)
            countryNames.insert(row[0], row[1]);
    // zone.tab names each zone's main country; zone1970.tab adds the others it serves.
    for (const char *table : {"zone.tab", "zone1970.tab"}) {
        for (const QStringList &row : ReadTable(zoneInfoDir + QLatin1String(table))) {
            if (row.size() < 3)
                continue;
            // A row with unreadable coordinates still adds its countries below; a later row for
            // the same zone replaces the earlier position.
            if (const std::optional<QPointF> at = Coordinates(row[1]))
                m_coordinates.insert(row[2], *at);
            // Indexing creates the entry, and having an entry is what makes a zone a place in
            // IsPlace.
            QStringList &countries = m_countriesByZone[row[2]];
            for (const QString &code : row[0].split(QLatin1Char(','))) {
                // A code missing from the country table stands for itself, so the zone still has
                // something to show.
                const QString name = countryNames.value(code, code);
                if (!countries.contains(name))
                    countries.append(name);
            }
        }
    }
    m_haveTables = !m_countriesByZone.isEmpty();
}

void TZoneNames::ReadOtherNames(const QString &assetsDir)
{
    // zone, language, city (CLDR's names); then zone, city|other names (large cities).
    for (const QStringList &row :
         ReadTable(assetsDir + QStringLiteral("zones/exemplar-cities.tsv")))
        if (row.size() >= 3 && !m_otherNames[row[0]].contains(row[2]))
            m_otherNames[row[0]].append(row[2]);
    for (const QStringList &row : ReadTable(assetsDir + QStringLiteral("zones/cities.tsv"))) {
        if (row.size() < 2)
            continue;
        // The same list already holds the names from the first table, so a city present in both is
        // kept once.
        QStringList &names = m_otherNames[row[0]];
        for (const QString &name : row[1].split(QLatin1Char('|')))
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
    }
}

const TRegistryTimeZone *TZoneNames::PlaceWithBaseOffset(const TRegistryTimeZones &zones,
                                                         double hours,
                                                         const std::optional<QPointF> &lonLat) const
{
    const TRegistryTimeZone *alias = nullptr;
    const TRegistryTimeZone *place = nullptr;
    double nearest = 0;
    for (int i = 0; i < zones.Count(); ++i) {
        const TRegistryTimeZone &zone = zones.Items(i);
        // Exact comparison works because whole, half and quarter hours have exact binary values: a
        // Bias of -210 gives -3.5.
        if (zone.Info.Bias / 60.0 != hours)
            continue;
        if (!IsPlace(zone.KeyName)) {
            if (!alias)
                alias = &zone;
            continue;
        }
        const auto at = m_coordinates.constFind(zone.KeyName);
        // Pi is the greatest possible distance on the sphere, so a place without coordinates loses
        // to any nearer one. Without `lonLat` all places tie at pi, and the strict comparison
        // below keeps the first.
        const double distance =
            lonLat && at != m_coordinates.constEnd() ? Distance(*lonLat, *at) : M_PI;
        if (!place || distance < nearest) {
            place = &zone;
            nearest = distance;
        }
    }
    return place ? place : alias;
}

const TRegistryTimeZone *TZoneNames::ZoneNamed(const TRegistryTimeZones &zones, const QString &text,
                                               QString *city) const
{
    // Only a name that means one zone: "United States" names many.
    const std::vector<TZoneMatch> found = Search(zones, text, 2);
    // Results are sorted by rank, so two are enough to tell: a second rank of 0 means that the
    // name is ambiguous.
    if (found.empty() || found.front().Rank != 0 || (found.size() > 1 && found[1].Rank == 0))
        return nullptr;
    if (city)
        *city = found.front().City;
    return zones.FindByKey(found.front().Key);
}

bool TZoneNames::IsPlace(const QString &key) const
{
    // The tables are the only source for telling aliases apart, hence the fallback when they gave
    // nothing; "UTC" is named here so that it passes even when they do not list it.
    return !m_haveTables || m_countriesByZone.contains(key) || key == QLatin1String("UTC");
}

QStringList TZoneNames::CountriesOf(const QString &key) const
{
    return m_countriesByZone.value(key);
}

QString TZoneNames::ListName(const TRegistryTimeZone &zone) const
{
    return QStringLiteral("%1 %2").arg(ZoneCityName(zone.KeyName), ZoneOffsetText(zone));
}

QString TZoneNames::OffsetListName(const TRegistryTimeZone &zone) const
{
    const QStringList countries = CountriesOf(zone.KeyName);
    QString place = ZoneCityName(zone.KeyName);
    if (!countries.isEmpty())
        place += QStringLiteral(", ") + countries.first();
    return QStringLiteral("%1 %2").arg(ZoneOffsetText(zone), place);
}

std::vector<TZoneMatch> TZoneNames::Search(const TRegistryTimeZones &zones, const QString &text,
                                           int limit) const
{
    const QString wanted = Folded(text);
    std::vector<TZoneMatch> found;
    // An empty text must stop here, since every name starts with it and all zones would match.
    if (wanted.isEmpty() || limit <= 0)
        return found;
    // The best rank per zone, and the Windows name that gave it.
    struct THit {
        int Rank;
        QString Windows;
        QString OtherName; ///< the other city name that matched
    };
    QHash<QString, THit> hits;
    // Keeps one hit per zone. Only a strictly better rank replaces it, so on a tie the name noted
    // first wins; the zone's own city is therefore noted before other names. A replacement also
    // clears the Windows or other name of the weaker hit.
    const auto note = [&hits](const QString &key, int rank, const QString &windows,
                              const QString &otherName = {}) {
        if (rank < 0)
            return;
        auto it = hits.find(key);
        if (it == hits.end())
            hits.insert(key, {rank, windows, otherName});
        else if (rank < it->Rank)
            *it = {rank, windows, otherName};
    };
    for (int i = 0; i < zones.Count(); ++i) {
        const QString &key = zones.Items(i).KeyName;
        if (!IsPlace(key))
            continue;
        note(key, MatchRank(Folded(ZoneCityName(key)), wanted), QString());
        // The whole key is tried too, so that "asia" finds "Asia/Tokyo" with rank 1.
        note(key, MatchRank(Folded(key), wanted), QString());
        for (const QString &name : m_otherNames.value(key))
            note(key, MatchRank(Folded(name), wanted), QString(), name);
        // A zone that also serves a country comes after that country's own zones.
        const QStringList countries = CountriesOf(key);
        for (qsizetype c = 0; c < countries.size(); ++c) {
            const int rank = MatchRank(Folded(countries[c]), wanted);
            // Adding 3 moves ranks 0 to 2 to 3 to 5, behind every direct match. It also keeps
            // ZoneNamed from taking such a zone for a whole-name match.
            note(key, rank < 0 || c == 0 ? rank : rank + 3, QString());
        }
    }
    for (const TWindowsZone &w : CurrentWindowsZones()) {
        const QString windowsName = QLatin1String(w.Key);
        const QString key = QLatin1String(w.Zone);
        // The zone must be in the caller's list, because each hit is looked up there again below
        // and dereferenced.
        if (zones.FindByKey(key) && IsPlace(key))
            note(key, MatchRank(Folded(windowsName), wanted), windowsName);
    }
    for (auto it = hits.cbegin(); it != hits.cend(); ++it) {
        const TRegistryTimeZone *zone = zones.FindByKey(it.key());
        QString place = ZoneCityName(it.key());
        const QStringList countries = CountriesOf(it.key());
        if (!countries.isEmpty())
            place += QStringLiteral(", ") + countries.first();
        // Another name says which zone's city it goes with: "Mumbai (Kolkata, India)".
        QString label =
            it->OtherName.isEmpty() ? place : QStringLiteral("%1 (%2)").arg(it->OtherName, place);
        label += QLatin1Char(' ') + ZoneOffsetText(*zone);
        if (!it->Windows.isEmpty())
            label += QStringLiteral(" \u2013 ") + it->Windows;
        // City carries the name that matched, and it is also what the sort compares within a rank.
        found.push_back({it.key(), it->OtherName.isEmpty() ? ZoneCityName(it.key()) : it->OtherName,
                         label, it->Rank});
    }
    const QCollator collator;
    std::sort(found.begin(), found.end(), [&](const TZoneMatch &a, const TZoneMatch &b) {
        const int ra = hits.value(a.Key).Rank;
        const int rb = hits.value(b.Key).Rank;
        if (ra != rb)
            return ra < rb;
        const int byCity = collator.compare(a.City, b.City);
        // The hash yields hits in no fixed order; the key as last criterion gives equal cities a
        // stable order from one search to the next.
        return byCity != 0 ? byCity < 0 : a.Key < b.Key;
    });
    // Cutting only after the sort makes sure that the best matches are the ones kept.
    if (found.size() > static_cast<size_t>(limit))
        found.resize(static_cast<size_t>(limit));
    return found;
}
