/*
 * Checks how POSIX TZ strings and TZif files become Windows-style TIME_ZONE_INFORMATION records.
 * Strings go through ParsePosixTz and ZoneRecordFromPosix; file bytes built by TzifBytes go
 * through ParseTzif and ZoneRecordFromTzif. Expected changes come in two shapes, Yearly() for a
 * rule that repeats and OneOff() for a date in one year. Biases are the minutes added to local
 * time to get UTC, so five hours west is 300.
 */
#include "TzifWriter.h"
#include "worldtime/CalendarU.h"
#include "worldtime/PosixRuleU.h"
#include "worldtime/TzifFileU.h"
#include "worldtime/ZoneRecordU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A failed parse is reported with the rule's text, but the conversion still runs, since
// EXPECT_TRUE does not stop the test.
TIME_ZONE_INFORMATION FromRule(const char *rule, int year = 2026)
{
    TPosixTz tz;
    EXPECT_TRUE(ParsePosixTz(QByteArray(rule), tz)) << rule;
    return ZoneRecordFromPosix(tz, year);
}

// wYear is left alone, the Windows mark of a rule that repeats; wDay then counts the weekday's
// occurrence in the month, with 5 for the last. (3, 0, 5, 2) is the last Sunday of March at 02:00.
SYSTEMTIME Yearly(int month, int weekday, int occurrence, int hour, int minute = 0)
{
    SYSTEMTIME r;
    r.wMonth = static_cast<std::uint16_t>(month);
    r.wDayOfWeek = static_cast<std::uint16_t>(weekday);
    r.wDay = static_cast<std::uint16_t>(occurrence);
    // Signed, unlike the other fields here, because a rule's time can lie before its day begins.
    r.wHour = static_cast<std::int16_t>(hour);
    r.wMinute = static_cast<std::uint16_t>(minute);
    return r;
}

SYSTEMTIME OneOff(int year, int month, int day, int hour, int minute = 0)
{
    SYSTEMTIME r;
    r.wYear = static_cast<std::uint16_t>(year);
    r.wMonth = static_cast<std::uint16_t>(month);
    r.wDay = static_cast<std::uint16_t>(day);
    r.wHour = static_cast<std::int16_t>(hour);
    r.wMinute = static_cast<std::uint16_t>(minute);
    return r;
}

TEST(ZoneRecordTest, YearlyRuleForms)
{
    struct TCase {
        const char *Rule;
        int Bias, DaylightBias;
        SYSTEMTIME Daylight, Standard;
    };
    // DaylightBias is added to Bias, not used alone: CET gives -60 + -60 = -120 in summer. A
    // change without a time in the rule falls at 02:00, the POSIX default.
    const TCase cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, -60, Yearly(3, 0, 5, 2), Yearly(10, 0, 5, 3)},
        {"EST5EDT,M3.2.0,M11.1.0", 300, -60, Yearly(3, 0, 2, 2), Yearly(11, 0, 1, 2)},
        // Nuuk: the spring change at "-1", one hour before the Sunday begins.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 120, -60, Yearly(3, 0, 5, -1), Yearly(10, 0, 5, 0)},
        // Cairo "/24", Jerusalem "/26", Gaza "/50".
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", -120, -60, Yearly(4, 5, 5, 0), Yearly(10, 4, 5, 24)},
        {"IST-2IDT,M3.4.4/26,M10.5.0", -120, -60, Yearly(3, 4, 4, 26), Yearly(10, 0, 5, 2)},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", -120, -60, Yearly(3, 4, 4, 50), Yearly(10, 4, 4, 50)},
        // Half-hour daylight time and a negative time with minutes (-1:30 = -2 h + 30 min).
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", -630, -30, Yearly(10, 0, 1, 2),
         Yearly(4, 0, 1, 2)},
        {"AAA3BBB,M3.2.0/-1:30,M11.1.0", 180, -60, Yearly(3, 0, 2, -2, 30), Yearly(11, 0, 1, 2)},
        // Dublin: daylight time behind standard time swaps the roles, like London's record.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0, -60, Yearly(3, 0, 5, 1), Yearly(10, 0, 5, 2)},
    };
    for (const TCase &c : cases) {
        const TIME_ZONE_INFORMATION i = FromRule(c.Rule);
        EXPECT_EQ(i.Bias, c.Bias) << c.Rule;
        EXPECT_EQ(i.StandardBias, 0) << c.Rule;
        EXPECT_EQ(i.DaylightBias, c.DaylightBias) << c.Rule;
        EXPECT_EQ(i.DaylightDate, c.Daylight) << c.Rule;
        EXPECT_EQ(i.StandardDate, c.Standard) << c.Rule;
    }
    const TIME_ZONE_INFORMATION dublin = FromRule("IST-1GMT0,M10.5.0,M3.5.0/1");
    // The names swap along with the roles: GMT, second in the rule, now labels the standard
    // offset.
    EXPECT_EQ(dublin.StandardName, QStringLiteral("GMT"));
    EXPECT_EQ(dublin.DaylightName, QStringLiteral("IST"));
    EXPECT_EQ(FromRule("<-02>2<-01>,M3.5.0/-1,M10.5.0/0").StandardName, QStringLiteral("UTC-02"));
    // Names are cut to 31 characters.
    const TIME_ZONE_INFORMATION longNames =
        FromRule("<ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij>5<DST>");
    // Of the 36 letters, the 26 capitals and five small ones stay; the Windows field's 32nd place
    // is for the terminator.
    EXPECT_EQ(longNames.StandardName, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"));
}

