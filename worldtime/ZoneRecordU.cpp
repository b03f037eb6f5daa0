#include "worldtime/ZoneRecordU.h"

#include "worldtime/CalendarU.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t UnixEpochDays = 25569; // 1970-01-01 as a TDateTime

QString ZoneName(const std::string &abbreviation)
{
    QString name =
        QString::fromLatin1(abbreviation.data(), static_cast<qsizetype>(abbreviation.size()));
    // Numeric abbreviations ("+0530") read better as an offset from UTC.
    if (name.startsWith(QLatin1Char('+')) || name.startsWith(QLatin1Char('-')))
        name.prepend(QLatin1String("UTC"));
    return name.left(ZoneNameMaxLength);
}

// Splits a signed number of seconds after midnight into the rule's time fields.
void SetRuleTime(SYSTEMTIME &rule, std::int64_t seconds)
{
    const std::int64_t hours = seconds >= 0 ? seconds / 3600 : -((-seconds + 3599) / 3600);
    const std::int64_t rest = seconds - hours * 3600;
    rule.wHour = static_cast<std::int16_t>(hours);
    rule.wMinute = static_cast<std::uint16_t>(rest / 60);
    rule.wSecond = static_cast<std::uint16_t>(rest % 60);
}

// A one-off rule of `year` for a local moment (seconds since 1970 in local
// time). A moment just outside the year is written as Jan 1 or Dec 31 with an
// hour outside 0-23, so the rule still belongs to `year`.
SYSTEMTIME OneOffRule(int year, std::int64_t localSecs)
{
    const std::int64_t yearStart =
        (static_cast<std::int64_t>(EncodeDayDate(year, 1, 1)) - UnixEpochDays) * 86400;
    const std::int64_t yearEnd =
        (static_cast<std::int64_t>(EncodeDayDate(year, 12, 31)) - UnixEpochDays) * 86400;
    SYSTEMTIME rule;
    rule.wYear = static_cast<std::uint16_t>(year);
    std::int64_t dayStart = 0;
    if (localSecs < yearStart) {
        rule.wMonth = 1;
        rule.wDay = 1;
        dayStart = yearStart;
    } else if (localSecs >= yearEnd + 86400) {
        rule.wMonth = 12;
        rule.wDay = 31;
        dayStart = yearEnd;
    } else {
        const std::int64_t days =
            localSecs >= 0 ? localSecs / 86400 : -((-localSecs + 86399) / 86400);
        const TDateTime date = static_cast<TDateTime>(days + UnixEpochDays);
        rule.wMonth = static_cast<std::uint16_t>(MonthOf(date));
        rule.wDay = static_cast<std::uint16_t>(DayOf(date));
        dayStart = days * 86400;
    }
    SetRuleTime(rule, localSecs - dayStart);
    return rule;
}

SYSTEMTIME RuleFromPosixDate(const TPosixDate &date, int year)
{
    SYSTEMTIME rule;
    if (date.Kind == TPosixDate::TKind::MonthWeekDay) {
        rule.wMonth = static_cast<std::uint16_t>(date.Month);
        rule.wDay = static_cast<std::uint16_t>(date.Week);
        rule.wDayOfWeek = static_cast<std::uint16_t>(date.WeekDay);
        SetRuleTime(rule, date.Time);
        return rule;
    }
    // Julian days name a date that moves with leap years: a one-off rule of `year`.
    int dayOfYear = date.Day; // zero-based, 29 February counted
    if (date.Kind == TPosixDate::TKind::Julian1)
        dayOfYear = date.Day - 1 + (IsLeapYear(year) && date.Day >= 60 ? 1 : 0);
    const auto localMidnight =
        (static_cast<std::int64_t>(EncodeDayDate(year, 1, 1)) + dayOfYear - UnixEpochDays) * 86400;
    return OneOffRule(year, localMidnight + date.Time);
}

