/*
 * Builds the tabbed configuration dialog and moves settings between the document and its controls.
 * LoadFromDocument() fills the controls through SetControls(), and nothing is written back until
 * OkButtonClick() collects ControlSettings(). The time server and the calendar password travel
 * outside TSettings, so loading, resetting and saving handle them separately. Edits to the checked
 * text fields run CheckTimeServer(), which shows problems and decides whether OK is enabled. The
 * setters for tray, activity watching and alarm waking get their state from the caller and end in
 * KeepOneSize(), because the labels they show or hide change the space a page needs.
 */
#include "app/OptionsF.h"

#include "base/components/PageHeaderF.h"
#include "base/components/RadioGroupF.h"
#include "base/components/ThemeF.h"
#include "base/components/WindowHelpersF.h"
#include "timesync/SyncSettingsU.h"
#include "worktimer/CalendarPublishU.h"
#include "worktimer/SharedSessionsU.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSysInfo>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The object name lets findChild() and style sheets reach the box. An empty hint leaves it without
// a tooltip.
QCheckBox *CheckBox(const QString &caption, const char *name, QWidget *parent,
                    const QString &hint = QString())
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        box->setToolTip(hint);
    return box;
}

// A line in dark red that says why something is off or refused; hidden until it has to.
QLabel *ProblemLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    // Hidden explicitly: Qt shows a child along with its parent unless hide() was called on it, so
    // without this the label would appear with its tab.
    label->hide();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    label->setPalette(palette);
    return label;
}

// Stacks the children from top to bottom in list order. Adding them to the layout makes the group
// their parent, whatever parent they were created with.
QGroupBox *Group(const QString &caption, const QList<QWidget *> &children, QWidget *parent)
{
    auto *group = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(group);
    for (QWidget *w : children)
        layout->addWidget(w);
    return group;
}

} // namespace

