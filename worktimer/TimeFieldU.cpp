/*
 * Converts between a total in seconds and the field's fixed layout: hours at positions 0 to 2,
 * minutes at 4 and 5, seconds at 7 and 8. Reading goes by position and never fails, so half-typed
 * text still has a value.
 */
#include "worktimer/TimeFieldU.h"

#include "worktimer/WorkTimeU.h"

namespace {

// A position past the end or without an ASCII digit counts as 0 but still shifts the value, so
// "12" read as three digits gives 120, not 12.
qint64 Digits(const QString &text, qsizetype from, qsizetype count)
{
    qint64 value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = i < text.size() ? text.at(i) : QChar();
        value =
            value * 10 + (c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0);
    }
    return value;
}

QString Normalised(const QString &text)
{
    QString field = text.left(9).leftJustified(9, QLatin1Char('0'));
    for (qsizetype i = 0; i < 9; ++i)
        if (i != 3 && i != 6 && !field.at(i).isDigit())
            field[i] = QLatin1Char('0');
    field[3] = QLatin1Char(':');
    field[6] = QLatin1Char(':');
    return field;
}

} // namespace

QString TimeFieldText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return FormatWorkTime(qMin(seconds, LargestFieldTotal));
}

qint64 TimeFieldValue(const QString &text)
{
    return Digits(text, 0, 3) * 3600 + Digits(text, 4, 2) * 60 + Digits(text, 7, 2);
}

QString StepTimeFieldHours(const QString &text, int delta)
{
    const qint64 hours = Digits(text, 0, 3) + delta;
    if (hours < 0 || hours > 999)
        return text;
    // Full-length text keeps its tail exactly as typed; shorter or longer text is first brought
    // into shape, so "12" stepped by 1 becomes "121:00:00".
    const QString rest = text.size() == 9 ? text.mid(3) : Normalised(text).mid(3);
    return QString::number(hours).rightJustified(3, QLatin1Char('0')) + rest;
}
