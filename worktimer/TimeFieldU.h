#pragma once

// The nine-character hhh:mm:ss form of the time adjustment field.

#include <QString>

/// The largest total the field can show: 999:59:59.
inline constexpr qint64 LargestFieldTotal = 999 * 3600 + 59 * 60 + 59;

/// The field's text for a total in seconds. A total of 1000 hours or more does
/// not fit the three hour digits and shows as the largest time, 999:59:59.
QString TimeFieldText(qint64 seconds);

/// The field's value in seconds: positions that are not digits count as 0;
/// minutes and seconds are not limited to 59 (000:99:99 gives 6039).
qint64 TimeFieldValue(const QString &text);

/// The hours changed by `delta`, within 0..999; the rest of the field is kept.
/// Gives the text unchanged when the step would leave that range.
QString StepTimeFieldHours(const QString &text, int delta);
