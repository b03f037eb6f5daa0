#pragma once

// The sums of the work reports: time per project per day (or per month over a
// year) in a period, sessions split at midnight, adjustments in a column of
// their own, so that every total is the sum of the cells it sums.

#include "worktimer/WorkHistoryU.h"

#include <QDate>

#include <vector>

/// The kinds of period a report covers.
enum class TReportSpan { Day = 0, Week = 1, Month = 2, Year = 3, Range = 4 };

/// The days of a report, both inclusive; a year is summed per month.
struct TReportPeriod {
    TReportSpan Span = TReportSpan::Week;
    QDate First;
    QDate Last;
    bool operator==(const TReportPeriod &) const = default;
};

/// The period of `span` that holds `day`; a week starts on `firstDayOfWeek`.
/// For a range, `day` to `rangeLast`.
TReportPeriod ReportPeriodOf(TReportSpan span, const QDate &day, Qt::DayOfWeek firstDayOfWeek,
                             const QDate &rangeLast = {});
/// The period `steps` periods later (earlier when negative); a range moves by its length.
TReportPeriod ShiftedPeriod(const TReportPeriod &period, int steps);

struct TReportRow {
    int Project = 0;
    std::vector<qint64> Cells; ///< seconds per column
    qint64 Adjustments = 0;
    qint64 Total = 0;     ///< the cells and the adjustments
    bool Running = false; ///< holds a running session's time up to now
};

struct TReport {
    TReportPeriod Period;
    std::vector<QDate> Columns; ///< the first day of each column: days, or months for a year
    bool ByMonth = false;
    std::vector<TReportRow> Rows; ///< projects with time or an adjustment in the period, list order
    std::vector<qint64> ColumnTotals;
    qint64 AdjustmentTotal = 0;
    qint64 Total = 0;
    /// The part of Total recorded on this computer (all of it without others).
    qint64 ThisComputerTotal = 0;
    std::vector<TWorkSession> Sessions; ///< the shown projects' sessions that overlap the period
};

/// Sums `history` over `period` for the projects whose index is set in `shown`
/// (every project when `shown` is empty). A session crossing the period's edge
/// counts with its part inside.
TReport ComputeReport(const TWorkHistory &history, const TReportPeriod &period,
                      const std::vector<bool> &shown, TLocalTimes &times);

/// The report's times as the timesheet shows them, in seconds: whole minutes,
/// or the exact seconds for a single day. Each cell is the difference of the
/// rounded running sums over the table row by row, so every row, column and
/// the grand total shown are the sums of the cells shown, and the grand total
/// is the exact one rounded.
struct TShownTimes {
    bool ExactSeconds = false;
    std::vector<std::vector<qint64>> Cells; ///< per row, per column
    std::vector<qint64> Adjustments;        ///< per row
    std::vector<qint64> RowTotals;
    std::vector<qint64> ColumnTotals;
    qint64 AdjustmentTotal = 0;
    qint64 Total = 0;
};

TShownTimes ShownTimes(const TReport &report);

/// "h:mm", rounded to the nearest minute, or "h:mm:ss" with `withSeconds`;
/// negative with a leading "-".
QString FormatReportTime(qint64 seconds, bool withSeconds = false);

/// A project's colour hue (0..359) from its title, the same in every run, so
/// a project keeps its colour between openings whatever the list's order.
int ProjectHue(const QString &title);
