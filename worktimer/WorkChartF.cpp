/*
 * Draws a report as stacked bars, and answers hover and screen reader queries from the same
 * laid-out rectangles. SetReport stores the data and Layout turns it into geometry that painting,
 * tooltips and the accessible table then read, so a change of data, size or font has to pass
 * through Layout first. Bar heights come from the raw seconds, while the labels use the times from
 * ShownTimes. Titles and column labels are fetched with value(), so a missing one becomes an empty
 * string, but report cells and totals are indexed unchecked and must match the columns.
 */
#include "worktimer/WorkChartF.h"

#include "worktimer/WorkChartTableF.h"

#include <QAccessible>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

// A step of the time axis that gives about four to eight lines.
qint64 AxisStep(qint64 maxSeconds)
{
    // Kept in ascending order, so the first step that passes the test below is the finest one
    // allowed.
    static const qint64 steps[] = {
        300,      600,       900,       1800,      3600,      2 * 3600,   3 * 3600,   4 * 3600,
        6 * 3600, 12 * 3600, 24 * 3600, 48 * 3600, 96 * 3600, 120 * 3600, 240 * 3600, 480 * 3600};
    for (qint64 s : steps) {
        // Integer division: for 7200 seconds the steps 300, 600 and 900 give 24, 12 and 8, and
        // 1800 gives 4, so the lines come every half hour. An empty report (0) takes the first
        // step.
        if (maxSeconds / s < 7)
            return s;
    }
    // Reached from 3360 hours on (seven times the last step). From here the number of lines grows
    // with the maximum.
    return 1000 * 3600;
}

} // namespace

TWorkChart::TWorkChart(QWidget *parent)
    : QWidget(parent)
{
    // A static's initialiser runs once, so the first chart installs the factory and later charts
    // skip it.
    static const bool installed = [] {
        QAccessible::installFactory(WorkChartTable);
        return true;
    }();
    Q_UNUSED(installed)
    setObjectName(QStringLiteral("WorkChart"));
    setAccessibleName(tr("Chart"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TWorkChart::SetReport(const TReport &report, const QStringList &projects,
                           const QStringList &columnLabels)
{
    m_report = report;
    // Has to be set before Layout, which copies these times into the segments.
    m_shown = ShownTimes(report);
    m_projects = projects;
    m_columnLabels = columnLabels;
    Layout();
    update();
    // Sent after Layout, so that a reader asking back at once finds the new values and rectangles.
    // The accessible table drops its cells on this event.
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&changed);
}

// Goes column by column, then row by row, and skips cells that are not positive, exactly as Layout
// does for m_segments. The accessible table takes the rectangle of value row n from segment n, so
// the order and the filter must change in both places together.
std::vector<TWorkChart::TValueRow> TWorkChart::ValueRows() const
{
    std::vector<TValueRow> rows;
    for (size_t c = 0; c < m_report.Columns.size(); ++c)
        for (size_t r = 0; r < m_report.Rows.size(); ++r)
            if (m_report.Rows[r].Cells[c] > 0)
                rows.push_back({m_columnLabels.value(static_cast<qsizetype>(c)),
                                m_projects.value(m_report.Rows[r].Project),
                                FormatReportTime(m_shown.Cells[r][c], m_shown.ExactSeconds)});
    return rows;
}

QStringList TWorkChart::ValueHeaders()
{
    return {tr("Period"), tr("Project"), tr("Time")};
}

// The hue is derived from the title and not from the index, so a project keeps it when its place
// in the list changes.
QColor TWorkChart::ProjectColor(int project) const
{
    const int hue = ProjectHue(m_projects.value(project));
    // Lighter parts on a dark window, deeper ones on a light window.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    return QColor::fromHsv(hue, dark ? 140 : 170, dark ? 235 : 205);
}

QSize TWorkChart::sizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 40, line * 18};
}

QSize TWorkChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {line * 16, line * 10};
}

