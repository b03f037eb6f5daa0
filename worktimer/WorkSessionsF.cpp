/*
 * Shows one project's recorded sessions and adjustments in time order and lets the user add, edit,
 * delete or clear them. FillList builds the rows from the project, and each row carries its kind,
 * its length in seconds and, for this computer's rows, its place in the document; UpdateTotals and
 * the editing methods work from that data, not from the visible text. Each change takes the same
 * path: ask, write to the project, call FillList again, then emit Changed. The rebuild is needed
 * because the stored places are valid only until the document's sessions change.
 */
#include "worktimer/WorkSessionsF.h"

#include "base/LocalTimesU.h"
#include "base/components/WindowHelpersF.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/SessionEditF.h"
#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// A date that is not valid gives an empty text. A time of 09:30:00 yields date, space and time,
// while 00:00:00 yields the date alone.
QString SessionDateTimeText(TDateTime value)
{
    const QDate date = DateOf(value);
    const QTime time = TimeOf(value);
    if (!date.isValid())
        return {};
    // The user's own formats, whatever the program's default locale is.
    const QLocale locale = QLocale::system();
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time.isValid() && time != QTime(0, 0)) {
        // The long time form without its zone name: every session is local time.
        QString format = locale.timeFormat(QLocale::LongFormat);
        // Removing the zone letter can leave a space at the end of the format, hence the trimming
        // in the next step.
        format.remove(QLatin1Char('t'));
        text += QLatin1Char(' ') + locale.toString(time, format.trimmed());
    }
    return text;
}

