#include "worldtime/TimeZonesU.h"
#include "worldtime/ZoneNamesU.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

const QString SystemDir = QStringLiteral("/usr/share/zoneinfo/");

class ZoneNamesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_zones = new TRegistryTimeZones(SystemDir, 2026);
        s_names = new TZoneNames(SystemDir,
                                 qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/'));
    }
    static void TearDownTestSuite()
    {
        delete s_names;
        delete s_zones;
    }
    static QStringList Keys(const std::vector<TZoneMatch> &matches)
    {
        QStringList keys;
        for (const TZoneMatch &m : matches)
            keys << m.Key;
        return keys;
    }
    static inline TRegistryTimeZones *s_zones = nullptr;
    static inline TZoneNames *s_names = nullptr;
};

TEST_F(ZoneNamesTest, CitiesAndListNamesAreReadable)
{
    EXPECT_EQ(ZoneCityName(QStringLiteral("Asia/Tokyo")), QStringLiteral("Tokyo"));
    EXPECT_EQ(ZoneCityName(QStringLiteral("America/Argentina/Buenos_Aires")),
              QStringLiteral("Buenos Aires"));
    EXPECT_EQ(ZoneCityName(QStringLiteral("UTC")), QStringLiteral("UTC"));
    const TRegistryTimeZone *tokyo = s_zones->FindByKey(QStringLiteral("Asia/Tokyo"));
    ASSERT_NE(tokyo, nullptr);
    EXPECT_EQ(s_names->ListName(*tokyo), QStringLiteral("Tokyo (UTC+09:00)"));
    EXPECT_EQ(s_names->OffsetListName(*tokyo), QStringLiteral("(UTC+09:00) Tokyo, Japan"));
    const TRegistryTimeZone *stJohns = s_zones->FindByKey(QStringLiteral("America/St_Johns"));
    EXPECT_EQ(s_names->OffsetListName(*stJohns), QStringLiteral("(UTC-03:30) St Johns, Canada"));
}

TEST_F(ZoneNamesTest, AliasesAreNoPlacesOfTheirOwn)
{
    for (const char *alias : {"US/Samoa", "HST", "Etc/GMT+12", "Japan", "Asia/Calcutta"})
        EXPECT_FALSE(s_names->IsPlace(QLatin1String(alias))) << alias;
    for (const char *place : {"Asia/Tokyo", "Europe/Berlin", "Europe/Oslo", "UTC"})
        EXPECT_TRUE(s_names->IsPlace(QLatin1String(place))) << place;
}

struct TSearchCase {
    const char *Text;
    const char *First; ///< the best match; null when nothing may be found
    const char *Label; ///< the first match's label, when given
};

TEST_F(ZoneNamesTest, SearchFindsCitiesCountriesAndWindowsNames)
{
    const TSearchCase cases[] = {
        {"Tokyo", "Asia/Tokyo", "Tokyo, Japan (UTC+09:00)"},
        {"tokyo", "Asia/Tokyo", nullptr},
        {"  new   york ", "America/New_York", "New York, United States (UTC-05:00)"},
        {"Berlin", "Europe/Berlin", nullptr},
        {"Japan", "Asia/Tokyo", nullptr},
        {"Norway", "Europe/Oslo", nullptr},
        // Accents and the tables' spellings do not matter.
        {"Sao Paulo", "America/Sao_Paulo", nullptr},
        {"cote d'ivoire", "Africa/Abidjan", nullptr},
        {"Tokyo Standard Time", "Asia/Tokyo",
         "Tokyo, Japan (UTC+09:00) \u2013 Tokyo Standard Time"},
        {"W. Europe", "Europe/Berlin", nullptr},
        // A word of a name: "York" is in "New York".
        {"York", "America/New_York", nullptr},
        // Cities in the user's language (CLDR) and large cities the tz database lacks.
        {"Tokio", "Asia/Tokyo", "Tokio (Tokyo, Japan) (UTC+09:00)"},
        {"Wien", "Europe/Vienna", nullptr},
        {"Pékin", "Asia/Shanghai", nullptr},
        {"München", "Europe/Berlin", "M\u00FCnchen (Berlin, Germany) (UTC+01:00)"},
        {"munchen", "Europe/Berlin", nullptr},
        {"Mumbai", "Asia/Kolkata", nullptr},
        {"Delhi", "Asia/Kolkata", nullptr},
        {"Calcutta", "Asia/Kolkata", nullptr},
        {"Houston", "America/Chicago", nullptr},
        {"Atlantis", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"   ", nullptr, nullptr},
    };
    for (const TSearchCase &c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<TZoneMatch> found = s_names->Search(*s_zones, QString::fromUtf8(c.Text));
        if (!c.First) {
            EXPECT_TRUE(found.empty()) << Keys(found).join(u' ').toStdString();
            continue;
        }
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().Key, QLatin1String(c.First))
            << Keys(found).join(u' ').toStdString();
        if (c.Label) {
            EXPECT_EQ(found.front().Label, QString::fromUtf8(c.Label));
        }
        // Only places: never an alias such as "US/Eastern" or "Japan".
        for (const TZoneMatch &m : found)
            EXPECT_TRUE(s_names->IsPlace(m.Key)) << m.Key.toStdString();
    }
}

