/*
 * Converts between day-count date-times and Gregorian dates in integer arithmetic. Reading a date
 * goes through WholeDays, a shift to the 1970 epoch and CivilFromDays; EncodeDayDate goes the
 * opposite way through DaysFromCivil. Both directions count years from March, so the leap day
 * comes last in its year and one formula gives the month starts.
 */
#include "worldtime/CalendarU.h"

#include <cmath>
#include <cstdint>

namespace {

// Day 0 of TDateTime (1899-12-30) counted from 1970-01-01.
constexpr std::int64_t DateTimeEpochDays = -25569;

// Days since 1970-01-01 of a civil date (proleptic Gregorian), exact for any year.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    // January and February belong to the previous March-based year. For 1970-01-01 this gives y
    // 1969, mp 10 and doy 306, and the last line ends in 719468 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct TCivil {
    int Year;
    int Month;
    int Day;
};

TCivil CivilFromDays(std::int64_t z)
{
    z += 719468;
    // Division truncates toward zero, so a negative count is first moved down to get the floor;
    // doe then stays within 0 ... 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, doe 146096, this is
    // 145999 / 365 = 399; without the final term it would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Whole days of a date-time; values beyond any calendar are clamped so the
// arithmetic stays defined.
std::int64_t WholeDays(TDateTime t)
{
    // NaN and infinity count as day 0, 1899-12-30.
    if (!std::isfinite(t))
        return 0;
    const double limit = 1e9;
    const double days = std::trunc(t);
    return static_cast<std::int64_t>(days > limit ? limit : (days < -limit ? -limit : days));
}

TCivil CivilOf(TDateTime t)
{
    return CivilFromDays(WholeDays(t) + DateTimeEpochDays);
}

} // namespace

int YearOf(TDateTime t)
{
    return CivilOf(t).Year;
}

int MonthOf(TDateTime t)
{
    return CivilOf(t).Month;
}

int DayOf(TDateTime t)
{
    return CivilOf(t).Day;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonthOf(int year, int month)
{
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

int DaysInMonth(TDateTime t)
{
    const TCivil c = CivilOf(t);
    return DaysInMonthOf(c.Year, c.Month);
}

// The added 7 keeps the remainder non-negative before 1970: days -1 gives (-1 + 7 + 4) % 7 = 3, so
// the result is 4, a Wednesday.
int DayOfWeek(TDateTime t)
{
    const std::int64_t days = WholeDays(t) + DateTimeEpochDays;
    // 1970-01-01 was a Thursday (5).
    const std::int64_t wd = ((days % 7) + 7 + 4) % 7; // 0 = Sunday
    return static_cast<int>(wd) + 1;
}

TDateTime EncodeDayDate(int year, int month, int day)
{
    return static_cast<TDateTime>(DaysFromCivil(year, month, day) - DateTimeEpochDays);
}