TWorkSessionsForm::TWorkSessionsForm(THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Work Sessions"), tr("A history of the job done by you on this project."),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
    , m_help(&help)
{
    setObjectName(QStringLiteral("WorkSessionsForm"));

    m_titleBand = new QLabel(this);
    m_titleBand->setObjectName(QStringLiteral("TitleBand"));
    // Titles are typed by the user, so the label must not take characters such as < for rich text
    // markup.
    m_titleBand->setTextFormat(Qt::PlainText);
    QFont bold = m_titleBand->font();
    bold.setBold(true);
    m_titleBand->setFont(bold);
    m_titleBand->setContentsMargins(4, 4, 4, 4);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("SessionList"));
    m_list->setAccessibleName(tr("Sessions"));
    m_list->setHeaderLabels({tr("Started"), tr("Stopped"), tr("Length"), tr("Computer")});
    // The computer column stays hidden until FillList finds other computers to list.
    m_list->setColumnHidden(3, true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(0, 130);
    m_list->setColumnWidth(1, 130);
    m_list->header()->setStretchLastSection(true);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("TotalsLabel"));
    m_totals->setTextFormat(Qt::PlainText);
    m_totals->setWordWrap(true);
    m_keepTotal = new QCheckBox(tr("&Keep the timer's total when sessions change"), this);
    m_keepTotal->setObjectName(QStringLiteral("KeepTotalCheck"));
    m_keepTotal->setToolTip(
        tr("The difference is then listed as an adjustment, so the list still adds up"));

    // The changes at the left end of the button row, away from Close.
    m_addButton = new QPushButton(tr("&Add..."), this);
    m_addButton->setObjectName(QStringLiteral("AddButton"));
    m_editButton = new QPushButton(tr("&Edit..."), this);
    m_editButton->setObjectName(QStringLiteral("EditButton"));
    m_deleteButton = new QPushButton(tr("&Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("DeleteButton"));
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("ClearButton"));
    int at = 0;
    for (QPushButton *b : {m_addButton, m_editButton, m_deleteButton, m_clearButton}) {
        // A push button in a dialog otherwise becomes the default while it has the focus, and
        // Enter would press it. Without this, Enter could start a deletion instead of going to
        // Close, the default button.
        b->setAutoDefault(false);
        ButtonRow()->insertWidget(at++, b);
    }
    // The four buttons took places 0 to 3, so the stretch goes in at 4 and pushes what follows to
    // the right end.
    ButtonRow()->insertStretch(at);
    QPushButton *close = AddButton(tr("Close"), QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(m_addButton, &QPushButton::clicked, this, &TWorkSessionsForm::AddSession);
    connect(m_editButton, &QPushButton::clicked, this, &TWorkSessionsForm::EditSelected);
    connect(m_deleteButton, &QPushButton::clicked, this, &TWorkSessionsForm::DeleteSelected);
    connect(m_clearButton, &QPushButton::clicked, this, &TWorkSessionsForm::ClearButtonClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TWorkSessionsForm::UpdateTotals);
    // A double click comes through whatever the state of the Edit button, so EditSelected checks
    // the selection itself.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TWorkSessionsForm::EditSelected);

    Body()->addWidget(m_titleBand);
    Body()->addWidget(m_list, 1);
    Body()->addWidget(m_totals);
    Body()->addWidget(m_keepTotal);
    resize(std::max(560, sizeHint().width()), 420);
    setMinimumSize(420, 300);
}

// A null project is ignored and the window keeps what it had. When the window is closed, exec()
// runs it modally and this call returns only after it closes; when it is already open, the new
// project's rows simply replace the old ones.
void TWorkSessionsForm::ShowWorkSessions(const IXMLProjectType &project)
{
    if (!project)
        return;
    m_project = project;
    m_titleBand->setText(project->Title());
    FillList();
    if (!isVisible())
        exec();
}

// Rebuilds everything from the project, so it can be called at any time, also without a project:
// the list is then empty and UpdateTotals switches the buttons off. Both running sums start again
// from zero here and must grow with the rows, since UpdateTotals only prints them.
void TWorkSessionsForm::FillList()
{
    m_list->clear();
    m_listedSeconds = 0;
    if (!m_project) {
        UpdateTotals();
        return;
    }
    // Sessions and adjustments in time order; each row knows its place in the document.
    struct TRow {
        TDateTime When;
        QTreeWidgetItem *Item;
    };
    // The items have no owner until addTopLevelItems hands them to the list, so no path between
    // may return early.
    std::vector<TRow> rows;
    TLocalTimes times; // the length the reports give, so the sums agree
    // Lower than any real date: a first session with neither time sorts to the top.
    TDateTime when = -1e18;
    int index = 0;
    for (const IXMLASessionType &session : m_project->WorkSessions()->Items()) {
        const TSessionRecord s = ReadSession(*session);
        QString length;
        qint64 seconds = 0;
        // A session that lacks one of its times is still listed and counted as an entry, but with
        // an empty length and 0 seconds.
        if (s.Started && s.Finished) {
            seconds = times.Seconds(*s.Started, *s.Finished);
            length = FormatWorkTime(seconds);
        }
        auto *row = new QTreeWidgetItem(
            QStringList{s.Started ? SessionDateTimeText(*s.Started) : QString(),
                        s.Finished ? SessionDateTimeText(*s.Finished) : QString(), length});
        row->setData(0, Qt::UserRole, SessionRow);
        // Counts every session, damaged ones too, because EditSelected and DeleteSelected pass
        // this number back as the place in the document. Skipping one would make them change the
        // wrong session.
        row->setData(0, Qt::UserRole + 1, index++);
        // The plain seconds, so that UpdateTotals can add up a selection without reading formatted
        // text.
        row->setData(2, Qt::UserRole, seconds);
        // A damaged session keeps its place after the one before it.
        when = s.Started ? *s.Started : s.Finished.value_or(when);
        rows.push_back({when, row});
        m_listedSeconds += seconds;
    }
    const std::vector<TWorkAdjustment> adjustments = ReadAdjustments(*m_project);
    index = 0;
    for (const TWorkAdjustment &a : adjustments) {
        // Zero and positive adjustments get a plus sign, which tells them from a session's length.
        const QString length = a.Seconds < 0 ? FormatWorkTime(a.Seconds)
                                             : QLatin1Char('+') + FormatWorkTime(a.Seconds);
        auto *row =
            new QTreeWidgetItem(QStringList{SessionDateTimeText(a.At), tr("Adjustment"), length});
        QFont italic = row->font(1);
        italic.setItalic(true);
        row->setFont(1, italic);
        row->setData(0, Qt::UserRole, AdjustmentRow);
        row->setData(0, Qt::UserRole + 1, index++);
        row->setData(2, Qt::UserRole, a.Seconds);
        rows.push_back({a.At, row});
        m_listedSeconds += a.Seconds;
    }
    // Other computers' sessions of a timer of this title, in their place in time.
    m_otherSeconds = 0;
    // Depends on whether other computers are known, not on matching records: the computer column
    // can appear although every row is this computer's own.
    const bool others = m_shared && m_shared->Active() && !m_shared->Others().Computers.isEmpty();
    if (others) {
        const QString title = m_project->Title();
        for (const TSharedRecord &r : m_shared->Others().Records) {
            // Timers are matched by their exact title. Other computers' adjustments are left out,
            // so their sum holds session time alone.
            if (r.Timer != title || r.Adjustment)
                continue;
            const qint64 seconds = times.Seconds(r.Started, r.Finished);
            auto *row = new QTreeWidgetItem(QStringList{SessionDateTimeText(r.Started),
                                                        SessionDateTimeText(r.Finished),
                                                        FormatWorkTime(seconds), r.Computer});
            // No document index is stored, as these rows have no place in this project. The kind
            // is what keeps the editing methods away from them.
            row->setData(0, Qt::UserRole, OtherComputerRow);
            row->setData(2, Qt::UserRole, seconds);
            for (int column = 0; column < 4; ++column)
                row->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
            rows.push_back({r.Started, row});
            m_otherSeconds += seconds;
        }
    }
    m_list->setColumnHidden(3, !others);
    if (others)
        for (const TRow &r : rows)
            if (r.Item->text(3).isEmpty())
                r.Item->setText(3, m_shared->Computer());
    // Stable, so rows of equal time keep the order in which they were added: sessions in document
    // order, then adjustments, then other computers' sessions. A damaged session that borrowed the
    // time of the one before it therefore stays right behind it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TRow &a, const TRow &b) { return a.When < b.When; });
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const TRow &r : rows) {
        r.Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(r.Item);
    }
    m_list->addTopLevelItems(items);
    // 130 pixels each, wider when the user's date and time format needs it.
    for (int column : {0, 1}) {
        m_list->resizeColumnToContents(column);
        m_list->setColumnWidth(column, qMax(130, m_list->columnWidth(column)));
    }
    // The latest entry is brought into view.
    if (!items.isEmpty())
        m_list->scrollToItem(items.last());
    UpdateTotals();
}

// The watch is not owned here. Null leaves other computers out at the next FillList; the list is
// not rebuilt by this call itself.
void TWorkSessionsForm::SetSharedSessions(const TSharedSessionsWatch *shared)
{
    m_shared = shared;
    if (shared)
        connect(shared, &TSharedSessionsWatch::OthersChanged, this, [this] {
            // A closed window needs no rebuilding, as ShowWorkSessions fills the list before it
            // shows it.
            if (isVisible() && m_project)
                FillList();
        });
}

bool TWorkSessionsForm::KeepTotal() const
{
    return m_keepTotal->isChecked();
}

// Sets the buttons and the totals text from the rows and the selection. It runs after every
// FillList and on each change of the selection.
void TWorkSessionsForm::UpdateTotals()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    int sessionsSelected = 0;
    for (const QTreeWidgetItem *item : selected)
        sessionsSelected += item->data(0, Qt::UserRole).toInt() == SessionRow ? 1 : 0;
    // Other computers' rows are only shown: they neither count nor clear here.
    int own = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        own += m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt() != OtherComputerRow ? 1 : 0;
    // Adjustments count as well, so a history made up of adjustments alone can still be cleared.
    m_clearButton->setEnabled(own > 0);
    m_deleteButton->setEnabled(sessionsSelected > 0);
    // Both tests are needed. With one session and one adjustment selected, sessionsSelected is 1
    // but the selection is 2: Edit is off, while Delete stays on and takes only the session.
    m_editButton->setEnabled(sessionsSelected == 1 && selected.size() == 1);
    m_addButton->setEnabled(m_project != nullptr);
    if (!m_project) {
        m_totals->clear();
        return;
    }
    QString text =
        tr("Listed: %1 in %n entries; timer's total: %2", nullptr, own)
            .arg(FormatWorkTime(m_listedSeconds), FormatWorkTime(ReadProject(*m_project).TimeNow));
    // The timer's total is this computer's: the others' sessions are told apart.
    if (const int others = m_list->topLevelItemCount() - own; others > 0)
        text += QLatin1Char('\n') + tr("Other computers: %1 in %n sessions", nullptr, others)
                                        .arg(FormatWorkTime(m_otherSeconds));
    if (!selected.isEmpty()) {
        // Every kind of row counts in this sum, other computers' too. A session of 3600 seconds
        // with an adjustment of -600 gives 3000.
        qint64 sum = 0;
        for (const QTreeWidgetItem *item : selected)
            sum += item->data(2, Qt::UserRole).toLongLong();
        text += QLatin1Char('\n') +
                tr("Selected: %1 in %n entries", nullptr, static_cast<int>(selected.size()))
                    .arg(FormatWorkTime(sum));
    }
    m_totals->setText(text);
}

