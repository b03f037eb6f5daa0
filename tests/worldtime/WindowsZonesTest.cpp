// Windows zone keys and the year of a conversion, against the system's tz database.
#include "base/ClockU.h"
#include "base/LocalZoneU.h"
#include "tests/support/ManualClock.h"
#include "worldtime/CalendarU.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WindowsZonesU.h"
#include "worldtime/WorldClocksU.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

const TRegistryTimeZones &SystemZones()
{
    static const TRegistryTimeZones zones(ZoneInfoDir(), 2026);
    return zones;
}

constexpr TDateTime UnixEpoch = 25569.0; // 1970-01-01 in days since 1899-12-30

TDateTime UtcAt(const QDateTime &utc)
{
    return UnixEpoch + static_cast<double>(utc.toMSecsSinceEpoch()) / MSecsPerDay;
}

TEST(WindowsZones, EveryKeyOfBothTablesFindsItsZoneInTheDatabase)
{
    std::set<std::string> keys;
    for (const auto &table : {CurrentWindowsZones(), RetiredWindowsZones()}) {
        for (const TWindowsZone &z : table) {
            SCOPED_TRACE(z.Key);
            EXPECT_TRUE(keys.insert(z.Key).second) << "listed twice";
            EXPECT_EQ(WindowsZoneToIana(QString::fromLatin1(z.Key)), QLatin1String(z.Zone));
            const TRegistryTimeZone *zone = SystemZones().FindByKey(QString::fromLatin1(z.Zone));
            ASSERT_NE(zone, nullptr) << z.Zone << " is not in the database";
            // A key that is itself a zone id ("UTC") finds that zone.
            EXPECT_NE(SystemZones().FindByKey(QString::fromLatin1(z.Key)), nullptr);
        }
    }
    // The CLDR's table is not a handful: every key Windows ships today.
    EXPECT_GT(CurrentWindowsZones().size(), 130u);
}

TEST(WindowsZones, KeysNamingAFixedOffsetGetThatOffset)
{
    // "UTC-11", "UTC+12": the key itself says the offset, so the database must agree.
    static const QRegularExpression fixed(QStringLiteral("^UTC([+-]\\d\\d)$"));
    int checked = 0;
    for (const TWindowsZone &z : CurrentWindowsZones()) {
        const QRegularExpressionMatch m = fixed.match(QString::fromLatin1(z.Key));
        if (!m.hasMatch())
            continue;
        SCOPED_TRACE(z.Key);
        const TRegistryTimeZone *zone = SystemZones().FindByKey(QString::fromLatin1(z.Key));
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Info.Bias, -m.captured(1).toInt() * 60);
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST(WindowsZones, RetiredKeysOfOldDocuments)
{
    const std::tuple<const char *, const char *, int> cases[] = {
        {"Mexico Standard Time", "America/Mexico_City", 360},
        {"Mexico Standard Time 2", "America/Chihuahua", 360},
        {"Mid-Atlantic Standard Time", "Etc/GMT+2", 120},
        {"Armenian Standard Time", "Asia/Yerevan", -240},
        {"Kamchatka Standard Time", "Asia/Kamchatka", -720},
    };
    for (const auto &[key, zoneId, bias] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(WindowsZoneToIana(QString::fromLatin1(key)), QLatin1String(zoneId));
        const TRegistryTimeZone *zone = SystemZones().FindByKey(QString::fromLatin1(key));
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Info.Bias, bias);
    }
    // Neither a near miss nor an id finds a key.
    EXPECT_EQ(WindowsZoneToIana(QStringLiteral("mexico standard time")), QString());
    EXPECT_EQ(WindowsZoneToIana(QStringLiteral("Mexico Standard")), QString());
    EXPECT_EQ(WindowsZoneToIana(QStringLiteral("Europe/Berlin")), QString());
}

TEST(ZoneList, HoldsNoFactoryZone)
{
    EXPECT_EQ(SystemZones().FindByKey(QStringLiteral("Factory")), nullptr);
    EXPECT_NE(SystemZones().FindByKey(QStringLiteral("Europe/Berlin")), nullptr);
}

// Zones whose rules differ from year to year: the one-off Ramadan changes.
// Years with one such period only: a record holds one change each way, and
// 2029 has two (January and December).
TEST(ZoneYears, EveryDayOfTheNextYearsAgreesWithTheDatabase)
{
    for (const char *id : {"Africa/Casablanca", "Africa/El_Aaiun", "Europe/Berlin"}) {
        SCOPED_TRACE(id);
        const TRegistryTimeZone *zone = SystemZones().FindByKey(QString::fromLatin1(id));
        ASSERT_NE(zone, nullptr);
        const QTimeZone reference{QByteArray(id)};
        ASSERT_TRUE(reference.isValid());
        QDateTime utc(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
        for (int day = 0; day < 2 * 365; ++day, utc = utc.addDays(1)) {
            const TDateTime value = UtcAt(utc);
            const long long got = std::llround((ZoneTimeFromUTC(*zone, value) - value) * 86400.0);
            ASSERT_EQ(got, reference.offsetFromUtc(utc)) << utc.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(ZoneYears, AProgramRunningOverNewYearUsesTheNewYearsRules)
{
    // The list is built on New Year's Eve 2026, as at the program's start.
    TManualClock clock;
    clock.SetLocalZoneId(QStringLiteral("Etc/UTC"));
    clock.SetUtcMSecs(QDateTime(QDate(2026, 12, 31), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch());
    TClockOverride use(clock);
    const TRegistryTimeZones zones;
    const TRegistryTimeZone *casablanca = zones.FindByKey(QStringLiteral("Africa/Casablanca"));
    ASSERT_NE(casablanca, nullptr);
    EXPECT_EQ(casablanca->Year, 2026);
    // Ramadan 2027: Morocco keeps UTC+0 from 7 February to 14 March.
    clock.SetUtcMSecs(QDateTime(QDate(2027, 2, 20), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(DateTimeToQDateTime(ZoneTimeNow(*casablanca)).time().hour(), 12);
    clock.SetUtcMSecs(QDateTime(QDate(2027, 3, 20), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(DateTimeToQDateTime(ZoneTimeNow(*casablanca)).time().hour(), 13);
}

} // namespace
