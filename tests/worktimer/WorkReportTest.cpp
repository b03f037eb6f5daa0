// The sums of the work reports, the adjustments beside the sessions, and the
// timesheet and iCalendar forms, read back.

#include "tests/support/ICalendarParse.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkExportU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkReportU.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TDateTime At(int y, int m, int d, int h, int min = 0, int sec = 0)
{
    return EncodeDateTime(QDate(y, m, d), QTime(h, min, sec));
}

class WorkReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Berlin's clocks go forward on 2026-03-29 and back on 2026-10-25.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    TLocalTimes m_times;
};

// Three projects: A over the spring clock change and over a midnight, B over the
// period's first edge, C filtered out; adjustments inside and outside the period.
TWorkHistory Fixture()
{
    TWorkHistory h;
    h.Projects = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    h.Sessions = {
        {0, At(2026, 3, 29, 1, 30), At(2026, 3, 29, 3, 30)}, // one real hour (Sunday)
        {0, At(2026, 3, 24, 23, 0), At(2026, 3, 25, 1, 0)},  // Tue 1 h, Wed 1 h
        {1, At(2026, 3, 22, 22, 0), At(2026, 3, 23, 2, 0)},  // Sun before the week: 2 h, Mon 2 h
        {2, At(2026, 3, 24, 9, 0), At(2026, 3, 24, 10, 0)},
        {1, At(2026, 3, 30, 0, 0), At(2026, 3, 30, 1, 0)}, // the next week
    };
    h.Adjustments = {{0, At(2026, 3, 26, 12), 600},
                     {0, At(2026, 3, 30, 12), 900},
                     {1, At(2026, 3, 23, 8), -1800}};
    return h;
}

