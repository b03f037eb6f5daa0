/*
 * Checks the calendar helpers against fixed dates: leap years, month lengths, and the year, month,
 * day and weekday read back from a day number counted from 1899-12-30.
 */
#include "worldtime/CalendarU.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarTest, LeapYears)
{
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2026));
}

TEST(CalendarTest, DaysInMonthFollowsTheYearOfTheValue)
{
    struct TCase {
        int Year, Month, Days;
    };
    const TCase cases[] = {{2024, 2, 29}, {2026, 2, 28}, {1900, 2, 28}, {2000, 2, 29},
                           {2026, 4, 30}, {2026, 6, 30}, {2026, 9, 30}, {2026, 11, 30},
                           {2026, 1, 31}, {2026, 12, 31}};
    for (const TCase &c : cases) {
        // Day 15 at 18:00: the time of day must not affect the month's length.
        EXPECT_EQ(DaysInMonth(EncodeDayDate(c.Year, c.Month, 15) + 0.75), c.Days)
            << c.Year << "-" << c.Month;
        EXPECT_EQ(DaysInMonthOf(c.Year, c.Month), c.Days);
    }
    // A month outside 1 to 12 yields 0 days.
    EXPECT_EQ(DaysInMonthOf(2026, 0), 0);
    EXPECT_EQ(DaysInMonthOf(2026, 13), 0);
}

TEST(CalendarTest, DatePartsAndWeekdays)
{
    // 45658 is 2025-01-01, a Wednesday.
    EXPECT_EQ(EncodeDayDate(2025, 1, 1), 45658.0);
    EXPECT_EQ(YearOf(45658.999), 2025);
    EXPECT_EQ(MonthOf(45658.5), 1);
    // 45657.5 is noon on 31 December 2024.
    EXPECT_EQ(DayOf(45657.5), 31);
    EXPECT_EQ(YearOf(45657.5), 2024);
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(DayOfWeek(45658.0), 4);
    EXPECT_EQ(DayOfWeek(0.0), 7); // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDayDate(2024, 3, 31)), 1);
    // The integer part truncates toward zero: -0.5 is still 1899-12-30.
    EXPECT_EQ(DayOf(-0.5), 30);
    EXPECT_EQ(YearOf(-0.5), 1899);
    EXPECT_EQ(DayOf(-1.5), 29);
}

} // namespace