// The edit window is created at first use and kept for later calls; as a child of this one it is
// destroyed with it. The project is dereferenced, so callers check it first.
bool TWorkSessionsForm::AskSessionTimes(int index, TDateTime &started, TDateTime &finished)
{
    if (!m_editForm) {
        m_editForm = new TSessionEditForm(*m_help, this);
    }
    return m_editForm->EditSession(*m_project, index, started, finished);
}

void TWorkSessionsForm::AddSession()
{
    TDateTime started = 0, finished = 0;
    // Index -1 stands for a new session, here and in WriteSession. A false answer leaves the
    // project untouched and emits nothing.
    if (!m_project || !AskSessionTimes(-1, started, finished))
        return;
    WriteSession(*m_project, -1, started, finished,
                 KeepTotal() ? TTotalRule::KeepTotal : TTotalRule::FollowHistory);
    FillList();
    Q_EMIT Changed();
}

void TWorkSessionsForm::EditSelected()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (!m_project || selected.size() != 1 ||
        selected.first()->data(0, Qt::UserRole).toInt() != SessionRow)
        return;
    // Read before asking: a change in the shared sessions can rebuild the list while the edit
    // window is open, and the selected items would then be gone.
    const int index = selected.first()->data(0, Qt::UserRole + 1).toInt();
    TDateTime started = 0, finished = 0;
    if (!AskSessionTimes(index, started, finished))
        return;
    WriteSession(*m_project, index, started, finished,
                 KeepTotal() ? TTotalRule::KeepTotal : TTotalRule::FollowHistory);
    FillList();
    Q_EMIT Changed();
}

