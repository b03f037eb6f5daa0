/*
 * Checks the zone table built from a zoneinfo directory, first against the system's own data and
 * then against small directories the tests write themselves. The system tests look records up by
 * key, Windows name and display name, and compare the rules of related zones. The fixture tests
 * build the table only after their zone files and index are on disk, since the constructor is
 * given nothing but the directory and a year.
 */
#include "TzifWriter.h"
#include "worldtime/TimeZonesU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString SystemDir = QStringLiteral("/usr/share/zoneinfo/");

TEST(ZoneListTest, SystemTableHoldsZonesAndLinksInKeyOrder)
{
    const TRegistryTimeZones zones(SystemDir, 2026);
    ASSERT_GT(zones.Count(), 550);
    // Strict order between neighbours also rules out duplicate keys.
    for (int i = 1; i < zones.Count(); ++i)
        ASSERT_LT(zones.Items(i - 1).KeyName, zones.Items(i).KeyName);
    const TRegistryTimeZone *kolkata = zones.FindByKey(QStringLiteral("Asia/Kolkata"));
    ASSERT_NE(kolkata, nullptr);
    EXPECT_EQ(kolkata->DisplayName, QStringLiteral("(UTC+05:30) Asia/Kolkata"));
    EXPECT_EQ(kolkata->Info.StandardName, QStringLiteral("IST"));
    const TRegistryTimeZone *calcutta = zones.FindByKey(QStringLiteral("Asia/Calcutta"));
    ASSERT_NE(calcutta, nullptr);
    // The old spelling has its own record, but with the same rules as the zone it links to.
    EXPECT_EQ(calcutta->Info, kolkata->Info);
    const TRegistryTimeZone *dublin = zones.FindByKey(QStringLiteral("Europe/Dublin"));
    const TRegistryTimeZone *london = zones.FindByKey(QStringLiteral("Europe/London"));
    ASSERT_TRUE(dublin && london);
    // The tz database can describe Irish summer time as standard and winter as a negative saving.
    // The table must still give the same bias and changeover dates as London.
    EXPECT_EQ(dublin->Info.Bias, london->Info.Bias);
    EXPECT_EQ(dublin->Info.DaylightDate, london->Info.DaylightDate);
    EXPECT_EQ(dublin->Info.StandardDate, london->Info.StandardDate);
    // Compares addresses: both lookups must lead to the same record, not to an equal copy.
    EXPECT_EQ(zones.FindByDisplayName(QStringLiteral("(UTC+01:00) Europe/Berlin")),
              zones.FindByKey(QStringLiteral("Europe/Berlin")));
}

TEST(ZoneListTest, WindowsKeyNamesFindTheirZone)
{
    const TRegistryTimeZones zones(SystemDir, 2026);
    const TRegistryTimeZone *z = zones.FindByKey(QStringLiteral("W. Europe Standard Time"));
    ASSERT_NE(z, nullptr);
    // A Windows name is only a way in; the record found keeps its tz key.
    EXPECT_EQ(z->KeyName, QStringLiteral("Europe/Berlin"));
    z = zones.FindByKey(QStringLiteral("Eastern Standard Time"));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->KeyName, QStringLiteral("America/New_York"));
    EXPECT_EQ(zones.FindByKey(QString()), nullptr);
    EXPECT_EQ(zones.FindByKey(QStringLiteral("Nowhere Standard Time")), nullptr);
    EXPECT_EQ(zones.FindByKey(QString(10000, QLatin1Char('A'))), nullptr);
    EXPECT_EQ(zones.FindByDisplayName(QString()), nullptr);
}

class ZoneFolderTest : public ::testing::Test {
protected:
    void Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        // QFile does not create missing folders, so names such as "Asia/Tokyo" need theirs first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString Dir() const { return m_dir.path() + QLatin1Char('/'); }

    // Each test gets a fresh fixture and so its own folder, which is removed with it.
    QTemporaryDir m_dir;
};

TEST_F(ZoneFolderTest, BadFilesAreLeftOut)
{
    const QByteArray tokyo = TzifBytes({}, {}, {{32400, false, "JST"}}, "JST-9");
    Write(QStringLiteral("Asia/Tokyo"), tokyo);
    // Long enough for the 44-byte TZif header, but the data after it breaks off.
    Write(QStringLiteral("Bad/Truncated"), tokyo.left(60));
    Write(QStringLiteral("Bad/Text"), "Europe/Berlin\n");
    Write(QStringLiteral("Odd/Rule"),
          TzifBytes({}, {}, {{3600, false, "CET"}}, "CET-1CEST,M3.5.0"));
    Write(QStringLiteral("outside"), tokyo);
    Write(QStringLiteral("tzdata.zi"), "# version test\n"
                                       "Z Asia/Tokyo 9:18:59 - LMT 1887\n"
                                       "Z Bad/Truncated 0 - X\n"
                                       "Z Bad/Text 0 - X\n"
                                       "Z Bad/Missing 0 - X\n"
                                       "Z Odd/Rule 0 - X\n"
                                       "Z ../outside 0 - X\n"
                                       "R X 2000 o - Mar 1 0 1 -\n"
                                       "L Asia/Tokyo Japan\n"
                                       "L Asia/Tokyo Asia/Tokyo\n"
                                       "L\n");
    const TRegistryTimeZones zones(Dir(), 2026);
    // Asia/Tokyo, its link Japan and Odd/Rule remain; the link from Asia/Tokyo to itself adds no
    // second entry.
    ASSERT_EQ(zones.Count(), 3);
    EXPECT_EQ(zones.Items(0).KeyName, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(zones.Items(1).KeyName, QStringLiteral("Japan")); // a link without its own file
    EXPECT_EQ(zones.Items(1).DisplayName, QStringLiteral("(UTC+09:00) Japan"));
    // Bias counts minutes west of UTC: 32400 s east / 60 = 540, negated.
    EXPECT_EQ(zones.Items(1).Info.Bias, -540);
    // A malformed footer keeps the zone with its table's offset.
    EXPECT_EQ(zones.Items(2).KeyName, QStringLiteral("Odd/Rule"));
    EXPECT_EQ(zones.Items(2).Info.Bias, -60);
}

TEST_F(ZoneFolderTest, MissingIndexGivesAnEmptyList)
{
    // The first folder exists but has no tzdata.zi; the second does not exist at all.
    EXPECT_EQ(TRegistryTimeZones(Dir(), 2026).Count(), 0);
    EXPECT_EQ(TRegistryTimeZones(QStringLiteral("/nonexistent/zoneinfo/"), 2026).Count(), 0);
}

} // namespace