TEST_F(WorkReportTest, WeekSumsSplitAtMidnightAndClockChangeAndEdges)
{
    const TReportPeriod week = ReportPeriodOf(TReportSpan::Week, QDate(2026, 3, 25), Qt::Monday);
    ASSERT_EQ(week.First, QDate(2026, 3, 23));
    ASSERT_EQ(week.Last, QDate(2026, 3, 29));
    const TReport r = ComputeReport(Fixture(), week, {true, true, false}, m_times);
    ASSERT_EQ(r.Columns.size(), 7U);
    ASSERT_EQ(r.Rows.size(), 2U);
    const std::vector<qint64> a = {0, 3600, 3600, 0, 0, 0, 3600};
    const std::vector<qint64> b = {7200, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(r.Rows[0].Project, 0);
    EXPECT_EQ(r.Rows[0].Cells, a);
    EXPECT_EQ(r.Rows[0].Adjustments, 600);
    EXPECT_EQ(r.Rows[0].Total, 3 * 3600 + 600);
    EXPECT_EQ(r.Rows[1].Cells, b);
    EXPECT_EQ(r.Rows[1].Adjustments, -1800);
    EXPECT_EQ(r.Rows[1].Total, 5400);
    EXPECT_EQ(r.ColumnTotals, (std::vector<qint64>{7200, 3600, 3600, 0, 0, 0, 3600}));
    EXPECT_EQ(r.AdjustmentTotal, -1200);
    // Every total is the sum of what it sums.
    qint64 columns = r.AdjustmentTotal;
    for (qint64 c : r.ColumnTotals)
        columns += c;
    EXPECT_EQ(r.Total, columns);
    EXPECT_EQ(r.Total, r.Rows[0].Total + r.Rows[1].Total);
    EXPECT_EQ(r.Sessions.size(), 3U); // C is filtered out, the next week's session too
}

TEST_F(WorkReportTest, AutumnDayHasItsExtraHourAndYearSumsPerMonth)
{
    TWorkHistory h;
    h.Projects = {QStringLiteral("Night")};
    // 2026-10-24 22:00 to 2026-10-25 04:00 local: 2 h + 5 h (the clocks go back at 03:00).
    h.Sessions = {{0, At(2026, 10, 24, 22), At(2026, 10, 25, 4)},
                  {0, At(2026, 12, 31, 23), At(2027, 1, 1, 1)}};
    const TReport day = ComputeReport(
        h, ReportPeriodOf(TReportSpan::Day, QDate(2026, 10, 25), Qt::Monday), {}, m_times);
    ASSERT_EQ(day.Rows.size(), 1U);
    EXPECT_EQ(day.Rows[0].Cells, std::vector<qint64>{5 * 3600});

    const TReport year = ComputeReport(
        h, ReportPeriodOf(TReportSpan::Year, QDate(2026, 6, 1), Qt::Monday), {}, m_times);
    ASSERT_TRUE(year.ByMonth);
    ASSERT_EQ(year.Columns.size(), 12U);
    EXPECT_EQ(year.Columns[9], QDate(2026, 10, 1));
    EXPECT_EQ(year.Rows[0].Cells[9], 7 * 3600);
    EXPECT_EQ(year.Rows[0].Cells[11], 3600); // the part after midnight belongs to next year
    EXPECT_EQ(year.Total, 8 * 3600);
}

struct TPeriodCase {
    TReportSpan span;
    QDate day;
    Qt::DayOfWeek firstDay;
    QDate first, last;
    int steps;
    QDate shiftedFirst, shiftedLast;
};

TEST(ReportPeriod, Table)
{
    const TPeriodCase cases[] = {
        {TReportSpan::Week, QDate(2026, 3, 25), Qt::Sunday, QDate(2026, 3, 22), QDate(2026, 3, 28),
         -1, QDate(2026, 3, 15), QDate(2026, 3, 21)},
        {TReportSpan::Week, QDate(2026, 3, 22), Qt::Monday, QDate(2026, 3, 16), QDate(2026, 3, 22),
         1, QDate(2026, 3, 23), QDate(2026, 3, 29)},
        {TReportSpan::Month, QDate(2026, 1, 31), Qt::Monday, QDate(2026, 1, 1), QDate(2026, 1, 31),
         1, QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {TReportSpan::Year, QDate(2024, 2, 29), Qt::Monday, QDate(2024, 1, 1), QDate(2024, 12, 31),
         -1, QDate(2023, 1, 1), QDate(2023, 12, 31)},
        {TReportSpan::Day, QDate(2026, 1, 1), Qt::Monday, QDate(2026, 1, 1), QDate(2026, 1, 1), -1,
         QDate(2025, 12, 31), QDate(2025, 12, 31)},
    };
    for (const TPeriodCase &c : cases) {
        const TReportPeriod p = ReportPeriodOf(c.span, c.day, c.firstDay);
        EXPECT_EQ(p.First, c.first) << c.day.toString().toStdString();
        EXPECT_EQ(p.Last, c.last) << c.day.toString().toStdString();
        const TReportPeriod s = ShiftedPeriod(p, c.steps);
        EXPECT_EQ(s.First, c.shiftedFirst) << c.day.toString().toStdString();
        EXPECT_EQ(s.Last, c.shiftedLast) << c.day.toString().toStdString();
    }
    // A range moves by its own length.
    const TReportPeriod range =
        ReportPeriodOf(TReportSpan::Range, QDate(2026, 3, 1), Qt::Monday, QDate(2026, 3, 10));
    EXPECT_EQ(ShiftedPeriod(range, 1).First, QDate(2026, 3, 11));
    EXPECT_EQ(ShiftedPeriod(range, 1).Last, QDate(2026, 3, 20));
}

// A report of `span` with these cells and adjustments per row, its totals summed.
TReport MadeReport(TReportSpan span, const std::vector<std::vector<qint64>> &cells,
                   const std::vector<qint64> &adjustments)
{
    TReport r;
    r.Period.Span = span;
    r.Columns.resize(cells.front().size());
    r.ColumnTotals.assign(r.Columns.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        TReportRow row{static_cast<int>(i), cells[i], adjustments[i], adjustments[i]};
        for (size_t c = 0; c < row.Cells.size(); ++c) {
            row.Total += row.Cells[c];
            r.ColumnTotals[c] += row.Cells[c];
        }
        r.AdjustmentTotal += row.Adjustments;
        r.Total += row.Total;
        r.Rows.push_back(row);
    }
    return r;
}

// What is shown adds up: rows, columns and the grand total are the sums of
// the cells shown, and no cell is a minute or more off its exact time.
void ExpectShownAddsUp(const TReport &r, const TShownTimes &shown)
{
    qint64 grand = 0;
    std::vector<qint64> columns(r.Columns.size(), 0);
    qint64 adjustments = 0;
    for (size_t i = 0; i < r.Rows.size(); ++i) {
        qint64 row = shown.Adjustments[i];
        EXPECT_LT(std::llabs(shown.Adjustments[i] - r.Rows[i].Adjustments), 60);
        for (size_t c = 0; c < r.Columns.size(); ++c) {
            const qint64 cell = shown.Cells[i][c];
            if (!shown.ExactSeconds) {
                EXPECT_EQ(cell % 60, 0);
            }
            EXPECT_LT(std::llabs(cell - r.Rows[i].Cells[c]), 60);
            row += cell;
            columns[c] += cell;
        }
        EXPECT_EQ(shown.RowTotals[i], row);
        adjustments += shown.Adjustments[i];
        grand += row;
    }
    EXPECT_EQ(shown.ColumnTotals, columns);
    EXPECT_EQ(shown.AdjustmentTotal, adjustments);
    EXPECT_EQ(shown.Total, grand);
    // The grand total is the exact one, rounded.
    EXPECT_EQ(FormatReportTime(shown.Total, shown.ExactSeconds),
              FormatReportTime(r.Total, shown.ExactSeconds));
}

TEST(ShownTimes, EveryTotalIsTheSumOfTheCellsShown)
{
    struct TCase {
        const char *name;
        TReportSpan span;
        std::vector<std::vector<qint64>> cells;
        std::vector<qint64> adjustments;
        std::vector<qint64> firstRowShown;
    };
    const TCase cases[] = {
        // Alone each 89 s rounds to 0:01; together they are 0:04.
        {"thirds", TReportSpan::Week, {{89, 89, 89}}, {0}, {60, 120, 60}},
        {"two rows", TReportSpan::Month, {{40, 0, 100}, {50, 30, 0}}, {0, 0}, {60, 0, 60}},
        {"negative adjustment", TReportSpan::Week, {{3599, 29}, {0, 95}}, {-31, 61}, {3600, 0}},
        {"a day to the second", TReportSpan::Day, {{89}, {3601}}, {-5, 0}, {89}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TReport r = MadeReport(c.span, c.cells, c.adjustments);
        const TShownTimes shown = ShownTimes(r);
        EXPECT_EQ(shown.ExactSeconds, c.span == TReportSpan::Day);
        EXPECT_EQ(shown.Cells[0], c.firstRowShown);
        ExpectShownAddsUp(r, shown);
    }
    // Many small and large cells, as a month of short sessions gives.
    std::vector<std::vector<qint64>> cells(5, std::vector<qint64>(31));
    std::vector<qint64> adjustments(5);
    quint32 seed = 12345;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<qint64>((seed >> 8) % range);
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        for (qint64 &cell : cells[i])
            cell = next(4) == 0 ? 0 : next(i % 2 ? 120 : 20000);
        adjustments[i] = next(600) - 300;
    }
    const TReport month = MadeReport(TReportSpan::Month, cells, adjustments);
    ExpectShownAddsUp(month, ShownTimes(month));
}

TEST(FormatReportTime, RoundsToTheMinute)
{
    EXPECT_EQ(FormatReportTime(0), QStringLiteral("0:00"));
    EXPECT_EQ(FormatReportTime(29), QStringLiteral("0:00"));
    EXPECT_EQ(FormatReportTime(30), QStringLiteral("0:01"));
    EXPECT_EQ(FormatReportTime(3 * 3600 + 59 * 60 + 45), QStringLiteral("4:00"));
    EXPECT_EQ(FormatReportTime(-1800), QStringLiteral("-0:30"));
    EXPECT_EQ(FormatReportTime(1000 * 3600), QStringLiteral("1000:00"));
    EXPECT_EQ(FormatReportTime(3 * 3600 + 5 * 60 + 9, true), QStringLiteral("3:05:09"));
    EXPECT_EQ(FormatReportTime(-59, true), QStringLiteral("-0:00:59"));
    EXPECT_EQ(FormatReportTime(0, true), QStringLiteral("0:00:00"));
}

// A document without adjustments reads as before; one written here keeps
// them where a reader that knows only sessions passes over them.
TEST(WorkHistory, AdjustmentsLiveBesideTheSessions)
{
    const QByteArray windows =
        "<Config><WorkTime><Project><Title>W</Title><TimeNow>3600</TimeNow><WorkSessions>"
        "<ASession><Started>46370.375</Started><Finished>46370.4166666667</Finished></ASession>"
        "</WorkSessions></Project></WorkTime></Config>";
    const IXMLConfigType doc = ParseConfig(windows);
    const IXMLProjectType p = doc->WorkTime()->Project(0);
    TWorkHistory h = ReadWorkHistory(*doc->WorkTime());
    EXPECT_EQ(h.Sessions.size(), 1U);
    EXPECT_TRUE(h.Adjustments.empty());
    EXPECT_EQ(h.Unreadable, 0);
    EXPECT_FALSE(ConfigToFileBytes(*doc).contains("AAdjustment"));

    TManualClock clock;
    const TClockOverride use(clock);
    SetProjectTotal(*p, 3600 + 8100);
    SetProjectTotal(*p, 3600 + 8100); // no change, nothing recorded
    EXPECT_EQ(p->TimeNow(), 11700);
    const IXMLConfigType again = ParseConfig(ConfigToFileBytes(*doc));
    const IXMLProjectType q = again->WorkTime()->Project(0);
    EXPECT_EQ(q->WorkSessions()->Count(), 1); // the sessions' reader sees sessions only
    h = ReadWorkHistory(*again->WorkTime());
    ASSERT_EQ(h.Adjustments.size(), 1U);
    EXPECT_EQ(h.Adjustments[0].Seconds, 8100);
    EXPECT_EQ(h.Adjustments[0].At, clock.Now());

    // Clearing the history takes both; the counters stay.
    ClearHistory(*q);
    h = ReadWorkHistory(*again->WorkTime());
    EXPECT_TRUE(h.Sessions.empty());
    EXPECT_TRUE(h.Adjustments.empty());
    EXPECT_EQ(q->TimeNow(), 11700);
}

TEST_F(WorkReportTest, TimesheetCsvReadsBackToTheSums)
{
    TWorkHistory h = Fixture();
    h.Projects[0] = QStringLiteral("Report, \"final\"\nphase 2");
    const TReport r = ComputeReport(
        h, ReportPeriodOf(TReportSpan::Week, QDate(2026, 3, 25), Qt::Monday), {}, m_times);
    const QString csv = TimesheetCsv(r, h.Projects);
    ASSERT_TRUE(csv.endsWith(QStringLiteral("\r\n")));
    // An RFC 4180 reader: quoted fields may hold commas, quotes and line breaks.
    std::vector<QStringList> records(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            records.back() << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && csv[i + 1] == QLatin1Char('\n')) {
            records.back() << field;
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    records.pop_back();
    ASSERT_EQ(records.size(), 1U + 3U + 1U); // header, A, B, C, total
    EXPECT_EQ(records[0].first(), QStringLiteral("Project"));
    EXPECT_EQ(records[0][1], QStringLiteral("2026-03-23"));
    EXPECT_EQ(records[0].last(), QStringLiteral("Total"));
    EXPECT_EQ(records[1][0], h.Projects[0]);
    EXPECT_EQ(records[1].size(), 10);
    EXPECT_EQ(records[1][7], QStringLiteral("1:00:00")); // Sunday: one real hour
    EXPECT_EQ(records[1][8], QStringLiteral("0:10:00")); // adjustments
    EXPECT_EQ(records[2][8], QStringLiteral("-0:30:00"));
    EXPECT_EQ(records[4][0], QStringLiteral("Total"));
    EXPECT_EQ(records[4][9], QStringLiteral("5:40:00")); // C counts too: no filter
}

TEST_F(WorkReportTest, ICalendarFoldsLongLinesAndEscapesText)
{
    TManualClock clock;
    const TClockOverride use(clock);
    const QString title = QString::fromUtf8("Lange \xC3\xBC"
                                            "bersetzung; Teil 1, Kapitel \\ ")
                              .repeated(4);
    const std::vector<TWorkSession> sessions = {{0, At(2026, 7, 1, 9), At(2026, 7, 1, 17, 30)}};
    const TParsedICalendar ics = ParseICalendar(SessionsICalendar(sessions, {title}, m_times));
    EXPECT_TRUE(ics.Errors.isEmpty()) << ics.Errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(ics.Events.size(), 1U);
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("SUMMARY")), title);
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("DTSTART")), QStringLiteral("20260701T070000Z"));
    EXPECT_EQ(ics.Events[0].value(QStringLiteral("DTEND")), QStringLiteral("20260701T153000Z"));
    EXPECT_EQ(ics.Components,
              (QStringList{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("BEGIN:VEVENT"),
                           QStringLiteral("END:VEVENT"), QStringLiteral("END:VCALENDAR")}));
}

} // namespace

