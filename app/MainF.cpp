#include "app/MainF.h"

#include "app/AboutF.h"
#include "app/AutoStarterU.h"
#include "app/BusServiceU.h"
#include "app/DataFileBoxesF.h"
#include "app/HelpF.h"
#include "app/OptionsF.h"
#include "app/WebLinksU.h"
#include "app/components/StickyFormF.h"
#include "app/components/TrayWatchF.h"
#include "base/AppIdU.h"
#include "base/ClockU.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/DesktopContrastU.h"
#include "base/FormPosU.h"
#include "base/LocalZoneU.h"
#include "base/SchedulerU.h"
#include "base/SettingsU.h"
#include "base/SleepWatchU.h"
#include "base/StatusU.h"
#include "base/components/LcdFontF.h"
#include "base/components/PageHeaderF.h"
#include "base/components/ThemeF.h"
#include "base/components/WindowHelpersF.h"
#include "config/ConfigU.h"
#include "config/ErrorsU.h"
#include "config/FieldReaderU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FormPosKey = QStringLiteral("Corvanta\\Brisken");
// Set once the first close into the tray has said where the program went.
const QString TrayHintShownKey = QStringLiteral("TrayHintShown");
// "pending" from the start that turned autostart on until the user was told, then "shown".
const QString AutostartHintKey = QStringLiteral("AutostartHint");

struct TPageInfo {
    const char *Name;
    const char *NavCaption;
    const char *ViewCaption;
    const char *Title;
    const char *Subtitle;
    const char *HelpTopic;
    const char *Icon;
};

const TPageInfo Pages[TMainForm::PageCount] = {
    {"WorkTimer", QT_TRANSLATE_NOOP("TMainForm", "Work Timer"),
     QT_TRANSLATE_NOOP("TMainForm", "Wor&k Timer"), QT_TRANSLATE_NOOP("TMainForm", "Work Timer"),
     QT_TRANSLATE_NOOP("TMainForm", "Time is money, you know."), "Work_Timer_Screen.htm",
     ":/brisken/worktimer.svg"},
    {"Alarms", QT_TRANSLATE_NOOP("TMainForm", "Alarms"), QT_TRANSLATE_NOOP("TMainForm", "&Alarms"),
     QT_TRANSLATE_NOOP("TMainForm", "Alarms"),
     QT_TRANSLATE_NOOP("TMainForm", "It's time. Wake up!"), "Alarms_Screen.htm",
     ":/brisken/alarms.svg"},
    {"WorldTime", QT_TRANSLATE_NOOP("TMainForm", "World Time"),
     QT_TRANSLATE_NOOP("TMainForm", "&World Time"), QT_TRANSLATE_NOOP("TMainForm", "World Time"),
     QT_TRANSLATE_NOOP("TMainForm", "... because you have friends all over the world."),
     "World_Time_Screen.htm", ":/brisken/worldtime.svg"},
    {"Sounds", QT_TRANSLATE_NOOP("TMainForm", "Classic Sounds"),
     QT_TRANSLATE_NOOP("TMainForm", "&Sounds"), QT_TRANSLATE_NOOP("TMainForm", "Classic Sounds"),
     QT_TRANSLATE_NOOP("TMainForm", "You like the sound of classic clocks, don't you?"),
     "Sounds_Screen.htm", ":/brisken/sounds.svg"},
    {"TimeSync", QT_TRANSLATE_NOOP("TMainForm", "Time Sync"),
     QT_TRANSLATE_NOOP("TMainForm", "Time S&ynchronization"),
     QT_TRANSLATE_NOOP("TMainForm", "Time Synchronization"),
     QT_TRANSLATE_NOOP("TMainForm", "Your PC clock will now be as accurate as an atomic one."),
     "Time_Sync_Screen.htm", ":/brisken/timesync.svg"},
};

constexpr int ConfigurationTag = 5;
// The smallest window the pages were laid out for.
constexpr QSize DesignMinimumSize(585, 410);

} // namespace