TOptionsForm::TOptionsForm(TXMLConfigType &document, THelpViewer &help, QWidget *parent)
    : TDialogFrame({tr("Configuration"), tr("Customize your favorite time management application"),
                    QIcon(QStringLiteral(":/brisken/config.svg")), QStringLiteral("Config.htm")},
                   &help, parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("OptionsForm"));
    // Replaces the whole set of window flags, so a button not listed here, such as maximize, is
    // not asked for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Held as a callable member so that the question can be replaced. DefaultsButtonClick() resets
    // the controls only when it returns true, and here any answer but No does so.
    ConfirmDefaults = [this] {
        return MessageModalToOwner(
                   this, QMessageBox::Question, tr("Confirm"),
                   tr("Are you sure you want to reset the current configuration to the ") +
                       QStringLiteral("\r\n") + tr("default settings?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::No;
    };

    Header()->setObjectName(QStringLiteral("OptionsHeader"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("OptionsPageControl"));

    // General
    auto *general = new QWidget;
    // The pages are created without a parent; addTab() hands each one to the tab widget, which
    // then owns it.
    general->setObjectName(QStringLiteral("GeneralTab"));
    m_rememberTool = CheckBox(tr("Remember tool last worked with"), "RememberToolCB", general);
    m_minTray = CheckBox(tr("Minimize to system tray"), "MinTrayCB", general);
    m_stickForm = CheckBox(tr("Stick main window to screen borders"), "StickFormCB", general);
    m_autostart = CheckBox(tr("Autostart on login"), "AutostartCB", general,
                           tr("Specify if you want this app to start automatically"));
    m_minStart = CheckBox(tr("Minimize on startup"), "MinStartCB", general);
    // The position of a caption is the value that gets stored, since ControlSettings() saves
    // ItemIndex(). Inserting or reordering captions would change the meaning of documents already
    // written; the same holds for the theme and update groups.
    m_autosave =
        new TRadioGroup(tr(" Autosave application's data "),
                        {tr("Never (only on exit)"), tr("Every minute"), tr("Every 3 minutes"),
                         tr("Every 10 minutes"), tr("Every 30 minutes"), tr("Every hour")},
                        general);
    m_autosave->setObjectName(QStringLiteral("AutosaveRG"));
    m_noTray = ProblemLabel(tr("This desktop shows no notification area (system tray): closing "
                               "the window ends Brisken, and a minimized start shows the window "
                               "minimized."),
                            "NoTrayLabel", general);
    m_wakeForAlarms = CheckBox(tr("Wake the computer for alarms"), "WakeForAlarmsCB", general);
    // Starts without text because the reason is known only when SetAlarmWakeState() delivers it.
    m_wakeProblem = ProblemLabel(QString(), "WakeProblemLabel", general);
    // Has no parent of its own: generalLayout takes it over in addLayout(). The widths of the two
    // columns are shared 3 to 2.
    auto *generalLeft = new QVBoxLayout;
    generalLeft->addWidget(
        Group(tr(" General "), {m_rememberTool, m_minTray, m_stickForm}, general));
    generalLeft->addWidget(Group(tr(" Startup "), {m_autostart, m_minStart}, general));
    generalLeft->addWidget(m_noTray);
    generalLeft->addWidget(Group(tr(" Alarms "), {m_wakeForAlarms, m_wakeProblem}, general));
    generalLeft->addStretch();
    auto *generalLayout = new QHBoxLayout(general);
    generalLayout->addLayout(generalLeft, 3);
    generalLayout->addWidget(m_autosave, 2);
    m_tabs->addTab(general, tr("General"));

    // Appearance
    auto *appearance = new QWidget;
    appearance->setObjectName(QStringLiteral("AppearanceTab"));
    // High Contrast has to stay the last caption, because SetControls() treats the looks before it
    // as the classic ones that unknown values fall back to.
    m_theme = new TRadioGroup(
        tr(" T&heme "),
        {tr("Standard"), tr("Office XP"), tr("Stripes"), tr("Office 2003"), tr("High Contrast")},
        appearance);
    m_theme->setObjectName(QStringLiteral("ThemeRG"));
    m_theme->setToolTip(tr("Change the form appearance"));
    m_navBar = CheckBox(tr("Navigation Bar visible"), "NavBarCB", appearance,
                        tr("Show/Hide the navigation bar (on the left)"));
    m_statusBar = CheckBox(tr("Status Bar visible"), "StatusBarCB", appearance,
                           tr("Show/Hide the status bar"));
    auto *appearanceRight = new QVBoxLayout;
    appearanceRight->addWidget(Group(tr(" Show Elements "), {m_navBar, m_statusBar}, appearance));
    appearanceRight->addStretch();
    auto *appearanceLayout = new QHBoxLayout(appearance);
    appearanceLayout->addWidget(m_theme, 1);
    appearanceLayout->addLayout(appearanceRight, 1);
    m_tabs->addTab(appearance, tr("Appearance"));

    // Work Timer
    auto *workTimer = new QWidget;
    workTimer->setObjectName(QStringLiteral("WorkTimerTab"));
    m_awayCaption = new QLabel(tr("Ask about time away from the computer &after:"), workTimer);
    m_awayMinutes = new QSpinBox(workTimer);
    m_awayMinutes->setObjectName(QStringLiteral("AwayMinutesEdit"));
    m_awayMinutes->setRange(0, MaxAwayQuestionMinutes);
    m_awayMinutes->setSuffix(tr(" min"));
    // QSpinBox shows this text in place of the number and suffix at its minimum, so 0 reads
    // "Never". Raising the minimum of the range would put the text on another value and leave no
    // way to turn the question off.
    m_awayMinutes->setSpecialValueText(tr("Never"));
    // The buddy makes the mnemonic in the caption move the focus to the spin box; a QLabel has no
    // use for the "&" without one.
    m_awayCaption->setBuddy(m_awayMinutes);
    auto *awayRow = new QHBoxLayout;
    awayRow->addWidget(m_awayCaption);
    awayRow->addWidget(m_awayMinutes);
    awayRow->addStretch();
    auto *awayNote = new QLabel(tr("While a timer you started yourself runs and neither mouse "
                                   "nor keyboard is used for this long, you are asked whether "
                                   "the time away counts. 0 turns the question off."),
                                workTimer);
    awayNote->setObjectName(QStringLiteral("AwayNoteLabel"));
    awayNote->setWordWrap(true);
    m_awayUnwatched = ProblemLabel(tr("Mouse and keyboard activity cannot be watched in this "
                                      "session, so time away cannot be noticed."),
                                   "AwayUnwatchedLabel", workTimer);
    auto *away = new QGroupBox(tr(" Time Away "), workTimer);
    auto *awayLayout = new QVBoxLayout(away);
    awayLayout->addLayout(awayRow);
    awayLayout->addWidget(awayNote);
    awayLayout->addWidget(m_awayUnwatched);
    auto *workTimerLayout = new QVBoxLayout(workTimer);
    workTimerLayout->addWidget(away);
    workTimerLayout->addStretch();
    m_tabs->addTab(workTimer, tr("Work Timer"));

    // Computers: the work sessions shared with the user's other computers.
    auto *computers = new QWidget;
    computers->setObjectName(QStringLiteral("ComputersTab"));
    auto *folderCaption = new QLabel(tr("Share work sessions through this &folder:"), computers);
    m_sharedFolder = new QLineEdit(computers);
    m_sharedFolder->setObjectName(QStringLiteral("SharedFolderEdit"));
    m_sharedFolder->setPlaceholderText(tr("Not shared"));
    m_sharedFolder->setToolTip(tr("A folder that a syncer (Syncthing, Nextcloud, a network "
                                  "share) keeps the same on all your computers; empty: off"));
    folderCaption->setBuddy(m_sharedFolder);
    auto *chooseFolder = new QPushButton(tr("C&hoose..."), computers);
    chooseFolder->setObjectName(QStringLiteral("ChooseFolderButton"));
    // A push button in a QDialog is auto-default unless told otherwise and becomes the default
    // button while it has the focus. Switching that off here, and on Defaults and Cancel, leaves
    // OK as the dialog's default.
    chooseFolder->setAutoDefault(false);
    // Starts at the folder in the field, or at the home directory when the field is empty. An
    // empty result leaves the field alone. The choice goes only into the field and reaches the
    // document with OK.
    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        const QString folder = ChooseFolder(
            this, tr("Shared Folder"),
            m_sharedFolder->text().isEmpty() ? QDir::homePath() : m_sharedFolder->text());
        if (!folder.isEmpty())
            m_sharedFolder->setText(QDir::toNativeSeparators(folder));
    });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_sharedFolder, 1);
    folderRow->addWidget(chooseFolder);
    auto *nameCaption = new QLabel(tr("This computer's &name:"), computers);
    m_computerName = new QLineEdit(computers);
    m_computerName->setObjectName(QStringLiteral("ComputerNameEdit"));
    // A placeholder and not a text: the field stays empty, and the empty string is what gets
    // stored, so the current host name is not fixed in the document.
    m_computerName->setPlaceholderText(QSysInfo::machineHostName());
    nameCaption->setBuddy(m_computerName);
    m_computerNameProblem = ProblemLabel(QString(), "ComputerNameProblemLabel", computers);
    // CheckTimeServer() uses labels, fields and the OK button that are created further down. From
    // this connect until the end of the constructor, no text may be set on a connected field, or
    // the slot would run on pointers not yet assigned.
    connect(m_computerName, &QLineEdit::textChanged, this, &TOptionsForm::CheckTimeServer);
    auto *sharingNote = new QLabel(tr("Each computer writes only its own file into the folder "
                                      "and reads the others': the reports and the work sessions "
                                      "then show the time of all your computers. The timers' "
                                      "totals stay each computer's own."),
                                   computers);
    sharingNote->setObjectName(QStringLiteral("SharingNoteLabel"));
    sharingNote->setWordWrap(true);
    auto *sharing = new QGroupBox(tr(" Several Computers "), computers);
    auto *sharingLayout = new QVBoxLayout(sharing);
    sharingLayout->addWidget(folderCaption);
    sharingLayout->addLayout(folderRow);
    sharingLayout->addWidget(nameCaption);
    sharingLayout->addWidget(m_computerName);
    sharingLayout->addWidget(m_computerNameProblem);
    sharingLayout->addWidget(sharingNote);
    // The calendar the sessions are published to; the password goes to the
    // desktop's Secret Service, never into the document.
    auto *calendar = new QGroupBox(tr(" Calendar (CalDAV) "), computers);
    m_calendarUrl = new QLineEdit(calendar);
    m_calendarUrl->setObjectName(QStringLiteral("CalendarUrlEdit"));
    m_calendarUrl->setPlaceholderText(tr("Not published"));
    m_calendarUrl->setToolTip(tr("The address of a calendar collection, such as "
                                 "https://example.org/radicale/me/work/; empty: off"));
    connect(m_calendarUrl, &QLineEdit::textChanged, this, &TOptionsForm::CheckTimeServer);
    m_calendarUser = new QLineEdit(calendar);
    m_calendarUser->setObjectName(QStringLiteral("CalendarUserEdit"));
    // The user name is watched too, because CalendarFieldProblem() passes on whether one is given:
    // the verdict on an unchanged address can depend on it.
    connect(m_calendarUser, &QLineEdit::textChanged, this, &TOptionsForm::CheckTimeServer);
    m_calendarPassword = new QLineEdit(calendar);
    m_calendarPassword->setObjectName(QStringLiteral("CalendarPasswordEdit"));
    m_calendarPassword->setEchoMode(QLineEdit::Password);
    // The field is never filled with the stored password. An untouched empty field therefore means
    // "keep it", which the placeholder tells the user.
    m_calendarPassword->setPlaceholderText(tr("Unchanged"));
    m_calendarPassword->setToolTip(tr("Kept by the desktop's Secret Service; type a new one to "
                                      "change it"));
    // textEdited comes only from the user's typing, unlike textChanged, so the clear() calls in
    // SetControls() and OkButtonClick() do not set the flag. The flag also tells an untouched
    // field from one that was typed in and emptied again.
    connect(m_calendarPassword, &QLineEdit::textEdited, this,
            [this] { m_calendarPasswordEdited = true; });
    m_calendarProblem = ProblemLabel(QString(), "CalendarProblemLabel", calendar);
    // A plain label and not a problem label: it carries whatever text SetCalendarStatus() is
    // given, in the normal colour.
    m_calendarStatus = new QLabel(calendar);
    m_calendarStatus->setObjectName(QStringLiteral("CalendarStatusLabel"));
    m_calendarStatus->setWordWrap(true);
    auto *calendarForm = new QFormLayout;
    calendarForm->addRow(tr("Calendar &address:"), m_calendarUrl);
    calendarForm->addRow(tr("&User name:"), m_calendarUser);
    calendarForm->addRow(tr("&Password:"), m_calendarPassword);
    auto *calendarLayout = new QVBoxLayout(calendar);
    calendarLayout->addLayout(calendarForm);
    calendarLayout->addWidget(m_calendarProblem);
    calendarLayout->addWidget(m_calendarStatus);
    auto *computersLayout = new QVBoxLayout(computers);
    computersLayout->addWidget(sharing);
    computersLayout->addWidget(calendar);
    computersLayout->addStretch();
    m_tabs->addTab(computers, tr("Computers"));

    // Time Sync
    auto *sync = new QWidget;
    sync->setObjectName(QStringLiteral("TimeSyncTab"));
    m_updateTime = new TRadioGroup(
        tr(" Update "),
        {tr("Manually"), tr("Every Hour"), tr("Daily"), tr("Weekly"), tr("Monthly")}, sync);
    m_updateTime->setObjectName(QStringLiteral("UpdateTimeRG"));
    m_updateTime->setToolTip(tr("Auto Sync frequency. Weekly is recommended."));
    auto *serversText = new QLabel(
        tr("There is no need for you to specify host address or any other options because "
           "Brisken is using a smart algorithm to find the best server available and use it "
           "thus allowing you not to bother with this."),
        sync);
    serversText->setObjectName(QStringLiteral("TimeServersText"));
    serversText->setWordWrap(true);
    auto *serverCaption = new QLabel(tr("Time &server:"), sync);
    m_timeServer = new QLineEdit(sync);
    m_timeServer->setObjectName(QStringLiteral("TimeServerEdit"));
    m_timeServer->setToolTip(tr("A host name or address, with \":port\" when the server does "
                                "not answer on port 123"));
    serverCaption->setBuddy(m_timeServer);
    m_timeServerProblem = ProblemLabel(QString(), "TimeServerProblemLabel", sync);
    connect(m_timeServer, &QLineEdit::textChanged, this, &TOptionsForm::CheckTimeServer);
    auto *servers = Group(tr(" Time Servers "),
                          {serversText, serverCaption, m_timeServer, m_timeServerProblem}, sync);
    // The cast holds because Group() gives its box a QVBoxLayout; it must change along with that
    // helper. The stretch takes the spare height, so the texts stay together at the top.
    static_cast<QVBoxLayout *>(servers->layout())->addStretch();
    auto *syncLayout = new QHBoxLayout(sync);
    syncLayout->addWidget(m_updateTime, 1);
    syncLayout->addWidget(servers, 1);
    m_tabs->addTab(sync, tr("Time Sync"));

    m_defaultsButton = new QPushButton(tr("Set to &Defaults"), this);
    m_defaultsButton->setObjectName(QStringLiteral("DefaultsButton"));
    m_defaultsButton->setToolTip(tr("Sets the settings to their defaults"));
    m_defaultsButton->setAutoDefault(false);
    // Index 0 puts the button before whatever the row already holds.
    ButtonRow()->insertWidget(0, m_defaultsButton);
    m_okButton = AddButton(tr("&OK"), QStringLiteral("OkButton"));
    m_okButton->setDefault(true);
    m_cancelButton = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_defaultsButton, &QPushButton::clicked, this, &TOptionsForm::DefaultsButtonClick);
    connect(m_okButton, &QPushButton::clicked, this, &TOptionsForm::OkButtonClick);
    // Cancel writes nothing to the document, and nothing here puts the controls back. The edits
    // last until LoadFromDocument() fills the form again.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    Body()->addWidget(m_tabs);
    SetBodyMargins({10, 10, 10, 10});
    // The dialog takes the size its layout asks for and the user cannot drag it. Its size thus
    // follows the page minimums that KeepOneSize() sets.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(500);
    // Has to come after the last addTab(), since it measures the pages the tab widget holds by
    // then.
    KeepOneSize();
}