void TWorkSessionsForm::DeleteSelected()
{
    std::vector<int> indexes;
    for (const QTreeWidgetItem *item : m_list->selectedItems()) {
        // Selected adjustments and other computers' rows are passed over, so the question names
        // just the sessions that will go.
        if (item->data(0, Qt::UserRole).toInt() == SessionRow)
            indexes.push_back(item->data(0, Qt::UserRole + 1).toInt());
    }
    if (!m_project || indexes.empty() || !ConfirmDelete(static_cast<int>(indexes.size())))
        return;
    // From the last, so the earlier indexes stay valid.
    std::sort(indexes.rbegin(), indexes.rend());
    // With 1 and 3 selected, 3 goes first and 1 is still in place. The other way round, the old 3
    // would have moved to 2 and the wrong session would be deleted.
    for (int index : indexes)
        DeleteSession(*m_project, index,
                      KeepTotal() ? TTotalRule::KeepTotal : TTotalRule::FollowHistory);
    FillList();
    Q_EMIT Changed();
}

bool TWorkSessionsForm::ConfirmDelete(int count)
{
    // The question has to tell the same outcome as the rule that DeleteSelected passes on, and
    // both take it from the check box.
    const QString effect = KeepTotal()
                               ? tr("The timer's total stays; the difference is listed as an "
                                    "adjustment.")
                               : tr("Their time is taken off the timer's total.");
    return MessageModalToOwner(
               this, QMessageBox::Question, windowTitle(),
               tr("Delete %n session(s)?", nullptr, count) + QLatin1Char('\n') + effect,
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TWorkSessionsForm::ConfirmClear()
{
    return MessageModalToOwner(
               this, QMessageBox::Warning, windowTitle(),
               tr("Are you sure you want to delete current project's work sessions information?"),
               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

// The check box for keeping the total plays no part here: ClearHistory is given the project alone.
void TWorkSessionsForm::ClearButtonClick()
{
    if (!m_project || !ConfirmClear())
        return;
    ClearHistory(*m_project);
    FillList();
    Q_EMIT Changed();
}