TEST(ZoneRecordTest, FixedOffsetsAndDefaults)
{
    const TIME_ZONE_INFORMATION tokyo = FromRule("JST-9");
    EXPECT_EQ(tokyo.Bias, -540);
    EXPECT_EQ(tokyo.DaylightDate.wMonth, 0);
    EXPECT_EQ(tokyo.StandardName, QStringLiteral("JST"));
    // 5 * 60 + 45 = 345; the sign has to cover the minutes too, else -300 + 45 would give -255.
    EXPECT_EQ(FromRule("<+0545>-5:45").Bias, -345);
    EXPECT_EQ(FromRule("<-0930>9:30").Bias, 570);
    // A daylight name without a rule takes the C library's default rule.
    const TIME_ZONE_INFORMATION def = FromRule("EST5EDT");
    EXPECT_EQ(def.DaylightDate, Yearly(3, 0, 2, 2));
    EXPECT_EQ(def.StandardDate, Yearly(11, 0, 1, 2));
}

TEST(ZoneRecordTest, JulianDaysBecomeOneOffRulesOfTheYear)
{
    // J60 is 1 March in every year; 59 (zero-based) is 29 February in a leap year.
    TIME_ZONE_INFORMATION i = FromRule("AAA3BBB,J60/2,J300/2", 2024);
    // J numbers count from 1 and skip 29 February: the first nine months hold 273 days, so J300 is
    // 27 October in leap and common years alike.
    EXPECT_EQ(i.DaylightDate, OneOff(2024, 3, 1, 2));
    EXPECT_EQ(i.StandardDate, OneOff(2024, 10, 27, 2));
    i = FromRule("AAA3BBB,J60/2,J300/2", 2026);
    EXPECT_EQ(i.DaylightDate, OneOff(2026, 3, 1, 2));
    EXPECT_EQ(i.StandardDate, OneOff(2026, 10, 27, 2));
    i = FromRule("AAA3BBB,59/2,365/2", 2024);
    EXPECT_EQ(i.DaylightDate, OneOff(2024, 2, 29, 2));
    EXPECT_EQ(i.StandardDate, OneOff(2024, 12, 31, 2));
    // Day 365 of a common year is already 1 January of the next: kept in the year as Dec 31 + 26 h.
    i = FromRule("AAA3BBB,59/2,365/2", 2026);
    EXPECT_EQ(i.DaylightDate, OneOff(2026, 3, 1, 2));
    EXPECT_EQ(i.StandardDate, OneOff(2026, 12, 31, 26));
}

TEST(ZoneRecordTest, PermanentDaylightTimeIsAFixedOffset)
{
    // Daylight time starts with the year and ends on 31 December at 25:00 daylight time, which is
    // 24:00 standard time, so no standard time is left.
    for (const char *rule : {"EST5EDT,0/0,J365/25", "<-03>3<-02>,J1/0,J365/25"}) {
        const TIME_ZONE_INFORMATION i = FromRule(rule);
        EXPECT_EQ(i.DaylightDate.wMonth, 0) << rule;
        // The daylight hour is folded into the bias: 300 - 60 = 240, and 180 - 60 = 120 for the
        // other rule.
        EXPECT_EQ(i.Bias, rule[0] == 'E' ? 240 : 120) << rule;
    }
}