// Call this before showing the form, as the constructor leaves the controls unfilled. If reading
// reports an error, the controls are still filled with the settings returned, and the message
// comes afterwards.
void TOptionsForm::LoadFromDocument()
{
    QString error;
    SetControls(ReadSettings(m_document, &error));
    // A text that differs from the present one triggers CheckTimeServer(), so a stored server that
    // does not pass is marked at once and OK is disabled.
    m_timeServer->setText(ReadSyncSettings(*m_document.TimeSync()).TimeServer);
    if (!error.isEmpty())
        MessageModalToOwner(this, QMessageBox::Critical, tr("Error"), InvalidDataMessage(error),
                            QMessageBox::Ok);
}

// Reads the controls without checking them; OkButtonClick() does the checks first. Disabled
// controls are read like the others, so a setting that cannot be used in this session is saved
// with the value it had. A new setting needs a line both here and in SetControls().
TSettings TOptionsForm::ControlSettings() const
{
    TSettings s;
    s.StoreLastActive = m_rememberTool->isChecked();
    s.MinimizeToTray = m_minTray->isChecked();
    s.DockForm = m_stickForm->isChecked();
    s.AutoStart = m_autostart->isChecked();
    s.MinimizeOnStartup = m_minStart->isChecked();
    s.NavigationBar = m_navBar->isChecked();
    s.StatusBar = m_statusBar->isChecked();
    s.Autosave = m_autosave->ItemIndex();
    s.Theme = m_theme->ItemIndex();
    s.SyncFrequency = m_updateTime->ItemIndex();
    s.AwayQuestionMinutes = m_awayMinutes->value();
    // Trims before converting, so that the document holds forward slashes: on Windows, "D:\Work "
    // is stored as "D:/Work". SetControls() turns them back for display.
    s.SharedFolder = QDir::fromNativeSeparators(m_sharedFolder->text().trimmed());
    s.ComputerName = m_computerName->text().trimmed();
    s.CalendarUrl = m_calendarUrl->text().trimmed();
    s.CalendarUser = m_calendarUser->text().trimmed();
    s.WakeForAlarms = m_wakeForAlarms->isChecked();
    return s;
}