namespace {

// Deleting, changing and adding sessions by hand: the total follows the
// history, or stays with the difference recorded; either way the history adds up.
class SessionEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        m_p = m_doc->WorkTime()->Add();
        m_p->SetTitle(QStringLiteral("p"));
        m_p->SetTimeNow(3 * 3600);
        for (int h : {8, 10}) {
            const IXMLASessionType s = m_p->WorkSessions()->Add();
            s->SetStarted(At(2026, 5, 30, h));
            s->SetFinished(At(2026, 5, 30, h + 1, 30));
        }
    }
    qint64 HistorySum()
    {
        const TWorkHistory h = ReadWorkHistory(*m_doc->WorkTime());
        TLocalTimes times;
        qint64 sum = 0;
        for (const TWorkSession &s : h.Sessions)
            sum += times.Seconds(s.Started, s.Finished);
        for (const TWorkAdjustment &a : h.Adjustments)
            sum += a.Seconds;
        return sum;
    }

    TManualClock m_clock;
    TClockOverride m_use{m_clock};
    IXMLConfigType m_doc = NewConfig();
    IXMLProjectType m_p;
};

TEST_F(SessionEditTest, EveryChangeKeepsTheHistoryEqualToTheTotal)
{
    for (const TTotalRule rule : {TTotalRule::FollowHistory, TTotalRule::KeepTotal}) {
        m_doc = NewConfig();
        SetUp();
        const qint64 total = m_p->TimeNow();
        ASSERT_TRUE(WriteSession(*m_p, 0, At(2026, 5, 30, 8), At(2026, 5, 30, 9), rule));
        EXPECT_EQ(m_p->TimeNow(), rule == TTotalRule::KeepTotal ? total : total - 1800);
        ASSERT_TRUE(WriteSession(*m_p, -1, At(2026, 5, 31, 8), At(2026, 5, 31, 10), rule));
        EXPECT_EQ(m_p->WorkSessions()->Count(), 3);
        ASSERT_TRUE(DeleteSession(*m_p, 1, rule));
        EXPECT_EQ(m_p->WorkSessions()->Count(), 2);
        EXPECT_FALSE(DeleteSession(*m_p, 5, rule));
        EXPECT_EQ(m_p->TimeNow(), rule == TTotalRule::KeepTotal ? total : 3 * 3600);
        // The history began equal to the total (3 h of sessions); it still is.
        EXPECT_EQ(HistorySum(), m_p->TimeNow());
    }
}

