/*
 * Shows the work timers as a list beside a panel of details, and lets the user add, edit, delete,
 * start and stop them. The document holds their state; the page reads it again at each refresh and
 * keeps m_rows, the project handles in row order. Row i of the list stands for m_rows[i], so
 * adding or removing a project has to be followed by RebuildProjectList. Editing and deleting find
 * their project through SelectedProject, change the document, and then have the rows and details
 * redrawn. The dialogs are made by factories when they are first needed.
 */
#include "worktimer/WorkTimerPageF.h"

#include "base/components/EmptyListHintF.h"
#include "base/components/LcdDisplayF.h"
#include "base/components/PageToolbarF.h"
#include "base/components/WindowHelpersF.h"
#include "worktimer/AdjustPrjTimeF.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/PickF.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/ProjectLinkF.h"
#include "worktimer/WorkReportsF.h"
#include "worktimer/WorkSessionsF.h"
#include "worktimer/WorkTimeF.h"
#include "worktimer/WorkTimeU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

const QColor LinkBlue(0x00, 0x00, 0xFF);
const QColor LinkGrey(0x80, 0x80, 0x80);
const QColor RunningGreen(0x00, 0x80, 0x00);
const QColor StoppedRed(0xFF, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);

// Starts with the text that FormatWorkTime gives for 0 s, so the display has the same shape before
// and after a timer is selected.
TLcdDisplay *LcdTime(QWidget *parent, const QString &name, const QString &hint)
{
    auto *label = new TLcdDisplay(QStringLiteral("000:00:00"), 21, parent);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Navy);
    label->setPalette(p);
    return label;
}

void SetTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

} // namespace

