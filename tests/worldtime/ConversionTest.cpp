#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worldtime/CalendarU.h"
#include "worldtime/TimeZonesU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

SYSTEMTIME Rule(int month, int weekday, int occurrence, int hour, int year = 0, int day = 0)
{
    SYSTEMTIME r;
    r.wYear = static_cast<std::uint16_t>(year);
    r.wMonth = static_cast<std::uint16_t>(month);
    r.wDayOfWeek = static_cast<std::uint16_t>(weekday);
    r.wDay = static_cast<std::uint16_t>(year != 0 ? day : occurrence);
    r.wHour = static_cast<std::int16_t>(hour);
    return r;
}

// The worked example: US Eastern.
TIME_ZONE_INFORMATION Eastern()
{
    TIME_ZONE_INFORMATION i;
    i.Bias = 300;
    i.DaylightBias = -60;
    i.DaylightDate = Rule(3, 0, 2, 2);
    i.StandardDate = Rule(11, 0, 1, 2);
    return i;
}

// A southern zone: daylight from the first Sunday of October to the first Sunday of April.
TIME_ZONE_INFORMATION Sydney()
{
    TIME_ZONE_INFORMATION i;
    i.Bias = -600;
    i.DaylightBias = -60;
    i.DaylightDate = Rule(10, 0, 1, 2);
    i.StandardDate = Rule(4, 0, 1, 3);
    return i;
}

TDateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0)
{
    return EncodeDayDate(y, mo, d) + h / 24.0 + mi / 1440.0 + s / 86400.0;
}

::testing::AssertionResult SameMs(TDateTime a, TDateTime b)
{
    if (std::llround(a * 86400000.0) == std::llround(b * 86400000.0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << DateTimeToText(a).toStdString() << " != " << DateTimeToText(b).toStdString();
}

TEST(ConversionTest, NthWeekdayOfMonth)
{
    struct TCase {
        int Year, Month, Occurrence, Weekday, Day;
    };
    const TCase cases[] = {
        {2024, 3, 2, 1, 10},  // worked example: second Sunday of March 2024
        {2024, 11, 1, 1, 3},  // first Sunday of November 2024
        {2024, 3, 5, 1, 31},  // last Sunday of March 2024 is the 31st
        {2024, 10, 5, 1, 27}, // last Sunday of October 2024
        {2026, 2, 1, 1, 1},   // February 2026 begins on a Sunday
        {2026, 2, 4, 7, 28},  // the fourth Saturday is the 28th, never later
        {2026, 2, 5, 1, 22},  // last Sunday of a 28-day February
        {2024, 2, 5, 5, 29},  // last Thursday of February 2024 (leap day)
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NthWeekdayOfMonth(c.Year, c.Month, c.Occurrence, c.Weekday),
                  EncodeDayDate(c.Year, c.Month, c.Day))
            << c.Year << "-" << c.Month << " #" << c.Occurrence << " wd " << c.Weekday;
    EXPECT_EQ(NthWeekdayOfMonth(2024, 3, 0, 1), 0.0);
    EXPECT_EQ(NthWeekdayOfMonth(2024, 3, 6, 1), 0.0);
    EXPECT_EQ(NthWeekdayOfMonth(2024, 13, 1, 1), 0.0);
}

TEST(ConversionTest, RuleDateForms)
{
    EXPECT_TRUE(SameMs(RuleDate(Rule(3, 0, 2, 2), 2024), At(2024, 3, 10, 2)));
    EXPECT_EQ(RuleDate(Rule(0, 0, 2, 2), 2024), 0.0);
    // One-off rules name their year only.
    EXPECT_TRUE(SameMs(RuleDate(Rule(4, 0, 0, 3, 2010, 4), 2010), At(2010, 4, 4, 3)));
    EXPECT_EQ(RuleDate(Rule(4, 0, 0, 3, 2010, 4), 2011), 0.0);
    // Hours outside 0-23 count from the day's midnight.
    EXPECT_TRUE(SameMs(RuleDate(Rule(3, 0, 5, -1), 2026), At(2026, 3, 28, 23)));
    EXPECT_TRUE(SameMs(RuleDate(Rule(3, 4, 4, 50), 2026), At(2026, 3, 28, 2)));
}

TEST(ConversionTest, WorkedExample)
{
    TDateTime start = 0, end = 0;
    int s = 0, d = 0;
    ASSERT_TRUE(GetTransitions(Eastern(), 2024, start, end, s, d));
    EXPECT_TRUE(SameMs(start, At(2024, 3, 10, 2)));
    EXPECT_TRUE(SameMs(end, At(2024, 11, 3, 2)));
    EXPECT_EQ(s, 300);
    EXPECT_EQ(d, 240);
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(Eastern(), At(2024, 7, 1, 12)), At(2024, 7, 1, 8)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(Eastern(), At(2024, 1, 15, 12)), At(2024, 1, 15, 7)));
}

