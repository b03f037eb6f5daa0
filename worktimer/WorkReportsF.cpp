/*
 * Builds the report window and keeps its chart, timesheet, notes and exports in step with one
 * computed report. Reload reads the history, and Recompute sums it for the current period and
 * project filter into m_report, from which the widgets are filled. Once the window is built, a new
 * period goes through SetPeriod and a new filter through SetShownProjects; both end in Recompute
 * and leave the history as last read. The exports work from m_report too, and the PDF also takes
 * the texts of the filled table, so they hold what was last computed.
 */
#include "worktimer/WorkReportsF.h"

#include "base/AtomicFileU.h"
#include "base/ClockU.h"
#include "base/components/WindowHelpersF.h"
#include "config/ErrorsU.h"
#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkChartF.h"
#include "worktimer/WorkExportU.h"
#include "worktimer/WorkTimeU.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Export takes these as a plain int and treats a value other than the first two as the PDF, both
// when it asks for the file and when it writes it.
enum TExportKind { ExportCsvKind, ExportIcsKind, ExportPdfKind };

// Whole or not at all, as the data file is written.
bool WriteFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // The exception ends here as false and a text, which Export puts in its error box. `error` may
    // be null.
    try {
        WriteFileAtomically(path, bytes);
        return true;
    } catch (const EBriskenError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

// A text button with a menu: the style draws its arrow in the corner, over
// the end of the text unless the button leaves it room on both sides of the
// centred text.
void LeaveArrowRoom(QToolButton *button)
{
    button->setMinimumWidth(0);
    const int arrow = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    // The minimum is worked out for the text of the moment, so a button whose text changes needs
    // this call again, as in UpdateFilterMenu. A hint of 80 pixels and an arrow of 12 give 104.
    button->setMinimumWidth(button->sizeHint().width() + 2 * arrow);
}

} // namespace

