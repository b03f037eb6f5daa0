#pragma once

#include "config/DateTimeU.h"

// Gregorian calendar helpers on the integer part of a date-time (truncated
// toward zero), as the zone rule arithmetic needs them.

int YearOf(TDateTime t);
/// 1 ... 12.
int MonthOf(TDateTime t);
/// 1 ... 31.
int DayOf(TDateTime t);
bool IsLeapYear(int year);
/// 28 ... 31 for the month of `t`.
int DaysInMonth(TDateTime t);
/// 28 ... 31 for a month of a year; 0 for a month outside 1 ... 12.
int DaysInMonthOf(int year, int month);
/// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime t);
/// The date at 00:00; no range check (day 0 is the last day of the month before).
TDateTime EncodeDayDate(int year, int month, int day);