TMainForm::TMainForm(const TServices &services, TDataFileBoxes &boxes, TStartArgument argument,
                     TStart start, QWidget *parent)
    : QMainWindow(parent)
    , m_optionsForm([this] {
        auto *options = new TOptionsForm(m_services.Document, *m_helpForm, this);
        options->SetActivityWatched(m_activityWatched);
        options->SetTrayAvailable(m_trayWatch->Available());
        options->SetAlarmWakeState(m_alarmWakeWorks, m_alarmWakeText);
        connect(options, &TOptionsForm::SettingsChanged, this, [this] {
            ApplySettings();
            Q_EMIT SettingsChanged();
        });
        connect(options, &TOptionsForm::CalendarPasswordGiven, this,
                &TMainForm::CalendarPasswordGiven);
        options->SetCalendarStatus(m_calendarStatus);
        return options;
    })
    , m_aboutForm([this] { return new TAboutForm(this); })
    , m_services(services)
    , m_boxes(boxes)
    , m_startArgument(argument)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(tr("Brisken"));
    setWindowIcon(QIcon(QStringLiteral(":/brisken/brisken.svg")));
    setMinimumSize(DesignMinimumSize);
    resize(760, 540);
    m_boxes.SetParentWindow(this);

    // The look first: set after the widgets exist, it would polish them all again.
    m_desktopContrast = new TDesktopContrast(QDBusConnection::sessionBus(), this);
    connect(m_desktopContrast, &TDesktopContrast::Changed, this, &TMainForm::ApplyTheme);
    ApplyTheme();
    CreatePages();
    CreateNavigationBar();
    CreateMenus();
    CreateTray();

    m_statusText = new QLabel(this);
    m_statusText->setObjectName(QStringLiteral("StatusText"));
    statusBar()->setObjectName(QStringLiteral("TheStatusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(m_statusText, 1);
    m_statusText->setText(m_services.Status.Text());
    connect(&m_services.Status, &TStatusMessage::Changed, m_statusText, &QLabel::setText);

    m_stickyForm = new TStickyForm(this);
    m_stickyForm->setObjectName(QStringLiteral("StickyForm"));

    m_helpForm = new THelpForm(m_services.Paths.AssetsDir + QStringLiteral("help/"));

    // Driven from outside: ready before the tools, which connect to it as
    // they are wired. What a call changes is looked at by the scheduler, and
    // the clients hear of every change, whatever made it.
    m_remote = new TBusService(
        m_services.Document, m_services.Paths.AssetsDir + QStringLiteral("Sound/Alarm.wav"), this);
    connect(m_remote, &TBusService::TimersEdited, &m_services.Scheduler, &TScheduler::Realign);
    connect(m_remote, &TBusService::AlarmsEdited, &m_services.Scheduler, &TScheduler::Realign);
    connect(&m_services.Scheduler, &TScheduler::UserEventHandled, m_remote,
            &TBusService::CheckChanges);
    connect(&m_services.Sleep, &TSleepWatch::AboutToSleep, m_remote, &TBusService::CheckChanges);
    connect(&m_services.Sleep, &TSleepWatch::Woke, m_remote, &TBusService::CheckChanges);

    // The tools' pages, windows and operations (steps 2 to 6 of the creation):
    // the page in front first.
    m_startupPage = StartupPage();
    WireTools(*this, m_startupPage, TToolsPart::StartupPage);
    if (start == TStart::PageFirst && !StartsHidden()) {
        // The rest waits for the window on screen; ApplySettings then tells
        // of unreadable values, the frame's own are shown right already.
        TFieldReader read;
        const IXMLConfigurationType configuration = m_services.Document.Configuration();
        m_navBar->setVisible(
            read.ReadFlag(*configuration, &TXMLConfigurationType::NavigationBar, true));
        statusBar()->setVisible(
            read.ReadFlag(*configuration, &TXMLConfigurationType::StatusBar, true));
        m_finishAfterDrawing = true;
        // A window that is not drawn soon (on another workspace, or started
        // minimised by the desktop) still starts within half a second.
        QTimer::singleShot(500, this, &TMainForm::FinishStart);
        FitMinimumSize();
        LoadFormPos(FormPosKey, this);
        return;
    }
    FinishStart();
    FitMinimumSize();
    LoadFormPos(FormPosKey, this);
}

void TMainForm::FitMinimumSize()
{
    // The design's smallest size, or more where the pages need it (larger
    // fonts, a larger scale): no display is ever squeezed below its digits.
    QSize fitting = DesignMinimumSize.expandedTo(layout()->totalMinimumSize());
    // Wrapped texts need more lines when the text is larger: the least size
    // of a layout leaves them out, so each page says what it needs at its width.
    for (QWidget *page : m_pageWidgets) {
        if (!page || !page->hasHeightForWidth() || page->width() <= 0 || page->height() <= 0)
            continue;
        const int shortfall = page->heightForWidth(page->width()) - page->height();
        if (shortfall > 0)
            fitting.setHeight(std::max(fitting.height(), height() + shortfall));
    }
    if (minimumSize() != fitting)
        setMinimumSize(fitting);
}

bool TMainForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // Posted whenever what the pages hold or how large it is drawn changes.
    if (event->type() == QEvent::LayoutRequest)
        FitMinimumSize();
    return handled;
}

