/*
 * Runs the modal dialog that adds a work timer or edits an existing one. NewProject and
 * EditProject follow the same path: fill the controls, run exec, and write to the document only
 * after OK, so Cancel leaves it as it was. SaveTo ends by emitting Saved, when the project is
 * already complete. The two program lists share one set of handlers, told apart by a TListKind
 * that indexes m_lists. A one-second timer, running only while the dialog is shown, refreshes the
 * marks that tell which listed programs run now.
 */
#include "worktimer/WorkTimeF.h"

#include "base/TitlesU.h"
#include "base/components/WindowHelpersF.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/ProgramFileU.h"
#include "worktimer/ProjectRecordU.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *ListButton(QWidget *parent, const QString &name, const QString &icon,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// The conditions group has to exist before CreateListPanel runs, since each panel is parented to
// it. UpdateEnabling uses the automatic radio, the lists and the check boxes, so it is first
// called once all of them are made.
TWorkTimeForm::TWorkTimeForm(TXMLConfigType &document, TPPickForm *picker,
                             TProcessControl *processes, THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Work Timer"), tr("Specify the work timer's settings"),
                    QIcon(QStringLiteral(":/brisken/worktimer.svg")),
                    QStringLiteral("Work_Timer_Screen.htm")},
                   &help, parent)
    , m_document(document)
    , m_picker(picker)
    , m_processes(processes)
    , m_runningTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("WorkTimeForm"));
    // The window's title differs from its header's.
    setWindowTitle(tr("Work Time"));

    auto *titleLabel = new QLabel(tr("Title:"), this);
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("TitleEdit"));
    m_titleEdit->setMaxLength(MaxTitleLength);
    m_titleEdit->setToolTip(tr("Title of the work/project"));
    titleLabel->setBuddy(m_titleEdit);

    m_manualRadio = new QRadioButton(tr("Only Manually"), this);
    m_manualRadio->setObjectName(QStringLiteral("ManualRadio"));
    m_manualRadio->setToolTip(tr("Start this project manually"));
    // Checked before toggled is connected, because UpdateEnabling would otherwise run here against
    // lists and check boxes that do not exist yet.
    m_manualRadio->setChecked(true);
    m_automaticRadio = new QRadioButton(tr("Automatic"), this);
    m_automaticRadio->setObjectName(QStringLiteral("AutomaticRadio"));
    m_automaticRadio->setToolTip(tr("Start this project automatically"));
    // One connection covers both directions: the radios share a parent and so exclude each other,
    // which makes the manual one toggle whenever the automatic one does.
    connect(m_manualRadio, &QRadioButton::toggled, this, &TWorkTimeForm::UpdateEnabling);

    m_conditionsGroup = new QGroupBox(tr(" Count when "), this);
    m_conditionsGroup->setObjectName(QStringLiteral("ConditionsGroup"));
    auto *lists = new QHBoxLayout;
    lists->addWidget(CreateListPanel(RunningList, tr("When these programs are running:"),
                                     QStringLiteral("Running")));
    lists->addWidget(CreateListPanel(NotRunningList, tr("When these programs are NOT running:"),
                                     QStringLiteral("NotRunning")));
    m_mouseCheck = new QCheckBox(tr("Only when there is mouse activity"), m_conditionsGroup);
    m_mouseCheck->setObjectName(QStringLiteral("MouseCheck"));
    m_mouseCheck->setToolTip(tr("This timer will be started only when there is mouse activity"));
    m_keybCheck = new QCheckBox(tr("Only when there is keyboard activity"), m_conditionsGroup);
    m_keybCheck->setObjectName(QStringLiteral("KeybCheck"));
    m_keybCheck->setToolTip(tr("This timer will be started only when there is keyboard activity"));
    m_activityNote = new QLabel(m_conditionsGroup);
    m_activityNote->setObjectName(QStringLiteral("ActivityNote"));
    m_activityNote->setWordWrap(true);
    m_activityNote->hide();
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_mouseCheck);
    checks->addWidget(m_keybCheck);
    auto *activity = new QHBoxLayout;
    activity->addLayout(checks);
    activity->addWidget(m_activityNote, 1);
    auto *conditions = new QVBoxLayout(m_conditionsGroup);
    conditions->addLayout(lists, 1);
    conditions->addLayout(activity);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TWorkTimeForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The box orders OK and Cancel as the desktop does.
    ButtonRow()->addWidget(buttons);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_titleEdit, 1);
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_manualRadio);
    kindRow->addWidget(m_automaticRadio);
    kindRow->addStretch();
    Body()->addLayout(titleRow);
    Body()->addLayout(kindRow);
    Body()->addWidget(m_conditionsGroup, 1);
    resize(540, 460);
    UpdateEnabling();
    // Only the interval is set here. showEvent starts the timer and hideEvent stops it, so a
    // closed dialog does no lookups every second.
    m_runningTimer->setInterval(1000);
    connect(m_runningTimer, &QTimer::timeout, this, &TWorkTimeForm::UpdateRunningMarks);
}