TEST_F(ZoneNamesTest, ExactNamesComeBeforeLongerOnesAndTheLimitHolds)
{
    // "Paris" before any name that only starts or contains it.
    EXPECT_EQ(s_names->Search(*s_zones, QStringLiteral("paris")).front().Key,
              QStringLiteral("Europe/Paris"));
    // Every zone of the United States matches; the limit keeps the list short.
    EXPECT_EQ(s_names->Search(*s_zones, QStringLiteral("United States"), 5).size(), 5u);
    EXPECT_GT(s_names->Search(*s_zones, QStringLiteral("United States"), 100).size(), 20u);
    EXPECT_TRUE(s_names->Search(*s_zones, QStringLiteral("Tokyo"), 0).empty());
}

// What OK takes for a typed name when no suggestion was picked: one zone
// that the whole name means, or none.
TEST_F(ZoneNamesTest, ATypedNameMeansOneZoneOrNone)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Tokio", "Asia/Tokyo"},    {"mumbai", "Asia/Kolkata"},
        {"Wien", "Europe/Vienna"},  {"Japan", "Asia/Tokyo"},
        {"Mom", nullptr},           {"Tok", nullptr},
        {"United States", nullptr}, {"", nullptr},
    };
    for (const auto &[text, key] : cases) {
        QString city;
        const TRegistryTimeZone *zone =
            s_names->ZoneNamed(*s_zones, QString::fromUtf8(text), &city);
        if (!key) {
            EXPECT_EQ(zone, nullptr) << text;
            continue;
        }
        ASSERT_NE(zone, nullptr) << text;
        EXPECT_EQ(zone->KeyName, QLatin1String(key)) << text;
    }
}

// The map picks an offset; the clock gets the place, never its alias.
TEST_F(ZoneNamesTest, AnOffsetGivesAPlaceNotAnAlias)
{
    for (const double hours : {-5.5, -9.0, 0.0, 5.0, -5.75}) {
        const TRegistryTimeZone *zone = s_names->PlaceWithBaseOffset(*s_zones, hours);
        ASSERT_NE(zone, nullptr) << hours;
        EXPECT_TRUE(s_names->IsPlace(zone->KeyName)) << zone->KeyName.toStdString();
        EXPECT_EQ(zone->Info.Bias / 60.0, hours);
    }
    // The nearest place to the click: India and Sri Lanka share the offset.
    const std::tuple<double, QPointF, const char *> near[] = {
        {-5.5, {78.0, 22.0}, "Asia/Kolkata"},
        {-5.5, {80.5, 7.5}, "Asia/Colombo"},
        {-1.0, {13.4, 52.5}, "Europe/Berlin"},
        {-1.0, {11.6, 48.1}, "Europe/Vaduz"}, // Munich is nearer to Vaduz
        {6.0, {-87.6, 41.9}, "America/Chicago"},
    };
    for (const auto &[hours, at, key] : near)
        EXPECT_EQ(s_names->PlaceWithBaseOffset(*s_zones, hours, at)->KeyName, QLatin1String(key))
            << key;
    EXPECT_EQ(s_names->PlaceWithBaseOffset(*s_zones, 13.5), nullptr);
}

TEST_F(ZoneNamesTest, WithoutCountryTablesEveryZoneIsAPlace)
{
    QTemporaryDir empty;
    const TZoneNames names(empty.path() + QLatin1Char('/'));
    EXPECT_TRUE(names.IsPlace(QStringLiteral("US/Samoa")));
    EXPECT_TRUE(names.CountriesOf(QStringLiteral("Asia/Tokyo")).isEmpty());
    const TRegistryTimeZone *tokyo = s_zones->FindByKey(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(names.OffsetListName(*tokyo), QStringLiteral("(UTC+09:00) Tokyo"));
    // The city still finds it.
    EXPECT_EQ(names.Search(*s_zones, QStringLiteral("Tokyo")).front().Key,
              QStringLiteral("Asia/Tokyo"));
}

} // namespace
