#pragma once

#include "base/components/LazyWindowF.h"
#include "config/ConfigU.h"

#include <QIcon>
#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TAdjustPrjTimeForm;
class THelpViewer;
class TInputActivity;
class TLcdDisplay;
class TProcessControl;
class TProjectLink;
class TPPickForm;
class TSharedSessionsWatch;
class TWorkReportsForm;
class TWorkSessionsForm;
class TWorkTimeForm;

/// The Work Timer page's content below its header: the list of work timers
/// and the timing info of the selected one.
class TWorkTimerPage : public QWidget {
    Q_OBJECT
public:
    /// `document`: the work timers and the predefined applications; `processes`:
    /// the process list of the run, which the page keeps for its picker and
    /// for the automatic evaluation.
    TWorkTimerPage(TXMLConfigType &document, std::unique_ptr<TProcessControl> processes,
                   THelpViewer &help, QWidget *parent = nullptr);
    ~TWorkTimerPage() override;

    void RebuildProjectList();
    void UpdateProjectButtons();
    void RefreshTimingInfo();
    void RefreshProjectIcons();
    IXMLProjectType SelectedProject() const;

    /// The entry points of the work timer dialog (also the menus' and the tray's).
    void NewProject();
    void EditProject();
    /// Starts or stops a manual timer as the Start/Stop button does (the tray's items).
    void StartStopProject(const IXMLProjectType &project);

    /// Names what watches the input for the automatic timers; empty: nothing
    /// does. `kindsApart` false: it cannot tell mouse from keyboard.
    void SetActivitySource(const QString &description, bool kindsApart = true);
    /// The input activity the automatic timers follow, so a stopped one can
    /// say what it waits for; null: nothing is said.
    void SetInputActivity(const TInputActivity *activity) { m_activity = activity; }

    TProcessControl &Processes() const { return *m_processes; }
    /// The page's dialogs, each made when first asked for.
    TWorkTimeForm *WorkTimeForm() { return m_workTimeForm.Get(); }
    TPPickForm *PickForm() { return m_pickForm.Get(); }
    /// The other computers' sessions, for the windows of sessions and reports
    /// (set before they are first opened).
    void SetSharedSessions(TSharedSessionsWatch *shared) { m_shared = shared; }
    TWorkSessionsForm *WorkSessionsForm() { return m_sessionsForm.Get(); }
    TAdjustPrjTimeForm *AdjustForm() { return m_adjustForm.Get(); }
    TWorkReportsForm *WorkReportsForm() { return m_reportsForm.Get(); }
    /// Opens "Work Reports" (the page's link, the menus' and the tray's entry).
    void ShowWorkReports();

protected:
    /// Asks before a timer goes; tests answer without a box.
    virtual bool ConfirmDelete();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DeleteProject();
    void StartStopClick();
    void SetRowIcon(int row, bool running);

    TXMLConfigType &m_document;
    std::unique_ptr<TProcessControl> m_processes;
    QIcon m_runningIcon;
    QIcon m_stoppedIcon;
    QToolButton *m_newButton;
    QToolButton *m_editButton;
    QToolButton *m_deleteButton;
    QTreeWidget *m_projectList;
    QGroupBox *m_timingInfo;
    QLineEdit *m_titleEdit;
    TLcdDisplay *m_thisSession;
    TLcdDisplay *m_totalTime;
    TProjectLink *m_adjustLink;
    TProjectLink *m_sessionsLink;
    TProjectLink *m_reportsLink;
    QLabel *m_statusLabel;
    QLabel *m_waitingLabel;
    const TInputActivity *m_activity = nullptr;
    QPushButton *m_startStopButton;
    QLabel *m_activitySource;
    std::vector<IXMLProjectType> m_rows;

    THelpViewer &m_help;
    // What the activity source allows, for the timer dialog when it is made.
    bool m_activityWatched = false;
    bool m_activityKindsApart = true;
    TLazyWindow<TPPickForm> m_pickForm;
    TLazyWindow<TWorkTimeForm> m_workTimeForm;
    TLazyWindow<TWorkSessionsForm> m_sessionsForm;
    TLazyWindow<TAdjustPrjTimeForm> m_adjustForm;
    TLazyWindow<TWorkReportsForm> m_reportsForm;
    TSharedSessionsWatch *m_shared = nullptr;
};