// Looks up every name of both lists afresh and overwrites its icon, tooltip and flag, so it can be
// called as often as needed. Without a process control the rows get no mark at all.
void TWorkTimeForm::UpdateRunningMarks()
{
    if (!m_processes)
        return;
    static const QIcon runs(QStringLiteral(":/brisken/worktimer/runsnow.svg"));
    static const QIcon idle(QStringLiteral(":/brisken/worktimer/notrunning.svg"));
    for (const TListControls &c : m_lists)
        for (int i = 0; i < c.list->count(); ++i) {
            QListWidgetItem *item = c.list->item(i);
            const bool running = m_processes->IsProgramRunning(item->text());
            item->setIcon(running ? runs : idle);
            item->setToolTip(running ? tr("A program of this name runs now")
                                     : tr("No program of this name runs now"));
            // The flag sits beside the text, not in it: SaveList copies only the text, so a mark
            // never reaches the document.
            item->setData(Qt::UserRole, running);
        }
}

// A missing watch takes precedence: with both arguments false the note says that nothing can be
// watched, not that the kinds are mixed. With both true the label keeps the text it had and is
// merely hidden.
void TWorkTimeForm::SetActivityWatch(bool watched, bool kindsApart)
{
    if (!watched)
        m_activityNote->setText(tr("Mouse and keyboard activity cannot be watched in this "
                                   "session: a timer with either box checked does not count."));
    else if (!kindsApart)
        m_activityNote->setText(tr("This session reports only how long it has been idle, not "
                                   "whether the mouse or the keyboard was used: each box "
                                   "counts any input."));
    m_activityNote->setVisible(!watched || !kindsApart);
}

