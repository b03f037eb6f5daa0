/*
 * Checks the world-clock logic without opening a window: sorting zones by offset, finding a
 * clock's zone by its caption, reading clock records from XML, converting the current time,
 * wording differences and mapping picture colours to offsets. The sorting test writes a small zone
 * folder of its own so that the biases are known, while other tests load the system's tz database
 * for 2026. Clocks come from a config document built or parsed inside the test. Where the current
 * time matters, a manual clock is installed for the scope of the test, so the result does not
 * depend on the machine.
 */
#include "TzifWriter.h"
#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worldtime/WorldClockRecordU.h"
#include "worldtime/WorldClocksU.h"
#include "worldtime/ZoneMapU.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// A zone folder whose keys, in list order, have the given biases.
class BiasFolder {
public:
    // Writes one TZif file per zone and then the index that lists them. The keys must be plain
    // file names, because a slash would need a subfolder that is not created here. ASSERT_*
    // returns from the function and so cannot be used in a constructor; a failed open is reported
    // with EXPECT_* and the writing goes on.
    explicit BiasFolder(const std::vector<std::pair<const char *, int>> &zones)
    {
        QByteArray index;
        for (const auto &[key, bias] : zones) {
            const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(key);
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // A bias is the minutes to add to local time to reach UTC, while the file holds
            // seconds east of UTC: a bias of -60 is written as +3600.
            f.write(TzifBytes({}, {}, {{-bias * 60, false, "ZZZ"}}, {}));
            index += QByteArray("Z ") + key + " 0 - ZZZ\n";
        }
        QFile zi(m_dir.path() + QStringLiteral("/tzdata.zi"));
        EXPECT_TRUE(zi.open(QIODevice::WriteOnly));
        zi.write(index);
    }
    QString Dir() const { return m_dir.path() + QLatin1Char('/'); }

private:
    // Deletes the folder with the object, so a BiasFolder is declared before the zones that are
    // loaded from it.
    QTemporaryDir m_dir;
};

std::vector<QString> Keys(const std::vector<const TRegistryTimeZone *> &zones)
{
    std::vector<QString> keys;
    for (const TRegistryTimeZone *z : zones)
        keys.push_back(z->KeyName);
    return keys;
}

TEST(WorldClocksTest, ExchangeSortLeavesEqualBiasesAsItDoes)
{
    // List order A(0) B(-60) C(0) D(-60): i=1 swaps B and C; nothing else moves.
    const BiasFolder folder({{"A", 0}, {"B", -60}, {"C", 0}, {"D", -60}});
    const TRegistryTimeZones zones(folder.Dir(), 2026);
    ASSERT_EQ(zones.Count(), 4);
    EXPECT_EQ(Keys(ZonesByBias(zones)),
              (std::vector<QString>{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"),
                                    QStringLiteral("D")}));
    // Largest bias first; the exchange sort puts C before A although A comes first.
    const BiasFolder folder2({{"A", 0}, {"B", 60}, {"C", 0}, {"D", 60}});
    const TRegistryTimeZones zones2(folder2.Dir(), 2026);
    // Traced with a swap only on a strictly larger bias: i=0 swaps A and B, giving B A C D, and
    // i=1 swaps A with D, giving B D C A. A stable sort would give B D A C and fail here.
    EXPECT_EQ(Keys(ZonesByBias(zones2)),
              (std::vector<QString>{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C"),
                                    QStringLiteral("A")}));
}

TEST(WorldClocksTest, SystemZonesRunFromUtcMinus12Eastwards)
{
    const TRegistryTimeZones zones(QStringLiteral("/usr/share/zoneinfo/"), 2026);
    const auto sorted = ZonesByBias(zones);
    ASSERT_EQ(static_cast<int>(sorted.size()), zones.Count());
    // Bias counts minutes west of UTC, so the list starts at 720 (UTC-12) and ends at -840
    // (UTC+14).
    EXPECT_EQ(sorted.front()->Info.Bias, 720);
    EXPECT_EQ(sorted.back()->Info.Bias, -840);
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i - 1]->Info.Bias, sorted[i]->Info.Bias);
}

