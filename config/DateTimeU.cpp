/*
 * Converts day-count doubles to and from decimal text, Qt date and time values, and whole
 * milliseconds. DateOf and TimeOf both start from DateTimeToMSecs, so they share one rounding: a
 * time that rounds up to midnight also moves the date on. Before the base date the whole part
 * counts backward while the fraction still adds time within that day, and encoders and decoders
 * must agree on this.
 */
#include "config/DateTimeU.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

const QDate &BaseDate()
{
    static const QDate base(1899, 12, 30);
    return base;
}

} // namespace

QString DateTimeToText(TDateTime value)
{
    if (value == 0.0) // also folds -0 into "0"
        return QStringLiteral("0");
    char buf[64];
    // Fifteen significant digits drop the binary noise of a double, so 0.1 + 0.2 is written as
    // 0.3.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, res.ptr);
    // The exponent form is "1E300" / "1.5E-7": no plus sign, no leading zeros.
    auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        // std::to_chars pads the exponent to two digits: "1.5e-07" splits into "1.5" and "-07" and
        // is rebuilt as "1.5E-7".
        std::string exponent = text.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
            exponent.erase(0, 1);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        text = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    return QString::fromLatin1(text.c_str());
}

bool TryTextToDateTime(const QString &text, TDateTime &value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    // std::from_chars takes no leading plus; a lone "+" leaves an empty range and fails.
    if (first != last && *first == '+')
        ++first;
    if (first == last)
        return false;
    double parsed = 0;
    auto res = std::from_chars(first, last, parsed, std::chars_format::general);
    // Rejects trailing characters, as in "12x", and the "inf" and "nan" that std::from_chars
    // accepts. On failure the output stays untouched.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

TDateTime EncodeDate(const QDate &date)
{
    // QDate::daysTo gives 0 for an invalid date, which therefore encodes as the base date.
    return static_cast<double>(BaseDate().daysTo(date));
}

TDateTime EncodeDateTime(const QDate &date, const QTime &time)
{
    const double frac = time.msecsSinceStartOfDay() / MSecsPerDay;
    const double day = EncodeDate(date);
    // Before the base date the fraction still counts forward within the day.
    return day >= 0 ? day + frac : day - frac;
}

qint64 DateTimeToMSecs(TDateTime value)
{
    // Negative values keep the time of day in the positive fraction (-1.25 is
    // 29 December 1899, 06:00), so split day and fraction before scaling.
    const double day = std::trunc(value);
    const double frac = std::fabs(value - day);
    const double ms = day * MSecsPerDay + std::round(frac * MSecsPerDay);
    // Casting a double beyond the qint64 range is undefined, so such values saturate. The negated
    // test also catches NaN, which becomes the maximum.
    if (!(std::fabs(ms) < 9.0e18))
        return ms < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return static_cast<qint64>(ms);
}

TDateTime MSecsToDateTime(qint64 msecs)
{
    const qint64 msPerDay = 86400000;
    qint64 day = msecs / msPerDay;
    qint64 rest = msecs % msPerDay;
    // Floors the day so that the rest is a time of day: -64800000 first gives day 0, then day -1
    // with rest 21600000, hence -1.25.
    if (rest < 0) {
        day -= 1;
        rest += msPerDay;
    }
    const double frac = static_cast<double>(rest) / MSecsPerDay;
    const double d = static_cast<double>(day);
    return d >= 0 ? d + frac : d - frac;
}

QDate DateOf(TDateTime value)
{
    const qint64 ms = DateTimeToMSecs(value);
    // Keep well inside QDate's range; anything beyond is no real date.
    if (ms > 3'000'000LL * 86400000LL || ms < -3'000'000LL * 86400000LL)
        return {};
    // Division truncates toward zero, so a negative remainder means the day before.
    qint64 day = ms / 86400000;
    if (ms % 86400000 < 0)
        --day;
    return BaseDate().addDays(day);
}

QTime TimeOf(TDateTime value)
{
    qint64 ms = DateTimeToMSecs(value) % 86400000;
    if (ms < 0)
        ms += 86400000;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    return QDateTime(DateOf(value), TimeOf(value));
}

TDateTime QDateTimeToDateTime(const QDateTime &value)
{
    return EncodeDateTime(value.date(), value.time());
}