void TMainForm::FinishStart()
{
    // Ended within the first moments: the exit has saved what there is, and
    // nothing more starts.
    if (m_startFinished || m_exitStepsDone)
        return;
    m_startFinished = true;
    std::array<bool, static_cast<size_t>(TRefreshStep::Count)> hadStep{};
    for (size_t i = 0; i < hadStep.size(); ++i)
        hadStep[i] = static_cast<bool>(m_refreshSteps[i]);
    WireTools(*this, m_startupPage, TToolsPart::Others);
    // Connected after the tools': their records before sleep are in this save.
    connect(&m_services.Sleep, &TSleepWatch::AboutToSleep, this,
            [this] { m_services.DataFile.SaveData(); });
    ApplySettings();
    StartScheduledTasks();
    // Shown before these tools came: their part of the first showing now.
    if (!m_firstShow)
        for (size_t i = 0; i < hadStep.size(); ++i)
            if (!hadStep[i])
                RunRefreshStep(i);
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Queued: the rest of the start runs once this drawing is on screen.
    if (m_finishAfterDrawing) {
        m_finishAfterDrawing = false;
        QTimer::singleShot(0, this, &TMainForm::FinishStart);
    }
}

TMainForm::~TMainForm()
{
    // The scheduler belongs to the run and outlives the window: its tasks must
    // not call into a window that is gone.
    for (TScheduledTask *task : {m_syncClocksTask, m_syncStripTask, m_mainTickTask})
        if (task)
            m_services.Scheduler.SetTaskEnabled(task, false);
    delete m_helpForm;
}

void TMainForm::CreatePages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("ThePageControl"));
    m_pages->setDocumentMode(true);
    for (int i = 0; i < PageCount; ++i) {
        const TPageInfo &info = Pages[i];
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(info.Name));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *header =
            new TPageHeader(tr(info.Title), tr(info.Subtitle), QIcon(QLatin1String(info.Icon)),
                            QLatin1String(info.HelpTopic), page);
        header->setObjectName(QLatin1String(info.Name) + QStringLiteral("Header"));
        connect(header, &TPageHeader::HelpRequested, this,
                [this](const QString &topic) { m_helpForm->ShowTopic(this, topic); });
        layout->addWidget(header);
        // An empty place until the tool puts its content here (SetPageContent).
        auto *content = new QWidget(page);
        content->setObjectName(QLatin1String(info.Name) + QStringLiteral("Content"));
        layout->addWidget(content, 1);
        m_pageWidgets[static_cast<size_t>(i)] = page;
        m_pageContents[static_cast<size_t>(i)] = content;
        m_pages->addTab(page, tr(info.NavCaption));
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { UpdateSyncTaskState(); });
    setCentralWidget(m_pages);
}

void TMainForm::CreateNavigationBar()
{
    m_navBar = new QToolBar(tr("Main Toolbar"), this);
    m_navBar->setObjectName(QStringLiteral("TheTBXToolbar"));
    m_navBar->setMovable(false);
    m_navBar->setFloatable(false);
    m_navBar->setIconSize(QSize(32, 32));
    m_navBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_navBar->toggleViewAction()->setVisible(false);
    m_navBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::LeftToolBarArea, m_navBar);
    for (int i = 0; i < PageCount; ++i) {
        QAction *item =
            m_navBar->addAction(QIcon(QLatin1String(Pages[i].Icon)), tr(Pages[i].NavCaption));
        item->setObjectName(QLatin1String(Pages[i].Name) + QStringLiteral("TBXItem"));
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, item] { CommonTBXItemClick(item); });
        m_navItems.push_back(item);
    }
    m_navBar->addSeparator();
    QAction *options =
        m_navBar->addAction(QIcon(QStringLiteral(":/brisken/config.svg")), tr("Configuration"));
    options->setObjectName(QStringLiteral("OptionsTBX"));
    options->setData(ConfigurationTag);
    connect(options, &QAction::triggered, this, &TMainForm::OptionsTBXClick);
    for (QAction *a : m_navBar->actions())
        if (QWidget *button = m_navBar->widgetForAction(a))
            button->setMinimumWidth(120);
}

void TMainForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("TBXToolbar1"));
    bar->setWindowTitle(tr("Main Menu"));

    auto addTool = [this](QMenu *menu, TToolAction tool, const QString &caption, const char *name) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false); // until the tool installs its window (SetToolAction)
        connect(a, &QAction::triggered, this, [this, tool] {
            if (auto &handler = m_toolHandlers[static_cast<size_t>(tool)])
                handler();
        });
        m_toolActions[static_cast<size_t>(tool)].push_back(a);
        return a;
    };

    QMenu *general = bar->addMenu(tr("&General"));
    general->setObjectName(QStringLiteral("GeneralMenu"));
    addTool(general, TToolAction::AddWorkTimer, tr("Add a &Work Timer"), "AddWorkTimerTBXItem");
    addTool(general, TToolAction::AddAlarm, tr("Add an &Alarm"), "AddAlarmTBXItem");
    addTool(general, TToolAction::AddWorldClock, tr("Add a World C&lock"), "AddClockTBXItem");
    general->addSeparator();
    QAction *config = general->addAction(tr("&Configuration"));
    config->setObjectName(QStringLiteral("ConfigurationTBXItem"));
    config->setData(ConfigurationTag);
    config->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(config, &QAction::triggered, this, &TMainForm::OptionsTBXClick);
    general->addSeparator();
    QAction *exit = general->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("ExitTBXItem"));
    connect(exit, &QAction::triggered, this, &TMainForm::ExitProgram);

    QMenu *view = bar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    for (int i = 0; i < PageCount; ++i) {
        QAction *item = view->addAction(tr(Pages[i].ViewCaption));
        item->setObjectName(QLatin1String(Pages[i].Name) + QStringLiteral("ViewItem"));
        item->setCheckable(true);
        item->setData(i);
        // Ctrl+1 to Ctrl+5 reach the pages in the order of the toolbar.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(item, &QAction::triggered, this, [this, item] { CommonTBXItemClick(item); });
        m_viewItems.push_back(item);
    }

    QMenu *extras = bar->addMenu(tr("&Extras"));
    extras->setObjectName(QStringLiteral("ExtrasMenu"));
    addTool(extras, TToolAction::StopWatch, tr("&Stop Watch"), "StopWatchTBXItem");
    addTool(extras, TToolAction::WorkReports, tr("Work &Reports"), "WorkReportsTBXItem");
    extras->addSeparator();
    addTool(extras, TToolAction::TimeZones, tr("Time &Zones"), "TimeZonesTBXItem");

    QMenu *help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction *contents = help->addAction(tr("&Contents"));
    contents->setObjectName(QStringLiteral("HelpTBX"));
    connect(contents, &QAction::triggered, this,
            [this] { m_helpForm->ShowTopic(this, QStringLiteral("What_is_Brisken.htm")); });
    // F1 asks about what is in front: the page shown (a dialog answers F1 itself).
    auto *pageHelp = new QShortcut(QKeySequence(Qt::Key_F1), this);
    pageHelp->setObjectName(QStringLiteral("PageHelpShortcut"));
    connect(pageHelp, &QShortcut::activated, this, [this] {
        const int page = CurrentPage();
        m_helpForm->ShowTopic(this, page >= 0 && page < PageCount
                                        ? QLatin1String(Pages[page].HelpTopic)
                                        : QStringLiteral("What_is_Brisken.htm"));
    });
    help->addSeparator();
    QAction *web = help->addAction(tr("Corvanta &Web Site"));
    web->setObjectName(QStringLiteral("WebTBXItem"));
    connect(web, &QAction::triggered, this, [this] { OpenWebLink(MakerSiteAddress()); });
    QAction *product = help->addAction(tr("&Brisken on the Web"));
    product->setObjectName(QStringLiteral("TBXItem14"));
    connect(product, &QAction::triggered, this, [this] { OpenWebLink(ProductPageAddress()); });
    QAction *support = help->addAction(tr("&Support"));
    support->setObjectName(QStringLiteral("TBXItem12"));
    connect(support, &QAction::triggered, this, [this] { OpenWebLink(SupportForumAddress()); });
    help->addSeparator();
    QAction *about = help->addAction(tr("&About..."));
    about->setObjectName(QStringLiteral("AboutTBXItem"));
    connect(about, &QAction::triggered, this, &TMainForm::AboutTBXItemClick);

    // The maker's logo at the right end of the menu bar.
    auto *panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("CorvantaPanel"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 0, 6, 0);
    auto *logo = new QToolButton(panel);
    logo->setObjectName(QStringLiteral("CorvantaImage"));
    logo->setIcon(QIcon(QStringLiteral(":/brisken/corvanta.svg")));
    logo->setIconSize(QSize(110, 20));
    logo->setAutoRaise(true);
    logo->setToolTip(tr("Visit our site!"));
    logo->setAccessibleName(logo->toolTip());
    logo->setCursor(Qt::PointingHandCursor);
    logo->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(logo, &QToolButton::clicked, this, [this] { OpenWebLink(MakerSiteAddress()); });
    panelLayout->addWidget(logo);
    bar->setCornerWidget(panel, Qt::TopRightCorner);
}