// Fills m_lists[kind] through a reference, so the entry is ready for UpdateEnabling and the
// handlers once this returns. The prefix keeps the object names of the two panels apart:
// "NotRunning" gives NotRunningList and NotRunningDeleteButton. The panel belongs to the
// conditions group; the caller only places it in a layout.
QWidget *TWorkTimeForm::CreateListPanel(TListKind kind, const QString &label, const QString &prefix)
{
    auto *panel = new QWidget(m_conditionsGroup);
    TListControls &c = m_lists[kind];
    c.list = new QListWidget(panel);
    c.list->setObjectName(prefix + QStringLiteral("List"));
    c.list->setSelectionMode(QAbstractItemView::SingleSelection);
    c.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.add = ListButton(panel, prefix + QStringLiteral("NewButton"),
                       QStringLiteral(":/brisken/new.svg"), tr("New"));
    c.fromRunning = ListButton(panel, prefix + QStringLiteral("FromRunningButton"),
                               QStringLiteral(":/brisken/worktimer/fromrunning.svg"),
                               tr("New from list of running apps"));
    c.fromPredefined = ListButton(panel, prefix + QStringLiteral("FromPredefinedButton"),
                                  QStringLiteral(":/brisken/worktimer/frompredefined.svg"),
                                  tr("New from list of predefined app names"));
    c.browse = ListButton(panel, prefix + QStringLiteral("BrowseButton"),
                          QStringLiteral(":/brisken/worktimer/browse.svg"), tr("Browse for New"));
    c.remove = ListButton(panel, prefix + QStringLiteral("DeleteButton"),
                          QStringLiteral(":/brisken/delete.svg"), tr("Delete"));
    // Each lambda holds its own copy of kind, which is how one handler serves both lists.
    connect(c.add, &QToolButton::clicked, this, [this, kind] { NewClick(kind); });
    connect(c.fromRunning, &QToolButton::clicked, this,
            [this, kind] { PickClick(kind, TPPickForm::TPickMode::RunningPrograms); });
    connect(c.fromPredefined, &QToolButton::clicked, this,
            [this, kind] { PickClick(kind, TPPickForm::TPickMode::PredefinedApplications); });
    connect(c.browse, &QToolButton::clicked, this, [this, kind] { BrowseClick(kind); });
    connect(c.remove, &QToolButton::clicked, this, [this, kind] { DeleteClick(kind); });
    connect(c.list, &QListWidget::itemSelectionChanged, this, &TWorkTimeForm::UpdateEnabling);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(1);
    for (QToolButton *b : {c.add, c.fromRunning, c.fromPredefined, c.browse, c.remove})
        tools->addWidget(b);
    tools->addStretch();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, panel);
    caption->setBuddy(c.list);
    // Lists and icon buttons take no name from a label: the reader gets the
    // list's caption, and each button says which of the two lists it acts on.
    c.list->setAccessibleName(caption->text().remove(QLatin1Char(':')).trimmed());
    for (QToolButton *b : {c.add, c.fromRunning, c.fromPredefined, c.browse, c.remove}) {
        b->setAccessibleName(b->toolTip());
        b->setAccessibleDescription(tr("For the list \"%1\"").arg(c.list->accessibleName()));
    }
    layout->addWidget(caption);
    layout->addLayout(tools);
    layout->addWidget(c.list, 1);
    return panel;
}

// Works out every state from the radio and the selections instead of tracking changes, so it may
// run after any change. Delete asks for more than the rest: with Automatic chosen and no row
// selected, the other four buttons work and Delete does not.
void TWorkTimeForm::UpdateEnabling()
{
    const bool automatic = m_automaticRadio->isChecked();
    m_conditionsGroup->setEnabled(automatic);
    for (const TListControls &c : m_lists) {
        for (QWidget *w :
             {static_cast<QWidget *>(c.list), static_cast<QWidget *>(c.add),
              static_cast<QWidget *>(c.fromRunning), static_cast<QWidget *>(c.fromPredefined),
              static_cast<QWidget *>(c.browse)})
            w->setEnabled(automatic);
        c.remove->setEnabled(automatic && !c.list->selectedItems().isEmpty());
    }
    m_mouseCheck->setEnabled(automatic);
    m_keybCheck->setEnabled(automatic);
}