// A dry run of the legend's wrapping in paintEvent: the entry width (1.5 line heights, the title,
// one line height) and the 1.4 line spacing must be the same there, or the legend outgrows its
// room. Three entries of 100 in a width of 250 take two lines.
int TWorkChart::LegendHeight(qreal width) const
{
    const QFontMetricsF fm(font());
    const qreal box = fm.height();
    qreal x = 0;
    int lines = m_report.Rows.empty() ? 0 : 1;
    for (const TReportRow &row : m_report.Rows) {
        const qreal w = box * 1.5 + fm.horizontalAdvance(m_projects.value(row.Project)) + box;
        // The test for x > 0 lets an entry wider than the whole legend stay on its line instead of
        // leaving an empty one before it.
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w;
    }
    return static_cast<int>(lines * box * 1.4);
}

void TWorkChart::Layout()
{
    m_segments.clear();
    m_bars.clear();
    const QFontMetricsF fm(font());
    const qreal line = fm.height();
    qint64 maxTotal = 0;
    for (qint64 t : m_report.ColumnTotals)
        maxTotal = std::max(maxTotal, t);
    m_step = AxisStep(maxTotal);
    // Rounds up to a whole step: 8000 seconds with a step of 1800 give 9000. The lower bound of
    // one step keeps the scale above zero for an empty report, as heights are divided by it.
    m_scale = std::max<qint64>(m_step, (maxTotal + m_step - 1) / m_step * m_step);

    // The top label sets the width of the axis, so the scale has to be known by now.
    const qreal axis = fm.horizontalAdvance(FormatReportTime(m_scale)) + line * 0.6;
    const QRectF area = QRectF(rect()).adjusted(line * 0.5, line * 0.5, -line * 0.5, -line * 0.3);
    const qreal legend = LegendHeight(area.width() - axis);
    // Room above for the highest bar's total, below for the column labels and the legend.
    m_plot = QRectF(area.left() + axis, area.top() + line * 1.2, area.width() - axis,
                    area.height() - line * 1.2 - line * 1.6 - legend);
    // Leaves m_segments and m_bars empty, so old rectangles do not outlive a resize to nothing.
    if (m_plot.width() <= 0 || m_plot.height() <= 0 || m_report.Columns.empty())
        return;
    const size_t columns = m_report.Columns.size();
    const qreal slot = m_plot.width() / static_cast<qreal>(columns);
    const qreal barWidth = std::max<qreal>(1.0, slot * 0.62);
    for (size_t c = 0; c < columns; ++c) {
        const qreal x = m_plot.left() + slot * static_cast<qreal>(c) + (slot - barWidth) / 2;
        // The top of the stack so far; it moves up by each part's height, so the next part stands
        // on it.
        qreal bottom = m_plot.bottom();
        for (size_t r = 0; r < m_report.Rows.size(); ++r) {
            const TReportRow &row = m_report.Rows[r];
            const qint64 secs = row.Cells[c];
            if (secs <= 0)
                continue;
            // A part of 3600 seconds on a scale of 9000 takes 0.4 of the plot's height.
            const qreal h =
                m_plot.height() * static_cast<qreal>(secs) / static_cast<qreal>(m_scale);
            m_segments.push_back(
                {row.Project, c, secs, m_shown.Cells[r][c], QRectF(x, bottom - h, barWidth, h)});
            bottom -= h;
        }
        // Added even for a column without parts, with zero height, so that m_bars[c] belongs to
        // column c.
        m_bars.emplace_back(x, bottom, barWidth, m_plot.bottom() - bottom);
    }
}

void TWorkChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void TWorkChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The axis, margins and legend are measured in the font, so the geometry is stale after a font
    // change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        Layout();
        update();
    }
}

QString TWorkChart::ToolTipAt(const QPointF &point) const
{
    // QRectF::contains includes the edges, so on the border of two parts the lower one, which
    // comes first, is reported.
    for (const TSegment &s : m_segments) {
        if (s.Rect.contains(point))
            return QStringLiteral("%1\n%2: %3")
                .arg(m_columnLabels.value(static_cast<qsizetype>(s.Column)),
                     m_projects.value(s.Project), FormatReportTime(s.Shown, m_shown.ExactSeconds));
    }
    return {};
}