// The factories read the members when they run, not now, so each new dialog gets the values in
// force at that time. The two calls at the end touch the buttons, links and labels and therefore
// have to follow their creation.
TWorkTimerPage::TWorkTimerPage(TXMLConfigType &document, std::unique_ptr<TProcessControl> processes,
                               THelpViewer &help, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_processes(std::move(processes))
    , m_runningIcon(QStringLiteral(":/brisken/worktimer/running.svg"))
    , m_stoppedIcon(QStringLiteral(":/brisken/worktimer/stopped.svg"))
    , m_help(help)
    , m_pickForm([this] { return new TPPickForm(m_document, *m_processes, m_help, this); })
    , m_workTimeForm([this] {
        auto *form =
            new TWorkTimeForm(m_document, m_pickForm.Get(), m_processes.get(), m_help, this);
        // SetActivitySource may have been called before this form existed; the values it stored
        // are passed on here. Later changes reach the form directly.
        form->SetActivityWatch(m_activityWatched, m_activityKindsApart);
        // Saved is emitted inside the form's NewProject and EditProject, so the rows are already
        // rebuilt when those return true.
        connect(form, &TWorkTimeForm::Saved, this, &TWorkTimerPage::RebuildProjectList);
        return form;
    })
    , m_sessionsForm([this] {
        auto *form = new TWorkSessionsForm(m_help, this);
        form->SetSharedSessions(m_shared);
        connect(form, &TWorkSessionsForm::Changed, this, &TWorkTimerPage::RefreshTimingInfo);
        return form;
    })
    , m_adjustForm([this] { return new TAdjustPrjTimeForm(m_help, this); })
    , m_reportsForm([this] {
        auto *form = new TWorkReportsForm(m_document, m_help, this);
        form->SetSharedSessions(m_shared);
        return form;
    })
{
    setObjectName(QStringLiteral("WorkTimerPage"));

    m_newButton = PageToolButton(this, QStringLiteral("NewButton"), tr(" &New "),
                                 QStringLiteral(":/brisken/new.svg"), tr("Add new work timer"));
    m_editButton =
        PageToolButton(this, QStringLiteral("EditButton"), tr(" &Edit "),
                       QStringLiteral(":/brisken/edit.svg"), tr("Edit selected work timer"));
    m_deleteButton =
        PageToolButton(this, QStringLiteral("DeleteButton"), tr(" &Delete "),
                       QStringLiteral(":/brisken/delete.svg"), tr("Delete selected work timer"));
    connect(m_newButton, &QToolButton::clicked, this, &TWorkTimerPage::NewProject);
    connect(m_editButton, &QToolButton::clicked, this, &TWorkTimerPage::EditProject);
    connect(m_deleteButton, &QToolButton::clicked, this, &TWorkTimerPage::DeleteProject);

    m_projectList = new QTreeWidget(this);
    m_projectList->setObjectName(QStringLiteral("ProjectList"));
    m_projectList->setAccessibleName(tr("Work timers"));
    m_projectList->setHeaderLabels({tr("Title")});
    m_projectList->setHeaderHidden(true);
    m_projectList->setRootIsDecorated(false);
    m_projectList->setUniformRowHeights(true);
    m_projectList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_projectList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_projectList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows have to stay in document order: SelectedProject and SetRowIcon work by row number, and
    // a sorted view would lead them to the wrong timer.
    m_projectList->setSortingEnabled(false);
    m_projectList->setIconSize(QSize(16, 16));
    m_projectList->installEventFilter(this);
    SetEmptyListHint(m_projectList, tr("No work timers yet.\nClick New to add one."));
    connect(m_projectList, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateProjectButtons();
        RefreshTimingInfo();
    });
    connect(m_projectList, &QTreeWidget::itemDoubleClicked, this, &TWorkTimerPage::EditProject);

    m_timingInfo = new QGroupBox(tr(" Timing info "), this);
    m_timingInfo->setObjectName(QStringLiteral("TimingInfoGroup"));
    m_titleEdit = new QLineEdit(m_timingInfo);
    m_titleEdit->setObjectName(QStringLiteral("TitleEdit"));
    m_titleEdit->setReadOnly(true);
    QPalette grey = m_titleEdit->palette();
    grey.setColor(QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
    m_titleEdit->setPalette(grey);

    auto *timeWorked = new QGroupBox(tr(" Time worked "), m_timingInfo);
    timeWorked->setObjectName(QStringLiteral("TimeWorkedGroup"));
    m_thisSession = LcdTime(timeWorked, QStringLiteral("ThisSessionLabel"),
                            tr("The time worked on this session"));
    m_totalTime = LcdTime(timeWorked, QStringLiteral("TotalTimeLabel"),
                          tr("The total time worked on this project"));
    auto *times = new QFormLayout(timeWorked);
    times->addRow(tr("This session:"), m_thisSession);
    times->addRow(tr("Total time:"), m_totalTime);

    m_adjustLink = new TProjectLink(tr("Adjust Timer"), m_timingInfo);
    m_adjustLink->setObjectName(QStringLiteral("AdjustTimerLink"));
    m_adjustLink->setToolTip(tr("Resets the total time for the selected timer"));
    m_sessionsLink = new TProjectLink(tr("See Work Sessions"), m_timingInfo);
    m_sessionsLink->setObjectName(QStringLiteral("WorkSessionsLink"));
    connect(m_adjustLink, &TProjectLink::Clicked, this, [this] {
        // The handle is taken once, so the adjustment goes to the timer that was selected at the
        // click. The details are redrawn only when the dialog returns true.
        if (IXMLProjectType p = SelectedProject(); p && m_adjustForm->AdjustProjectTime(p))
            RefreshTimingInfo();
    });
    connect(m_sessionsLink, &TProjectLink::Clicked, this,
            [this] { m_sessionsForm->ShowWorkSessions(SelectedProject()); });
    // Reports cover every timer, so this link does not wait for a selection.
    m_reportsLink = new TProjectLink(tr("Work Reports"), m_timingInfo);
    m_reportsLink->setObjectName(QStringLiteral("WorkReportsLink"));
    // Coloured once, here: RefreshTimingInfo greys the other two links when nothing is selected
    // but leaves this one alone.
    m_reportsLink->SetColor(LinkBlue);
    connect(m_reportsLink, &TProjectLink::Clicked, this, &TWorkTimerPage::ShowWorkReports);

    m_statusLabel = new QLabel(tr("Not running"), m_timingInfo);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    QFont larger = m_statusLabel->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    larger.setBold(true);
    m_statusLabel->setFont(larger);
    SetTextColor(m_statusLabel, StoppedRed);
    m_waitingLabel = new QLabel(m_timingInfo);
    m_waitingLabel->setObjectName(QStringLiteral("WaitingLabel"));
    m_waitingLabel->setWordWrap(true);
    m_waitingLabel->hide();
    m_startStopButton = new QPushButton(tr("&Start"), m_timingInfo);
    m_startStopButton->setObjectName(QStringLiteral("StartStopButton"));
    m_startStopButton->setToolTip(tr("Start/Stop a manual timer"));
    connect(m_startStopButton, &QPushButton::clicked, this, &TWorkTimerPage::StartStopClick);

    auto *links = new QHBoxLayout;
    links->addWidget(m_adjustLink);
    links->addStretch();
    links->addWidget(m_sessionsLink);
    auto *reportLinks = new QHBoxLayout;
    reportLinks->addStretch();
    reportLinks->addWidget(m_reportsLink);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(tr("Status:"), m_timingInfo));
    statusRow->addWidget(m_statusLabel, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_startStopButton);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(tr("Title:"), m_timingInfo));
    titleRow->addWidget(m_titleEdit, 1);
    auto *info = new QVBoxLayout(m_timingInfo);
    info->addLayout(titleRow);
    info->addWidget(timeWorked);
    info->addLayout(links);
    info->addLayout(reportLinks);
    info->addSpacing(6);
    info->addLayout(statusRow);
    info->addLayout(buttonRow);
    // Last, so that its lines coming and going move nothing above it.
    info->addWidget(m_waitingLabel);
    info->addStretch();
    // The rows keep their places whatever is selected: a value or the button
    // that a state hides leaves its room empty.
    for (QWidget *w : std::initializer_list<QWidget *>{m_statusLabel, m_thisSession, m_totalTime,
                                                       m_startStopButton}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    m_activitySource = new QLabel(this);
    m_activitySource->setObjectName(QStringLiteral("ActivitySourceLabel"));
    m_activitySource->setWordWrap(true);
    m_activitySource->hide();

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    toolbar->addWidget(m_newButton);
    toolbar->addWidget(m_editButton);
    toolbar->addWidget(m_deleteButton);
    toolbar->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(m_timingInfo, 1);
    right->addWidget(m_activitySource);
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_projectList, 1);
    columns->addLayout(right);
    // The classic width, wider where the user's language needs more room for the captions.
    const int infoWidth = std::max(270, m_timingInfo->sizeHint().width());
    // The width is measured after all rows are in place, as the size hint depends on them. A hint
    // of 240 gives 270 and one of 310 gives 310. Both parts of the right column take the same
    // width, so they line up.
    m_timingInfo->setFixedWidth(infoWidth);
    m_activitySource->setFixedWidth(infoWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addLayout(toolbar);
    layout->addLayout(columns, 1);

    // The list is still empty here, so these calls set the look of a page without a selection.
    // Rows appear with the first RebuildProjectList.
    UpdateProjectButtons();
    RefreshTimingInfo();
}