TEST(WorldClocksTest, RowsFindTheirClocksByCaption)
{
    const TRegistryTimeZones zones(QStringLiteral("/usr/share/zoneinfo/"), 2026);
    const IXMLConfigType doc = NewConfig();
    const IXMLWorldTimeType wt = doc->WorldTime();
    const auto add = [&](const QString &caption, const QString &zone) {
        const IXMLClockType c = wt->Add();
        c->SetCaption(caption);
        c->SetTimeZone(zone);
    };
    add(QStringLiteral("Anna"), QStringLiteral("Europe/Berlin"));
    add(QStringLiteral("Anna"), QStringLiteral("Asia/Tokyo"));
    add(QStringLiteral("anna"), QStringLiteral("Asia/Tokyo"));
    add(QStringLiteral("Empty"), QString());
    add(QStringLiteral("Unknown"), QStringLiteral("Mars/Olympus_Mons"));
    add(QStringLiteral("Huge"), QString(10000, QLatin1Char('x')));
    // A Windows zone name instead of a tz key; the lookup has to translate it to Asia/Tokyo.
    add(QStringLiteral("Windows"), QStringLiteral("Tokyo Standard Time"));
    // Two clocks are called "Anna": the first in document order wins. The next check shows that
    // the comparison is case-sensitive, as "anna" reaches the third clock.
    EXPECT_EQ(ZoneOfClockCaption(*wt, zones, QStringLiteral("Anna"))->KeyName,
              QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(ZoneOfClockCaption(*wt, zones, QStringLiteral("anna"))->KeyName,
              QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(ZoneOfClockCaption(*wt, zones, QStringLiteral("Windows"))->KeyName,
              QStringLiteral("Asia/Tokyo"));
    // Null covers four different reasons: a clock without a zone, a zone that does not exist, an
    // overlong zone name, and a caption that no clock has.
    for (const char *none : {"Empty", "Unknown", "Huge", "Nobody"})
        EXPECT_EQ(ZoneOfClockCaption(*wt, zones, QLatin1String(none)), nullptr) << none;
    // The one-pass form for the per-second update agrees with the single lookups.
    const QStringList captions{QStringLiteral("Anna"),    QStringLiteral("anna"),
                               QStringLiteral("Empty"),   QStringLiteral("Unknown"),
                               QStringLiteral("Windows"), QStringLiteral("Nobody"),
                               QStringLiteral("Anna")};
    const auto all = ZonesOfClockCaptions(*wt, zones, captions);
    // The result runs parallel to the captions, with null entries kept and the repeated "Anna"
    // answered twice. The loop below indexes it by caption position, so a wrong size has to stop
    // the test here.
    ASSERT_EQ(all.size(), static_cast<size_t>(captions.size()));
    for (qsizetype i = 0; i < captions.size(); ++i)
        EXPECT_EQ(all[static_cast<size_t>(i)], ZoneOfClockCaption(*wt, zones, captions.at(i))) << i;
}

TEST(WorldClockRecordTest, MissingFieldsReadAsEmptyWithoutAFailure)
{
    struct TCase {
        const char *Name;
        const char *Xml; // the Clock element's content
        TWorldClockRecord Expected;
    };
    const TCase cases[] = {
        {"good",
         "<Caption>Mum</Caption><TimeZone>Europe/Lisbon</TimeZone>",
         {QStringLiteral("Mum"), QStringLiteral("Europe/Lisbon")}},
        {"caption missing",
         "<TimeZone>Asia/Tokyo</TimeZone>",
         {QString(), QStringLiteral("Asia/Tokyo")}},
        {"zone missing", "<Caption>Anna</Caption>", {QStringLiteral("Anna"), QString()}},
        {"empty clock", "", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const IXMLConfigType doc = ParseConfig(QByteArray("<Config><WorldTime><Clock>") + c.Xml +
                                               "</Clock></WorldTime></Config>");
        const IXMLWorldTimeType worldTime = doc->WorldTime();
        QString error;
        EXPECT_EQ(ReadWorldClock(*worldTime->Clock(0), &error), c.Expected);
        // A missing field is normal input, not an error: the record gets an empty string and the
        // error text stays untouched.
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(ReadWorldClocks(*worldTime), std::vector<TWorldClockRecord>{c.Expected});
    }
}

TEST(WorldClockRecordTest, AllClocksInDocumentOrder)
{
    // The captions are out of alphabetical order and a foreign element sits between the clocks, so
    // the result shows that nothing is sorted and that other elements are skipped.
    const IXMLConfigType doc = ParseConfig(
        "<Config><WorldTime><Clock><Caption>B</Caption><TimeZone>Europe/Berlin</TimeZone></Clock>"
        "<Other/><Clock><Caption>A</Caption></Clock></WorldTime></Config>");
    const IXMLWorldTimeType worldTime = doc->WorldTime();
    QString error;
    EXPECT_EQ(
        ReadWorldClocks(*worldTime, &error),
        (std::vector<TWorldClockRecord>{{QStringLiteral("B"), QStringLiteral("Europe/Berlin")},
                                        {QStringLiteral("A"), QString()}}));
    EXPECT_TRUE(error.isEmpty());
    const IXMLWorldTimeType none = NewConfig()->WorldTime();
    EXPECT_TRUE(ReadWorldClocks(*none).empty());
}

TEST(WorldClocksTest, ZoneTimeNowGoesThroughTheComputersZone)
{
    const TRegistryTimeZones zones(QStringLiteral("/usr/share/zoneinfo/"), 2026);
    // Declared before the override, so it is destroyed after it and the override never refers to a
    // dead clock.
    TManualClock clock;
    TClockOverride use(clock);
    // 2026-07-01 12:00 UTC, the computer in New York (local 08:00).
    clock.SetUtcMSecs(1'782'907'200'000);
    // Offset and zone id are set separately and must describe the same moment: -240 is New York's
    // summer time. Local 08:00 plus 4 h is 12:00 UTC, and 9 h more gives Tokyo's 21:00.
    clock.SetUtcOffsetMinutes(-240);
    clock.SetLocalZoneId(QStringLiteral("America/New_York"));
    const TDateTime tokyo = ZoneTimeNow(*zones.FindByKey(QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(TimeOf(tokyo), QTime(21, 0));
    EXPECT_EQ(DateOf(tokyo), QDate(2026, 7, 1));
    EXPECT_EQ(TimeOf(ZoneTimeNow(*zones.FindByKey(QStringLiteral("Europe/Berlin")))), QTime(14, 0));
    EXPECT_EQ(TimeOf(ZoneTimeNow(*zones.FindByKey(QStringLiteral("America/Sao_Paulo")))),
              QTime(9, 0));
}

TEST(WorldClocksTest, DifferenceTellsTheDayOnlyWhereItDiffers)
{
    struct TCase {
        const char *Name;
        int HereMinutes;  ///< minutes after 2026-12-31 00:00 here
        int ThereMinutes; ///< the same moment there
        const char *Text;
        int ThereSeconds = 0;
    };
    // The difference is rounded to minutes but the day is taken from the unrounded time. In "just
    // before midnight there" 10:00 and 23:59:59 are 13:59:59 apart, which reads "+14 h", yet the
    // date is still the 31st, so no "Tomorrow" appears.
    const TCase cases[] = {
        {"same", 600, 600, "Same time"},
        {"ahead", 600, 1080, "+8 h"},
        {"behind", 600, 300, "-5 h"},
        {"half hour", 600, 930, "+5:30 h"},
        {"quarter hour behind", 600, 375, "-3:45 h"},
        {"tomorrow", 20 * 60, 28 * 60, "Tomorrow, +8 h"},
        {"yesterday", 60, -10 * 60, "Yesterday, -11 h"},
        {"a second off is the same minute", 600, 600, "Same time", 1},
        {"just before midnight there", 600, 1439, "+14 h", 59},
        // 26 hours apart (Kiritimati and Baker Island): two days ahead shows the date.
        {"two days", 23 * 60, 49 * 60, "1/2/27, +26 h"},
    };
    const TDateTime midnight = EncodeDateTime(QDate(2026, 12, 31), QTime(0, 0));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A TDateTime counts days, so minutes are divided by 1440.0; an integer division would
        // drop the part of the day.
        const TDateTime here = midnight + c.HereMinutes / 1440.0;
        const TDateTime there = midnight + c.ThereMinutes / 1440.0 + c.ThereSeconds / 86400.0;
        EXPECT_EQ(ClockDifferenceText(there, here, english).toStdString(), c.Text);
    }
}

TEST(WorldClocksTest, TimeFormatsLoseTheirZoneField)
{
    // The space next to the field goes with it at either end, and a format that was nothing but
    // the field falls back to "HH:mm:ss".
    const std::pair<const char *, const char *> cases[] = {
        {"HH:mm:ss t", "HH:mm:ss"},    {"h:mm:ss AP t", "h:mm:ss AP"}, {"t HH:mm:ss", "HH:mm:ss"},
        {"HH:mm:ss tttt", "HH:mm:ss"}, {"h:mm:ss AP", "h:mm:ss AP"},   {"t", "HH:mm:ss"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TimeFormatWithoutZone(QLatin1String(in)), QLatin1String(out)) << in;
    // With an AM/PM format a world clock reads like the computer's own clock.
    EXPECT_EQ(QLocale(QLocale::English, QLocale::UnitedStates)
                  .toString(QTime(21, 5, 7), TimeFormatWithoutZone(QStringLiteral("h:mm:ss AP t"))),
              QStringLiteral("9:05:07 PM"));
}

TEST(WorldClocksTest, LongTimeFormatHasNoZoneField)
{
    const QString format = LongTimeFormat();
    EXPECT_FALSE(format.isEmpty());
    EXPECT_FALSE(format.contains(QLatin1Char('t'))) << format.toStdString();
}

TEST(ZoneMapTest, RegionTableIsCompleteAndUnambiguous)
{
    int count = 0;
    const TMapRegion *regions = MapRegions(count);
    // The checks below index the table up to row 24, so a wrong count must end the test first.
    ASSERT_EQ(count, 27);
    std::set<std::uint32_t> keys;
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(regions[i].Key, 0u) << i;
        keys.insert(regions[i].Key);
    }
    EXPECT_EQ(keys.size(), 27u);
    // Values are hours with west positive, like a bias divided by 60: -1.0 is UTC+1 and -5.5 is
    // UTC+5:30.
    EXPECT_EQ(RegionValueOfColour(0xFFFF00FFu), -1.0); // band A, alpha ignored
    EXPECT_EQ(RegionValueOfColour(0x8040FF), 0.0);
    EXPECT_EQ(RegionValueOfColour(0xFF8080), -3.5);
    EXPECT_EQ(RegionValueOfColour(0xFF8040), -5.5);
    EXPECT_EQ(RegionValueOfColour(regions[24].Key), 12.0);
    // Black and the grey 0xC8C8C8 have no row, which is reported as no value rather than as 0.0, a
    // real offset.
    EXPECT_FALSE(RegionValueOfColour(0x000000).has_value());
    EXPECT_FALSE(RegionValueOfColour(0xC8C8C8).has_value());
}

} // namespace
