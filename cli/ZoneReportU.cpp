/*
 * Prints the time zone table and answers what the local time is in one zone at a given moment, as
 * plain text or JSON. Both commands check their arguments first and build a fresh zone table. The
 * time query resolves its one word to a zone through the table, the user's clocks and then city
 * names, shifts a UTC moment into that zone, and takes the printed offset from the difference.
 * Wrong usage and names that resolve to nothing leave by exception, so a normal return means
 * success.
 */
#include "cli/ZoneReportU.h"

#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/LocalZoneU.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldClockRecordU.h"
#include "worldtime/ZoneNamesU.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdlib>

namespace {

QJsonObject RuleJson(const SYSTEMTIME &r)
{
    return QJsonObject{
        {QStringLiteral("month"), r.wMonth},       {QStringLiteral("occurrence"), r.wDay},
        {QStringLiteral("weekday"), r.wDayOfWeek}, {QStringLiteral("hour"), r.wHour},
        {QStringLiteral("minute"), r.wMinute},     {QStringLiteral("second"), r.wSecond}};
}

// Gives the fields in the order of RuleJson, with minute and second padded to two digits:
// 3/5/0/2:00:00 is the last Sunday of March at two o'clock, as occurrence 5 stands for the last
// one.
QString RuleText(const SYSTEMTIME &r)
{
    return QStringLiteral("%1/%2/%3/%4:%5:%6")
        .arg(r.wMonth)
        .arg(r.wDay)
        .arg(r.wDayOfWeek)
        .arg(r.wHour)
        .arg(r.wMinute, 2, 10, QLatin1Char('0'))
        .arg(r.wSecond, 2, 10, QLatin1Char('0'));
}

// The zone of the user's clock named `name`: the exact caption first, else one
// that differs only in case ("tokyo" for "Tokyo"). Null when no clock has it.
const TRegistryTimeZone *ZoneOfClockName(const TCliCall &call, const TRegistryTimeZones &zones,
                                         const QString &name, QString *caption)
{
    const IXMLConfigType root = ReadDataDocument(call);
    const std::vector<TWorldClockRecord> clocks = ReadWorldClocks(*root->WorldTime());
    // The exact pass goes through all clocks before the loose one starts, so an exact caption
    // further down still beats an earlier one that differs in case. Among equal captions the first
    // clock wins.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const TWorldClockRecord &clock : clocks)
            if (clock.Caption.compare(name, cs) == 0) {
                *caption = clock.Caption;
                return zones.FindByKey(clock.TimeZone);
            }
    return nullptr;
}

constexpr TDateTime UnixEpoch = 25569.0; // 1970-01-01 in days since 1899-12-30

} // namespace

int RunZones(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {});
    const TCliFormat format = args.Format();
    // Only JSON is tested for below, so without this check a CSV request would get the
    // tab-separated text.
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("zones has no --csv")};
    if (!args.Words().isEmpty())
        throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(args.Words().first())};
    const TRegistryTimeZones zones;
    QJsonArray rows;
    for (int i = 0; i < zones.Count(); ++i) {
        const TRegistryTimeZone &z = zones.Items(i);
        // The biases are minutes to add to local time to reach UTC, so their sign is opposite to
        // the offset that RunZoneTime prints: -60 is one hour ahead of UTC.
        const TIME_ZONE_INFORMATION &t = z.Info;
        if (format == TCliFormat::Json) {
            rows.append(QJsonObject{{QStringLiteral("key"), z.KeyName},
                                    {QStringLiteral("display_name"), z.DisplayName},
                                    {QStringLiteral("standard_name"), t.StandardName},
                                    {QStringLiteral("daylight_name"), t.DaylightName},
                                    {QStringLiteral("bias"), t.Bias},
                                    {QStringLiteral("standard_bias"), t.StandardBias},
                                    {QStringLiteral("daylight_bias"), t.DaylightBias},
                                    {QStringLiteral("standard_date"), RuleJson(t.StandardDate)},
                                    {QStringLiteral("daylight_date"), RuleJson(t.DaylightDate)}});
        } else {
            *call.Out << z.KeyName << '\t' << z.DisplayName << '\t' << t.StandardName << '\t'
                      << t.DaylightName << '\t' << t.Bias << '\t' << t.StandardBias << '\t'
                      << t.DaylightBias << '\t' << RuleText(t.StandardDate) << '\t'
                      << RuleText(t.DaylightDate) << '\n';
        }
    }
    // Text rows went out one by one, but JSON must be a single document, so its rows are written
    // only here; an empty table still gives an empty "zones" array.
    if (format == TCliFormat::Json)
        *call.Out << QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("zones"), rows}}).toJson());
    return CliOk;
}