TEST_F(SessionEditTest, ProblemsAreNamed)
{
    struct TCase {
        int index;
        TDateTime started, finished;
        bool fine;
    };
    const TCase cases[] = {
        {0, At(2026, 5, 30, 8), At(2026, 5, 30, 8), false},      // no length
        {0, At(2026, 5, 30, 9), At(2026, 5, 30, 8), false},      // end before start
        {0, At(2026, 5, 30, 7), At(2026, 5, 30, 10, 30), false}, // into the next session
        {0, At(2026, 5, 30, 7), At(2026, 5, 30, 10), true},      // up to the next one's start
        {-1, At(2026, 5, 30, 9), At(2026, 5, 30, 9, 45), false}, // a new one inside the first
        {-1, At(2026, 5, 30, 12), At(2026, 5, 30, 13), true},
        {-1, At(2026, 6, 1, 13), At(2026, 6, 1, 15), false}, // ends in the future
    };
    for (const TCase &c : cases)
        EXPECT_EQ(SessionEditProblem(*m_p, c.index, c.started, c.finished).isEmpty(), c.fine)
            << DateTimeToText(c.started).toStdString();
}

// A timer that runs since 10:00 (two hours counted at 12:00) holds that time:
// a session added there would be counted twice once the timer stops.
TEST_F(SessionEditTest, TheRunningSessionIsOccupiedFromItsStart)
{
    m_p->SetTimeWorked(2 * 3600);
    const struct {
        const char *Name;
        TDateTime Started, Finished;
        bool FineRunning;
    } cases[] = {
        {"up to its start", At(2026, 6, 1, 9), At(2026, 6, 1, 10), true},
        {"a second into it", At(2026, 6, 1, 9), At(2026, 6, 1, 10, 0, 1), false},
        {"within it", At(2026, 6, 1, 10, 30), At(2026, 6, 1, 11), false},
        {"up to now", At(2026, 6, 1, 11, 59), At(2026, 6, 1, 12), false},
    };
    for (const auto &c : cases) {
        for (const int status : {1, 0}) {
            m_p->SetStatus(status);
            const QString problem = SessionEditProblem(*m_p, -1, c.Started, c.Finished);
            // Stopped, the count is the last session's length and holds no time.
            EXPECT_EQ(problem.isEmpty(), status == 0 || c.FineRunning) << c.Name << status;
            if (!problem.isEmpty()) {
                EXPECT_EQ(problem.toStdString(),
                          "The session overlaps the running session of this timer.");
            }
        }
    }
}

} // namespace