void TMainForm::CreateTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("TrayPopup"));
    QAction *main = m_trayMenu->addAction(tr("&Main Window"));
    main->setObjectName(QStringLiteral("MainWindowTrayItem"));
    QFont bold = main->font();
    bold.setBold(true);
    main->setFont(bold);
    m_trayMenu->setDefaultAction(main);
    connect(main, &QAction::triggered, this, &TMainForm::RestoreMainWindow);
    m_trayMenu->addSeparator();
    auto addTool = [this](TToolAction tool, const QString &caption, const char *name) {
        QAction *a = m_trayMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, tool] {
            if (auto &handler = m_toolHandlers[static_cast<size_t>(tool)])
                handler();
        });
        m_toolActions[static_cast<size_t>(tool)].push_back(a);
    };
    addTool(TToolAction::AddWorkTimer, tr("Add new &Work Timer"), "TrayAddWorkTimerItem");
    m_trayTimersPlace = m_toolActions[static_cast<size_t>(TToolAction::AddWorkTimer)].back();
    addTool(TToolAction::AddAlarm, tr("Add new A&larm"), "TrayAddAlarmItem");
    addTool(TToolAction::AddWorldClock, tr("Add new World &Clock"), "TrayAddClockItem");
    addTool(TToolAction::WorkReports, tr("Work &Reports"), "TrayWorkReportsItem");
    m_trayMenu->addSeparator();
    QAction *about = m_trayMenu->addAction(tr("&About..."));
    about->setObjectName(QStringLiteral("TBXItem3"));
    connect(about, &QAction::triggered, this, &TMainForm::AboutTBXItemClick);
    m_trayMenu->addSeparator();
    QAction *exit = m_trayMenu->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("TBXItem2"));
    connect(exit, &QAction::triggered, this, &TMainForm::ExitProgram);

    // A desktop that shows the menu itself (over D-Bus) sends no key or click
    // to the program: what an item changes re-arms the sleep here.
    connect(m_trayMenu, &QMenu::triggered, &m_services.Scheduler, &TScheduler::RealignAfterEvent);

    m_trayWatch = new TTrayWatch(this);
    connect(m_trayWatch, &TTrayWatch::Changed, this, &TMainForm::TrayAvailabilityChanged);
    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/brisken/brisken.svg")), this);
    m_tray->setObjectName(QStringLiteral("CoolTrayIcon"));
    m_tray->setToolTip(tr("Brisken"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    RestoreMainWindow();
            });
    m_tray->show();
}

// ---- Plug-in points ----

void TMainForm::SetPageContent(int page, QWidget *content)
{
    QWidget *&slot = m_pageContents.at(static_cast<size_t>(page));
    auto *layout =
        static_cast<QVBoxLayout *>(m_pageWidgets.at(static_cast<size_t>(page))->layout());
    delete layout->replaceWidget(slot, content);
    delete slot;
    slot = content;
    layout->setStretchFactor(content, 1);
}

QWidget *TMainForm::PageContent(int page) const
{
    return m_pageContents.at(static_cast<size_t>(page));
}

void TMainForm::SetMainTickStep(TMainTickStep step, std::function<void()> operation)
{
    m_mainTick.SetStep(step, std::move(operation));
}

void TMainForm::SetPageTickNeed(TPage page, std::function<qint64()> needIn)
{
    m_pageTickNeeds[static_cast<size_t>(page)] = std::move(needIn);
}

void TMainForm::SetMainTickNeed(TMainTickStep step, std::function<qint64()> needIn)
{
    m_mainTick.SetStepNeed(step, std::move(needIn));
}

void TMainForm::SetRefreshStep(TRefreshStep step, std::function<void()> operation)
{
    m_refreshSteps[static_cast<size_t>(step)] = std::move(operation);
}

void TMainForm::SetToolAction(TToolAction action, std::function<void()> handler)
{
    const auto i = static_cast<size_t>(action);
    m_toolHandlers[i] = std::move(handler);
    for (QAction *a : m_toolActions[i])
        a->setEnabled(static_cast<bool>(m_toolHandlers[i]));
}

void TMainForm::SetSyncDisplay(TSyncDisplay display)
{
    m_syncDisplay = std::move(display);
    UpdateSyncTaskState();
}

void TMainForm::SyncDisplayChanged()
{
    UpdateSyncTaskState();
}

void TMainForm::SetApplySoundSettings(std::function<QString()> operation)
{
    m_applySoundSettings = std::move(operation);
}

void TMainForm::SetUnsetHook(std::function<void()> operation)
{
    m_unsetHook = std::move(operation);
}

void TMainForm::SetCheckpoint(std::function<void()> operation)
{
    m_checkpoint = std::move(operation);
}

// ---- Scheduler and main tick ----