// Serves both loading and resetting to defaults, and changes only the controls. The time server is
// not part of TSettings, so each caller sets that field itself.
void TOptionsForm::SetControls(const TSettings &s)
{
    m_rememberTool->setChecked(s.StoreLastActive);
    m_minTray->setChecked(s.MinimizeToTray);
    m_stickForm->setChecked(s.DockForm);
    m_autostart->setChecked(s.AutoStart);
    m_minStart->setChecked(s.MinimizeOnStartup);
    m_navBar->setChecked(s.NavigationBar);
    m_statusBar->setChecked(s.StatusBar);
    // The number of captions goes along so that a stored value beyond the list can still be given
    // a button.
    m_autosave->SetItemIndex(RadioIndexFor(s.Autosave, m_autosave->Count()));
    // A value past the looks means the last of the four classic ones, as it
    // always has; the high-contrast look is only ever its own value.
    m_theme->SetItemIndex(s.Theme >= ThemeCount ? RadioIndexFor(s.Theme, HighContrastTheme)
                                                : RadioIndexFor(s.Theme, ThemeCount));
    m_updateTime->SetItemIndex(RadioIndexFor(s.SyncFrequency, m_updateTime->Count()));
    // QSpinBox limits the value to its range: a stored -5 becomes 0 and reads "Never", and one
    // above MaxAwayQuestionMinutes becomes that maximum. The limited value is what OK then saves.
    m_awayMinutes->setValue(s.AwayQuestionMinutes);
    m_sharedFolder->setText(QDir::toNativeSeparators(s.SharedFolder));
    m_computerName->setText(s.ComputerName);
    m_calendarUrl->setText(s.CalendarUrl);
    m_calendarUser->setText(s.CalendarUser);
    m_wakeForAlarms->setChecked(s.WakeForAlarms);
    // Drops a password typed but not confirmed, so that loading or resetting never leaves one to
    // be sent by a later OK.
    m_calendarPassword->clear();
    m_calendarPasswordEdited = false;
}