TEST(ConversionTest, NoDaylightWhenEitherRuleIsEmpty)
{
    TIME_ZONE_INFORMATION i = Eastern();
    i.DaylightDate.wMonth = 0;
    TDateTime start = 0, end = 0;
    int s = 0, d = 0;
    EXPECT_FALSE(GetTransitions(i, 2024, start, end, s, d));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2024, 7, 1, 12)), At(2024, 7, 1, 7)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(i, At(2024, 7, 1, 7), true), At(2024, 7, 1, 12)));
}

TEST(ConversionTest, OneOffRulesApplyInTheirYearOnly)
{
    TIME_ZONE_INFORMATION i = Eastern();
    i.DaylightDate = Rule(3, 0, 0, 2, 2010, 14);
    i.StandardDate = Rule(11, 0, 0, 2, 2010, 7);
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2010, 7, 1, 12)), At(2010, 7, 1, 8)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2011, 7, 1, 12)), At(2011, 7, 1, 7)));
}

TEST(ConversionTest, BoundariesOfDaylightTime)
{
    const TIME_ZONE_INFORMATION e = Eastern();
    const TDateTime startUtc = At(2024, 3, 10, 7);
    const TDateTime endUtc = At(2024, 11, 3, 6);
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, startUtc), At(2024, 3, 10, 3)));
    // Within the tolerance before the start: already daylight time.
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, startUtc - TimeTolerance / 2), At(2024, 3, 10, 3)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, startUtc - 1.0 / 86400.0), At(2024, 3, 10, 1, 59, 59)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, endUtc), At(2024, 11, 3, 1)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, endUtc - 1.0 / 86400.0), At(2024, 11, 3, 1, 59, 59)));
}

TEST(ConversionTest, SouthernZone)
{
    const TIME_ZONE_INFORMATION z = Sydney();
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(z, At(2026, 1, 15, 0)), At(2026, 1, 15, 11)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(z, At(2026, 12, 15, 0)), At(2026, 12, 15, 11)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(z, At(2026, 7, 15, 0)), At(2026, 7, 15, 10)));
    // 5 April 2026 03:00 daylight = 16:00 UTC on the 4th; 4 October 02:00 standard = 16:00 UTC on
    // the 3rd.
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(z, At(2026, 4, 4, 16)), At(2026, 4, 5, 2)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(z, At(2026, 10, 3, 16)), At(2026, 10, 4, 3)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(z, At(2026, 1, 15, 11), false), At(2026, 1, 15, 0)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(z, At(2026, 7, 15, 10), false), At(2026, 7, 15, 0)));
}

TEST(ConversionTest, NewYearTakesTheRulesOfTheUtcYear)
{
    // A zone east of Greenwich whose daylight time begins at the very start of 2027 (local).
    TIME_ZONE_INFORMATION i;
    i.Bias = -120;
    i.DaylightBias = -60;
    i.DaylightDate = Rule(1, 0, 0, 0, 2027, 1);
    i.StandardDate = Rule(6, 0, 0, 0, 2027, 1);
    // 23:30 UTC on 31 December 2026 is 1 January locally, but the rules of 2026 hold.
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2026, 12, 31, 23, 30)), At(2027, 1, 1, 1, 30)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2027, 1, 1, 0, 30)), At(2027, 1, 1, 3, 30)));
    const TIME_ZONE_INFORMATION e = Eastern();
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(e, At(2026, 12, 31, 23, 30)), At(2026, 12, 31, 18, 30)));
    EXPECT_TRUE(
        SameMs(ZoneTimeFromUTC(Sydney(), At(2026, 12, 31, 23, 30)), At(2027, 1, 1, 10, 30)));
}

