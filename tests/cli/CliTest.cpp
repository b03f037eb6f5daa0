/*
 * Calls the command line's entry function inside the test process, on small data folders, and
 * compares exit status, standard output and standard error with expected values. Simple calls are
 * rows of a table run through one parameterised test, while JSON and iCalendar output is parsed
 * first and checked field by field. The suites share a fixture that puts the process in Berlin
 * time, on which the expected offsets and day limits depend. A call reads the default folder
 * unless a test names another, such as one with corrections made by hand or one that cannot be
 * read. Only the words for relative dates need a held clock; the other calls take their dates from
 * the data or the arguments.
 */
#include "tests/cli/CliRun.h"
#include "tests/support/ICalendarParse.h"
#include "tests/support/ManualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

class CliTest : public ::testing::Test {
protected:
    // Runs once before the first test of each suite derived from this one.
    static void SetUpTestSuite()
    {
        // The sessions of the fixture lie around Berlin's clock changes.
        qputenv("TZ", "Europe/Berlin");
        // Without this call the C library could keep the zone it had read before the variable was
        // changed.
        tzset();
    }
};

// One command line and what it must give. Rows that end in wrong usage expect status 2 and nothing
// on standard output.
struct TCase {
    const char *name;
    QStringList args;
    int status;
    // An empty text is not the same as nullptr: "" demands that nothing was written, nullptr skips
    // the comparison. Line ends count, and they are CRLF in CSV but LF in text.
    const char *out; // the whole standard output, or nullptr when not compared
    // Only a piece, so that the wording around it can change without touching the table.
    const char *err; // a piece of standard error, or nullptr
};

class CliCases : public CliTest, public ::testing::WithParamInterface<TCase> {};

// Goes on after a wrong status, so that one failure also shows what the output looked like.
TEST_P(CliCases, GiveTheirOutputAndStatus)
{
    const TCliResult r = RunCliWith(GetParam().args);
    EXPECT_EQ(r.Status, GetParam().status) << r.Err.toStdString();
    // Tests the pointer and not the content, which is why a row with "" is still compared.
    if (GetParam().out) {
        EXPECT_EQ(r.Out.toStdString(), GetParam().out);
    }
    if (GetParam().err) {
        EXPECT_NE(r.Err.toStdString().find(GetParam().err), std::string::npos)
            << r.Err.toStdString();
    }
}

// Expected texts are whole outputs. The split after \x9C is needed: a hex escape takes in all hex
// digits that follow, so the "be" of the next word would become part of it. In CSV a quote is
// doubled and a line break inside a quoted field stays a plain LF. The filter from 15 December
// keeps a session begun at 23:00 the day before, because it reaches into that day, and lists it
// uncut with 7200 s; the summary by day instead splits it at midnight into 3600 and 3600.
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
              "1 session or adjustment with an unreadable time left out"},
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
              "project,period,seconds,adjustment_seconds,total_seconds\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-14,3600,0,3600\r\n"
              "\xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC,2026-12-15,3600,0,3600\r\n"
              ",total,7200,0,7200\r\n",
              nullptr},
        TCase{"summaryByWeek",
              {QStringLiteral("sessions"), QStringLiteral("--summary"), QStringLiteral("week")},
              0,
              "period   sessions  adjustments total      project\n"
              "2026-W13 001:00:00 +000:00:00  001:00:00  Report, \"final\"\nphase 2\n"
              "2026-W51 002:00:00 +000:00:00  002:00:00  \xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC\n"
              "total    003:00:00 +000:00:00  003:00:00\n",
              nullptr},
        TCase{"timersText",
              {QStringLiteral("timers")},
              0,
              "state   kind      session (now/last) total      title\n"
              "running manual    000:01:15          001:01:15  Report, \"final\"\nphase 2\n"
              "stopped automatic 000:00:00          1000:00:00 \xC3\x9C"
              "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC\n"
              "stopped manual    000:00:00          000:00:00  Bad counters\n",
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
              "YYYY-MM-DD or one of today, yesterday"},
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