void TOptionsForm::SetCalendarStatus(const QString &text)
{
    m_calendarStatus->setText(text);
    // An empty text hides the label, so it takes no room in the calendar group.
    m_calendarStatus->setVisible(!text.isEmpty());
}

// An empty address means publishing is off and is no problem, even if a user name is filled in.
// The trimming matches ControlSettings(), so the text checked is the text stored.
QString TOptionsForm::CalendarFieldProblem() const
{
    const QString url = m_calendarUrl->text().trimmed();
    return url.isEmpty()
               ? QString()
               : CalendarUrlProblem(QUrl(url), !m_calendarUser->text().trimmed().isEmpty());
}

// Turning the spin box off leaves its minutes in place, and OK saves them again. A session that
// cannot watch activity therefore does not erase the choice.
void TOptionsForm::SetActivityWatched(bool watched)
{
    m_awayCaption->setEnabled(watched);
    m_awayMinutes->setEnabled(watched);
    m_awayUnwatched->setVisible(!watched);
    KeepOneSize();
}

void TOptionsForm::SetTrayAvailable(bool available)
{
    // The settings keep their values for a desktop with a tray.
    m_minTray->setEnabled(available);
    m_minStart->setEnabled(available);
    // The label is shown exactly when the boxes are off, as their explanation.
    m_noTray->setVisible(!available);
    KeepOneSize();
}