bool TWorkChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void TWorkChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    // The same test as in Layout: without a plot area m_bars is empty, and indexing it by column
    // further down would run past its end.
    if (m_plot.width() <= 0 || m_plot.height() <= 0)
        return;
    const QFontMetricsF fm(font());
    const qreal line = fm.height();
    const QColor text = pal.color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(38);

    // The time axis: a line and a label at each step.
    for (qint64 v = 0; v <= m_scale; v += m_step) {
        const qreal y =
            m_plot.bottom() - m_plot.height() * static_cast<qreal>(v) / static_cast<qreal>(m_scale);
        p.setPen(QPen(grid, 1));
        p.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        p.setPen(text);
        p.drawText(QRectF(0, y - line / 2, m_plot.left() - line * 0.3, line),
                   Qt::AlignRight | Qt::AlignVCenter, FormatReportTime(v));
    }

    for (const TSegment &s : m_segments) {
        const QColor fill = ProjectColor(s.Project);
        p.fillRect(s.Rect, fill);
        // A thin line in the background colour along the top edge keeps neighbouring parts apart.
        p.setPen(QPen(pal.color(QPalette::Base), 1));
        p.drawLine(s.Rect.topLeft(), s.Rect.topRight());
    }

    // Column labels, thinned out where they would overlap; totals where they fit.
    const size_t columns = m_report.Columns.size();
    const qreal slot = m_plot.width() / static_cast<qreal>(columns);
    qreal widest = 0;
    for (const QString &label : m_columnLabels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    // With a widest label of 50, a line height of 16 and a slot of 20, 58 / 20 is cut to 2 and
    // becomes 3: every third column is labelled, in a box three slots wide centred on its column.
    const size_t every = std::max<size_t>(
        1, static_cast<size_t>((widest + line * 0.5) / std::max<qreal>(slot, 1)) + 1);
    p.setPen(text);
    for (size_t c = 0; c < columns; ++c) {
        const qreal x = m_plot.left() + slot * static_cast<qreal>(c);
        if (c % every == 0)
            p.drawText(QRectF(x - slot * (static_cast<qreal>(every) - 1) / 2, m_plot.bottom() + 2,
                              slot * static_cast<qreal>(every), line),
                       Qt::AlignHCenter | Qt::AlignTop,
                       m_columnLabels.value(static_cast<qsizetype>(c)));
        const qint64 total = m_report.ColumnTotals[c];
        const QString value = FormatReportTime(m_shown.ColumnTotals[c], m_shown.ExactSeconds);
        if (total > 0 && fm.horizontalAdvance(value) < slot * 0.98)
            p.drawText(QRectF(x, m_bars[c].top() - line, slot, line),
                       Qt::AlignHCenter | Qt::AlignBottom, value);
    }
    p.setPen(QPen(text, 1));
    p.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());

    // The legend, wrapped to the width.
    qreal x = m_plot.left();
    qreal y = m_plot.bottom() + line * 1.6;
    for (const TReportRow &row : m_report.Rows) {
        const QString title = m_projects.value(row.Project);
        // Wraps by the same widths as LegendHeight, which reserved the lines drawn here.
        const qreal w = line * 1.5 + fm.horizontalAdvance(title) + line;
        if (x > m_plot.left() && x + w > m_plot.right()) {
            x = m_plot.left();
            y += line * 1.4;
        }
        p.fillRect(QRectF(x, y + line * 0.15, line * 0.9, line * 0.9), ProjectColor(row.Project));
        p.setPen(text);
        p.drawText(QRectF(x + line * 1.3, y, w, line), Qt::AlignLeft | Qt::AlignVCenter, title);
        x += w;
    }
    if (m_report.Rows.empty()) {
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(m_plot, Qt::AlignCenter, tr("No time recorded in this period."));
    }
}