// Reads no history and sums nothing: the chart and the table get their first contents from
// Recompute, which ShowWorkReports reaches through Reload.
TWorkReportsForm::TWorkReportsForm(TXMLConfigType &document, THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Work Reports"), tr("Where the time went: time per project and day."),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("WorkReportsForm"));
    // Not modal, so timers can go on changing while the window is open; the figures are those of
    // the last Reload.
    setModal(false);

    m_span = new QComboBox(this);
    m_span->setObjectName(QStringLiteral("SpanCombo"));
    // The entries stand in the order of TReportSpan's values, as SpanChanged and Recompute cast
    // between the index and the enum. A new span needs the same place in both.
    m_span->addItems({tr("Day"), tr("Week"), tr("Month"), tr("Year"), tr("Range")});
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("PreviousButton"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setToolTip(tr("Previous period"));
    // The button shows an arrow and no text, so a screen reader gets the tooltip's words as its
    // name.
    m_previous->setAccessibleName(m_previous->toolTip());
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(tr("Next period"));
    m_next->setAccessibleName(m_next->toolTip());
    auto *today = new QToolButton(this);
    today->setObjectName(QStringLiteral("TodayButton"));
    today->setText(tr("Today"));
    today->setToolTip(tr("The period that holds today"));
    m_periodLabel = new QLabel(this);
    m_periodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    QFont bold = m_periodLabel->font();
    bold.setBold(true);
    m_periodLabel->setFont(bold);
    m_rangeFrom = new QDateEdit(this);
    m_rangeFrom->setObjectName(QStringLiteral("RangeFromEdit"));
    m_rangeFrom->setAccessibleName(tr("From"));
    m_rangeFrom->setCalendarPopup(true);
    m_rangeTo = new QDateEdit(this);
    m_rangeTo->setObjectName(QStringLiteral("RangeToEdit"));
    m_rangeTo->setAccessibleName(tr("To"));
    m_rangeTo->setCalendarPopup(true);
    m_filterButton = new QToolButton(this);
    m_filterButton->setObjectName(QStringLiteral("ProjectFilterButton"));
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setText(tr("All Projects"));
    m_filterButton->setAccessibleDescription(tr("The projects the report shows"));
    // The tool button does not take ownership in setMenu; having it as parent is what deletes the
    // menu along with it.
    m_filterMenu = new QMenu(m_filterButton);
    m_filterButton->setMenu(m_filterMenu);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_span);
    bar->addWidget(m_previous);
    bar->addWidget(today);
    bar->addWidget(m_next);
    bar->addWidget(m_periodLabel);
    bar->addWidget(m_rangeFrom);
    bar->addWidget(m_rangeTo);
    bar->addStretch();
    bar->addWidget(m_filterButton);

    m_chart = new TWorkChart(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("TimesheetTable"));
    m_table->setAccessibleName(tr("Timesheet"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(false);
    // The columns fill the table's width as it is: the table's own size is
    // known only after the window's layout has run.
    m_table->viewport()->installEventFilter(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_chart);
    split->addWidget(m_table);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto *exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    exportButton->setText(tr("Export"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->addAction(tr("Timesheet as CSV..."), this, [this] { Export(ExportCsvKind); })
        ->setObjectName(QStringLiteral("ExportCsvItem"));
    exportMenu->addAction(tr("Sessions as iCalendar..."), this, [this] { Export(ExportIcsKind); })
        ->setObjectName(QStringLiteral("ExportIcsItem"));
    exportMenu
        ->addAction(tr("Chart and Timesheet as PDF..."), this, [this] { Export(ExportPdfKind); })
        ->setObjectName(QStringLiteral("ExportPdfItem"));
    exportButton->setMenu(exportMenu);
    LeaveArrowRoom(exportButton);
    ButtonRow()->insertWidget(0, exportButton);
    QPushButton *close = AddButton(tr("Close"), QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    Body()->addLayout(bar);
    Body()->addWidget(split, 1);
    // With a shared folder: whose sessions the sums hold.
    m_computersNote = new QLabel(this);
    m_computersNote->setObjectName(QStringLiteral("ComputersNote"));
    m_computersNote->setWordWrap(true);
    m_computersNote->hide();
    Body()->addWidget(m_computersNote);
    m_roundingNote = new QLabel(this);
    m_roundingNote->setObjectName(QStringLiteral("RoundingNote"));
    m_roundingNote->setWordWrap(true);
    Body()->addWidget(m_roundingNote);
    m_runningRefresh = new QTimer(this);
    // Just the interval is set here; Recompute starts and stops the timer.
    m_runningRefresh->setInterval(std::chrono::minutes(1));
    connect(m_runningRefresh, &QTimer::timeout, this, &TWorkReportsForm::Reload);

    const QDate now = DateOf(Clock().Now());
    m_period = ReportPeriodOf(TReportSpan::Week, now, QLocale::system().firstDayOfWeek());
    // Set before the signal is connected, so that it does not run SpanChanged during construction.
    m_span->setCurrentIndex(static_cast<int>(TReportSpan::Week));
    connect(m_span, &QComboBox::currentIndexChanged, this, &TWorkReportsForm::SpanChanged);
    connect(m_previous, &QToolButton::clicked, this, [this] { StepPeriod(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { StepPeriod(1); });
    connect(today, &QToolButton::clicked, this, [this] {
        // The last argument matters for a range alone: it keeps its length and starts today. For 3
        // to 9 March daysTo gives 6, so the new range ends six days after today.
        SetPeriod(
            ReportPeriodOf(m_period.Span, DateOf(Clock().Now()), QLocale::system().firstDayOfWeek(),
                           DateOf(Clock().Now()).addDays(m_period.First.daysTo(m_period.Last))));
    });
    const auto rangeEdited = [this] {
        // The week's first day plays no part in a range. When the start is moved past the end,
        // ReportPeriodOf makes it a single day and Recompute writes that day back into both edits.
        if (m_period.Span == TReportSpan::Range)
            SetPeriod(ReportPeriodOf(TReportSpan::Range, m_rangeFrom->date(), Qt::Monday,
                                     m_rangeTo->date()));
    };
    connect(m_rangeFrom, &QDateEdit::dateChanged, this, rangeEdited);
    connect(m_rangeTo, &QDateEdit::dateChanged, this, rangeEdited);

    // Sizes go by the font's line height, so the window grows with the text: a height of 16 gives
    // 832 by 608 pixels, and at least 480 by 416.
    const int line = fontMetrics().height();
    resize(line * 52, line * 38);
    setMinimumSize(line * 30, line * 26);
}

void TWorkReportsForm::ShowWorkReports()
{
    Reload();
    // Shown or brought to the front, it takes the keyboard: it was asked for.
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TWorkReportsForm::SetSharedSessions(TSharedSessionsWatch *shared)
{
    m_shared = shared;
    // Without a watch the reports hold this computer's records alone. The form is the connection's
    // context, so the connection ends with the form.
    if (shared)
        connect(shared, &TSharedSessionsWatch::OthersChanged, this, [this] {
            // A hidden window can skip this, as ShowWorkReports reloads before it shows the
            // window.
            if (isVisible())
                Reload();
        });
}

void TWorkReportsForm::Reload()
{
    // The order matters: AddRunningSessions works on a history just read from the same timers, and
    // the titles that only other computers have are put behind this computer's, which leaves the
    // indexes used so far as they are.
    m_history = ReadWorkHistory(*m_document.WorkTime());
    AddRunningSessions(m_history, *m_document.WorkTime());
    if (m_shared && m_shared->Active())
        AddSharedRecords(m_history, m_shared->Others(), m_shared->Computer());
    // Flags already set stay and added projects start as shown: {true, false} with a third project
    // becomes {true, false, true}. This must come before UpdateFilterMenu, which reads a flag for
    // each project.
    m_shown.resize(static_cast<size_t>(m_history.Projects.size()), true);
    UpdateFilterMenu();
    Recompute();
}

void TWorkReportsForm::SetPeriod(const TReportPeriod &period)
{
    // The period is not checked here; for an invalid or reversed one ComputeReport gives a report
    // without columns or rows.
    m_period = period;
    Recompute();
}

void TWorkReportsForm::StepPeriod(int steps)
{
    SetPeriod(ShiftedPeriod(m_period, steps));
}

void TWorkReportsForm::SetShownProjects(const std::vector<bool> &shown)
{
    m_shown = shown;
    // The list is brought to one flag per project: flags beyond the last project are dropped and
    // missing ones count as shown.
    m_shown.resize(static_cast<size_t>(m_history.Projects.size()), true);
    UpdateFilterMenu();
    Recompute();
}

// The first day of the old period decides which new one is shown: the week from 30 June to 6 July
// becomes June when switched to months. This runs on the combo box's signal, which Recompute
// blocks when it sets the index itself.
void TWorkReportsForm::SpanChanged()
{
    const auto span = static_cast<TReportSpan>(m_span->currentIndex());
    // A new range starts as the period shown before, so the switch shows the same days.
    SetPeriod(span == TReportSpan::Range
                  ? TReportPeriod{span, m_period.First, m_period.Last}
                  : ReportPeriodOf(span, m_period.First, QLocale::system().firstDayOfWeek()));
}

void TWorkReportsForm::UpdateFilterMenu()
{
    // Rebuilt from nothing each time, since a reload can bring other projects or titles.
    m_filterMenu->clear();
    // True for an empty list as well, so a history without projects reads "All Projects".
    const bool all = std::all_of(m_shown.begin(), m_shown.end(), [](bool b) { return b; });
    QAction *allItem = m_filterMenu->addAction(tr("All Projects"));
    allItem->setObjectName(QStringLiteral("AllProjectsItem"));
    allItem->setCheckable(true);
    allItem->setChecked(all);
    connect(allItem, &QAction::triggered, this,
            [this] { SetShownProjects(std::vector<bool>(m_shown.size(), true)); });
    m_filterMenu->addSeparator();
    int shownCount = 0;
    for (qsizetype i = 0; i < m_history.Projects.size(); ++i) {
        const size_t index = static_cast<size_t>(i);
        QAction *item = m_filterMenu->addAction(m_history.Projects[i]);
        item->setCheckable(true);
        item->setChecked(m_shown[index]);
        shownCount += m_shown[index] ? 1 : 0;
        // The index is captured by value, as the loop's variables are gone when the item is
        // clicked. A copy of the flags is changed and handed over, so that SetShownProjects is the
        // one place that stores them.
        connect(item, &QAction::triggered, this, [this, index](bool checked) {
            std::vector<bool> shown = m_shown;
            shown[index] = checked;
            SetShownProjects(shown);
        });
    }
    m_filterButton->setText(all ? tr("All Projects") : tr("%n Project(s)", nullptr, shownCount));
    LeaveArrowRoom(m_filterButton);
}

// Gives one label per column of m_report in the same order, so it must run after ComputeReport.
// The table's headers, the chart and the PDF's chart all take their labels from here.
QStringList TWorkReportsForm::ColumnLabels() const
{
    const QLocale locale = QLocale::system();
    QStringList labels;
    for (const QDate &c : m_report.Columns) {
        if (m_report.ByMonth)
            labels << locale.monthName(c.month(), QLocale::ShortFormat);
        else if (m_report.Columns.size() <= 7)
            labels << locale.dayName(c.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          QString::number(c.day());
        else
            labels << QString::number(c.day());
    }
    return labels;
}

QString TWorkReportsForm::PeriodText() const
{
    const QLocale locale = QLocale::system();
    // Weeks and ranges leave the switch and are given by their first and last day.
    switch (m_period.Span) {
    case TReportSpan::Day:
        return locale.toString(m_period.First, QLocale::LongFormat);
    case TReportSpan::Month:
        return locale.toString(m_period.First, QStringLiteral("MMMM yyyy"));
    case TReportSpan::Year:
        return QString::number(m_period.First.year());
    case TReportSpan::Week:
    case TReportSpan::Range:
        break;
    }
    return locale.toString(m_period.First, QLocale::ShortFormat) + QStringLiteral(" \u2013 ") +
           locale.toString(m_period.Last, QLocale::ShortFormat);
}

void TWorkReportsForm::Recompute()
{
    // First of all steps, as the labels, the chart, the table and the notes below read m_report.
    m_report = ComputeReport(m_history, m_period, m_shown, m_times);
    const bool range = m_period.Span == TReportSpan::Range;
    m_periodLabel->setText(PeriodText());
    m_periodLabel->setVisible(!range);
    m_rangeFrom->setVisible(range);
    m_rangeTo->setVisible(range);
    if (range) {
        // Without the blockers, setting the start would emit dateChanged at once, and the handler
        // would pair the new start with the old end and overwrite m_period before the end is set.
        const QSignalBlocker a(m_rangeFrom), b(m_rangeTo);
        m_rangeFrom->setDate(m_period.First);
        m_rangeTo->setDate(m_period.Last);
    }
    {
        // The combo box follows m_period here, for instance after a call of SetPeriod with another
        // span. Unblocked, its signal would lead through SpanChanged back into this method.
        const QSignalBlocker block(m_span);
        m_span->setCurrentIndex(static_cast<int>(m_period.Span));
    }
    const QStringList labels = ColumnLabels();
    m_chart->SetReport(m_report, m_history.Projects, labels);
    FillTable(labels);
    // The list is empty without other computers. With them this one comes first, so mid(1) names
    // the others.
    m_computersNote->setVisible(m_history.Computers.size() > 1);
    if (m_history.Computers.size() > 1)
        m_computersNote->setText(
            tr("With the sessions of %1, shared through the folder. Of the total, %2 was "
               "recorded on this computer (%3).")
                .arg(m_history.Computers.mid(1).join(QStringLiteral(", ")),
                     FormatReportTime(m_report.ThisComputerTotal), m_history.Computers.first()));
    // Looks at the report's rows, so a running timer that the filter hides, or whose session lies
    // outside the period, brings no note.
    const bool running = std::any_of(m_report.Rows.begin(), m_report.Rows.end(),
                                     [](const TReportRow &row) { return row.Running; });
    QString note = m_period.Span == TReportSpan::Day
                       ? tr("Times are exact to the second.")
                       : tr("Times are rounded to the minute so that each total is the sum of the "
                            "times above and beside it; the grand total is the exact total, "
                            "rounded. A time's tooltip gives it to the second.");
    if (running)
        note += QLatin1Char(' ') +
                tr("A running timer (marked ▶) counts up to now, %1.")
                    .arg(QLocale::system().toString(TimeOf(Clock().Now()), QLocale::ShortFormat));
    m_roundingNote->setText(note);
    if (running && isVisible())
        m_runningRefresh->start();
    else
        m_runningRefresh->stop();
}

void TWorkReportsForm::hideEvent(QHideEvent *event)
{
    // A hidden window has nothing to keep current.
    m_runningRefresh->stop();
    TDialogFrame::hideEvent(event);
}

void TWorkReportsForm::FillTable(const QStringList &columnLabels)
{
    // Painting is held back until the columns are fitted, so that no half-filled table shows.
    m_table->setUpdatesEnabled(false);
    // Deletes the old items and headers. Cells without time get no new item below, so an old one
    // would stay visible in them.
    m_table->clear();
    const TShownTimes shown = ShownTimes(m_report);
    const int columns = static_cast<int>(m_report.Columns.size());
    // Three columns beside the report's own: the project in front, the adjustments and the total
    // at the end. A week thus has 10 columns. The extra row holds the totals.
    m_table->setColumnCount(columns + 3);
    m_table->setRowCount(static_cast<int>(m_report.Rows.size()) + 1);
    QStringList headers{tr("Project")};
    headers << columnLabels << tr("Adjustments") << tr("Total");
    m_table->setHorizontalHeaderLabels(headers);
    // The text is the rounded share, the tooltip the exact time of the cell.
    const auto cell = [&](int row, int column, qint64 text, qint64 exact, bool bold) {
        auto *item = new QTableWidgetItem(FormatReportTime(text, shown.ExactSeconds));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(FormatWorkTime(exact));
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        // The table takes ownership of the item.
        m_table->setItem(row, column, item);
    };
    for (size_t r = 0; r < m_report.Rows.size(); ++r) {
        const TReportRow &row = m_report.Rows[r];
        const int at = static_cast<int>(r);
        // value() gives an empty title for an index outside the list, where operator[] would not
        // be allowed.
        const QString project = m_history.Projects.value(row.Project);
        auto *title = new QTableWidgetItem(row.Running ? QStringLiteral("▶ ") + project : project);
        if (row.Running)
            title->setToolTip(tr("%1 is running: its time counts up to now.").arg(project));
        m_table->setItem(at, 0, title);
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(c);
            // The test is on the exact time: 20 seconds may show as 0:00 but still get a cell and
            // a tooltip. A blank cell hides nothing from the sums, because no time leaves the
            // running sum unchanged and so has a share of 0.
            if (row.Cells[i] != 0)
                cell(at, c + 1, shown.Cells[r][i], row.Cells[i], false);
        }
        if (row.Adjustments != 0)
            cell(at, columns + 1, shown.Adjustments[r], row.Adjustments, false);
        cell(at, columns + 2, shown.RowTotals[r], row.Total, true);
    }
    const int last = static_cast<int>(m_report.Rows.size());
    auto *total = new QTableWidgetItem(tr("Total"));
    QFont f = total->font();
    f.setBold(true);
    total->setFont(f);
    m_table->setItem(last, 0, total);
    for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(c);
        if (m_report.ColumnTotals[i] != 0)
            cell(last, c + 1, shown.ColumnTotals[i], m_report.ColumnTotals[i], true);
    }
    // The two grand totals are written even when they are 0, unlike the day columns.
    cell(last, columns + 1, shown.AdjustmentTotal, m_report.AdjustmentTotal, true);
    cell(last, columns + 2, shown.Total, m_report.Total, true);
    // Comes after the items are set, since the widths are taken from their contents.
    FitColumns();
    m_table->setUpdatesEnabled(true);
}

void TWorkReportsForm::FitColumns()
{
    // Every column as wide as its contents; the day columns share what room is
    // left, and a month that does not fit scrolls instead of wrapping its
    // times, with the total shown next to the project so that it is seen
    // without scrolling.
    QHeaderView *header = m_table->horizontalHeader();
    const int columns = m_table->columnCount();
    // Undoes an earlier move of the total column, so that visual and logical positions agree
    // again. Going from left to right, each move leaves the columns already placed where they are.
    for (int c = 0; c < columns; ++c) {
        if (header->visualIndex(c) != c)
            header->moveSection(header->visualIndex(c), c);
    }
    // In this mode the widths set by resizeSection hold; a stretched section would be sized by the
    // header itself.
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_table->resizeColumnsToContents();
    int needed = 0;
    for (int c = 0; c < columns; ++c)
        needed += header->sectionSize(c);
    const int width = m_table->viewport()->width();
    if (needed <= width) {
        // The room left goes to the day columns alike, on top of what each
        // needs: a stretch alone would make them equal and cut a long one.
        const int days = columns - 3;
        // Zero or less when there is nothing to share out: a table not filled yet has no columns,
        // which gives -3, and a report without days gives 0, by which the next lines would divide.
        if (days > 0) {
            // With 73 pixels left and 7 days each day gets 10 more, and the remaining 3 go one
            // each to the first three days, so the width is filled exactly.
            const int extra = (width - needed) / days;
            const int rest = (width - needed) % days;
            for (int c = 1; c <= days; ++c)
                header->resizeSection(c, header->sectionSize(c) + extra + (c <= rest ? 1 : 0));
        }
    } else if (columns > 2) {
        // Moves the column on the screen only. Its logical index stays the last, so FillTable and
        // the PDF can go on addressing it as before.
        header->moveSection(columns - 1, 1);
    }
}

bool TWorkReportsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is watched but not consumed: it goes on to the base class, and the viewport still
    // handles it.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return TDialogFrame::eventFilter(watched, event);
}

QString TWorkReportsForm::BaseFileName() const
{
    // ISO dates hold no slashes, which a file name could not take, and files named this way sort
    // by date.
    return tr("Work report %1 to %2")
        .arg(m_period.First.toString(Qt::ISODate), m_period.Last.toString(Qt::ISODate));
}

QString TWorkReportsForm::ChooseExportFile(const QString &caption, const QString &fileName,
                                           const QString &filter)
{
    return ChooseSaveFile(this, caption, QDir::home().filePath(fileName), filter);
}

void TWorkReportsForm::Export(int kind)
{
    QString path;
    switch (kind) {
    case ExportCsvKind:
        path = ChooseExportFile(tr("Export Timesheet"), BaseFileName() + QStringLiteral(".csv"),
                                tr("CSV files (*.csv)"));
        break;
    case ExportIcsKind:
        path = ChooseExportFile(tr("Export Sessions"), BaseFileName() + QStringLiteral(".ics"),
                                tr("iCalendar files (*.ics)"));
        break;
    default:
        path = ChooseExportFile(tr("Export Report"), BaseFileName() + QStringLiteral(".pdf"),
                                tr("PDF files (*.pdf)"));
        break;
    }
    // An empty path means that no file was chosen, so it ends without a message.
    if (path.isEmpty())
        return;
    QString error;
    const bool ok = kind == ExportCsvKind   ? ExportCsv(path, &error)
                    : kind == ExportIcsKind ? ExportICalendar(path, &error)
                                            : ExportPdf(path, &error);
    if (!ok)
        ShowErrorBox(this, tr("The report could not be written to %1: %2")
                               .arg(QDir::toNativeSeparators(path), error));
}

bool TWorkReportsForm::ExportCsv(const QString &path, QString *error)
{
    // Gets the report's exact seconds, not the rounded texts of the table.
    return WriteFile(path, TimesheetCsv(m_report, m_history.Projects).toUtf8(), error);
}

bool TWorkReportsForm::ExportICalendar(const QString &path, QString *error)
{
    // A running session is no event yet: it has no end.
    std::vector<TWorkSession> finished = m_report.Sessions;
    // Works on a copy, as the report's own list must keep the running sessions. The sessions carry
    // their full times here, even where they cross the edge of the period.
    std::erase_if(finished, [](const TWorkSession &s) { return s.Running; });
    return WriteFile(path, SessionsICalendar(finished, m_history.Projects, m_times), error);
}

bool TWorkReportsForm::ExportPdf(const QString &path, QString *error)
{
    // Drawn into memory first, so a failed write leaves no half file behind.
    QByteArray bytes;
    {
        // The buffer writes into `bytes` without owning it. The inner block ends the painter, the
        // writer and the buffer, in that order, before the bytes go to the file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // Orientation and resolution are set before the painter starts and the page is measured:
        // width() and height() depend on both.
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(96);
        pdf.setTitle(tr("Work Reports") + QStringLiteral(": ") + PeriodText());
        pdf.setCreator(QStringLiteral("Brisken"));
        QPainter p(&pdf);
        const QRect page(QPoint(0, 0), QSize(pdf.width(), pdf.height()));
        // Printed on white paper whatever the desktop's colours are.
        QPalette paper;
        paper.setColor(QPalette::Base, Qt::white);
        paper.setColor(QPalette::Window, Qt::white);
        paper.setColor(QPalette::Text, Qt::black);
        paper.setColor(QPalette::WindowText, Qt::black);
        QFont heading = font();
        heading.setPointSizeF(heading.pointSizeF() * 1.4);
        heading.setBold(true);
        p.setFont(heading);
        p.setPen(Qt::black);
        const int headingHeight = QFontMetrics(heading).height();
        p.drawText(QRect(page.left(), page.top(), page.width(), headingHeight), Qt::AlignLeft,
                   tr("Work Reports") + QStringLiteral(": ") + PeriodText());

        // A chart of its own, off the screen, so that the visible one keeps its size and colours.
        TWorkChart chart;
        chart.setPalette(paper);
        chart.setFont(font());
        chart.resize(page.width(), page.height() * 45 / 100);
        chart.SetReport(m_report, m_history.Projects, ColumnLabels());
        // With DrawChildren alone the widget's own background is left out, and the chart is drawn
        // straight on the page.
        chart.render(&p, QPoint(page.left(), page.top() + headingHeight + 8), QRegion(),
                     QWidget::DrawChildren);

        // The timesheet as a ruled table that fills the width. Each column gets
        // what its header and times need; where the page is too narrow for
        // that (a month's days), the type gets smaller instead of cutting them.
        const int columns = m_table->columnCount();
        const int rows = m_table->rowCount();
        // Row -1 stands for the header, and a blank cell has no item and gives an empty text.
        // Columns are read by logical index, so the total comes last here even when FitColumns has
        // moved it on the screen.
        const auto textAt = [this](int r, int c) {
            if (r < 0)
                return m_table->horizontalHeaderItem(c)->text();
            const QTableWidgetItem *item = m_table->item(r, c);
            return item ? item->text() : QString();
        };
        QFont tableFont = font();
        QFont boldFont = tableFont;
        boldFont.setBold(true);
        std::vector<qreal> widths(static_cast<size_t>(std::max(columns, 0)), 0.0);
        const auto measure = [&] {
            // Every text is measured in bold, as some cells of a column are drawn so. The font is
            // taken by reference, so a second call after the type has shrunk measures the smaller
            // one.
            const QFontMetricsF bold(boldFont);
            qreal sum = 0;
            for (int c = 0; c < columns; ++c) {
                qreal widest = 0;
                for (int r = -1; r < rows; ++r)
                    widest = std::max(widest, bold.horizontalAdvance(textAt(r, c)));
                // One and a half characters more leave room for the margins that the drawing below
                // takes off each box.
                widths[static_cast<size_t>(c)] = widest + bold.averageCharWidth() * 1.5;
                sum += widths[static_cast<size_t>(c)];
            }
            return sum;
        };
        qreal needed = measure();
        if (needed > page.width() && needed > 0) {
            // A table 1400 wide on a page of 1000 gives a factor of about 0.714, which turns 9
            // points into 6.3. The 0.98 leaves a little slack, since text does not shrink exactly
            // in step with its point size.
            const qreal factor = page.width() / needed;
            tableFont.setPointSizeF(std::max(4.0, tableFont.pointSizeF() * factor * 0.98));
            // The bold font has to follow before measure() runs again, as the widths are taken
            // from it.
            boldFont.setPointSizeF(tableFont.pointSizeF());
            needed = measure();
        }
        // What is left goes to the time columns, so the table fills the page.
        if (columns > 1 && needed < page.width()) {
            // For 10 columns and 180 units left, each of the 9 after the project gets 20. The
            // check for more than one column also keeps this from dividing by zero.
            const qreal extra = (page.width() - needed) / (columns - 1);
            for (size_t c = 1; c < widths.size(); ++c)
                widths[c] += extra;
        }
        const int rowHeight = QFontMetrics(tableFont).height() + 6;
        // Of the 16 units, 8 are the gap between heading and chart used above, and 8 separate the
        // chart from the table.
        int y = page.top() + headingHeight + 16 + chart.height();
        for (int r = -1; r < rows && y + rowHeight <= page.bottom(); ++r) {
            qreal x = page.left();
            for (int c = 0; c < columns; ++c) {
                const qreal w = widths[static_cast<size_t>(c)];
                const QRectF box = QRectF(x, y, w, rowHeight).adjusted(3, 0, -3, 0);
                x += w;
                // The header, the row of totals at the bottom and the total column at the right.
                const bool bold = r < 0 || r == rows - 1 || c == columns - 1;
                p.setFont(bold ? boldFont : tableFont);
                const Qt::Alignment align =
                    (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
                p.drawText(box, textAt(r, c), QTextOption(align));
            }
            y += rowHeight;
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(page.left(), y, page.right(), y);
            // Back to black for the texts of the next row, which would otherwise come out in the
            // grey of the line.
            p.setPen(Qt::black);
        }
        // Ended by hand rather than by the destructor, because only the result tells whether the
        // drawing was completed. On failure nothing is written, so a file already at `path` stays
        // as it is.
        if (!p.end()) {
            if (error)
                *error = tr("the PDF could not be drawn");
            return false;
        }
    }
    return WriteFile(path, bytes, error);
}