TEST(ZoneRecordTest, MalformedRulesAreRejected)
{
    // Several entries sit just past a limit: day numbers end at J365, or at 365 when zero-based,
    // and change times at 167 hours. J0 fails because J numbers start at 1.
    const char *bad[] = {"",
                         "E5",
                         "EST",
                         "EST5EDT,M3.2.0",
                         "EST5EDT,M13.2.0,M11.1.0",
                         "EST5EDT,M3.6.0,M11.1.0",
                         "EST5EDT,M3.2.7,M11.1.0",
                         "EST5EDT,J0,J100",
                         "EST5EDT,J366,J1",
                         "EST5EDT,366,1",
                         "EST5EDT,M3.2.0/168,M11.1.0",
                         "EST25",
                         "<AB>5",
                         "<A$C>5",
                         "EST5EDT,M3.2.0,M11.1.0junk",
                         "EST5:60"};
    for (const char *text : bad) {
        TPosixTz tz;
        EXPECT_FALSE(ParsePosixTz(QByteArray(text), tz)) << text;
    }
}

std::int64_t UnixAt(int y, int mo, int d, int h)
{
    // The subtraction makes 1 January 1970 day 0 before days become seconds. The hour is UTC, not
    // the zone's local time.
    return (static_cast<std::int64_t>(EncodeDayDate(y, mo, d)) - 25569) * 86400 + h * 3600;
}

TEST(ZoneRecordTest, TableDecidesWhereItDisagreesWithTheFooter)
{
    // Casablanca-like: +01 with a footer that knows no change, the table a
    // month at +00 in 2026 and another in 2027.
    const std::vector<TTestType> types{{3600, false, "+01"}, {0, true, "+00"}};
    const QByteArray bytes = TzifBytes({UnixAt(2026, 2, 15, 2), UnixAt(2026, 3, 22, 2),
                                        UnixAt(2027, 2, 7, 2), UnixAt(2027, 3, 14, 2)},
                                       {1, 0, 1, 0}, types, "<+01>-1");
    TTzifData data;
    ASSERT_TRUE(ParseTzif(bytes, data));
    const TIME_ZONE_INFORMATION i = ZoneRecordFromTzif(data, 2026);
    EXPECT_EQ(i.Bias, -60);
    // Positive, as the type flagged as daylight time lies behind the standard one: -60 + 60 = 0
    // puts that month on UTC.
    EXPECT_EQ(i.DaylightBias, 60);
    EXPECT_EQ(i.StandardName, QStringLiteral("UTC+01"));
    // A change is written in the local time in force just before it: 02:00 UTC is 03:00 at +01,
    // while the return in March, leaving +00, stays 02:00.
    EXPECT_EQ(i.DaylightDate, OneOff(2026, 2, 15, 3));
    EXPECT_EQ(i.StandardDate, OneOff(2026, 3, 22, 2));
    EXPECT_EQ(ZoneRecordFromTzif(data, 2027).DaylightDate, OneOff(2027, 2, 7, 3));
    // After the table's end the footer holds.
    EXPECT_EQ(ZoneRecordFromTzif(data, 2030).DaylightDate.wMonth, 0);
    EXPECT_EQ(ZoneRecordFromTzif(data, 2030).Bias, -60);
}

TEST(ZoneRecordTest, FooterAgreeingWithTheTableGivesTheYearlyRule)
{
    const std::vector<TTestType> types{{-18000, false, "EST"}, {-14400, true, "EDT"}};
    // Both instants match the footer: 07:00 UTC on 8 March, the second Sunday, is 02:00 EST, and
    // 06:00 UTC on 1 November, the first, is 02:00 EDT.
    const QByteArray bytes = TzifBytes({UnixAt(2026, 3, 8, 7), UnixAt(2026, 11, 1, 6)}, {1, 0},
                                       types, "EST5EDT,M3.2.0,M11.1.0");
    TTzifData data;
    ASSERT_TRUE(ParseTzif(bytes, data));
    const TIME_ZONE_INFORMATION i = ZoneRecordFromTzif(data, 2026);
    EXPECT_EQ(i.DaylightDate, Yearly(3, 0, 2, 2));
    EXPECT_EQ(i.StandardDate, Yearly(11, 0, 1, 2));
    EXPECT_EQ(i.StandardName, QStringLiteral("EST"));
}

