// The alarms, zones, zone-time and time-query commands.
#include "base/ClockU.h"
#include "tests/cli/CliRun.h"
#include "tests/support/ManualClock.h"
#include "worldtime/TimeZonesU.h"

#include "tests/support/TestNeeds.h"
#include "tests/timesync/ChronyServer.h"
#include "tests/timesync/FakeSntpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

// Parses standard output as one JSON object. Output that is not JSON gives an empty object, from
// which each lookup reads as "", 0 or false, so a failed call shows up as wrong values and not as
// a parse error; the longer tests therefore assert the status first.
QJsonObject JsonOf(const TCliResult &r)
{
    return QJsonDocument::fromJson(r.Out.toUtf8()).object();
}

// Holds the program's clock at one moment for each test, so that the next ringing of an alarm and
// the default moment of zone-time can be compared as fixed text.
class CliData : public ::testing::Test {
protected:
    // The zone is set for the whole process, once before the first test of the suite. tzset() is
    // needed because the C library may go on using the zone it read earlier.
    static void SetUpTestSuite()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void SetUp() override
    {
        // Tuesday, 15 December 2026, 10:00 in Berlin.
        m_clock.SetUtcOffsetMinutes(60);
        // 10:00 local at 60 minutes east is 09:00 UTC. The expectations without --utc follow from
        // it: 18:00 in Tokyo and 14:30 in Kolkata.
        m_clock.SetNow(EncodeDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }
    // Must stay declared before the override, which is built from it: members are built in this
    // order and destroyed in reverse, so the clock outlives its use.
    TManualClock m_clock;
    TClockOverride m_override{m_clock};
};

// Takes the default fixture's six alarms in their stored order and compares them row by row; the
// text form is then checked only for its state column.
TEST_F(CliData, AlarmsGiveTheirNextRinging)
{
    const TCliResult r = RunCliWith({QStringLiteral("alarms"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonArray alarms = JsonOf(r)[QStringLiteral("alarms")].toArray();
    // An assertion, because the loop below pairs each row with the expected table by index and
    // both must have six.
    ASSERT_EQ(alarms.size(), 6);
    // A default QJsonValue is JSON null, which is not equal to a missing member: an alarm that
    // will not ring must still write "next": null. That is separate from being enabled, since
    // several enabled rows have no next time. Stand-up shows how the clock counts: on Tuesday at
    // 10:00 the 07:00 ringing is over, so the next one is on Wednesday the 16th.
    struct Expected {
        const char *title;
        const char *recurrence;
        QJsonValue next;
        bool enabled;
    } expected[] = {
        {"Dentist", "Once", QJsonValue(), true},
        {"Flight, \"early\"", "Once", QStringLiteral("2026-12-20T06:15:00+01:00"), true},
        {"Stand-up", "Workdays", QStringLiteral("2026-12-16T07:00:00+01:00"), true},
        {"No days", "Custom", QJsonValue(), true},
        {"Broken", "Custom", QJsonValue(), true},
        {"Off", "Every day", QJsonValue(), false}, // switched off: it never rings
    };
    for (int i = 0; i < 6; ++i) {
        const QJsonObject a = alarms[i].toObject();
        EXPECT_EQ(a[QStringLiteral("title")].toString(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(a[QStringLiteral("recurrence")].toString(),
                  QString::fromUtf8(expected[i].recurrence));
        EXPECT_EQ(a[QStringLiteral("next")], expected[i].next) << i;
        EXPECT_EQ(a[QStringLiteral("enabled")].toBool(), expected[i].enabled) << i;
    }
    const TCliResult text = RunCliWith({QStringLiteral("alarms")});
    // The leading line break ties "off" to the start of a row, so the word inside a title would
    // not satisfy the check.
    EXPECT_TRUE(text.Out.contains(QStringLiteral("\noff "))) << text.Out.toStdString();
    // Row 2 is Stand-up: its Workdays recurrence must also be spelled out as five single days.
    EXPECT_EQ(alarms[2].toObject()[QStringLiteral("days")].toArray().size(), 5);
}

// Builds the program's own zone table and expects the command to list it completely and in the
// same order, so a change of the zone data needs no change here.
TEST_F(CliData, ZonesAreTheProgramsTable)
{
    const TCliResult r = RunCliWith({QStringLiteral("zones"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0);
    const QJsonArray zones = JsonOf(r)[QStringLiteral("zones")].toArray();
    const TRegistryTimeZones table;
    ASSERT_EQ(zones.size(), table.Count());
    // Guards the comparison itself: with an empty table and an empty list the sizes would agree
    // and the loop would check nothing.
    ASSERT_GT(table.Count(), 400);
    for (int i = 0; i < table.Count(); ++i) {
        const QJsonObject z = zones[i].toObject();
        const TRegistryTimeZone &t = table.Items(i);
        // Ends the test at the first wrong key, because once the rows are out of step every
        // further field would differ as well. The other fields use EXPECT, so one run shows all
        // that differ in a row.
        ASSERT_EQ(z[QStringLiteral("key")].toString(), t.KeyName);
        EXPECT_EQ(z[QStringLiteral("display_name")].toString(), t.DisplayName);
        EXPECT_EQ(z[QStringLiteral("bias")].toInt(), t.Info.Bias);
        EXPECT_EQ(z[QStringLiteral("daylight_bias")].toInt(), t.Info.DaylightBias);
        // Reads through the nested date object. A missing member would read as 0, so it is the
        // zones with a month other than 0 that prove the object is written.
        EXPECT_EQ(z[QStringLiteral("standard_date")][QStringLiteral("month")].toInt(),
                  t.Info.StandardDate.wMonth);
        EXPECT_EQ(z[QStringLiteral("daylight_date")][QStringLiteral("hour")].toInt(),
                  t.Info.DaylightDate.wHour);
    }
    const TCliResult text = RunCliWith({QStringLiteral("zones")});
    // One line for each zone and nothing else: a heading line would make the count one too high.
    EXPECT_EQ(text.Out.count(QLatin1Char('\n')), table.Count());
}

// One zone-time call and what it must give. The status is 0 for a converted time, 1 for a name
// that leads to no zone and 2 for wrong usage.
struct TZoneCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char *name;
    QStringList args;
    int status;
    // The local time without its offset, read from the JSON output; nullptr for the calls that
    // fail, whose output is not parsed.
    const char *local;
};

class ZoneTime : public CliData, public ::testing::WithParamInterface<TZoneCase> {};

// A name can reach its zone by way of a world clock or directly as a key, and the answer has to
// tell which: the clock's caption appears in the first case only. Typing "tokyo" gives back the
// caption as stored, "Tokyo".
TEST_F(CliData, ZoneTimeNamesTheClockItFound)
{
    const TCliResult json = RunCliWith(
        {QStringLiteral("zone-time"), QStringLiteral("tokyo"), QStringLiteral("--json")});
    EXPECT_EQ(JsonOf(json)[QStringLiteral("clock")].toString(), QStringLiteral("Tokyo"));
    EXPECT_EQ(JsonOf(json)[QStringLiteral("key")].toString(), QStringLiteral("Asia/Tokyo"));
    const TCliResult text = RunCliWith({QStringLiteral("zone-time"), QStringLiteral("Tokyo")});
    // No --utc, so the held clock is converted: 09:00 UTC plus nine hours is 18:00.
    EXPECT_EQ(text.Out, QStringLiteral("2026-12-15T18:00:00+09:00 Asia/Tokyo (Tokyo)\n"));
    const TCliResult byKey = RunCliWith(
        {QStringLiteral("zone-time"), QStringLiteral("Asia/Tokyo"), QStringLiteral("--json")});
    // Asks whether the member exists, because toString() would give "" both for a missing clock
    // and for an empty one.
    EXPECT_FALSE(JsonOf(byKey).contains(QStringLiteral("clock")));
}

// A city the World Clock dialog finds, in any language, with the UTC offset.
TEST_F(CliData, ZoneTimeFindsCitiesAndGivesTheOffset)
{
    // Each city is asked at 12:00 UTC on 1 July, so the offsets are those of summer: Mumbai at
    // +05:30 gives 17:30, Houston at -05:00 gives 07:00. The name in brackets is the city found,
    // so "houston" comes back as "Houston".
    const struct {
        const char *city, *key, *offset, *text;
    } cases[] = {
        {"Mumbai", "Asia/Kolkata", "+05:30", "2026-07-01T17:30:00+05:30 Asia/Kolkata (Mumbai)\n"},
        {"M\u00FCnchen", "Europe/Berlin", "+02:00",
         "2026-07-01T14:00:00+02:00 Europe/Berlin (M\u00FCnchen)\n"},
        {"Tokio", "Asia/Tokyo", "+09:00", "2026-07-01T21:00:00+09:00 Asia/Tokyo (Tokio)\n"},
        {"houston", "America/Chicago", "-05:00",
         "2026-07-01T07:00:00-05:00 America/Chicago (Houston)\n"},
    };
    for (const auto &c : cases) {
        const QStringList args{QStringLiteral("zone-time"), QString::fromUtf8(c.city),
                               QStringLiteral("--utc"), QStringLiteral("2026-07-01T12:00:00Z")};
        const TCliResult text = RunCliWith(args);
        EXPECT_EQ(text.Status, 0) << c.city << text.Err.toStdString();
        EXPECT_EQ(text.Out.toStdString(), c.text);
        // The same call again with --json added, so that both forms are held to the same zone and
        // offset.
        const QJsonObject json = JsonOf(RunCliWith(args + QStringList{QStringLiteral("--json")}));
        EXPECT_EQ(json[QStringLiteral("key")].toString(), QLatin1String(c.key));
        EXPECT_EQ(json[QStringLiteral("utc_offset")].toString(), QLatin1String(c.offset));
    }
    // A name that means several zones or none is no answer.
    for (const char *name : {"United States", "Atlantis"}) {
        // Both kinds of failure end alike, with status 1 and the same message: the command does
        // not pick one zone out of several.
        const TCliResult r = RunCliWith({QStringLiteral("zone-time"), QLatin1String(name)});
        EXPECT_EQ(r.Status, 1) << name;
        EXPECT_TRUE(r.Err.contains(QStringLiteral("no time zone, clock or city"))) << name;
    }
}

// Checks the status of each case, and the local time only where the case names one.
TEST_P(ZoneTime, ConvertsByTheProgramsRules)
{
    const TCliResult r = RunCliWith(GetParam().args);
    EXPECT_EQ(r.Status, GetParam().status) << r.Err.toStdString();
    if (GetParam().local) {
        EXPECT_EQ(JsonOf(r)[QStringLiteral("local")].toString().toStdString(), GetParam().local);
    }
}

// The times are worked out by hand from the given UTC moment. Sydney in January is on summer time,
// so 00:00 becomes 11:00. Tokyo at 16:30 on 31 December is already at 01:30 in the next year.
// "Anna" and "anna" turn the same 12:00 UTC into 21:00 and 08:00, which shows two clocks in
// different zones: if case were ignored from the start, one of them could not be reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneTime,
    ::testing::Values(
        TZoneCase{"summer",
                  {QStringLiteral("zone-time"), QStringLiteral("Europe/Berlin"),
                   QStringLiteral("--utc"), QStringLiteral("2026-07-01T12:00:00Z"),
                   QStringLiteral("--json")},
                  0,
                  "2026-07-01T14:00:00"},
        TZoneCase{"windowsName",
                  {QStringLiteral("zone-time"), QStringLiteral("W. Europe Standard Time"),
                   QStringLiteral("--utc=2026-01-01T00:30:00+00:00"), QStringLiteral("--json")},
                  0,
                  "2026-01-01T01:30:00"},
        TZoneCase{"southern",
                  {QStringLiteral("zone-time"), QStringLiteral("Australia/Sydney"),
                   QStringLiteral("--utc"), QStringLiteral("2026-01-15T00:00:00Z"),
                   QStringLiteral("--json")},
                  0,
                  "2026-01-15T11:00:00"},
        TZoneCase{
            "defaultNow",
            {QStringLiteral("zone-time"), QStringLiteral("Asia/Kolkata"), QStringLiteral("--json")},
            0,
            "2026-12-15T14:30:00"},
        // Another year's one-off rules: Ramadan moves Morocco to UTC+0.
        TZoneCase{"otherYearsOneOffRules",
                  {QStringLiteral("zone-time"), QStringLiteral("Africa/Casablanca"),
                   QStringLiteral("--utc"), QStringLiteral("2027-02-20T12:00:00Z"),
                   QStringLiteral("--json")},
                  0,
                  "2027-02-20T12:00:00"},
        TZoneCase{"otherYearOutsideRamadan",
                  {QStringLiteral("zone-time"), QStringLiteral("Africa/Casablanca"),
                   QStringLiteral("--utc"), QStringLiteral("2027-03-20T12:00:00Z"),
                   QStringLiteral("--json")},
                  0,
                  "2027-03-20T13:00:00"},
        TZoneCase{"retiredWindowsName",
                  {QStringLiteral("zone-time"), QStringLiteral("Mexico Standard Time"),
                   QStringLiteral("--utc"), QStringLiteral("2026-07-01T12:00:00Z"),
                   QStringLiteral("--json")},
                  0,
                  "2026-07-01T06:00:00"},
        TZoneCase{
            "unknownZone", {QStringLiteral("zone-time"), QStringLiteral("Mars/Base")}, 1, nullptr},
        TZoneCase{"badMoment",
                  {QStringLiteral("zone-time"), QStringLiteral("UTC"), QStringLiteral("--utc"),
                   QStringLiteral("yesterday")},
                  2,
                  nullptr},
        TZoneCase{"noKey", {QStringLiteral("zone-time")}, 2, nullptr},
        // A world clock's name stands for its zone; a zone key wins over a clock name.
        TZoneCase{"clockName",
                  {QStringLiteral("zone-time"), QStringLiteral("Tokyo"), QStringLiteral("--utc"),
                   QStringLiteral("2026-12-31T16:30:00Z"), QStringLiteral("--json")},
                  0,
                  "2027-01-01T01:30:00"},
        // The exact caption before one differing in case; a Windows key name in the clock.
        TZoneCase{"exactCaptionFirst",
                  {QStringLiteral("zone-time"), QStringLiteral("Anna"), QStringLiteral("--utc"),
                   QStringLiteral("2026-07-01T12:00:00Z"), QStringLiteral("--json")},
                  0,
                  "2026-07-01T21:00:00"},
        TZoneCase{"exactLowerCaption",
                  {QStringLiteral("zone-time"), QStringLiteral("anna"), QStringLiteral("--utc"),
                   QStringLiteral("2026-07-01T12:00:00Z"), QStringLiteral("--json")},
                  0,
                  "2026-07-01T08:00:00"},
        TZoneCase{"captionInOtherCase",
                  {QStringLiteral("zone-time"), QStringLiteral("TOKYO"), QStringLiteral("--utc"),
                   QStringLiteral("2026-07-01T12:00:00Z"), QStringLiteral("--json")},
                  0,
                  "2026-07-01T21:00:00"},
        TZoneCase{"clockWithUnknownZone",
                  {QStringLiteral("zone-time"), QStringLiteral("Lost")},
                  1,
                  nullptr},
        TZoneCase{"zoneKeyBeforeClock",
                  {QStringLiteral("zone-time"), QStringLiteral("UTC"), QStringLiteral("--utc"),
                   QStringLiteral("2026-07-01T12:00:00Z"), QStringLiteral("--json")},
                  0,
                  "2026-07-01T12:00:00"}),
    [](const auto &param) { return std::string(param.param.name); });

// The exchange measures against the real clock, so these run without the manual one.
using CliTimeQuery = ::testing::Test;

// The sign is this computer's clock minus the server's, so a server that is ahead gives a negative
// offset. The shift is passed in microseconds: 30'000'000 is 30 s.
TEST_F(CliTimeQuery, MeasuresWithoutSettingTheClock)
{
    // A server 30 s ahead: this computer is 30 s behind it.
    TFakeSntpServer server(TFakeSntpServer::TBehaviour::Good, 30'000'000);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    const TCliResult r = RunCliWith({QStringLiteral("time-query"), host, QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonObject m = JsonOf(r);
    // Leaves 50 ms of room, as both sides read a running clock and the exchange itself takes time.
    EXPECT_NEAR(m[QStringLiteral("offset_seconds")].toDouble(), -30.0, 0.05);
    EXPECT_GE(m[QStringLiteral("delay_seconds")].toDouble(), 0.0);
    EXPECT_GE(m[QStringLiteral("stratum")].toInt(), 1);
    // One call makes one exchange: a good first answer is not followed by another request.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(CliTimeQuery, AgainstChrony)
{
    // A variable that is not set names no file, so it counts as missing too.
    if (!QFile::exists(qEnvironmentVariable("BRISKEN_CHRONYD")))
        BRISKEN_GTEST_SKIP_NEED("chronyd is missing (bash scripts/fetch-test-peers.sh unpacks it)");
    TChronyServer chrony;
    // The server has to be answering before the query goes out; otherwise the call would fail for
    // a reason that has nothing to do with the command.
    ASSERT_TRUE(chrony.WaitReady()) << chrony.Output().toStdString();
    const TCliResult r =
        RunCliWith({QStringLiteral("time-query"), chrony.Address(), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QJsonObject m = JsonOf(r);
    // The difference may fall on either side of zero, so its size is compared: less than 5 ms.
    EXPECT_LT(std::abs(m[QStringLiteral("offset_seconds")].toDouble()), 0.005);
    EXPECT_EQ(m[QStringLiteral("stratum")].toInt(), 1);
}

// Separates a query that was tried or set up in vain, status 1, from a command line that cannot be
// understood, status 2.
TEST_F(CliTimeQuery, FailuresAndUsage)
{
    TFakeSntpServer bad(TFakeSntpServer::TBehaviour::Leap3);
    const TCliResult r =
        RunCliWith({QStringLiteral("time-query"), QStringLiteral("127.0.0.1:%1").arg(bad.Port())});
    EXPECT_EQ(r.Status, 1);
    // Exactly one line break: the failure is reported in a single line.
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << r.Err.toStdString();

    // 99999 is beyond the highest port, 65535, so the argument itself is wrong and the status is
    // that of wrong usage.
    EXPECT_EQ(RunCliWith({QStringLiteral("time-query"), QStringLiteral("host:99999")}).Status, 2);
    // The fixture sets no server.
    EXPECT_EQ(RunCliWith({QStringLiteral("time-query")}).Status, 1);
}

} // namespace
