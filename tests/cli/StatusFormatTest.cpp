// The live status as panels and people read it, and the amounts `book` takes.
#include "cli/RemoteCommandsU.h"
#include "cli/StatusFormatU.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives an empty object, so a typing error in a sample shows up as a
// wrong status and not as a parse error.
QJsonObject Status(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Two running timers, so that the short forms have to show one and count the rest as "+1". 3725 s
// is 1:02:05, and 90000 s is 25:00:00, which shows that hours run on past a day.
const char *const Running =
    R"({"program_running":true,"running":[{"title":"Report","session_seconds":3725,)"
    R"("total_seconds":90000,"started":"2026-03-18T11:00:00+01:00"},{"title":"Mail",)"
    R"("session_seconds":5,"total_seconds":5,"started":"2026-03-18T12:02:00+01:00"}],)"
    R"("ringing":[],"next_alarm":{"title":"Tea","at":"2026-03-19T07:30:00+01:00"}})";
const char *const Ringing =
    R"({"program_running":true,"running":[],"ringing":[{"title":"Tea"}],"next_alarm":null})";
const char *const Idle = R"({"program_running":true,"running":[],"ringing":[],"next_alarm":null})";
const char *const FromFile = R"({"program_running":false,"running":[],"ringing":[],)"
                             R"("next_alarm":{"title":"Tea","at":"2026-03-19T07:30:00+01:00"}})";

TEST(StatusFormat, EachFormOfEachState)
{
    // Within the raw strings \n is a backslash and an n, as JSON escapes it; the separate "\n" is
    // the real line end. JSON keys are expected in alphabetical order, as QJsonObject keeps them.
    const struct {
        const char *Status;
        TStatusForm Form;
        const char *Expected;
    } cases[] = {
        {Running, TStatusForm::Text,
         "Running: Report 1:02:05 (in all 25:00:00)\nRunning: Mail 0:00:05 (in all 0:00:05)\n"
         "Next alarm: Tea at 07:30 on 2026-03-19\n"},
        {Running, TStatusForm::Waybar,
         R"({"alt":"running","class":"running","text":"Report 1:02 +1","tooltip":"Running: )"
         R"(Report 1:02:05 (in all 25:00:00)\nRunning: Mail 0:00:05 (in all 0:00:05)\nNext )"
         R"(alarm: Tea at 07:30 on 2026-03-19"})"
         "\n"},
        {Running, TStatusForm::I3blocks, "Report 1:02 +1\n"},
        {Ringing, TStatusForm::Waybar,
         R"({"alt":"ringing","class":"ringing","text":"⏰ Tea","tooltip":"Ringing: Tea"})"
         "\n"},
        {Idle, TStatusForm::Text, "Nothing runs.\n"},
        {Idle, TStatusForm::Waybar,
         R"({"alt":"idle","class":"idle","text":"","tooltip":"Nothing runs."})"
         "\n"},
        {FromFile, TStatusForm::Text,
         "Brisken is not running; as it last saved the data:\nNothing runs.\n"
         "Next alarm: Tea at 07:30 on 2026-03-19\n"},
        {FromFile, TStatusForm::I3blocks, "⏰ 07:30\n"},
        {Idle, TStatusForm::Json,
         R"({"next_alarm":null,"program_running":true,"ringing":[],"running":[]})"
         "\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatStatus(Status(c.Status), c.Form).toStdString(), c.Expected) << c.Status;
}

// A follower counts the running sessions on by itself, and wakes only when
// the minutes a panel shows change.
TEST(StatusFormat, FollowersCountOnToTheNextMinute)
{
    const QJsonObject status = Status(Running);
    // 3725 s is 5 s into a minute, so the shown 1:02 changes after 55 s. "Mail", at 5 s, gives the
    // same wait.
    EXPECT_EQ(MsUntilShownChange(status), 55'000);
    const QJsonObject later = StatusLater(status, 55'400);
    EXPECT_EQ(FormatStatus(later, TStatusForm::I3blocks), QStringLiteral("Report 1:03 +1\n"));
    const QJsonObject report = later.value(QStringLiteral("running")).toArray().first().toObject();
    // Only whole seconds are added: 55,400 ms makes 90000 into 90055, and the session's 3725 into
    // 3780, which is 1:03.
    EXPECT_EQ(report.value(QStringLiteral("total_seconds")).toInt(), 90055);
    // With nothing running there is no change to wait for, which -1 stands for.
    EXPECT_EQ(MsUntilShownChange(Status(Idle)), -1);
}

// An empty optional means refused, which differs from the 0 that "-0m" gives. Each number needs a
// unit, the units go from hours down to seconds, and blanks are not accepted. "999999h" would fit
// into 64 bits but is refused as too large.
TEST(BookedTime, Amounts)
{
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"+1h30m", 5400}, {"-15m", -900}, {"90m", 5400},  {"2h", 7200},    {"45s", 45},
        {"1h2m3s", 3723}, {"", {}},       {"+", {}},      {"15", {}},      {"1m30h", {}},
        {"3x", {}},       {"-0m", 0},     {"1h 30m", {}}, {"999999h", {}},
    };
    for (const auto &[text, seconds] : cases)
        EXPECT_EQ(ParseBookedTime(QLatin1String(text)), seconds) << text;
}

} // namespace