// Checks the member names and types that a script would rely on; the text form of the same timers
// is covered by the table above.
TEST_F(CliTest, TimersJsonHasTheDocumentedFields)
{
    const TCliResult r = RunCliWith({QStringLiteral("timers"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0);
    const QJsonArray timers =
        QJsonDocument::fromJson(r.Out.toUtf8())[QStringLiteral("timers")].toArray();
    // The rows are read by index below, so another count ends the test here.
    ASSERT_EQ(timers.size(), 3);
    const QJsonObject first = timers[0].toObject();
    EXPECT_EQ(first[QStringLiteral("title")].toString(),
              QStringLiteral("Report, \"final\"\nphase 2"));
    EXPECT_EQ(first[QStringLiteral("kind")].toString(), QStringLiteral("manual"));
    EXPECT_TRUE(first[QStringLiteral("running")].toBool());
    // The same 1:15 that the text form shows: 60 + 15 seconds, as a number.
    EXPECT_EQ(first[QStringLiteral("session_seconds")].toInt(), 75);
    EXPECT_EQ(first[QStringLiteral("total")].toString(), QStringLiteral("001:01:15"));
    // 3600000 s are 1000 hours, one digit more than the usual three: hours are neither cut off nor
    // turned into days.
    EXPECT_EQ(timers[1].toObject()[QStringLiteral("total_seconds")].toInt(), 3600000);
}

// Covers the JSON form of the sessions and then a data folder without any entries.
TEST_F(CliTest, SessionsJsonAndEmptyDocument)
{
    const TCliResult r = RunCliWith({QStringLiteral("sessions"), QStringLiteral("--json")});
    ASSERT_EQ(r.Status, 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(r.Out.toUtf8())[QStringLiteral("sessions")].toArray();
    // Two rows, although the data holds one more entry: the one with an unreadable time is left
    // out here just as in CSV.
    ASSERT_EQ(rows.size(), 2);
    // The wall clock moves from 01:30 to 03:30, yet the length is 3600 s, since the hour from
    // 02:00 to 03:00 does not exist on that night.
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("seconds")].toInt(), 3600);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("end")].toString(),
              QStringLiteral("2026-03-29T03:30:00+02:00"));

    const TCliResult empty =
        RunCliWith({QStringLiteral("sessions"), QStringLiteral("--csv")}, "empty");
    // Having nothing to list is no failure, and the heading is still written, so a reader of the
    // CSV finds its columns.
    EXPECT_EQ(empty.Status, 0);
    EXPECT_EQ(empty.Out, QStringLiteral("project,start,end,seconds\r\n"));
    const TCliResult none =
        RunCliWith({QStringLiteral("timers"), QStringLiteral("--json")}, "empty");
    EXPECT_EQ(QJsonDocument::fromJson(none.Out.toUtf8())[QStringLiteral("timers")].toArray().size(),
              0);
}

// A folder that cannot be read must not look like an empty one: it gives status 1, where the empty
// folder gives 0.
TEST_F(CliTest, UnreadableDataIsExitOneWithOneLine)
{
    const TCliResult r = RunCliWith({QStringLiteral("timers")}, "missing");
    EXPECT_EQ(r.Status, 1);
    // One line break means one line of error text, not a message from each layer that failed.
    EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("cannot read the data")));
}

} // namespace

namespace {

// Writing: one session on 12-14 and two changes of its total by hand (+2:15, -0:10);
// Review: one session over the midnight into 12-16.
TEST_F(CliTest, SummaryListsAdjustmentsAndAddsUpToTheTimersTotals)
{
    // Rows are grouped by project and then ordered by day, so Writing's 16th stands before
    // Review's 15th. A day with a correction but no session still gets its row, and its total may
    // be negative: 0:00 and -0:10 give -0:10. Review's hour over midnight counts half an hour on
    // each day. The last line adds up: 2:00 of sessions and 2:05 of corrections make 4:05.
    const TCliResult r =
        RunCliWith({QStringLiteral("sessions"), QStringLiteral("--summary"), QStringLiteral("day")},
                   "adjusted");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.toStdString(), "period     sessions  adjustments total      project\n"
                                   "2026-12-14 001:00:00 +002:15:00  003:15:00  Writing\n"
                                   "2026-12-16 000:00:00 -000:10:00  -000:10:00 Writing\n"
                                   "2026-12-15 000:30:00 +000:00:00  000:30:00  Review\n"
                                   "2026-12-16 000:30:00 +000:00:00  000:30:00  Review\n"
                                   "total      002:00:00 +002:05:00  004:05:00\n");
    // The entry left out of the sums is reported, but the status stays 0.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("1 session or adjustment with an unreadable time")))
        << r.Err.toStdString();

    // Every timer's total is what its history lists.
    const TCliResult timers =
        RunCliWith({QStringLiteral("timers"), QStringLiteral("--json")}, "adjusted");
    // Adds up the totals the timers themselves keep, to be compared with the sum worked out from
    // the history.
    qint64 sum = 0;
    // toArray() returns the array by value and the loop keeps it alive, so it does not matter that
    // the document is a temporary.
    for (const QJsonValue t :
         QJsonDocument::fromJson(timers.Out.toUtf8())[QStringLiteral("timers")].toArray())
        sum += t[QStringLiteral("total_seconds")].toInteger();
    // Grouped by week this time, since the grouping may not change the grand total.
    const TCliResult json = RunCliWith({QStringLiteral("sessions"), QStringLiteral("--summary"),
                                        QStringLiteral("week"), QStringLiteral("--json")},
                                       "adjusted");
    const QJsonObject total =
        QJsonDocument::fromJson(json.Out.toUtf8())[QStringLiteral("total")].toObject();
    EXPECT_EQ(total[QStringLiteral("total_seconds")].toInteger(), sum);
    // +2:15 is 8100 s and -0:10 is -600 s, together 7500.
    EXPECT_EQ(total[QStringLiteral("adjustment_seconds")].toInteger(), 7500);
}

// One word for a period and the rows it must select; the heading is the same for all words and is
// added by the test.
struct TWordCase {
    const char *word;
    const char *out; // --summary day --csv of the adjusted fixture, on Wednesday 2026-12-16
};

class CliPeriodWords : public CliTest, public ::testing::WithParamInterface<TWordCase> {};

