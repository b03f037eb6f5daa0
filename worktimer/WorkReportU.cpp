/*
 * Turns a work history into the sums of one period, and those sums into the figures a table shows.
 * ReportPeriodOf or ShiftedPeriod gives the period, both ends inclusive. ComputeReport clips the
 * sessions to it, splits them by local day into a grid of projects by columns and passes on the
 * rows that were touched. ShownTimes then spreads the rounding over that finished report, cell by
 * cell in the order of the table. No state is kept between calls.
 */
#include "worktimer/WorkReportU.h"

#include <algorithm>
#include <cstdlib>

TReportPeriod ReportPeriodOf(TReportSpan span, const QDate &day, Qt::DayOfWeek firstDayOfWeek,
                             const QDate &rangeLast)
{
    switch (span) {
    case TReportSpan::Day:
        return {span, day, day};
    case TReportSpan::Week: {
        // Qt numbers the days Monday 1 to Sunday 7, and the 7 added keeps the remainder from going
        // negative. A Wednesday in a week that starts on Sunday gives (3 - 7 + 7) % 7 = 3 days
        // back.
        const int back = (day.dayOfWeek() - firstDayOfWeek + 7) % 7;
        const QDate first = day.addDays(-back);
        return {span, first, first.addDays(6)};
    }
    case TReportSpan::Month: {
        const QDate first(day.year(), day.month(), 1);
        return {span, first, first.addMonths(1).addDays(-1)};
    }
    case TReportSpan::Year:
        return {span, QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
    case TReportSpan::Range:
        break;
    }
    // A missing end or one before the start gives a range of the single day, as ComputeReport sums
    // nothing for a reversed period.
    const QDate last = rangeLast.isValid() && rangeLast >= day ? rangeLast : day;
    return {span, day, last};
}

TReportPeriod ShiftedPeriod(const TReportPeriod &p, int steps)
{
    switch (p.Span) {
    case TReportSpan::Day:
        return {p.Span, p.First.addDays(steps), p.Last.addDays(steps)};
    case TReportSpan::Week:
        return {p.Span, p.First.addDays(7 * steps), p.Last.addDays(7 * steps)};
    case TReportSpan::Month: {
        const QDate first = p.First.addMonths(steps);
        // The end is worked out anew from the start: 28 February moved by a month would give 28
        // March, not the 31st.
        return {p.Span, first, first.addMonths(1).addDays(-1)};
    }
    case TReportSpan::Year:
        return {p.Span, p.First.addYears(steps), p.Last.addYears(steps)};
    case TReportSpan::Range:
        break;
    }
    // 10 to 16 March is 7 days, so one step back is 3 to 9 March.
    const qint64 days = p.First.daysTo(p.Last) + 1;
    return {p.Span, p.First.addDays(days * steps), p.Last.addDays(days * steps)};
}

TReport ComputeReport(const TWorkHistory &history, const TReportPeriod &period,
                      const std::vector<bool> &shown, TLocalTimes &times)
{
    TReport report;
    report.Period = period;
    report.ByMonth = period.Span == TReportSpan::Year;
    if (!period.First.isValid() || !period.Last.isValid() || period.Last < period.First)
        return report;
    if (report.ByMonth) {
        for (QDate d(period.First.year(), period.First.month(), 1); d <= period.Last;
             d = d.addMonths(1))
            report.Columns.push_back(d);
    } else {
        for (QDate d = period.First; d <= period.Last; d = d.addDays(1))
            report.Columns.push_back(d);
    }
    const auto columnOf = [&](const QDate &day) -> size_t {
        if (report.ByMonth)
            return static_cast<size_t>((day.year() - period.First.year()) * 12 + day.month() -
                                       period.First.month());
        return static_cast<size_t>(period.First.daysTo(day));
    };
    const size_t projects = static_cast<size_t>(history.Projects.size());
    const auto index = [](int project) { return static_cast<size_t>(project); };
    // A filter shorter than the project list hides the projects beyond its end.
    const auto isShown = [&](int project) {
        return project >= 0 && index(project) < projects &&
               (shown.empty() || (index(project) < shown.size() && shown[index(project)]));
    };

    std::vector<TReportRow> rows(projects);
    std::vector<bool> used(projects, false);
    for (size_t p = 0; p < projects; ++p) {
        rows[p].Project = static_cast<int>(p);
        rows[p].Cells.assign(report.Columns.size(), 0);
    }
    // From midnight of the first day to midnight after the last, the end excluded, so the last day
    // counts whole.
    const TDateTime start = EncodeDate(period.First);
    const TDateTime end = EncodeDate(period.Last.addDays(1));
    for (const TWorkSession &s : history.Sessions) {
        if (s.Finished <= start || s.Started >= end || !isShown(s.Project))
            continue;
        report.Sessions.push_back(s);
        TReportRow &row = rows[index(s.Project)];
        used[index(s.Project)] = true;
        row.Running = row.Running || s.Running;
        // Without the clipping, days outside the period would reach columnOf and index past the
        // row's cells.
        ForEachDayPart(times, std::max(s.Started, start), std::min(s.Finished, end),
                       [&](const QDate &day, qint64 secs) {
                           row.Cells[columnOf(day)] += secs;
                           if (s.Computer == 0)
                               report.ThisComputerTotal += secs;
                       });
    }
    for (const TWorkAdjustment &a : history.Adjustments) {
        if (a.At < start || a.At >= end || !isShown(a.Project))
            continue;
        rows[index(a.Project)].Adjustments += a.Seconds;
        used[index(a.Project)] = true;
        if (a.Computer == 0)
            report.ThisComputerTotal += a.Seconds;
    }

    report.ColumnTotals.assign(report.Columns.size(), 0);
    for (size_t p = 0; p < projects; ++p) {
        if (!used[p])
            continue;
        TReportRow &row = rows[p];
        row.Total = row.Adjustments;
        for (size_t c = 0; c < row.Cells.size(); ++c) {
            row.Total += row.Cells[c];
            // Adjustments stay out of the column totals, so Total is the column totals plus
            // AdjustmentTotal.
            report.ColumnTotals[c] += row.Cells[c];
        }
        report.AdjustmentTotal += row.Adjustments;
        report.Total += row.Total;
        report.Rows.push_back(std::move(row));
    }
    return report;
}

namespace {

// To the nearest minute, halves away from zero as FormatReportTime does.
qint64 RoundedToMinute(qint64 seconds)
{
    const qint64 minutes = (std::llabs(seconds) + 30) / 60 * 60;
    return seconds < 0 ? -minutes : minutes;
}

} // namespace

TShownTimes ShownTimes(const TReport &report)
{
    TShownTimes shown;
    shown.ExactSeconds = report.Period.Span == TReportSpan::Day;
    const auto rounded = [&](qint64 s) { return shown.ExactSeconds ? s : RoundedToMinute(s); };
    shown.ColumnTotals.assign(report.Columns.size(), 0);
    qint64 sum = 0;
    qint64 shownSum = 0;
    // Adds `seconds` to the running sum and gives the cell's share of it.
    const auto next = [&](qint64 seconds) {
        // Three cells of 40 seconds make running sums of 40, 80 and 120, rounded to 60, 60 and
        // 120, so the cells show 60, 0 and 60. Rounded one by one they would add up to 180.
        sum += seconds;
        const qint64 cell = rounded(sum) - shownSum;
        shownSum += cell;
        return cell;
    };
    for (const TReportRow &row : report.Rows) {
        std::vector<qint64> &cells = shown.Cells.emplace_back();
        qint64 rowTotal = 0;
        for (size_t c = 0; c < row.Cells.size(); ++c) {
            cells.push_back(next(row.Cells[c]));
            rowTotal += cells.back();
            shown.ColumnTotals[c] += cells.back();
        }
        shown.Adjustments.push_back(next(row.Adjustments));
        rowTotal += shown.Adjustments.back();
        shown.AdjustmentTotal += shown.Adjustments.back();
        shown.RowTotals.push_back(rowTotal);
    }
    // The shares add up to the last rounded running sum, which is the exact total rounded.
    shown.Total = shownSum;
    return shown;
}

QString FormatReportTime(qint64 seconds, bool withSeconds)
{
    // 3599 seconds give (3599 + 30) / 60 = 60 minutes, shown as 1:00.
    const qint64 units = withSeconds ? std::llabs(seconds) : (std::llabs(seconds) + 30) / 60;
    const qint64 minutes = withSeconds ? units / 60 : units;
    QString text =
        QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (withSeconds)
        text += QStringLiteral(":%1").arg(units % 60, 2, 10, QLatin1Char('0'));
    // Minus 20 seconds round to no units and show as 0:00, without a sign.
    return seconds < 0 && units > 0 ? QLatin1Char('-') + text : text;
}

int ProjectHue(const QString &title)
{
    // FNV-1a over the UTF-8 form: Qt's own hashes are seeded per run.
    quint32 hash = 2166136261U;
    for (const char c : title.toUtf8()) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hue between platforms.
        hash ^= static_cast<quint8>(c);
        hash *= 16777619U;
    }
    // Steps of 23 degrees over 360 keep neighbouring hashes apart in colour.
    return static_cast<int>((hash % 360U) * 23U % 360U);
}