// The meaning of the text depends on the flag: when waking works, it names the means and goes into
// the tooltip; otherwise, it is the reason shown in the problem label.
void TOptionsForm::SetAlarmWakeState(bool works, const QString &text)
{
    // The setting keeps its value for a session where it works.
    m_wakeForAlarms->setEnabled(works);
    m_wakeForAlarms->setToolTip(
        works ? tr("A suspended computer wakes two minutes before the next alarm, through %1.")
                    .arg(text)
              : QString());
    m_wakeProblem->setText(text);
    // The label gets the text in both cases but appears only for a failure with a reason, so a
    // failure without one just greys out the box.
    m_wakeProblem->setVisible(!works && !text.isEmpty());
    KeepOneSize();
}

void TOptionsForm::KeepOneSize()
{
    // Every tab as large as the largest, wrapped notes included, so that
    // choosing a tab never resizes the dialog under the pointer.
    QSize largest;
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget *page = m_tabs->widget(i);
        // Lifts the minimum set by an earlier call before measuring. Width and height are then
        // enlarged separately: hints of 400x300 and 350x320 give 400x320.
        page->setMinimumSize(0, 0);
        largest = largest.expandedTo(page->sizeHint());
    }
    // A second pass, because the height of wrapped text depends on the width, and the common width
    // is known only after all pages were measured. If a page needs 340 at width 400, the 400x320
    // from before grows to 400x340.
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QWidget *page = m_tabs->widget(i);
        if (page->hasHeightForWidth())
            largest.setHeight(std::max(largest.height(), page->heightForWidth(largest.width())));
    }
    // Runs last, when the size is final. An equal minimum on every page makes the fixed-size
    // dialog ask for the same size whichever tab is chosen.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setMinimumSize(largest);
}

