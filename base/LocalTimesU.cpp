#include "base/LocalTimesU.h"

#include "base/ClockU.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 DayMs = 86'400'000;

// `value` in decimal, as "%0*d" writes it: at least `width` characters, zeros
// after a minus sign. Reports write two dates per row, and printf's parsing of
// its format was the largest part of writing one.
char *PutNumber(char *out, int value, int width)
{
    unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) {
        *out++ = '-';
        --width;
    }
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (; width > n; --width)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// "yyyy-MM-ddTHH:mm:ss" (or the basic form without separators) followed by
// `suffix`.
QString FormatDateTime(TDateTime value, bool basic, QLatin1StringView suffix)
{
    int year = 0, month = 0, day = 0;
    DateOf(value).getDate(&year, &month, &day);
    const QTime time = TimeOf(value);
    char text[80]; // room for any int the year could be, and the longest suffix
    char *p = PutNumber(text, year, 4);
    const auto separator = [&p, basic](char c) {
        if (!basic)
            *p++ = c;
    };
    separator('-');
    p = PutNumber(p, month, 2);
    separator('-');
    p = PutNumber(p, day, 2);
    *p++ = 'T';
    p = PutNumber(p, time.hour(), 2);
    separator(':');
    p = PutNumber(p, time.minute(), 2);
    separator(':');
    p = PutNumber(p, time.second(), 2);
    for (const char c : suffix)
        *p++ = c;
    return QString::fromLatin1(text, p - text);
}

} // namespace

TLocalTimes::TLocalTimes()
    : m_zone(Clock().LocalZoneId().toUtf8())
{}

int TLocalTimes::OffsetSecs(TDateTime local)
{
    const qint64 msecs = DateTimeToMSecs(local);
    if (msecs >= m_validFrom && msecs < m_validTo)
        return m_offset;
    if (!m_zone.isValid()) {
        constexpr qint64 quarterMs = 900'000;
        m_offset = QDateTime(DateOf(local), TimeOf(local), Qt::LocalTime).offsetFromUtc();
        m_validFrom = msecs - msecs % quarterMs;
        m_validTo = m_validFrom + quarterMs;
        return m_offset;
    }
    const QDateTime at(DateOf(local), TimeOf(local), m_zone);
    m_offset = at.offsetFromUtc();
    // The offset holds until the zone's next change; a day's margin on each
    // side keeps the wall times that a change skips or repeats out of it.
    const QTimeZone::OffsetData before = m_zone.previousTransition(at);
    const QTimeZone::OffsetData after = m_zone.nextTransition(at);
    // Wall time counted from 1899-12-30, as DateTimeToMSecs counts.
    const qint64 toWallMs = qint64(m_offset) * 1000 + 25'569 * DayMs;
    m_validFrom = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() + toWallMs + DayMs
                                         : std::numeric_limits<qint64>::min();
    m_validTo = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() + toWallMs - DayMs
                                      : std::numeric_limits<qint64>::max();
    // Near a change: this wall time alone.
    if (msecs < m_validFrom || msecs >= m_validTo) {
        m_validFrom = msecs;
        m_validTo = msecs + 1;
    }
    return m_offset;
}

QString TLocalTimes::Iso(TDateTime local)
{
    const int offset = OffsetSecs(local);
    const int abs = offset < 0 ? -offset : offset;
    char zone[16];
    zone[0] = offset < 0 ? '-' : '+';
    char *p = PutNumber(zone + 1, abs / 3600, 2);
    *p++ = ':';
    p = PutNumber(p, abs % 3600 / 60, 2);
    return FormatDateTime(local, false, QLatin1StringView(zone, p - zone));
}

QString TLocalTimes::UtcBasic(TDateTime local)
{
    const qint64 ms = DateTimeToMSecs(local) - qint64(OffsetSecs(local)) * 1000;
    return FormatDateTime(MSecsToDateTime(ms), true, QLatin1StringView("Z"));
}

qint64 TLocalTimes::Seconds(TDateTime from, TDateTime to)
{
    const qint64 local = std::llround((to - from) * SecsPerDay);
    return local - (OffsetSecs(to) - OffsetSecs(from));
}

QString ShortTimeFormatWithoutSeconds()
{
    return TimeFormatWithoutSeconds(QLocale::system().timeFormat(QLocale::ShortFormat));
}

QString TimeFormatWithoutSeconds(QString format)
{
    // Drop the seconds together with the separator before them ("HH:mm:ss" -> "HH:mm").
    static const QRegularExpression seconds(QStringLiteral("[^Hhmap]?s+(\\.z+)?"));
    format.remove(seconds);
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    return format.trimmed();
}
