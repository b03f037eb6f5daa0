// The Work Reports window: the chart's geometry, the timesheet, moving between
// periods, the project filter and the three exports, read back.

#include "WorkTimerUiTest.h"
#include "tests/support/ICalendarParse.h"
#include "tests/support/ManualClock.h"

#include "worktimer/WorkChartF.h"
#include "worktimer/WorkExportU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkReportsF.h"

#include <QAccessible>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

TDateTime At(int y, int m, int d, int h, int min = 0)
{
    return EncodeDateTime(QDate(y, m, d), QTime(h, min));
}

// Writes the two ends only; the project's own counters keep what AddTestProject was given.
void AddSession(const IXMLProjectType &p, TDateTime started, TDateTime finished)
{
    const IXMLASessionType s = p->WorkSessions()->Add();
    s->SetStarted(started);
    s->SetFinished(finished);
}

// A cell without an item reads as an empty string, so a wrong row or column fails the comparison
// and does not crash the test.
QString Cell(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Every test starts from the same two projects. In the week from Monday 2026-03-23 the first has 3
// + 1 + 1 + 1 = 6 h, the second 1:30 less a quarter of an hour, 7:15 in all.
class WorkReportsFormTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    // Built anew for each test, since some add projects to it or change a timer.
    IXMLConfigType m_doc;
    TTopicsAsked m_help;

private Q_SLOTS:
    // Runs once, before any session is written. The zone decides two expectations below: the
    // clocks go forward on 2026-03-29, so 1:30 to 3:30 is one hour, and 9:00 on the Monday is
    // 08:00 UTC.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void init()
    {
        SetClock(&m_clock);
        // Wednesday 2026-03-25, 12:00 local.
        m_clock.SetUtcOffsetMinutes(60);
        // The manual clock has its own offset beside TZ. Its 60 minutes are Berlin's winter
        // offset, still in force on this day, so 11:00 UTC is noon in both.
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 3, 25), QTime(11, 0), Qt::UTC).toMSecsSinceEpoch());
        m_doc = NewConfig();
        const IXMLProjectType a =
            AddTestProject(*m_doc, QStringLiteral("Writing, \"draft\""), 0, 0, 0, 0);
        AddSession(a, At(2026, 3, 23, 9), At(2026, 3, 23, 12));        // Mon 3 h
        AddSession(a, At(2026, 3, 24, 23), At(2026, 3, 25, 1));        // Tue 1 h, Wed 1 h
        AddSession(a, At(2026, 3, 29, 1, 30), At(2026, 3, 29, 3, 30)); // Sun: one real hour
        const IXMLProjectType b = AddTestProject(*m_doc, QStringLiteral("Review"), 0, 0, 0, 0);
        AddSession(b, At(2026, 3, 23, 13), At(2026, 3, 23, 14, 30)); // Mon 1.5 h
        AddSession(b, At(2026, 3, 16, 10), At(2026, 3, 16, 11));     // the week before
        // Dated on the Thursday, yet expected in the Adjustments column and not in that day's
        // cell.
        const IXMLAAdjustmentType adj = b->WorkSessions()->Adjustments()->Add();
        adj->SetAt(At(2026, 3, 26, 8));
        adj->SetSeconds(-900);
    }
    // The forms are locals of the tests and are gone by now, so nothing refers to the document any
    // more when it is released.
    void cleanup()
    {
        m_doc.reset();
        SetClock(nullptr);
    }

    void chartGeometryFollowsTheData()
    {
        TReport r;
        r.Period = {TReportSpan::Range, QDate(2026, 1, 1), QDate(2026, 1, 3)};
        r.Columns = {QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 3)};
        // A row is the project's index, its cells, its adjustments and its total: 3600 + 0 + 1800
        // = 5400 and 3600 + 7200 + 0 = 10800. The columns and the grand total below are summed by
        // hand to match.
        r.Rows = {{0, {3600, 0, 1800}, 0, 5400}, {1, {3600, 7200, 0}, 0, 10800}};
        r.ColumnTotals = {7200, 7200, 1800};
        r.Total = 16200;
        TWorkChart chart;
        chart.resize(600, 400);
        chart.SetReport(r, {QStringLiteral("A"), QStringLiteral("B")},
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        const QRectF plot = chart.PlotRect();
        QVERIFY(plot.isValid());
        QVERIFY(QRectF(chart.rect()).contains(plot));
        const auto &parts = chart.Segments();
        // Six cells less two empty ones. The parts come column by column, and from the bottom up
        // within a column: A and B in column 0, B in column 1, A in column 2.
        QCOMPARE(parts.size(), size_t(4)); // the empty cells draw nothing
        // Column 0: A at the bottom, B stacked on it, equal heights.
        QCOMPARE(parts[0].Project, 0);
        QCOMPARE(parts[1].Project, 1);
        QCOMPARE(parts[0].Rect.bottom(), plot.bottom());
        QVERIFY(qAbs(parts[1].Rect.bottom() - parts[0].Rect.top()) < 0.01);
        QVERIFY(qAbs(parts[0].Rect.height() - parts[1].Rect.height()) < 0.01);
        // Heights are proportional to the seconds on the axis' scale.
        const qreal perSecond = plot.height() / static_cast<qreal>(chart.ScaleSeconds());
        for (const auto &part : parts)
            QVERIFY(qAbs(part.Rect.height() - perSecond * static_cast<qreal>(part.Seconds)) < 0.01);
        // The highest bars are 7200 s, in columns 0 and 1; a smaller scale would push them out of
        // the plot.
        QVERIFY(chart.ScaleSeconds() >= 7200);
        // Each bar stays in its third of the plot, in column order.
        const qreal slot = plot.width() / 3;
        for (const auto &part : parts) {
            QVERIFY(part.Rect.left() >= plot.left() + slot * static_cast<qreal>(part.Column));
            QVERIFY(part.Rect.right() <= plot.left() + slot * static_cast<qreal>(part.Column + 1));
        }
        // Part 2 is B's 7200 s in column 1, whose label is "2".
        QCOMPARE(chart.ToolTipAt(parts[2].Rect.center()), QStringLiteral("2\nB: 2:00"));
        // The plot's top left corner belongs to column 0 but to none of its parts, so there is
        // nothing to tell.
        QVERIFY(chart.ToolTipAt(QPointF(plot.left() + 1, plot.top() + 1)).isEmpty());
        // A project keeps its colour whatever its place in the list.
        TWorkChart other;
        // The titles are swapped, so A has index 1 here and index 0 in the first chart. The colour
        // has to follow the title and not the index.
        other.SetReport(r, {QStringLiteral("B"), QStringLiteral("A")}, {});
        QCOMPARE(other.ProjectColor(1), chart.ProjectColor(0));
        QVERIFY(chart.ProjectColor(0) != chart.ProjectColor(1));
    }

    // A screen reader reads the chart as a table of what it draws: a row per
    // part of a bar with its period, project and time as the labels say it,
    // and the table follows a new report.
    void theChartReadsAsATable()
    {
        TReport r;
        r.Period = {TReportSpan::Range, QDate(2026, 1, 1), QDate(2026, 1, 2)};
        r.Columns = {QDate(2026, 1, 1), QDate(2026, 1, 2)};
        // B's 89 s are there for the rounding: the table must say 0:01, as the timesheet would.
        r.Rows = {{0, {3600, 0}, 0, 3600}, {1, {89, 5400}, 0, 5489}};
        r.ColumnTotals = {3689, 5400};
        r.Total = 9089;
        TWorkChart chart;
        chart.resize(600, 400);
        chart.show();
        chart.SetReport(r, {QStringLiteral("A"), QStringLiteral("B")},
                        {QStringLiteral("Thu"), QStringLiteral("Fri")});
        // Qt keeps and owns this interface, so it is not deleted here. It and the table interface
        // stay in use after the second SetReport, which shows that they read the chart's current
        // data.
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(&chart);
        QCOMPARE(ai->role(), QAccessible::Table);
        QCOMPARE(ai->text(QAccessible::Name), QStringLiteral("Chart"));
        QAccessibleTableInterface *table = ai->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnDescription(0), QStringLiteral("Period"));
        QCOMPARE(table->columnDescription(1), QStringLiteral("Project"));
        QCOMPARE(table->columnDescription(2), QStringLiteral("Time"));
        // Reads the table afresh at each call, one "period|project|time" string per row. Children
        // are numbered row by row, so cell (2, 1) must be child 2 * 3 + 1 = 7. A mismatch adds a
        // text to the row, which makes the comparison fail and shows where.
        const auto rows = [&] {
            QStringList read;
            for (int row = 0; row < table->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < 3; ++column) {
                    QAccessibleInterface *cell = table->cellAt(row, column);
                    cells << cell->text(QAccessible::Name);
                    // The same cell as a child, where a reader walking the tree finds it.
                    if (ai->child(row * 3 + column) != cell ||
                        ai->indexOfChild(cell) != row * 3 + column)
                        cells << QStringLiteral("(not its child)");
                }
                read << cells.join(QLatin1Char('|'));
            }
            return read;
        };
        // 89 s and 1:30 shown as the timesheet rounds them: 0:01 and 1:30.
        QCOMPARE(rows(), (QStringList{QStringLiteral("Thu|A|1:00"), QStringLiteral("Thu|B|0:01"),
                                      QStringLiteral("Fri|B|1:30")}));
        // Three rows of three cells; the column headings are not children.
        QCOMPARE(ai->childCount(), 9);
        // A cell stands where its part of the bar is drawn.
        const QRect part = chart.Segments()[2].Rect.toAlignedRect();
        // Table rows have the order of the segments: row 2 and Segments()[2] are both Friday's B.
        QCOMPARE(table->cellAt(2, 0)->rect().center(), chart.mapToGlobal(part.center()));

        // A is gone and B has nothing on Thursday, so one part is left of three.
        r.Rows = {{1, {0, 600}, 0, 600}};
        r.ColumnTotals = {0, 600};
        r.Total = 600;
        chart.SetReport(r, {QStringLiteral("A"), QStringLiteral("B")},
                        {QStringLiteral("Thu"), QStringLiteral("Fri")});
        QCOMPARE(rows(), QStringList{QStringLiteral("Fri|B|0:10")});
        // Row 1 existed before the new report; now it is past the end and must give null, not a
        // cell left over.
        QVERIFY(!table->cellAt(1, 0));
    }

    void timesheetPeriodsAndFilter()
    {
        TWorkReportsForm form(*m_doc, m_help);
        // The form is not shown in this test, so Reload is what fills it from the document.
        form.Reload();
        QCOMPARE(form.Period().Span, TReportSpan::Week);
        QTableWidget *t = form.Timesheet();
        // Project, 7 days, Adjustments, Total; two projects and the total row.
        QCOMPARE(t->columnCount(), 10);
        QCOMPARE(t->rowCount(), 3);
        const QDate first = form.Period().First;
        // The week may begin on another day than Monday. Column 0 holds the titles, hence the + 1:
        // a week from Monday gives 1, one from Sunday the 22nd gives 2.
        const int monday = static_cast<int>(first.daysTo(QDate(2026, 3, 23))) + 1;
        QVERIFY(monday >= 1);
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("Writing, \"draft\""));
        QCOMPARE(Cell(t, 0, monday), QStringLiteral("3:00"));
        QCOMPARE(Cell(t, 1, monday), QStringLiteral("1:30"));
        QCOMPARE(Cell(t, 2, monday), QStringLiteral("4:30"));
        // Column 8 follows the title and seven days; -900 s is a quarter of an hour.
        QCOMPARE(Cell(t, 1, 8), QStringLiteral("-0:15"));
        // The totals are the sums of what is listed.
        const TReport &r = form.Report();
        qint64 sum = r.AdjustmentTotal;
        for (qint64 c : r.ColumnTotals)
            sum += c;
        QCOMPARE(r.Total, sum);
        // Compared with the report and not with a fixed time: in a week that begins on Sunday, the
        // session of 29 March is not included.
        QCOMPARE(Cell(t, 2, 9), FormatReportTime(r.Total));

        form.StepPeriod(-1);
        QCOMPARE(form.Period().Last, first.addDays(-1));
        // The first project has no time in that week and gets no row, so "Review" moves up to row
        // 0. A row number is not a project's index.
        QCOMPARE(form.Report().Rows.size(), size_t(1));
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("Review"));
        form.StepPeriod(1);

        // One flag per project in the document's order; the empty list further down shows all of
        // them again.
        form.SetShownProjects({false, true});
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("Review"));
        // 1:30 of sessions less the adjustment: the filter drops the other project from the totals
        // too, not just from the rows.
        QCOMPARE(form.Report().Total, 5400 - 900);
        form.SetShownProjects({});

        // Twelve months beside the title, Adjustments and Total columns. January is column 1, so
        // March is column 3.
        form.SetPeriod(ReportPeriodOf(TReportSpan::Year, QDate(2026, 3, 1), Qt::Monday));
        QCOMPARE(t->columnCount(), 12 + 3);
        QCOMPARE(Cell(t, 0, 3), QStringLiteral("6:00")); // March: 3 + 1 + 1 + 1 real hours
        form.SetPeriod(ReportPeriodOf(TReportSpan::Month, QDate(2026, 2, 10), Qt::Monday));
        QCOMPARE(t->columnCount(), 28 + 3);
        // February has neither sessions nor adjustments, and the total row stays even so.
        QCOMPARE(t->rowCount(), 1); // only the total row
    }

    void roundingKeepsSumsAndARunningTimerCounts()
    {
        // Three sessions of 89 s: each rounds to 0:01 alone, 4:27 in all to 0:04.
        const IXMLProjectType s = AddTestProject(*m_doc, QStringLiteral("Short"), 0, 0, 0, 0);
        // A TDateTime counts in days, so 89 seconds are added as 89 / 86400.
        for (int day = 23; day <= 25; ++day)
            AddSession(s, At(2026, 3, day, 6), At(2026, 3, day, 6) + 89.0 / 86400);
        // A manual timer running for 1:23 since 10:37 today.
        AddTestProject(*m_doc, QStringLiteral("Now"), 0, 1, 83 * 60, 83 * 60);
        TWorkReportsForm form(*m_doc, m_help);
        form.Reload();
        // Hides the two projects from init(), which leaves "Short" in row 0, "Now" in row 1 and
        // the totals in row 2.
        form.SetShownProjects({false, false, true, true});
        QTableWidget *t = form.Timesheet();
        const int monday = static_cast<int>(form.Period().First.daysTo(QDate(2026, 3, 23))) + 1;
        QCOMPARE(Cell(t, 0, 0), QStringLiteral("Short"));
        // The cells agree with rounded running sums: 89, 178 and 267 s round to 1, 3 and 4
        // minutes, and the steps between them are 1, 2 and 1. Tuesday thus shows 0:02 for the same
        // 89 s.
        QCOMPARE(Cell(t, 0, monday), QStringLiteral("0:01"));
        QCOMPARE(Cell(t, 0, monday + 1), QStringLiteral("0:02"));
        QCOMPARE(Cell(t, 0, monday + 2), QStringLiteral("0:01"));
        QCOMPARE(Cell(t, 0, 9), QStringLiteral("0:04"));
        // The exact time stays within reach in the cell's tooltip.
        QCOMPARE(t->item(0, monday)->toolTip(), QStringLiteral("000:01:29"));
        QCOMPARE(Cell(t, 1, 0), QStringLiteral("\u25B6 Now"));
        QCOMPARE(Cell(t, 1, monday + 2), QStringLiteral("1:23"));
        // Sums of what is shown: 1:23 + 0:01 = 1:24 for Wednesday, and 1:23 + 0:04 = 1:27 for the
        // week.
        QCOMPARE(Cell(t, 2, monday + 2), QStringLiteral("1:24"));
        QCOMPARE(Cell(t, 2, 9), QStringLiteral("1:27"));
        QVERIFY(form.RoundingNote()->text().contains(QStringLiteral("rounded to the minute")));
        // The chart says what the timesheet says, not each part rounded alone.
        for (const TWorkChart::TSegment &part : form.Chart()->Segments()) {
            // A segment names its project by the index in the document, where "Short" is 2, though
            // its table row is 0.
            if (part.Project != 2)
                continue;
            // The tooltip's text after the first ": " is the time. Table columns are one ahead of
            // the chart's because of the titles.
            QCOMPARE(form.Chart()->ToolTipAt(part.Rect.center()).section(QStringLiteral(": "), 1),
                     Cell(t, 0, static_cast<int>(part.Column) + 1));
        }
        QVERIFY(form.RoundingNote()->text().contains(QStringLiteral("\u25B6")));

        // A day is shown to the second; the running session grows with the clock.
        form.SetPeriod(ReportPeriodOf(TReportSpan::Day, QDate(2026, 3, 25), Qt::Monday));
        QCOMPARE(Cell(t, 0, 1), QStringLiteral("0:01:29"));
        QCOMPARE(Cell(t, 1, 1), QStringLiteral("1:23:00"));
        QVERIFY(form.RoundingNote()->text().contains(QStringLiteral("exact to the second")));
        // Clock and counted time must move by the same 30 s, so that the running session still
        // begins at 10:37. The form takes in both at the next Reload.
        m_clock.Advance(30 * 1000);
        m_doc->WorkTime()->Items().back()->SetTimeWorked(83 * 60 + 30);
        form.Reload();
        QCOMPARE(Cell(t, 1, 1), QStringLiteral("1:23:30"));

        // Only finished sessions become calendar events.
        QTemporaryDir dir;
        const QString icsPath = dir.filePath(QStringLiteral("t.ics"));
        QVERIFY(form.ExportICalendar(icsPath));
        QFile ics(icsPath);
        QVERIFY(ics.open(QIODevice::ReadOnly));
        // The period is still the single day and the filter still holds: of the two rows, only the
        // 89 s session has ended.
        QCOMPARE(ParseICalendar(ics.readAll()).Events.size(), size_t(1));
    }

    void theTimesheetFillsItsWidth()
    {
        TWorkReportsForm form(*m_doc, m_help);
        // Needs a window on screen, since the widths are measured against the real viewport.
        form.ShowWorkReports();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableWidget *t = form.Timesheet();
        // The header's sections added up; equal to the viewport's width, they leave neither a gap
        // nor anything to scroll.
        const auto used = [t] {
            int sum = 0;
            for (int c = 0; c < t->columnCount(); ++c)
                sum += t->horizontalHeader()->sectionSize(c);
            return sum;
        };
        // Retried while events are handled, because the columns may get their widths only after
        // the window or the period has changed.
        QTRY_COMPARE(used(), t->viewport()->width());
        form.resize(form.width() + 120, form.height());
        QTRY_COMPARE(used(), t->viewport()->width());
        // The visual index is where a column stands, the logical one which column it is. They must
        // agree here, because a month moves the last column.
        QCOMPARE(t->horizontalHeader()->visualIndex(t->columnCount() - 1), t->columnCount() - 1);
        // Every time whole: no column narrower than its text.
        const auto noneCut = [t] {
            // Measures the text of the cells alone, without margins or column headings; cells
            // without an item are passed over.
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (const QTableWidgetItem *item = t->item(r, c);
                        item &&
                        t->columnWidth(c) < t->fontMetrics().horizontalAdvance(item->text()))
                        return false;
            return true;
        };
        QVERIFY(noneCut());
        form.SetPeriod(ReportPeriodOf(TReportSpan::Year, QDate(2026, 3, 10), Qt::Monday));
        QTRY_COMPARE(used(), t->viewport()->width());
        QVERIFY(noneCut());
        // A month does not fit: its days scroll, and the total is seen next to
        // the project without scrolling.
        form.SetPeriod(ReportPeriodOf(TReportSpan::Month, QDate(2026, 3, 10), Qt::Monday));
        // The logical index stays the same when the column moves, so items are still found under
        // it: 31 days and three more columns make it 33.
        const int total = t->columnCount() - 1;
        QTRY_COMPARE(t->horizontalHeader()->visualIndex(total), 1);
        // The right edge is measured in the viewport, so this fails if the column is cut or
        // scrolled out.
        QVERIFY(t->columnViewportPosition(total) + t->columnWidth(total) <= t->viewport()->width());
        QCOMPARE(t->horizontalHeaderItem(total)->text(), QStringLiteral("Total"));
        // Back to a week, the order is the usual one.
        form.SetPeriod(ReportPeriodOf(TReportSpan::Week, QDate(2026, 3, 10), Qt::Monday));
        // The move made for the month has to be undone, or the total would stay beside the titles.
        QTRY_COMPARE(t->horizontalHeader()->visualIndex(t->columnCount() - 1),
                     t->columnCount() - 1);
        form.close();
    }

    void exportsReadBack()
    {
        TWorkReportsForm form(*m_doc, m_help);
        form.Reload();
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(form.ExportCsv(csvPath));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Compares the file with the text made from the same report, so this covers writing and
        // encoding, not the sums.
        QCOMPARE(QString::fromUtf8(csv.readAll()),
                 TimesheetCsv(form.Report(), form.History().Projects));

        const QString icsPath = dir.filePath(QStringLiteral("t.ics"));
        QVERIFY(form.ExportICalendar(icsPath));
        QFile ics(icsPath);
        QVERIFY(ics.open(QIODevice::ReadOnly));
        const TParsedICalendar parsed = ParseICalendar(ics.readAll());
        QVERIFY2(parsed.Errors.isEmpty(), qPrintable(parsed.Errors.join(QLatin1Char('\n'))));
        // The week's four sessions, not the one of the week before.
        QCOMPARE(parsed.Events.size(), size_t(4));
        QCOMPARE(parsed.Events[0].value(QStringLiteral("SUMMARY")),
                 QStringLiteral("Writing, \"draft\""));
        // 9:00 in Berlin, one hour ahead of UTC before the clock change. The session over midnight
        // is a single event, though the timesheet splits it between two days.
        QCOMPARE(parsed.Events[0].value(QStringLiteral("DTSTART")),
                 QStringLiteral("20260323T080000Z"));

        const QString pdfPath = dir.filePath(QStringLiteral("t.pdf"));
        QVERIFY(form.ExportPdf(pdfPath));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // Checks only that a PDF with a page and some content was written, not what the page
        // shows.
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.size() > 2000);
        QVERIFY(bytes.contains("/Type /Page"));

        QString error;
        // The directory "missing" was never created, so the file cannot be opened; the export must
        // report that by its result and by a message.
        QVERIFY(!form.ExportCsv(dir.filePath(QStringLiteral("missing/t.csv")), &error));
        QVERIFY(!error.isEmpty());
    }
};

} // namespace

// Widgets need the application object that this macro creates. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WorkReportsFormTest)
#include "WorkReportsFormTest.moc"