TIME_ZONE_INFORMATION FixedRecord(int bias, const QString &name)
{
    TIME_ZONE_INFORMATION info;
    info.Bias = bias;
    info.StandardName = name;
    info.DaylightName = name;
    return info;
}

// The offset changes of a record in a UTC year: the offset in force at the
// year's start (seconds east) and each change within the year.
struct TOffsetHistory {
    int Initial = 0;
    std::vector<std::pair<std::int64_t, int>> Changes;
    friend bool operator==(const TOffsetHistory &, const TOffsetHistory &) = default;
};

std::int64_t YearStartUnix(int year)
{
    return (static_cast<std::int64_t>(EncodeDayDate(year, 1, 1)) - UnixEpochDays) * 86400;
}

std::int64_t ToUnixSecs(TDateTime t)
{
    return static_cast<std::int64_t>(
        std::llround((t - static_cast<double>(UnixEpochDays)) * 86400.0));
}

TDateTime FromUnixSecs(std::int64_t s)
{
    return static_cast<double>(UnixEpochDays) + static_cast<double>(s) / 86400.0;
}

int RecordOffsetAt(const TIME_ZONE_INFORMATION &info, std::int64_t unixSecs)
{
    const TDateTime utc = FromUnixSecs(unixSecs);
    return static_cast<int>(std::llround((ZoneTimeFromUTC(info, utc) - utc) * 86400.0));
}

TOffsetHistory RecordHistory(const TIME_ZONE_INFORMATION &info, int year)
{
    const std::int64_t from = YearStartUnix(year);
    const std::int64_t to = YearStartUnix(year + 1);
    TOffsetHistory h;
    h.Initial = RecordOffsetAt(info, from);
    TDateTime start = 0;
    TDateTime end = 0;
    int s = 0;
    int d = 0;
    if (GetTransitions(info, year, start, end, s, d)) {
        std::vector<std::int64_t> moments{ToUnixSecs(start + s / 1440.0),
                                          ToUnixSecs(end + d / 1440.0)};
        std::sort(moments.begin(), moments.end());
        int current = h.Initial;
        for (const std::int64_t m : moments) {
            if (m <= from || m >= to)
                continue;
            const int after = RecordOffsetAt(info, m);
            if (after != current)
                h.Changes.emplace_back(m, after);
            current = after;
        }
    }
    return h;
}

TOffsetHistory TableHistory(const TTzifData &data, int year)
{
    const std::int64_t from = YearStartUnix(year);
    const std::int64_t to = YearStartUnix(year + 1);
    TOffsetHistory h;
    h.Initial = data.TypeAt(from).UtOffset;
    int current = h.Initial;
    for (size_t i = 0; i < data.Times.size(); ++i) {
        const std::int64_t t = data.Times[i];
        if (t <= from || t >= to)
            continue;
        const int after = data.Types[data.TypeIndex[i]].UtOffset;
        if (after != current)
            h.Changes.emplace_back(t, after);
        current = after;
    }
    return h;
}

// A record made from the table's changes of one year: none (a fixed offset)
// or one excursion and back (one-off rules). Nothing for other patterns.
std::optional<TIME_ZONE_INFORMATION> RecordFromTable(const TTzifData &data, int year)
{
    const TOffsetHistory h = TableHistory(data, year);
    const TTzifType &first = data.TypeAt(YearStartUnix(year));
    if (h.Changes.empty())
        return FixedRecord(-first.UtOffset / 60, ZoneName(first.Abbreviation));
    if (h.Changes.size() != 2 || h.Changes[1].second != h.Initial)
        return std::nullopt;
    const std::int64_t t1 = h.Changes[0].first;
    const std::int64_t t2 = h.Changes[1].first;
    const TTzifType &middle = data.TypeAt(t1);
    // Standard time is the type the file does not mark as daylight time; with
    // equal marks, the one in force at the year's start.
    const bool outerIsStandard = !(first.IsDst && !middle.IsDst);
    const TTzifType &standard = outerIsStandard ? first : middle;
    const TTzifType &daylight = outerIsStandard ? middle : first;
    TIME_ZONE_INFORMATION info;
    info.Bias = -standard.UtOffset / 60;
    info.DaylightBias = (standard.UtOffset - daylight.UtOffset) / 60;
    info.StandardName = ZoneName(standard.Abbreviation);
    info.DaylightName = ZoneName(daylight.Abbreviation);
    // Each change is written in the local time in force before it.
    const SYSTEMTIME firstChange = OneOffRule(year, t1 + first.UtOffset);
    const SYSTEMTIME secondChange = OneOffRule(year, t2 + middle.UtOffset);
    info.DaylightDate = outerIsStandard ? firstChange : secondChange;
    info.StandardDate = outerIsStandard ? secondChange : firstChange;
    return info;
}

} // namespace