TWorkTimerPage::~TWorkTimerPage() = default;

void TWorkTimerPage::ShowWorkReports()
{
    m_reportsForm->ShowWorkReports();
}

// Starts over from the document: new rows, a new m_rows and no selection. A caller that wants a
// row selected has to select it afterwards, as NewProject does. Painting is held back in between
// so that the emptied list is not seen.
void TWorkTimerPage::RebuildProjectList()
{
    m_projectList->setUpdatesEnabled(false);
    m_projectList->clear();
    // The rows below are added in this same order, which is what lets a row number serve as an
    // index into m_rows.
    m_rows = m_document.WorkTime()->Items();
    QList<QTreeWidgetItem *> items;
    for (const IXMLProjectType &project : m_rows)
        items.append(new QTreeWidgetItem(QStringList{project->Title()}));
    m_projectList->addTopLevelItems(items);
    // Icons come after the insertion, because SetRowIcon looks the item up by its row in the list.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        SetRowIcon(i, ReadProject(*m_rows[static_cast<size_t>(i)]).Running());
    m_projectList->clearSelection();
    m_projectList->setCurrentItem(nullptr);
    m_projectList->setUpdatesEnabled(true);
    UpdateProjectButtons();
    RefreshTimingInfo();
}

// The group box itself is left enabled, since a disabled parent would disable the reports link
// with it. Only direct children are set; widgets deeper down, such as the two times inside their
// own box, follow their parent.
void TWorkTimerPage::UpdateProjectButtons()
{
    const bool selected = SelectedProject() != nullptr;
    m_editButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    // Reports cover every timer: their link works without a selection, so
    // only the rest of the timing info waits for one.
    for (QWidget *child :
         m_timingInfo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(selected || child == m_reportsLink);
}

// Null when nothing is selected, when the row has no entry in m_rows, or when the project has been
// detached since the last rebuild. Because of the last case, a selected row on the screen does not
// guarantee a project.
IXMLProjectType TWorkTimerPage::SelectedProject() const
{
    const QList<QTreeWidgetItem *> selected = m_projectList->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = m_projectList->indexOfTopLevelItem(selected.constFirst());
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    const IXMLProjectType &project = m_rows[static_cast<size_t>(row)];
    return project->Detached() ? nullptr : project;
}

// Brings the panel in line with the selected project as the document has it now. It does not
// depend on what the previous call showed, so it can follow any change of selection, state or
// counters.
void TWorkTimerPage::RefreshTimingInfo()
{
    const IXMLProjectType p = SelectedProject();
    m_statusLabel->setVisible(p != nullptr);
    m_thisSession->setVisible(p != nullptr);
    m_totalTime->setVisible(p != nullptr);
    m_startStopButton->setEnabled(p != nullptr);
    m_adjustLink->SetColor(p ? LinkBlue : LinkGrey);
    m_sessionsLink->SetColor(p ? LinkBlue : LinkGrey);
    if (!p) {
        m_titleEdit->clear();
        m_waitingLabel->hide();
        return;
    }
    const TProjectRecord r = ReadProject(*p);
    m_titleEdit->setText(r.Title);
    m_statusLabel->setText(r.Running() ? tr("Running now") : tr("Not running"));
    SetTextColor(m_statusLabel, r.Running() ? RunningGreen : StoppedRed);
    // StartStopProject refuses automatic timers, so the button is not offered for them.
    m_startStopButton->setVisible(!r.Automatic());
    // A stopped automatic timer says what it waits for.
    const QString waiting = r.Automatic() && !r.Running() && m_activity
                                ? WaitingReason(*p, *m_processes, *m_activity)
                                : QString();
    if (m_waitingLabel->text() != waiting)
        m_waitingLabel->setText(waiting);
    // Set apart from the text, because losing the selection hides the label without clearing it.
    // Selecting a timer with the same reason again skips setText but still has to show the label.
    m_waitingLabel->setVisible(!waiting.isEmpty());
    // A stopped timer shows zeros although TimeWorked may still hold a count: stopping by hand
    // after 75 s leaves 75 there until ToggleProject clears it at the next start.
    m_thisSession->setText(r.Running() ? FormatWorkTime(r.TimeWorked)
                                       : QStringLiteral("000:00:00"));
    m_startStopButton->setText(r.Running() ? tr("&Stop") : tr("&Start"));
    // TimeNow holds the total, TimeWorked the session. A total of 3725 s reads 001:02:05.
    m_totalTime->setText(FormatWorkTime(r.TimeNow));
}

// The last state shown is kept in the item's UserRole data. A fresh item has none, and an invalid
// value reads as false, so the isValid test is what gives a stopped timer its first icon.
void TWorkTimerPage::SetRowIcon(int row, bool running)
{
    QTreeWidgetItem *item = m_projectList->topLevelItem(row);
    const bool was = item->data(0, Qt::UserRole).toBool();
    // Only a change repaints: the list is refreshed every second.
    if (item->data(0, Qt::UserRole).isValid() && was == running)
        return;
    item->setData(0, Qt::UserRole, running);
    item->setIcon(0, running ? m_runningIcon : m_stoppedIcon);
}

// Updates the icons without a rebuild, so the selection survives. Projects are read from the
// document and matched to rows by position. With 3 projects and 2 rows it gives up, since the
// third would have no item for SetRowIcon to use.
void TWorkTimerPage::RefreshProjectIcons()
{
    const std::vector<IXMLProjectType> projects = m_document.WorkTime()->Items();
    if (m_projectList->topLevelItemCount() < static_cast<int>(projects.size()))
        return;
    for (size_t i = 0; i < projects.size(); ++i)
        SetRowIcon(static_cast<int>(i), ReadProject(*projects[i]).Running());
}

// Relies on Saved having rebuilt the list before the form returns true. Making the last row
// current also selects it, and the selection handler then fills in the details and enables the
// buttons.
void TWorkTimerPage::NewProject()
{
    if (!m_workTimeForm->NewProject())
        return;
    // The new timer is the last row: selected, its details and Start are at hand.
    if (QTreeWidgetItem *item =
            m_projectList->topLevelItem(m_projectList->topLevelItemCount() - 1)) {
        m_projectList->setCurrentItem(item);
        m_projectList->scrollToItem(item);
    }
}

// Serves both the button and a double click. The form's result is not needed, because Saved
// triggers the rebuild, which also drops the selection.
void TWorkTimerPage::EditProject()
{
    if (const IXMLProjectType p = SelectedProject())
        m_workTimeForm->EditProject(p);
}

// An empty description means that nothing watches the input. The values are stored as well as
// passed on: IfMade gives the form only if it exists already, and one made later picks them up in
// its factory.
void TWorkTimerPage::SetActivitySource(const QString &description, bool kindsApart)
{
    m_activityWatched = !description.isEmpty();
    m_activityKindsApart = kindsApart;
    if (TWorkTimeForm *form = m_workTimeForm.IfMade())
        form->SetActivityWatch(m_activityWatched, m_activityKindsApart);
    if (description.isEmpty()) {
        m_activitySource->setText(
            tr("Mouse and keyboard activity cannot be watched here: automatic timers that "
               "ask for activity will not count."));
        SetTextColor(m_activitySource, StoppedRed);
    } else {
        m_activitySource->setText(tr("Activity from: %1").arg(description));
        SetTextColor(m_activitySource, LinkGrey);
    }
    m_activitySource->show();
}

// Only Yes confirms; whatever else comes back from the box keeps the project.
bool TWorkTimerPage::ConfirmDelete()
{
    return MessageModalToOwner(this, QMessageBox::Question, tr("Confirm"),
                               tr("Are you sure you want to delete this project?"),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// The Delete key gets here even with no row selected, so the null check is needed although the
// button is disabled then. The handle taken before the question is the one removed, even if the
// selection changes while the box is open.
void TWorkTimerPage::DeleteProject()
{
    const IXMLProjectType p = SelectedProject();
    if (!p || !ConfirmDelete())
        return;
    m_document.WorkTime()->Remove(p);
    // Removing the second of three projects moves the third into its place, so the rows and m_rows
    // have to be made anew to match again.
    RebuildProjectList();
}

void TWorkTimerPage::StartStopClick()
{
    RefreshTimingInfo();
    if (const IXMLProjectType p = SelectedProject())
        StartStopProject(p);
}

// Leaves a null, detached or automatic project alone. ToggleProject records the session on a stop
// and resets its count on a start. The project need not be the selected one, so the icons are
// refreshed as well as the details.
void TWorkTimerPage::StartStopProject(const IXMLProjectType &project)
{
    if (!project || project->Detached() || ReadProject(*project).Automatic())
        return;
    ToggleProject(*project);
    RefreshTimingInfo();
    RefreshProjectIcons();
}

// Acts on the release of Delete, and only for the list; returning true ends the event there. Other
// events go on to the base class.
bool TWorkTimerPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_projectList && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteProject();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