TEST_P(CliPeriodWords, NameTheirDays)
{
    // The words depend on the current day, so the clock is held at 09:00 UTC, which is 10:00 in
    // Berlin, on the 16th. It is declared before the override, so it is still there when the
    // override ends.
    TManualClock clock;
    clock.SetUtcOffsetMinutes(60);
    clock.SetUtcMSecs(QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch());
    const TClockOverride use(clock);
    // Each word is tried alone and as both ends of a range, and both must select the same days. So
    // --from takes the first day of the period and --to its last, with that day included:
    // "this-month" twice is still the whole month.
    for (const QStringList &form :
         {QStringList{QString::fromLatin1(GetParam().word)},
          QStringList{QStringLiteral("--from"), QString::fromLatin1(GetParam().word),
                      QStringLiteral("--to"), QString::fromLatin1(GetParam().word)}}) {
        const TCliResult r =
            RunCliWith(QStringList{QStringLiteral("sessions"), QStringLiteral("--summary"),
                                   QStringLiteral("day"), QStringLiteral("--csv")} +
                           form,
                       "adjusted");
        EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_EQ(r.Out.toStdString(),
                  std::string("project,period,seconds,adjustment_seconds,total_seconds\r\n") +
                      GetParam().out)
            << form.join(QLatin1Char(' ')).toStdString();
    }
}

// The rows come from the same data as the summary above, now in seconds. Today has Writing's -600
// and the second half of Review's session, 1800, so the total is 1200. For the month, Writing's
// 14th is 3600 + 8100 = 11700 and the total is 7200 + 7500 = 14700. Last month has no entries:
// only the total row with zeros is left, and that is a success.
INSTANTIATE_TEST_SUITE_P(
    Words, CliPeriodWords,
    ::testing::Values(
        TWordCase{"today", "Writing,2026-12-16,0,-600,-600\r\nReview,2026-12-16,1800,0,1800\r\n"
                           ",total,1800,-600,1200\r\n"},
        TWordCase{"yesterday", "Review,2026-12-15,1800,0,1800\r\n,total,1800,0,1800\r\n"},
        TWordCase{"this-month",
                  "Writing,2026-12-14,3600,8100,11700\r\nWriting,2026-12-16,0,-600,-600\r\n"
                  "Review,2026-12-15,1800,0,1800\r\nReview,2026-12-16,1800,0,1800\r\n"
                  ",total,7200,7500,14700\r\n"},
        TWordCase{"last-month", ",total,0,0,0\r\n"}),
    [](const auto &param) {
        std::string name = param.param.word;
        // GoogleTest allows no hyphen in a test name, so "this-month" becomes "thismonth".
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// Parses the calendar instead of comparing its text, so the folding of long lines and the escaping
// of commas and line breaks are checked by reading the titles back unchanged.
TEST_F(CliTest, SessionsAsICalendarReadBackAsEvents)
{
    const TCliResult r = RunCliWith({QStringLiteral("sessions"), QStringLiteral("--ics")});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const TParsedICalendar ics = ParseICalendar(r.Out.toUtf8());
    EXPECT_TRUE(ics.Errors.isEmpty()) << ics.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ics.Components.first(), QStringLiteral("BEGIN:VCALENDAR"));
    EXPECT_EQ(ics.Components.last(), QStringLiteral("END:VCALENDAR"));
    // Asserted before the events are read by index.
    ASSERT_EQ(ics.Events.size(), 2U);
    // 01:30 CET to 03:30 CEST is one real hour: 00:30 to 01:30 UTC.
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("SUMMARY")),
              QStringLiteral("Report, \"final\"\nphase 2"));
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("DTSTART")), QStringLiteral("20260329T003000Z"));
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("DTEND")), QStringLiteral("20260329T013000Z"));
    EXPECT_EQ(ics.Events[1].value(QStringLiteral("SUMMARY")),
              QString::fromUtf8("\xC3\x9C"
                                "bersetzung \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC"));
    // 23:00 at +01:00 is 22:00 UTC. Times are written in UTC, so the calendar needs no description
    // of the zone.
    EXPECT_EQ(ics.Events[1].value(QStringLiteral("DTSTART")), QStringLiteral("20261214T220000Z"));
    // The iCalendar standard requires both properties in each event; the value of DTSTAMP is left
    // open.
    for (const auto &e : ics.Events) {
        EXPECT_TRUE(e.value(QStringLiteral("UID")).endsWith(QStringLiteral("@brisken")));
        EXPECT_FALSE(e.value(QStringLiteral("DTSTAMP")).isEmpty());
    }
    // Calendar programs recognise an event by its UID: with equal ones the second session could
    // replace the first on import.
    EXPECT_NE(ics.Events[0].value(QStringLiteral("UID")),
              ics.Events[1].value(QStringLiteral("UID")));

    // The calendar form excludes the other formats too, and asking for two is wrong usage.
    const TCliResult both =
        RunCliWith({QStringLiteral("sessions"), QStringLiteral("--ics"), QStringLiteral("--csv")});
    EXPECT_EQ(both.Status, 2);
}

} // namespace
