#include "tests/cli/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The sessions of the fixture lie around Berlin's clock changes.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

struct TCase {
    const char *name;
    QStringList args;
    int status;
    const char *out; // the whole standard output, or nullptr when not compared
    const char *err; // a piece of standard error, or nullptr
};

class CliCases : public CliTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(CliCases, GiveTheirOutputAndStatus)
{
    const TCliResult r = RunCliWith(GetParam().args);
    EXPECT_EQ(r.Status, GetParam().status) << r.Err.toStdString();
    if (GetParam().out) {
        EXPECT_EQ(r.Out.toStdString(), GetParam().out);
    }
    if (GetParam().err) {
        EXPECT_NE(r.Err.toStdString().find(GetParam().err), std::string::npos)
            << r.Err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliCases,
    ::testing::Values(
        TCase{"sessionsCsv",
              {QStringLiteral("sessions"), QStringLiteral("--csv")},
              0,
              "project,start,end,seconds\r\n"
              "\"Report, \"\"final\"\"\nphase 2\",2026-03-29T01:30:00+01:00,"
              "2026-03-29T03:30:00+02:00,3600\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-14T23:00:00+01:00,"
              "2026-12-15T01:00:00+01:00,7200\r\n",
              "1 session(s) with unreadable times left out"},
        TCase{"sessionsFiltered",
              {QStringLiteral("sessions"), QStringLiteral("--from"), QStringLiteral("2026-12-15"),
               QStringLiteral("--to=2026-12-31"), QStringLiteral("--csv")},
              0,
              "project,start,end,seconds\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-14T23:00:00+01:00,"
              "2026-12-15T01:00:00+01:00,7200\r\n",
              nullptr},
        TCase{"summaryByDaySplitsAtMidnight",
              {QStringLiteral("sessions"), QStringLiteral("--summary"), QStringLiteral("day"),
               QStringLiteral("--project"),
               QString::fromUtf8("\xC3\x9C"
                                 "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC"),
               QStringLiteral("--csv")},
              0,
              "project,period,seconds\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-14,3600\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-15,3600\r\n",
              nullptr},
        TCase{"summaryByWeek",
              {QStringLiteral("sessions"), QStringLiteral("--summary"), QStringLiteral("week")},
              0,
              "2026-W13 001:00:00 Report, \"final\"\nphase 2\n"
              "2026-W51 002:00:00 \xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC\n",
              nullptr},
        TCase{"timersText",
              {QStringLiteral("timers")},
              0,
              "running manual    000:01:15 001:01:15 Report, \"final\"\nphase 2\n"
              "stopped automatic 000:00:00 1000:00:00 \xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC\n"
              "stopped manual    000:00:00 000:00:00 Bad counters\n",
              nullptr},
        TCase{"unknownCommand", {QStringLiteral("frobnicate")}, 2, "", "unknown command"},
        TCase{"unknownOption",
              {QStringLiteral("timers"), QStringLiteral("--xml")},
              2,
              "",
              "unknown option --xml"},
        TCase{"badDate",
              {QStringLiteral("sessions"), QStringLiteral("--from"), QStringLiteral("15.12.2026")},
              2,
              "",
              "YYYY-MM-DD"},
        TCase{"badSummary",
              {QStringLiteral("sessions"), QStringLiteral("--summary"), QStringLiteral("year")},
              2,
              "",
              "day, week or month"},
        TCase{"bothFormats",
              {QStringLiteral("sessions"), QStringLiteral("--csv"), QStringLiteral("--json")},
              2,
              "",
              "exclude each other"},
        TCase{"help", {QStringLiteral("sessions"), QStringLiteral("--help")}, 0, nullptr, nullptr}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(CliTest, TimersJsonHasTheDocumentedFields)
{
    const TCliResult r = RunCliWith({QStringLiteral("timers"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0);
    const QJsonArray timers =
        QJsonDocument::fromJson(r.Out.toUtf8())[QStringLiteral("timers")].toArray();
    ASSERT_EQ(timers.size(), 3);
    const QJsonObject first = timers[0].toObject();
    EXPECT_EQ(first[QStringLiteral("title")].toString(),
              QStringLiteral("Report, \"final\"\nphase 2"));
    EXPECT_EQ(first[QStringLiteral("kind")].toString(), QStringLiteral("manual"));
    EXPECT_TRUE(first[QStringLiteral("running")].toBool());
    EXPECT_EQ(first[QStringLiteral("session_seconds")].toInt(), 75);
    EXPECT_EQ(first[QStringLiteral("total")].toString(), QStringLiteral("001:01:15"));
    EXPECT_EQ(timers[1].toObject()[QStringLiteral("total_seconds")].toInt(), 3600000);
}

TEST_F(CliTest, SessionsJsonAndEmptyDocument)
{
    const TCliResult r = RunCliWith({QStringLiteral("sessions"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(r.Out.toUtf8())[QStringLiteral("sessions")].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("seconds")].toInt(), 3600);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("end")].toString(),
              QStringLiteral("2026-03-29T03:30:00+02:00"));

    const TCliResult empty =
        RunCliWith({QStringLiteral("sessions"), QStringLiteral("--csv")}, "empty");
    EXPECT_EQ(empty.Status, 0);
    EXPECT_EQ(empty.Out, QStringLiteral("project,start,end,seconds\r\n"));
    const TCliResult none =
        RunCliWith({QStringLiteral("timers"), QStringLiteral("--json")}, "empty");
    EXPECT_EQ(QJsonDocument::fromJson(none.Out.toUtf8())[QStringLiteral("timers")].toArray().size(),
              0);
}

TEST_F(CliTest, UnreadableDataIsExitOneWithOneLine)
{
    const TCliResult r = RunCliWith({QStringLiteral("timers")}, "missing");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("cannot read the data")));
}

} // namespace
