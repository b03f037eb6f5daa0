#pragma once

#include "app/MainTickU.h"
#include "base/ServicesU.h"
#include "base/components/LazyWindowF.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class TTrayWatch;
class QTabWidget;
class QToolBar;
class TAboutForm;
class TBusService;
class TDesktopContrast;
class TDataFileBoxes;
class THelpForm;
class TOptionsForm;
class TStickyForm;
struct TScheduledTask;

/// The main window: the frame that holds the five tool pages, the menus, the
/// navigation bar, the status bar and the tray icon.
///
/// Tools plug into it from WireTools() (app/ToolsWiring.cpp): the tool of the
/// page shown at start while the window is made, the others before the
/// settings are applied and the scheduled tasks start (FinishStart). The
/// plug-in points are the Set... functions below.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    enum TPage { WorkTimerPage, AlarmsPage, WorldTimePage, SoundsPage, TimeSyncPage, PageCount };

    /// Menu items that open a tool's window; disabled until the tool installs
    /// its handler with SetToolAction.
    enum class TToolAction {
        AddWorkTimer,
        AddAlarm,
        AddWorldClock,
        StopWatch,
        TimeZones,
        WorkReports,
        Count
    };

    /// The tool steps of RefreshAll, in the order they run after the startup page is chosen.
    enum class TRefreshStep {
        RebuildProjectList,
        UpdateProjectButtons,
        UpdateAlarmButtons,
        FillWorldClockList,
        UpdateSelectedClock,
        FillAlarmList,
        Count
    };

    /// How the window's creation ends.
    enum class TStart {
        /// Every tool is wired and the tasks run when the constructor returns.
        Whole,
        /// A window that will be shown gets only its startup page's tool at
        /// once; the rest follows its first drawing (FinishStart), so the
        /// window is on screen sooner. A hidden start is made whole.
        PageFirst
    };

    /// What the command line asked of the start.
    enum class TStartArgument {
        None,
        /// The first argument was exactly "minimize" (as the autostart entry
        /// starts the program): hidden when MinimizeOnStartup is on.
        Minimize,
        /// "--hidden" (as D-Bus activation starts it): hidden in any case.
        Hidden
    };

    /// The window's creation (FormCreate) with the services of the run; the
    /// data file's boxes belong to the window from now on.
    TMainForm(const TServices &services, TDataFileBoxes &boxes, TStartArgument argument,
              TStart start = TStart::Whole, QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- Plug-in points for the tools (called from WireTools) ----

    /// Puts a tool's content below page `page`'s header; the page takes ownership.
    void SetPageContent(int page, QWidget *content);
    QWidget *PageContent(int page) const;
    /// Installs a tool's operation in its step of the one-second main tick.
    void SetMainTickStep(TMainTickStep step, std::function<void()> operation);
    /// When the step next has work (see TMainTick::SetStepNeed); a step
    /// without one keeps the tick running every second.
    void SetMainTickNeed(TMainTickStep step, std::function<qint64()> needIn);
    /// What the page needs of the main tick while it is on screen, as a
    /// step's need: -1 when nothing on it changes by itself. A page without
    /// one keeps the tick running every second while it shows.
    void SetPageTickNeed(TPage page, std::function<qint64()> needIn);
    /// Installs a tool's step of RefreshAll (first show of the main window).
    void SetRefreshStep(TRefreshStep step, std::function<void()> operation);
    /// Enables the menu items of `action` and makes them call `handler`.
    void SetToolAction(TToolAction action, std::function<void()> handler);
    /// The time sync page's clock displays and progress strip. They run only
    /// while that page is on screen: nothing else shows what they draw. The
    /// clocks run when one of their seconds changes, the strip every 20 ms
    /// while it is shown.
    struct TSyncDisplay {
        std::function<void()> UpdateClocks;
        /// Milliseconds until the clocks show another second, 0 when they are behind.
        std::function<qint64()> MsUntilClocksChange;
        std::function<void()> AnimateStrip;
        std::function<bool()> StripShown;
    };
    void SetSyncDisplay(TSyncDisplay display);
    /// What the sync display shows changed (a request started or ended).
    void SyncDisplayChanged();
    /// ApplySettings' first step: put the sound settings on the Sounds page;
    /// returns the first unreadable value's message, empty when all were read.
    void SetApplySoundSettings(std::function<QString()> operation);
    /// ExitProgram's first step: stop watching input activity (UnsetHook).
    void SetUnsetHook(std::function<void()> operation);
    /// EndSession's first step: record what runs up to now and let it go on.
    void SetCheckpoint(std::function<void()> operation);

    // ---- The frame's own operations ----

    void ApplySettings();
    /// The look of the `Theme` setting; the standard look becomes the
    /// high-contrast one while the desktop asks for high contrast.
    void ApplyTheme();
    void RefreshAll();
    void SelectStartupPage();
    void HideAllTabs();
    void CommonTBXItemClick(QAction *sender);
    void RestoreMainWindow();
    void ExitProgram();
    /// The session may end (logout, shutdown): record what runs and save now.
    /// The session may also go on, so everything keeps working.
    void EndSession();
    /// Step 10 of the creation: true when the window stays hidden at start.
    bool StartsHidden() const;
    /// What the last once-only notice (tray, autostart) said.
    const QString &LastNotice() const { return m_lastNotice; }
    /// Shows the window at start, unless it starts hidden with a tray to
    /// return from: without one it shows minimised.
    void ShowAtStart();
    /// Whether there is a tray now, and when that changes.
    TTrayWatch &TrayWatch() const { return *m_trayWatch; }
    /// Wires the tools not yet wired, applies the settings and starts the
    /// scheduled tasks; once, and not after the exit steps. The window's
    /// creation calls it, at once or after the first drawing (TStart).
    void FinishStart();
    bool StartFinished() const { return m_startFinished; }
    /// The one-second task.
    void MainTick();

    int CurrentPage() const;
    bool Closing() const { return m_closing; }
    bool ExitStepsDone() const { return m_exitStepsDone; }
    QAction *NavigationItem(int tag) const;
    QAction *ViewItem(int tag) const;
    TStickyForm *StickyForm() const { return m_stickyForm; }
    QSystemTrayIcon *TrayIcon() const { return m_tray; }
    /// The tray menu, and the item before which the work timers go.
    QMenu *TrayMenu() const { return m_trayMenu; }
    QAction *TrayTimersPlace() const { return m_trayTimersPlace; }
    /// Whether mouse and keyboard input can be watched here: the Configuration
    /// dialog's question about time away depends on it.
    void SetActivityWatched(bool watched);
    /// How the last publishing to the calendar went, for the options.
    void SetCalendarStatus(const QString &text);
    /// Whether a suspended computer can be woken for alarms here, and what
    /// wakes it (or why nothing can), for the options.
    void SetAlarmWakeState(bool works, const QString &text);
    /// The Configuration and About dialogs, made when first asked for.
    TOptionsForm *OptionsForm() { return m_optionsForm.Get(); }
    TAboutForm *AboutForm() { return m_aboutForm.Get(); }
    THelpForm *HelpForm() const { return m_helpForm; }
    /// The services of the run, for the tools' wiring.
    const TServices &Services() const { return m_services; }
    /// The program's interface on the session bus, made with the window; the
    /// tools connect to it when wired, main() puts it on the bus.
    TBusService &RemoteService() const { return *m_remote; }

    /// Runs the exit steps (save included) once; `interactive` false when a
    /// signal or the session's end asks, so no box waits for an answer.
    void RunExitSteps(bool interactive);

Q_SIGNALS:
    /// The Configuration dialog's settings were saved and applied to the window.
    void SettingsChanged();
    /// OK in the options with a new calendar password (empty: forget it).
    void CalendarPasswordGiven(const QString &password);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateMenus();
    void CreateNavigationBar();
    void CreatePages();
    void CreateTray();
    /// The minimum size: the design's, or what the layout needs when more.
    void FitMinimumSize();
    void StartScheduledTasks();
    void RunRefreshStep(size_t step);
    /// The page that the first showing selects (the settings' choice).
    TPage StartupPage() const;
    void UpdateSyncTaskState();
    void OptionsTBXClick();
    void AboutTBXItemClick();
    void OpenWebLink(const QString &address);
    bool MinimizeToTraySetting() const;
    /// The first close into the tray says that the program keeps running
    /// there, and, once, that the program now starts at login.
    void TellAboutTrayOnce();
    /// The text of the once-only autostart notice while it is still to be told.
    QString PendingAutostartNotice() const;
    /// A tray that goes away leaves a hidden window no way back: it shows minimised.
    void TrayAvailabilityChanged(bool available);

    QTabWidget *m_pages = nullptr;
    std::array<QWidget *, PageCount> m_pageWidgets{};
    std::array<QWidget *, PageCount> m_pageContents{};
    std::array<std::function<qint64()>, PageCount> m_pageTickNeeds{};
    QToolBar *m_navBar = nullptr;
    std::vector<QAction *> m_navItems;
    std::vector<QAction *> m_viewItems;
    QLabel *m_statusText = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    TTrayWatch *m_trayWatch = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayTimersPlace = nullptr;
    TStickyForm *m_stickyForm = nullptr;
    TLazyWindow<TOptionsForm> m_optionsForm;
    TLazyWindow<TAboutForm> m_aboutForm;
    THelpForm *m_helpForm = nullptr;

    TServices m_services;
    TDataFileBoxes &m_boxes;
    TMainTick m_mainTick;
    TScheduledTask *m_syncClocksTask = nullptr;
    TScheduledTask *m_syncStripTask = nullptr;
    TScheduledTask *m_mainTickTask = nullptr;
    TSyncDisplay m_syncDisplay;
    std::array<std::function<void()>, static_cast<size_t>(TRefreshStep::Count)> m_refreshSteps;
    std::array<std::vector<QAction *>, static_cast<size_t>(TToolAction::Count)> m_toolActions;
    std::array<std::function<void()>, static_cast<size_t>(TToolAction::Count)> m_toolHandlers;
    std::function<QString()> m_applySoundSettings;
    std::function<void()> m_unsetHook;
    std::function<void()> m_checkpoint;

    TStartArgument m_startArgument;
    TBusService *m_remote = nullptr;
    bool m_closing = false;
    bool m_firstShow = true;
    /// What the last once-only notice said (tests read it: a tray balloon cannot be read back).
    QString m_lastNotice;
    TDesktopContrast *m_desktopContrast = nullptr;
    TPage m_startupPage = WorkTimerPage; ///< its tool is wired first
    bool m_startFinished = false;
    bool m_finishAfterDrawing = false;
    bool m_exitStepsDone = false;
    bool m_minimizeToTray = true;
    bool m_activityWatched = true;
    QString m_calendarStatus;
    bool m_alarmWakeWorks = false;
    QString m_alarmWakeText;
};

/// Which tools WireTools plugs in: the one of the page shown at start (with
/// what every tool shares), or all the others.
enum class TToolsPart { StartupPage, Others };

/// The one place where the tools plug into the main window: each tool adds
/// its function there (page content, main tick steps, refresh steps, menu actions).
void WireTools(TMainForm &form, TMainForm::TPage startupPage, TToolsPart part);
