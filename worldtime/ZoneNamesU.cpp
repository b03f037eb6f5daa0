#include "worldtime/ZoneNamesU.h"

#include "worldtime/TimeZonesU.h"
#include "worldtime/WindowsZonesU.h"

#include <QCollator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Lines of a tz table, split at tabs; comments and empty lines left out.
std::vector<QStringList> ReadTable(const QString &path)
{
    std::vector<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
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
    for (qsizetype at = foldedName.indexOf(foldedText); at > 0;
         at = foldedName.indexOf(foldedText, at + 1)) {
        const QChar before = foldedName.at(at - 1);
        if (!before.isLetterOrNumber())
            return 2;
    }
    return -1;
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
    return zone.DisplayName.section(QLatin1Char(' '), 0, 0);
}

TZoneNames::TZoneNames(const QString &zoneInfoDir)
{
    QHash<QString, QString> countryNames;
    for (const QStringList &row : ReadTable(zoneInfoDir + QStringLiteral("iso3166.tab")))
        if (row.size() >= 2)
            countryNames.insert(row[0], row[1]);
    // zone.tab names each zone's main country; zone1970.tab adds the others it serves.
    for (const char *table : {"zone.tab", "zone1970.tab"}) {
        for (const QStringList &row : ReadTable(zoneInfoDir + QLatin1String(table))) {
            if (row.size() < 3)
                continue;
            QStringList &countries = m_countriesByZone[row[2]];
            for (const QString &code : row[0].split(QLatin1Char(','))) {
                const QString name = countryNames.value(code, code);
                if (!countries.contains(name))
                    countries.append(name);
            }
        }
    }
    m_haveTables = !m_countriesByZone.isEmpty();
}

bool TZoneNames::IsPlace(const QString &key) const
{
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
    if (wanted.isEmpty() || limit <= 0)
        return found;
    // The best rank per zone, and the Windows name that gave it.
    struct THit {
        int Rank;
        QString Windows;
    };
    QHash<QString, THit> hits;
    const auto note = [&hits](const QString &key, int rank, const QString &windows) {
        if (rank < 0)
            return;
        auto it = hits.find(key);
        if (it == hits.end())
            hits.insert(key, {rank, windows});
        else if (rank < it->Rank)
            *it = {rank, windows};
    };
    for (int i = 0; i < zones.Count(); ++i) {
        const QString &key = zones.Items(i).KeyName;
        if (!IsPlace(key))
            continue;
        note(key, MatchRank(Folded(ZoneCityName(key)), wanted), QString());
        note(key, MatchRank(Folded(key), wanted), QString());
        // A zone that also serves a country comes after that country's own zones.
        const QStringList countries = CountriesOf(key);
        for (qsizetype c = 0; c < countries.size(); ++c) {
            const int rank = MatchRank(Folded(countries[c]), wanted);
            note(key, rank < 0 || c == 0 ? rank : rank + 3, QString());
        }
    }
    for (const TWindowsZone &w : CurrentWindowsZones()) {
        const QString windowsName = QLatin1String(w.Key);
        const QString key = QLatin1String(w.Zone);
        if (zones.FindByKey(key) && IsPlace(key))
            note(key, MatchRank(Folded(windowsName), wanted), windowsName);
    }
    for (auto it = hits.cbegin(); it != hits.cend(); ++it) {
        const TRegistryTimeZone *zone = zones.FindByKey(it.key());
        QString label = ZoneCityName(it.key());
        const QStringList countries = CountriesOf(it.key());
        if (!countries.isEmpty())
            label += QStringLiteral(", ") + countries.first();
        label += QLatin1Char(' ') + ZoneOffsetText(*zone);
        if (!it->Windows.isEmpty())
            label += QStringLiteral(" \u2013 ") + it->Windows;
        found.push_back({it.key(), ZoneCityName(it.key()), label});
    }
    const QCollator collator;
    std::sort(found.begin(), found.end(), [&](const TZoneMatch &a, const TZoneMatch &b) {
        const int ra = hits.value(a.Key).Rank;
        const int rb = hits.value(b.Key).Rank;
        if (ra != rb)
            return ra < rb;
        const int byCity = collator.compare(a.City, b.City);
        return byCity != 0 ? byCity < 0 : a.Key < b.Key;
    });
    if (found.size() > static_cast<size_t>(limit))
        found.resize(static_cast<size_t>(limit));
    return found;
}
