/*
 * Reads a POSIX TZ string from left to right without going back. ParsePosixTz drives a TCursor
 * whose methods take one piece of the grammar at a time and move the position; the first failure
 * ends the parse. The output may then be partly filled, so a caller has to drop it on false.
 */
#include "worldtime/PosixRuleU.h"

#include <cctype>

namespace {

class TCursor {
public:
    explicit TCursor(const QByteArray &text)
        : m_text(text)
    {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text.at(m_pos); }
    bool Take(char c)
    {
        // Peek gives '\0' at the end too, so without AtEnd a '\0' would match there and move past
        // the text.
        if (Peek() != c || AtEnd())
            return false;
        ++m_pos;
        return true;
    }

    // A zone name: three or more letters, or <...> of letters, digits, '+' and '-'.
    bool Name(std::string &name)
    {
        name.clear();
        if (Take('<')) {
            while (!AtEnd() && Peek() != '>') {
                const char c = Peek();
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
                    return false;
                name.push_back(c);
                ++m_pos;
            }
            return Take('>') && name.size() >= 3;
        }
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(Peek())))
            name.push_back(m_text.at(m_pos++));
        return name.size() >= 3;
    }

    bool Number(int maxValue, int &value)
    {
        value = 0;
        int digits = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (Peek() - '0');
            ++m_pos;
            // Checked after each digit, so value cannot overflow; leading zeros count toward the
            // three digits.
            if (++digits > 3 || value > maxValue)
                return false;
        }
        return digits > 0;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    bool Duration(int maxHours, int &seconds)
    {
        // The sign is kept apart from the hours so that -0:30 gives -1800.
        int sign = 1;
        if (Take('-'))
            sign = -1;
        else
            Take('+');
        int h = 0;
        int m = 0;
        int s = 0;
        if (!Number(maxHours, h))
            return false;
        if (Take(':')) {
            if (!Number(59, m))
                return false;
            if (Take(':') && !Number(59, s))
                return false;
        }
        seconds = sign * (h * 3600 + m * 60 + s);
        return true;
    }

    bool Date(TPosixDate &date)
    {
        if (Take('M')) {
            date.Kind = TPosixDate::TKind::MonthWeekDay;
            if (!Number(12, date.Month) || date.Month < 1 || !Take('.') || !Number(5, date.Week) ||
                date.Week < 1 || !Take('.') || !Number(6, date.WeekDay))
                return false;
        } else if (Take('J')) {
            date.Kind = TPosixDate::TKind::Julian1;
            if (!Number(365, date.Day) || date.Day < 1)
                return false;
        } else {
            date.Kind = TPosixDate::TKind::Julian0;
            if (!Number(365, date.Day))
                return false;
        }
        // 02:00 holds when no time follows: M10.5.0 gives Time 7200, M10.5.0/3 gives 10800.
        date.Time = 7200;
        if (Take('/'))
            return Duration(167, date.Time);
        return true;
    }

private:
    // The text is not copied and has to outlive the cursor.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

} // namespace

bool ParsePosixTz(const QByteArray &text, TPosixTz &tz)
{
    tz = TPosixTz{};
    TCursor c(text);
    if (!c.Name(tz.StdName) || !c.Duration(24, tz.StdOffset))
        return false;
    if (c.AtEnd())
        return true;
    tz.HasDst = true;
    if (!c.Name(tz.DstName))
        return false;
    // Daylight time is one hour ahead unless an offset follows. The POSIX sign makes that a
    // subtraction: CET-1CEST gives -3600 and -7200.
    tz.DstOffset = tz.StdOffset - 3600;
    if (!c.AtEnd() && c.Peek() != ',' && !c.Duration(24, tz.DstOffset))
        return false;
    if (c.AtEnd()) {
        // No rule given: the C library's default, the US rule.
        tz.Start = {TPosixDate::TKind::MonthWeekDay, 3, 2, 0, 0, 7200};
        tz.End = {TPosixDate::TKind::MonthWeekDay, 11, 1, 0, 0, 7200};
        return true;
    }
    // The operands run in order and stop at the first failure; the last one refuses trailing text.
    return c.Take(',') && c.Date(tz.Start) && c.Take(',') && c.Date(tz.End) && c.AtEnd();
}