void TMainForm::StartScheduledTasks()
{
    TScheduler &scheduler = m_services.Scheduler;
    // The clocks wake when a second they show changes (the real time's
    // seconds need not begin with the computer's), at most every 50 ms.
    m_syncClocksTask = scheduler.AddTask(50, false, [this] {
        if (m_syncDisplay.UpdateClocks)
            m_syncDisplay.UpdateClocks();
    });
    m_syncClocksTask->NextNeedIn = [this] {
        return m_syncDisplay.MsUntilClocksChange ? m_syncDisplay.MsUntilClocksChange() : -1;
    };
    m_syncStripTask = scheduler.AddTask(20, false, [this] {
        if (m_syncDisplay.AnimateStrip)
            m_syncDisplay.AnimateStrip();
    });
    m_mainTickTask = scheduler.AddTask(
        1000, true, [this] { MainTick(); }, TTaskAlignment::WallSecond);
    connect(&m_services.Sleep, &TSleepWatch::Woke, &scheduler, &TScheduler::Realign);
    // Another page may need another tick.
    connect(m_pages, &QTabWidget::currentChanged, &scheduler, &TScheduler::Realign);
    // Hidden, the tick sleeps until a step needs it; a window on screen shows
    // seconds. Local moments become waits exactly only up to the zone's next
    // change of offset, so the tick looks again at that moment.
    m_mainTickTask->NextNeedIn = [this] {
        qint64 need = m_mainTick.NextNeedIn();
        if (isVisible() && !isMinimized()) {
            // What the page on screen shows: a second that changes, or nothing.
            const auto &page = m_pageTickNeeds[static_cast<size_t>(CurrentPage())];
            const qint64 shown = page ? page() : 0;
            need = need < 0 ? shown : shown < 0 ? need : std::min(need, shown);
        }
        if (need == 0)
            return need;
        const qint64 change = MsUntilZoneChange(Clock().LocalZoneId(), Clock().UtcMSecs());
        return need < 0 ? change : change < 0 ? need : std::min(need, change);
    };
    // The frame's own steps; the tools' steps come from WireTools.
    m_mainTick.SetStep(TMainTickStep::AutosaveTick,
                       [&dataFile = m_services.DataFile] { dataFile.AutosaveTick(); });
    m_mainTick.SetStepNeed(TMainTickStep::AutosaveTick, [&dataFile = m_services.DataFile] {
        return dataFile.MsUntilAutosave();
    });
    m_mainTick.SetStep(TMainTickStep::ClearOldStatus,
                       [&status = m_services.Status] { status.ClearIfOld(); });
    m_mainTick.SetStepNeed(TMainTickStep::ClearOldStatus,
                           [&status = m_services.Status] { return status.MsUntilClear(); });
    // Last: the clients hear of what this tick changed (a timer started by
    // its programs, an alarm rung). It needs no tick of its own.
    m_mainTick.SetStep(TMainTickStep::TellRemoteClients, [this] { m_remote->CheckChanges(); });
    m_mainTick.SetStepNeed(TMainTickStep::TellRemoteClients, [] { return qint64{-1}; });
    UpdateSyncTaskState();
}

void TMainForm::UpdateSyncTaskState()
{
    if (!m_syncClocksTask)
        return;
    const bool onScreen = isVisible() && !isMinimized() && CurrentPage() == TimeSyncPage;
    m_services.Scheduler.SetTaskEnabled(m_syncClocksTask, onScreen && m_syncDisplay.UpdateClocks);
    m_services.Scheduler.SetTaskEnabled(m_syncStripTask, onScreen && m_syncDisplay.AnimateStrip &&
                                                             m_syncDisplay.StripShown &&
                                                             m_syncDisplay.StripShown());
}

void TMainForm::MainTick()
{
    // A wake found here is handled before this second counts.
    m_services.Sleep.CheckClockGap();
    if (m_services.Sleep.Asleep())
        return; // between the save before sleep and the sleep: nothing more to count
    m_mainTick.Run();
}

// ---- Settings ----

void TMainForm::ApplySettings()
{
    // Every value that can be read is applied; an unreadable one keeps its
    // fallback and the first such failure is told once.
    TFieldReader read;
    if (m_applySoundSettings) {
        // The Sounds page shows what it could read.
        if (const QString error = m_applySoundSettings(); !error.isEmpty())
            read.Remember(error);
    }
    const IXMLConfigurationType configuration = m_services.Document.Configuration();
    TXMLConfigurationType &c = *configuration;
    using C = TXMLConfigurationType;
    read.Read(c, &C::Theme, -1); // told with the others when unreadable
    ApplyTheme();
    // Unreadable: the close ends the program (and saves).
    m_minimizeToTray = read.ReadFlag(c, &C::MinimizeToTray, false);
    m_stickyForm->SetActive(read.ReadFlag(c, &C::DockForm, false));
    m_navBar->setVisible(read.ReadFlag(c, &C::NavigationBar, true));
    statusBar()->setVisible(read.ReadFlag(c, &C::StatusBar, true));
    if (!read.Ok())
        MessageModalToOwner(this, QMessageBox::Critical, tr("Error"),
                            InvalidDataMessage(read.FirstError()), QMessageBox::Ok);

    // An unreadable AutoStart leaves the entry as it is.
    TFieldReader autoStart;
    const int entry = autoStart.Read(c, &C::AutoStart, -1);
    if (autoStart.Ok() && entry != 0) {
        // An entry of this or an earlier version means the user has had it before.
        const bool had =
            QFileInfo::exists(TAutoStarter::EntryPath(QLatin1String(AppId), true)) ||
            QFileInfo::exists(TAutoStarter::EntryPath(QStringLiteral("Brisken"), true));
        TAutoStarter::SetAutoStart(QLatin1String(AppId), true, QStringLiteral("minimize"));
        QSettings settings(FormPosOrganisation(FormPosKey), FormPosApplication(FormPosKey));
        if (!had && settings.value(AutostartHintKey).toString() != QLatin1String("shown"))
            settings.setValue(AutostartHintKey, QStringLiteral("pending"));
    } else if (autoStart.Ok())
        TAutoStarter::RemoveAutoStart(QLatin1String(AppId), true);
    // The entry of earlier versions, under the program's name: the one above replaces it.
    if (autoStart.Ok())
        TAutoStarter::RemoveAutoStart(QStringLiteral("Brisken"), true);
}