TEST(ZoneRecordTest, FilesWithoutAFooter)
{
    const std::vector<TTestType> types{
        {-18000, false, "EST"}, {-14400, true, "EDT"}, {-21600, false, "CST"}};
    // Version 1: no footer; the last transition's offset holds after the table.
    TTzifData data;
    ASSERT_TRUE(ParseTzif(
        TzifBytes({UnixAt(2000, 3, 8, 7), UnixAt(2001, 1, 1, 6)}, {1, 2}, types, {}, 1), data));
    EXPECT_TRUE(data.Footer.isEmpty());
    TIME_ZONE_INFORMATION i = ZoneRecordFromTzif(data, 2026);
    // Type 2, CST at -21600 seconds, is the last in force: 21600 / 60 = 360.
    EXPECT_EQ(i.Bias, 360);
    EXPECT_EQ(i.DaylightDate.wMonth, 0);
    EXPECT_EQ(i.StandardName, QStringLiteral("CST"));
    // A table that still covers the year: its changes, as one-off rules.
    ASSERT_TRUE(ParseTzif(
        TzifBytes({UnixAt(2026, 3, 8, 7), UnixAt(2026, 11, 1, 6)}, {1, 0}, types, {}), data));
    i = ZoneRecordFromTzif(data, 2026);
    EXPECT_EQ(i.Bias, 300);
    // Without a footer nothing says that the pattern repeats, so the change stays a date: 07:00
    // UTC less five hours is 02:00.
    EXPECT_EQ(i.DaylightDate, OneOff(2026, 3, 8, 2));
    EXPECT_EQ(i.StandardDate, OneOff(2026, 11, 1, 2));
    // A malformed footer reads like none.
    ASSERT_TRUE(ParseTzif(TzifBytes({UnixAt(2000, 3, 8, 7)}, {2}, types, "EST5EDT,M3.2.0,"), data));
    // 360 comes from the table's CST; reading the footer's EST5 would give 300.
    EXPECT_EQ(ZoneRecordFromTzif(data, 2026).Bias, 360);
}

TEST(ZoneRecordTest, BrokenFilesAreRejected)
{
    const std::vector<TTestType> types{{-18000, false, "EST"}, {-14400, true, "EDT"}};
    const QByteArray good = TzifBytes({UnixAt(2026, 3, 8, 7), UnixAt(2026, 11, 1, 6)}, {1, 0},
                                      types, "EST5EDT,M3.2.0,M11.1.0");
    TTzifData data;
    ASSERT_TRUE(ParseTzif(good, data));
    // Every truncation that cuts into the data fails; none crashes.
    const qsizetype footerStart = good.lastIndexOf("EST5EDT") - 1;
    for (qsizetype n = 0; n < footerStart; ++n)
        EXPECT_FALSE(ParseTzif(good.left(n), data)) << n;
    // A type index out of range, an abbreviation index out of range, an absurd offset, descending
    // times.
    QByteArray bad = TzifBytes({UnixAt(2026, 3, 8, 7)}, {5}, types, "EST5");
    EXPECT_FALSE(ParseTzif(bad, data));
    bad = TzifBytes({UnixAt(2026, 11, 1, 6), UnixAt(2026, 3, 8, 7)}, {1, 0}, types, "EST5");
    EXPECT_FALSE(ParseTzif(bad, data));
    bad = TzifBytes({}, {}, {{999999, false, "X"}}, "EST5");
    EXPECT_FALSE(ParseTzif(bad, data));
    // Past the magic and version every header byte is 0xFF, so each count reads as 4294967295, far
    // beyond the 105 bytes present.
    EXPECT_FALSE(ParseTzif(QByteArray("TZif2") + QByteArray(100, '\xff'), data));
    EXPECT_FALSE(
        ParseTzif(QByteArray("not a zone file at all, but long enough to hold a header"), data));
}

TEST(ZoneRecordTest, DisplayNames)
{
    // The sign flips from bias to offset, and the minutes carry none of their own: -330 is +05:30,
    // 210 is -03:30.
    EXPECT_EQ(ZoneDisplayName(QStringLiteral("Asia/Kolkata"), -330),
              QStringLiteral("(UTC+05:30) Asia/Kolkata"));
    EXPECT_EQ(ZoneDisplayName(QStringLiteral("America/St_Johns"), 210),
              QStringLiteral("(UTC-03:30) America/St_Johns"));
    EXPECT_EQ(ZoneDisplayName(QStringLiteral("Etc/UTC"), 0), QStringLiteral("(UTC+00:00) Etc/UTC"));
}

} // namespace
