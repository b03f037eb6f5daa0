#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A local date and time as a floating count of days since 1899-12-30 00:00;
// the fraction is the time of day.
using TDateTime = double;

inline constexpr double SecsPerDay = 86400.0;
inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr TDateTime OneSecond = 1.0 / SecsPerDay;
inline constexpr TDateTime OneMinute = 1.0 / 1440.0;
inline constexpr TDateTime OneHour = 1.0 / 24.0;

/// The document's text form: at most 15 significant digits, no trailing zeros,
/// always a point ("39448", "39448.5416666667"); huge magnitudes get an exponent.
QString DateTimeToText(TDateTime value);

/// Parses the document's text form (point as separator, in every locale).
/// Returns false for empty or non-numeric text and for infinities or NaN.
bool TryTextToDateTime(const QString &text, TDateTime &value);

/// Builds a date-time from a calendar date and a time of day.
TDateTime EncodeDateTime(const QDate &date, const QTime &time);
TDateTime EncodeDate(const QDate &date);

/// The calendar date and the time of day of a date-time (milliseconds rounded).
/// Values outside the calendar's range give an invalid date.
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);

/// A local date-time as a QDateTime without any zone conversion (local time spec).
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime &value);

/// Milliseconds since 1899-12-30 of a date-time, rounded; the exact form for comparisons.
qint64 DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(qint64 msecs);