void TMainForm::ApplyTheme()
{
    TFieldReader read;
    const IXMLConfigurationType configuration = m_services.Document.Configuration();
    // -1 and other values leave the current look.
    const int theme = read.Read(*configuration, &TXMLConfigurationType::Theme, -1);
    ApplyThemeLook(theme == 0 && m_desktopContrast->High() ? HighContrastTheme : theme);
}

bool TMainForm::MinimizeToTraySetting() const
{
    TFieldReader read;
    const IXMLConfigurationType configuration = m_services.Document.Configuration();
    // Unreadable: the close ends the program (and saves).
    return read.ReadFlag(*configuration, &TXMLConfigurationType::MinimizeToTray, false);
}

// ---- Pages ----

int TMainForm::CurrentPage() const
{
    return m_pages->currentIndex();
}

QAction *TMainForm::NavigationItem(int tag) const
{
    for (QAction *a : m_navItems)
        if (a->data().toInt() == tag)
            return a;
    return nullptr;
}

QAction *TMainForm::ViewItem(int tag) const
{
    for (QAction *a : m_viewItems)
        if (a->data().toInt() == tag)
            return a;
    return nullptr;
}

void TMainForm::CommonTBXItemClick(QAction *sender)
{
    for (QAction *a : m_navItems)
        a->setChecked(false);
    for (QAction *a : m_viewItems)
        a->setChecked(false);
    const int t = sender->data().toInt();
    if (QAction *nav = NavigationItem(t))
        nav->setChecked(true);
    if (QAction *view = ViewItem(t))
        view->setChecked(true);
    m_pages->setCurrentIndex(t);
    // The keyboard goes on on the page shown, where a page of its own begins.
    if (t >= 0 && t < PageCount)
        FocusFirstControl(m_pageContents[static_cast<size_t>(t)]);
    m_services.Document.Configuration()->SetLastActivePage(t);
}

TMainForm::TPage TMainForm::StartupPage() const
{
    // An unreadable setting opens the first page.
    TFieldReader read;
    const IXMLConfigurationType configuration = m_services.Document.Configuration();
    TXMLConfigurationType &c = *configuration;
    const bool store = read.ReadFlag(c, &TXMLConfigurationType::StoreLastActive, false);
    const int last = store ? read.Read(c, &TXMLConfigurationType::LastActivePage, 0) : 0;
    return static_cast<TPage>(read.Ok() ? ::StartupPage(store, last) : 0);
}

void TMainForm::SelectStartupPage()
{
    CommonTBXItemClick(m_navItems.at(static_cast<size_t>(StartupPage())));
}

void TMainForm::HideAllTabs()
{
    // The toolbar and Ctrl+1 to Ctrl+5 change the pages; a hidden tab must
    // not hold the keyboard's focus where no one sees it.
    m_pages->tabBar()->hide();
    m_pages->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_pages->setFocusPolicy(Qt::NoFocus);
}

void TMainForm::RefreshAll()
{
    HideAllTabs();
    SelectStartupPage();
    for (size_t i = 0; i < m_refreshSteps.size(); ++i)
        RunRefreshStep(i);
}

void TMainForm::RunRefreshStep(size_t step)
{
    if (!m_refreshSteps[step])
        return;
    try {
        m_refreshSteps[step]();
    } catch (const std::exception &) {
        // Discarded like any handler's exception; the other pages still fill.
    }
}

// ---- Showing, hiding, closing ----

bool TMainForm::StartsHidden() const
{
    if (m_startArgument == TStartArgument::Hidden)
        return true;
    if (m_startArgument != TStartArgument::Minimize)
        return false;
    TFieldReader read;
    const IXMLConfigurationType configuration = m_services.Document.Configuration();
    return read.ReadFlag(*configuration, &TXMLConfigurationType::MinimizeOnStartup, false);
}