TEST(ConversionTest, RepeatedAndSkippedHours)
{
    const TIME_ZONE_INFORMATION e = Eastern();
    // 3 November 2024 01:30 happens twice.
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 11, 3, 1, 30), false), At(2024, 11, 3, 6, 30)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 11, 3, 1, 30), true), At(2024, 11, 3, 5, 30)));
    // 10 March 2024 02:30 never happens.
    EXPECT_EQ(UTCFromZoneTime(e, At(2024, 3, 10, 2, 30), false), 0.0);
    EXPECT_EQ(UTCFromZoneTime(e, At(2024, 3, 10, 2, 30), true), 0.0);
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 3, 10, 3, 0), false), At(2024, 3, 10, 7)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 3, 10, 1, 59), false), At(2024, 3, 10, 6, 59)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 7, 1, 8), false), At(2024, 7, 1, 12)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(e, At(2024, 11, 3, 2, 0), true), At(2024, 11, 3, 7)));
}

TEST(ConversionTest, DaylightBehindStandardTime)
{
    // Casablanca in 2026: +01 all year except Ramadan at +00.
    TIME_ZONE_INFORMATION i;
    i.Bias = -60;
    i.DaylightBias = 60;
    i.DaylightDate = Rule(2, 0, 0, 3, 2026, 15);
    i.StandardDate = Rule(3, 0, 0, 2, 2026, 22);
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2026, 3, 1, 12)), At(2026, 3, 1, 12)));
    EXPECT_TRUE(SameMs(ZoneTimeFromUTC(i, At(2026, 6, 1, 12)), At(2026, 6, 1, 13)));
    // 15 February 02:00-03:00 happens twice; 22 March 02:00-03:00 never.
    EXPECT_TRUE(SameMs(UTCFromZoneTime(i, At(2026, 2, 15, 2, 30), false), At(2026, 2, 15, 1, 30)));
    EXPECT_TRUE(SameMs(UTCFromZoneTime(i, At(2026, 2, 15, 2, 30), true), At(2026, 2, 15, 2, 30)));
    EXPECT_EQ(UTCFromZoneTime(i, At(2026, 3, 22, 2, 30), false), 0.0);
    EXPECT_TRUE(SameMs(UTCFromZoneTime(i, At(2026, 3, 1, 12), false), At(2026, 3, 1, 12)));
}

TEST(ConversionTest, LocalTimeUsesTheComputersZone)
{
    TManualClock clock;
    TClockOverride use(clock);
    clock.SetLocalZoneId(QStringLiteral("America/New_York"));
    EXPECT_TRUE(SameMs(UTCFromLocalTime(At(2026, 7, 1, 8), false), At(2026, 7, 1, 12)));
    EXPECT_EQ(GetTimeZoneInformation(2026).Bias, 300);
    // A change of the computer's zone counts from the next conversion on.
    clock.SetLocalZoneId(QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(SameMs(UTCFromLocalTime(At(2026, 7, 1, 8), false), At(2026, 7, 1, 6)));
    // TZ may hold a rule instead of a name.
    clock.SetLocalZoneId(QStringLiteral("EST5EDT,M3.2.0,M11.1.0"));
    EXPECT_TRUE(SameMs(UTCFromLocalTime(At(2026, 1, 1, 8), false), At(2026, 1, 1, 13)));
    // Unknown, empty, escaping or absurd names read as UTC.
    const QString bad[] = {QStringLiteral("No/Such_Zone"), QString(),
                           QStringLiteral("../../../etc/passwd"), QString(10000, QLatin1Char('x')),
                           QStringLiteral("/etc/passwd")};
    for (const QString &id : bad) {
        clock.SetLocalZoneId(id);
        EXPECT_TRUE(SameMs(UTCFromLocalTime(At(2026, 7, 1, 8), false), At(2026, 7, 1, 8)))
            << id.left(40).toStdString();
    }
}

} // namespace
