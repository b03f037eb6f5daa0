#pragma once

#include "worktimer/WorkReportU.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

/// A stacked bar chart of a report: one bar per column (day or month), one
/// coloured part per project, the bar's total above it, a legend below and
/// each part's value on hover. Drawn from the widget's palette and font, so
/// it follows the theme and the screen's scale.
class TWorkChart : public QWidget {
    Q_OBJECT
public:
    explicit TWorkChart(QWidget *parent = nullptr);

    /// Shows `report`; `projects` are the titles, `columnLabels` one per column.
    void SetReport(const TReport &report, const QStringList &projects,
                   const QStringList &columnLabels);

    /// One drawn part of a bar.
    struct TSegment {
        int Project = 0;
        size_t Column = 0;
        qint64 Seconds = 0;
        qint64 Shown = 0; ///< the seconds as the timesheet shows them
        QRectF Rect;
    };
    /// The parts as laid out for the widget's present size, bottom part first in each bar.
    const std::vector<TSegment> &Segments() const { return m_segments; }
    /// The area of the bars, inside the axis labels and above the legend.
    QRectF PlotRect() const { return m_plot; }
    /// The seconds that the plot's full height stands for.
    qint64 ScaleSeconds() const { return m_scale; }
    /// The colour of a project's parts and legend entry.
    QColor ProjectColor(int project) const;
    /// The text shown when the pointer rests on `point`; empty off the bars.
    QString ToolTipAt(const QPointF &point) const;

    /// What the chart shows as a table, one row per part of a bar: its
    /// column's label, the project and the time as the bar's label says it.
    /// A screen reader reads the chart as this table.
    using TValueRow = std::array<QString, 3>;
    std::vector<TValueRow> ValueRows() const;
    static QStringList ValueHeaders();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Layout();
    int LegendHeight(qreal width) const;

    TReport m_report;
    TShownTimes m_shown; ///< the labels say what the timesheet says
    QStringList m_projects;
    QStringList m_columnLabels;
    std::vector<TSegment> m_segments;
    std::vector<QRectF> m_bars; // each column's whole bar
    QRectF m_plot;
    qint64 m_scale = 3600;
    qint64 m_step = 3600;
};