void TOptionsForm::showEvent(QShowEvent *event)
{
    TDialogFrame::showEvent(event);
    // Without this, a form that is shown again would open on the tab used last.
    m_tabs->setCurrentIndex(0);
}

QString TOptionsForm::ComputerNameFieldProblem() const
{
    // Empty: the host name, which the syncer's other computers will see.
    const QString name = m_computerName->text().trimmed();
    // Blanks alone count as empty because the name is trimmed first, just as it is when stored.
    return name.isEmpty() ? QString() : ComputerNameProblem(name);
}

// Checks all three fields whichever one changed. The state of OK has to come from all results
// together: with a slot for each field, correcting the computer name could enable OK while the
// calendar address is still refused.
void TOptionsForm::CheckTimeServer()
{
    const QString problem = TimeServerProblem(m_timeServer->text());
    m_timeServerProblem->setText(problem);
    m_timeServerProblem->setVisible(!problem.isEmpty());
    const QString nameProblem = ComputerNameFieldProblem();
    m_computerNameProblem->setText(nameProblem);
    m_computerNameProblem->setVisible(!nameProblem.isEmpty());
    const QString calendarProblem = CalendarFieldProblem();
    m_calendarProblem->setText(calendarProblem);
    m_calendarProblem->setVisible(!calendarProblem.isEmpty());
    m_okButton->setEnabled(problem.isEmpty() && nameProblem.isEmpty() && calendarProblem.isEmpty());
}

void TOptionsForm::OkButtonClick()
{
    // Repeats the checks instead of relying on the button being disabled, since CheckTimeServer()
    // runs only when a text changes. A refusal leaves the dialog open and the document untouched.
    if (!TimeServerProblem(m_timeServer->text()).isEmpty() ||
        !ComputerNameFieldProblem().isEmpty() || !CalendarFieldProblem().isEmpty())
        return;
    // The document is complete before the dialog closes and the signal goes out, so a receiver of
    // SettingsChanged() that reads it finds the new values, the time server included.
    WriteSettings(m_document, ControlSettings());
    m_document.TimeSync()->SetTimeServer(m_timeServer->text().trimmed());
    accept();
    Q_EMIT SettingsChanged();
    // Sent after SettingsChanged(), when the calendar address and user name are already in the
    // document. An edited but empty field is sent as an empty password; an untouched one sends
    // nothing.
    if (m_calendarPasswordEdited)
        Q_EMIT CalendarPasswordGiven(m_calendarPassword->text());
    // The form object can outlive its closing, so the password is not left in the field, and the
    // next OK does not send it again.
    m_calendarPassword->clear();
    m_calendarPasswordEdited = false;
}

void TOptionsForm::DefaultsButtonClick()
{
    // An unset ConfirmDefaults counts as a refusal, and testing it first avoids calling an empty
    // function. The defaults go only into the controls: OK makes them last, Cancel leaves the
    // document as it was.
    if (ConfirmDefaults && ConfirmDefaults()) {
        SetControls(DialogDefaults());
        // SetControls() does not cover the time server, so without this line the reset would keep
        // the old one.
        m_timeServer->setText(QString::fromLatin1(DefaultTimeServer));
    }
}