int RunZoneTime(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {QStringLiteral("--utc")});
    const TCliFormat format = args.Format();
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("zone-time has no --csv")};
    if (args.Words().size() != 1)
        throw TCliUsageError{QStringLiteral("zone-time wants one zone key or clock name")};
    QDateTime utc = QDateTime::fromMSecsSinceEpoch(Clock().UtcMSecs(), Qt::UTC);
    if (args.HasValue(QStringLiteral("--utc"))) {
        utc = QDateTime::fromString(args.Value(QStringLiteral("--utc")), Qt::ISODateWithMs);
        if (!utc.isValid())
            throw TCliUsageError{QStringLiteral("--utc wants an ISO 8601 moment, not '%1'")
                                     .arg(args.Value(QStringLiteral("--utc")))};
        // This relabels the moment without moving it and must come before toUTC, which would
        // otherwise shift it by this computer's own zone. 12:00 stays 12:00, while 12:00+02:00
        // skips this step and becomes 10:00 below.
        if (utc.timeSpec() == Qt::LocalTime)
            utc.setTimeSpec(Qt::UTC); // a moment without an offset is read as UTC
        utc = utc.toUTC();
    }
    const TRegistryTimeZones zones;
    const QString &key = args.Words().first();
    QString caption;
    QString city;
    // Each lookup runs only when the one before found nothing: a zone key wins over a clock of the
    // same name, and the data document is not read for it.
    const TRegistryTimeZone *zone = zones.FindByKey(key);
    if (!zone)
        zone = ZoneOfClockName(call, zones, key, &caption);
    if (!zone) {
        // A city as the World Clock dialog finds it: "Mumbai", "Tokio", "München".
        const TDataPaths paths = ResolveDataPaths(call.DataDir, call.ExeDir);
        zone = TZoneNames(ZoneInfoDir(), paths.AssetsDir).ZoneNamed(zones, key, &city);
    }
    if (!zone)
        throw EBriskenError(QStringLiteral("no time zone, clock or city '%1'").arg(key));
    // Days with the time of day as fraction; the cast keeps the division from dropping it. Noon on
    // 1970-01-01 gives 25569.5.
    const TDateTime utcValue =
        UnixEpoch + static_cast<double>(utc.toMSecsSinceEpoch()) / MSecsPerDay;
    const TDateTime local = ZoneTimeFromUTC(*zone, utcValue);
    const QString localText =
        DateTimeToQDateTime(local).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QString utcText = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    // Day fractions are inexact in a double, so the minutes are rounded: five and a half hours may
    // come out just below 330, which truncation would turn into 329.
    const int offsetMinutes = static_cast<int>(std::lround((local - utcValue) * 1440.0));
    // The sign is written apart from the digits because an offset such as -30 has zero hours and
    // would lose it; it gives -00:30, and 330 gives +05:30.
    const QString offsetText = QStringLiteral("%1%2:%3")
                                   .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                   .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                                   .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
    if (format == TCliFormat::Json) {
        QJsonObject json{{QStringLiteral("key"), zone->KeyName},
                         {QStringLiteral("utc"), utcText},
                         {QStringLiteral("local"), localText},
                         {QStringLiteral("utc_offset"), offsetText}};
        if (!caption.isEmpty())
            json.insert(QStringLiteral("clock"), caption);
        if (!city.isEmpty())
            json.insert(QStringLiteral("city"), city);
        *call.Out << QString::fromUtf8(QJsonDocument(json).toJson());
    } else {
        *call.Out << localText << offsetText << ' ' << zone->KeyName;
        if (!caption.isEmpty() || !city.isEmpty())
            *call.Out << " (" << (caption.isEmpty() ? city : caption) << ')';
        *call.Out << '\n';
    }
    return CliOk;
}