void TMainForm::ShowAtStart()
{
    if (!StartsHidden())
        show();
    else if (!m_trayWatch->Available())
        showMinimized();
    // Without a tray there is no first close into it to say it with.
    if (!m_trayWatch->Available()) {
        if (const QString notice = PendingAutostartNotice(); !notice.isEmpty()) {
            QSettings settings(FormPosOrganisation(FormPosKey), FormPosApplication(FormPosKey));
            settings.setValue(AutostartHintKey, QStringLiteral("shown"));
            m_lastNotice = notice;
            m_services.Status.Show(notice);
        }
    }
}

void TMainForm::TrayAvailabilityChanged(bool available)
{
    if (TOptionsForm *options = m_optionsForm.IfMade())
        options->SetTrayAvailable(available);
    if (!available && isHidden() && !m_closing && !m_exitStepsDone)
        showMinimized();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        RefreshAll();
    }
    UpdateSyncTaskState();
}

void TMainForm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    UpdateSyncTaskState();
}

void TMainForm::RestoreMainWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    UpdateSyncTaskState();
    // Minimised with a tray to return from: only the tray icon stays.
    if (isMinimized() && m_minimizeToTray && m_trayWatch->Available())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
                setWindowState(windowState() & ~Qt::WindowMinimized);
            }
        });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Without a tray a hidden window could not be found again: close ends.
    if (!m_closing && MinimizeToTraySetting() && m_trayWatch->Available()) {
        hide();
        event->ignore();
        TellAboutTrayOnce();
        return;
    }
    event->accept();
    // A granted close ends the program: it saves like Exit does.
    RunExitSteps(true);
    QCoreApplication::quit();
}

QString TMainForm::PendingAutostartNotice() const
{
    const QSettings settings(FormPosOrganisation(FormPosKey), FormPosApplication(FormPosKey));
    if (settings.value(AutostartHintKey).toString() != QLatin1String("pending"))
        return {};
    return tr("Brisken now starts when you log in; to stop that, clear \"Autostart on login\" "
              "in Configuration, General.");
}

void TMainForm::TellAboutTrayOnce()
{
    const QString autostart = PendingAutostartNotice();
    QSettings settings(FormPosOrganisation(FormPosKey), FormPosApplication(FormPosKey));
    const bool tray = !settings.value(TrayHintShownKey).toBool();
    if (!tray && autostart.isEmpty())
        return;
    QStringList parts;
    if (tray)
        parts << tr("Brisken keeps running in the notification area. Choose Exit in its menu "
                    "there to end it.");
    if (!autostart.isEmpty())
        parts << autostart;
    settings.setValue(TrayHintShownKey, true);
    if (!autostart.isEmpty())
        settings.setValue(AutostartHintKey, QStringLiteral("shown"));
    m_lastNotice = parts.join(QLatin1Char(' '));
    m_tray->showMessage(tr("Brisken"), m_lastNotice, m_tray->icon(), 10000);
}

void TMainForm::RunExitSteps(bool interactive)
{
    if (m_exitStepsDone)
        return;
    m_exitStepsDone = true;
    if (m_unsetHook) {
        try {
            m_unsetHook();
        } catch (const std::exception &) {
        }
    }
    SaveDataForExit(m_services.DataFile, m_boxes, interactive);
    SaveFormPos(FormPosKey, this, true);
    UnregisterLcdFont();
}

void TMainForm::ExitProgram()
{
    RunExitSteps(true);
    m_closing = true;
    close();
    QCoreApplication::quit();
}

void TMainForm::EndSession()
{
    if (m_checkpoint) {
        try {
            m_checkpoint();
        } catch (const std::exception &) {
            // The save below still keeps what the document holds.
        }
    }
    m_services.DataFile.SaveData();
}

// ---- Dialogs and links ----

void TMainForm::OptionsTBXClick()
{
    if (m_optionsForm.IsVisible())
        return;
    m_optionsForm->LoadFromDocument();
    // Modal to the main window only, and without a nested loop.
    m_optionsForm->open();
}

void TMainForm::SetCalendarStatus(const QString &text)
{
    m_calendarStatus = text;
    if (TOptionsForm *options = m_optionsForm.IfMade())
        options->SetCalendarStatus(text);
}

void TMainForm::SetAlarmWakeState(bool works, const QString &text)
{
    m_alarmWakeWorks = works;
    m_alarmWakeText = text;
    if (TOptionsForm *options = m_optionsForm.IfMade())
        options->SetAlarmWakeState(works, text);
}

void TMainForm::SetActivityWatched(bool watched)
{
    m_activityWatched = watched;
    if (TOptionsForm *options = m_optionsForm.IfMade())
        options->SetActivityWatched(watched);
}

void TMainForm::AboutTBXItemClick()
{
    if (m_aboutForm.IsVisible())
        return;
    m_aboutForm->open();
}

void TMainForm::OpenWebLink(const QString &address)
{
    ShellOpen(address);
}
