/*
 * Presents a chart to assistive technology as a read-only table whose contents are worked out from
 * the chart at each request. WorkChartTable makes the table for a chart; the table makes a cell
 * when it is first asked for, registers it with Qt and remembers its id. A cell holds just the
 * chart and its position, so its text and rectangle follow the chart's present state. New chart
 * data or the end of the table deletes the registered cells.
 */
#include "worktimer/WorkChartTableF.h"

#include "worktimer/WorkChartF.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace {

// Must equal the size of TWorkChart::TValueRow: a cell indexes that array with its column
// unchecked.
constexpr int ColumnCount = 3;

// A client may hold a cell while the chart changes or goes away, so the methods that use the chart
// test for it first.
class TChartCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TChartCell(TWorkChart *chart, int row, int column)
        : m_chart(chart)
        , m_row(row)
        , m_column(column)
    {}

    bool isValid() const override
    {
        // A cell of row 5 is valid while the chart has at least six rows. The cast is sound
        // because cellAt makes no cell with a negative row.
        return m_chart && static_cast<size_t>(m_row) < m_chart->ValueRows().size();
    }
    // There is no QObject behind a cell, so Qt cannot find it by object; it is reached by the id
    // from its registration.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_chart ? m_chart->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Qt caches the interface of an object, so this finds the table in use rather than
        // building a second one.
        return QAccessible::queryAccessibleInterface(m_chart.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // The rows are built afresh here and in isValid, which costs time but leaves no copy that
        // could go stale.
        return m_chart->ValueRows()[static_cast<size_t>(m_row)][static_cast<size_t>(m_column)];
    }
    void setText(QAccessible::Text, const QString &) override {}

    // Tests the number of segments and not of rows: a chart too small for a plot still has value
    // rows but no segments, and the cell then has an empty rectangle.
    QRect rect() const override
    {
        // The part of the bar the row is about.
        if (!m_chart || static_cast<size_t>(m_row) >= m_chart->Segments().size())
            return {};
        // Rounds outward to whole pixels, so a part 0.4 pixels high still gets an area. The
        // position is then mapped to the screen, as accessibility clients expect.
        const QRect r = m_chart->Segments()[static_cast<size_t>(m_row)].Rect.toAlignedRect();
        return QRect(m_chart->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !m_chart || !m_chart->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast picks the right base subobject; with two bases its address differs from that of
        // the cell, and a void pointer cannot correct that later.
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Becomes null when the chart is destroyed, which turns the cell invalid instead of leaving it
    // a dangling pointer.
    QPointer<TWorkChart> m_chart;
    int m_row;
    int m_column;
};

class TChartTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TChartTable(TWorkChart *chart)
        : QAccessibleWidget(chart, QAccessible::Table)
    {}
    ~TChartTable() override { DropCells(); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Answered before the base class, which does not know of the table interface added here.
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return rowCount() * ColumnCount; }
    // Children are numbered row by row: child 7 is row 2, column 1. indexOfChild does the reverse
    // (2 * 3 + 1), and the keys of m_cells use the same numbering.
    QAccessibleInterface *child(int index) const override
    {
        return index < 0 ? nullptr : cellAt(index / ColumnCount, index % ColumnCount);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The const_cast is needed because tableCellInterface() is not a const method. A child
        // that is no table cell gives -1.
        if (auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface())
            return cell->rowIndex() * ColumnCount + cell->columnIndex();
        return -1;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
            return nullptr;
        const int key = row * ColumnCount + column;
        // The same position gives the same cell until the cells are dropped, so clients can
        // compare and keep them.
        if (const auto found = m_cells.find(key); found != m_cells.end())
            return QAccessible::accessibleInterface(found->second);
        auto *cell = new TChartCell(Chart(), row, column);
        // Registration hands the cell to Qt's cache, so the table keeps the id and must not delete
        // the pointer itself.
        m_cells[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    QString columnDescription(int column) const override
    {
        return TWorkChart::ValueHeaders().value(column);
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return ColumnCount; }
    // Builds the value rows on every call, also through childCount and cellAt, so walking a big
    // table repeats that work.
    int rowCount() const override { return static_cast<int>(Chart()->ValueRows().size()); }

    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // After a change the same position can stand for another project or period, so the old cells
    // are not reused.
    void modelChange(QAccessibleTableModelChangeEvent *) override { DropCells(); }

private:
    // The static cast holds because the constructor takes nothing but a TWorkChart.
    TWorkChart *Chart() const { return static_cast<TWorkChart *>(widget()); }
    void DropCells()
    {
        // Qt deletes a registered interface by its id; clearing the map alone would leave the
        // cells behind in its cache.
        for (const auto &[key, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Cells are made when asked for and kept by id, as Qt's own tables do.
    mutable std::map<int, QAccessible::Id> m_cells;
};

} // namespace

QAccessibleInterface *WorkChartTable(const QString &, QObject *object)
{
    if (auto *chart = qobject_cast<TWorkChart *>(object))
        return new TChartTable(chart);
    // A null result makes Qt go on to its other factories for objects that are not charts.
    return nullptr;
}