TIME_ZONE_INFORMATION ZoneRecordFromPosix(const TPosixTz &tz, int year)
{
    if (!tz.HasDst)
        return FixedRecord(tz.StdOffset / 60, ZoneName(tz.StdName));
    TIME_ZONE_INFORMATION info;
    info.Bias = tz.StdOffset / 60;
    info.DaylightBias = (tz.DstOffset - tz.StdOffset) / 60;
    info.StandardName = ZoneName(tz.StdName);
    info.DaylightName = ZoneName(tz.DstName);
    info.DaylightDate = RuleFromPosixDate(tz.Start, year);
    info.StandardDate = RuleFromPosixDate(tz.End, year);
    if (info.DaylightBias > 0) {
        // Daylight time behind standard time: the other one is the standard time.
        info.Bias = tz.DstOffset / 60;
        info.DaylightBias = -info.DaylightBias;
        std::swap(info.StandardName, info.DaylightName);
        std::swap(info.StandardDate, info.DaylightDate);
    }
    TDateTime start = 0;
    TDateTime end = 0;
    int s = 0;
    int d = 0;
    if (GetTransitions(info, year, start, end, s, d)) {
        // Daylight time from before the year's start to after its end: a fixed offset.
        const TDateTime shift = (s - d) / 1440.0;
        if (start <= EncodeDayDate(year, 1, 1) && end - shift >= EncodeDayDate(year + 1, 1, 1))
            return FixedRecord(d, info.DaylightName);
    }
    return info;
}

TIME_ZONE_INFORMATION ZoneRecordFromTzif(const TTzifData &data, int year)
{
    TPosixTz tz;
    const bool hasRule = !data.Footer.isEmpty() && ParsePosixTz(data.Footer, tz);
    if (hasRule) {
        const TIME_ZONE_INFORMATION fromRule = ZoneRecordFromPosix(tz, year);
        // The footer governs after the table's last transition.
        if (data.Times.empty() || data.Times.back() <= YearStartUnix(year) ||
            RecordHistory(fromRule, year) == TableHistory(data, year))
            return fromRule;
        if (const auto fromTable = RecordFromTable(data, year))
            return *fromTable;
        return fromRule;
    }
    if (const auto fromTable = RecordFromTable(data, year))
        return *fromTable;
    // No rule and a pattern one record cannot hold: the offset in force at the year's end.
    const TTzifType &last = data.TypeAt(YearStartUnix(year + 1) - 1);
    return FixedRecord(-last.UtOffset / 60, ZoneName(last.Abbreviation));
}

bool ReadZoneRecord(const QString &path, int year, TIME_ZONE_INFORMATION &info)
{
    QFile file(path);
    // Zone files are a few kilobytes; anything far larger is not one.
    constexpr qint64 MaxZoneFileSize = 1 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxZoneFileSize)
        return false;
    TTzifData data;
    if (!ParseTzif(file.read(MaxZoneFileSize), data))
        return false;
    info = ZoneRecordFromTzif(data, year);
    return true;
}

QString ZoneDisplayName(const QString &keyName, int bias)
{
    const int east = -bias;
    const int a = std::abs(east);
    return QStringLiteral("(UTC%1%2:%3) %4")
        .arg(east < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'))
        .arg(keyName);
}