// The comparison respects case, so "Foo" is added beside "foo" while a second "foo" is turned
// down. A new row is marked at once instead of staying bare until the next tick.
bool TWorkTimeForm::AddUnique(TListKind kind, const QString &name)
{
    QListWidget *list = m_lists[kind].list;
    if (!list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return false;
    list->addItem(name);
    UpdateRunningMarks();
    return true;
}

// Cancel gives no value and OK on an empty field gives an empty one; neither adds a row. A name
// already listed is dropped without a message.
void TWorkTimeForm::NewClick(TListKind kind)
{
    const std::optional<QString> name = AskProgramName(kind);
    if (name && !name->isEmpty())
        AddUnique(kind, *name);
}

void TWorkTimeForm::PickClick(TListKind kind, TPPickForm::TPickMode mode)
{
    for (const QString &name : PickProgram(mode))
        if (!name.isEmpty())
            AddUnique(kind, name);
}

void TWorkTimeForm::BrowseClick(TListKind kind)
{
    const std::optional<QString> path = BrowseProgramFile();
    if (!path || path->isEmpty())
        return;
    // The chosen name is added even when listed (browsing twice gives two
    // entries); a link's target is known too, so that the program counts
    // however it is started.
    const QStringList names = ProgramNamesOfFile(*path);
    if (names.isEmpty() || names.constFirst().isEmpty())
        return;
    // With a and b already listed, a file that yields the names a and b leaves the list as a, b,
    // a: the first name is added again, the second is not.
    m_lists[kind].list->addItem(names.constFirst());
    for (const QString &name : names.mid(1))
        AddUnique(kind, name);
    // The direct addItem above leaves its row unmarked, and the loop refreshes the marks only when
    // it really adds something.
    UpdateRunningMarks();
}

void TWorkTimeForm::DeleteClick(TListKind kind)
{
    QListWidget *list = m_lists[kind].list;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here or it would leak.
    // Single selection makes the first selected row the only one.
    delete list->takeItem(list->row(selected.constFirst()));
    UpdateEnabling();
}

// The kind only changes the wording of the prompt. The text comes back as typed, without trimming.
std::optional<QString> TWorkTimeForm::AskProgramName(TListKind kind)
{
    QInputDialog ask(this);
    ask.setWindowTitle(tr("New program"));
    ask.setLabelText(kind == RunningList ? tr("Enter program (EXE file's name):")
                                         : tr("Enter program name:"));
    if (ExecModalToOwner(ask) != QDialog::Accepted)
        return std::nullopt;
    return ask.textValue();
}

QStringList TWorkTimeForm::PickProgram(TPPickForm::TPickMode mode)
{
    return m_picker ? m_picker->PickApplication(mode) : QStringList();
}

std::optional<QString> TWorkTimeForm::BrowseProgramFile()
{
    const QString path = ChooseOpenFile(this, tr("Browse for New"), QStringLiteral("/usr/bin"),
                                        tr("Applications (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void TWorkTimeForm::ShowTitleMissing()
{
    MessageModalToOwner(this, QMessageBox::Warning, windowTitle(), tr("You have to enter a title!"),
                        QMessageBox::Ok);
}

// Appends only, so the caller empties the list first. Names skip the duplicate check of AddUnique:
// what was saved twice shows twice. The rows get no marks here; PrepareEdit sets them for both
// lists at its end.
void TWorkTimeForm::FillList(TListKind kind, TXMLTextList &names)
{
    for (const IXMLNode &name : names.Items())
        m_lists[kind].list->addItem(name->Text());
}

void TWorkTimeForm::SaveList(TListKind kind, TXMLTextList &names)
{
    // Without this the old names would stay in front of the new: a stored list of a, edited to a
    // and b, would be saved as a, a, b.
    names.Clear();
    QListWidget *list = m_lists[kind].list;
    for (int i = 0; i < list->count(); ++i)
        names.Add(list->item(i)->text());
}

// One dialog object can serve several projects in turn, so whatever the previous one left in the
// controls has to be reset.
void TWorkTimeForm::PrepareNew()
{
    m_titleEdit->clear();
    m_manualRadio->setChecked(true);
    for (const TListControls &c : m_lists)
        c.list->clear();
    m_mouseCheck->setChecked(false);
    m_keybCheck->setChecked(false);
    UpdateEnabling();
}

// Title and flags come from the record, the program names straight from the project's own lists.
// For a manual project the conditions start blank, whatever the project stores.
void TWorkTimeForm::PrepareEdit(TXMLProjectType &project)
{
    const TProjectRecord r = ReadProject(project);
    m_titleEdit->setText(r.Title);
    for (const TListControls &c : m_lists)
        c.list->clear();
    if (r.Automatic()) {
        m_automaticRadio->setChecked(true);
        FillList(RunningList, *project.ProgramsRunning());
        FillList(NotRunningList, *project.ProgramsNotRunning());
        m_mouseCheck->setChecked(r.MouseActivity);
        m_keybCheck->setChecked(r.KeybActivity);
    } else {
        m_manualRadio->setChecked(true);
        m_mouseCheck->setChecked(false);
        m_keybCheck->setChecked(false);
    }
    UpdateEnabling();
    UpdateRunningMarks();
}

// Takes the controls as they are and checks nothing; accept has checked the title before the
// dialog closes with OK. Lists and check boxes are written for both kinds of timer.
void TWorkTimeForm::SaveTo(TXMLProjectType &project, bool isNew)
{
    project.SetTitle(m_titleEdit->text());
    WriteProjectKind(project, m_automaticRadio->isChecked() ? TProjectKind::Automatic
                                                            : TProjectKind::Manual);
    SaveList(RunningList, *project.ProgramsRunning());
    SaveList(NotRunningList, *project.ProgramsNotRunning());
    project.SetMouseActivity(m_mouseCheck->isChecked() ? 1 : 0);
    project.SetKeybActivity(m_keybCheck->isChecked() ? 1 : 0);
    if (isNew) {
        WriteProjectStatus(project, TProjectStatus::Stopped);
        project.SetTimeWorked(0);
        project.SetTimeNow(0);
    } else {
        // Rewrite the counters as read, so a damaged value does not stay in the file
        // while the running state and the seconds counted so far are kept.
        const TProjectRecord r = ReadProject(project);
        // The record is read at saving time, not taken over from PrepareEdit, because counting can
        // go on while exec runs. With 100 s at opening and 130 s at saving, the older record would
        // throw 30 s away.
        WriteProjectStatus(project, r.Status);
        project.SetTimeWorked(r.TimeWorked);
        project.SetTimeNow(r.TimeNow);
    }
    // Comes last because a listener may read the project straight away: the page rebuilds its rows
    // from the document on this signal.
    Q_EMIT Saved();
}

bool TWorkTimeForm::NewProject()
{
    // Tested before PrepareNew, which would wipe what the user has typed into the open dialog.
    if (isVisible())
        return false;
    PrepareNew();
    if (exec() != QDialog::Accepted)
        return false;
    // The project comes into being only now, after OK. SaveTo gives it its status and zero
    // counters before Saved announces it.
    SaveTo(*m_document.WorkTime()->Add(), true);
    return true;
}

bool TWorkTimeForm::EditProject(const IXMLProjectType &project)
{
    if (isVisible() || !project)
        return false;
    PrepareEdit(*project);
    if (exec() != QDialog::Accepted)
        return false;
    SaveTo(*project, false);
    return true;
}

void TWorkTimeForm::showEvent(QShowEvent *event)
{
    TDialogFrame::showEvent(event);
    m_titleEdit->setFocus();
    UpdateEnabling();
    // Programs may have started or ended while the dialog was closed, and the timer first fires a
    // second after its start.
    UpdateRunningMarks();
    m_runningTimer->start();
}

void TWorkTimeForm::hideEvent(QHideEvent *event)
{
    // Every way of closing the dialog hides it, so stopping the timer here covers OK, Cancel and
    // the window's own close button.
    m_runningTimer->stop();
    TDialogFrame::hideEvent(event);
}

// Returning without calling the base keeps exec running, so the user is back in the dialog with
// all entries intact. Only a title of length zero is refused.
void TWorkTimeForm::accept()
{
    if (m_titleEdit->text().isEmpty()) {
        ShowTitleMissing();
        return;
    }
    TDialogFrame::accept();
}
