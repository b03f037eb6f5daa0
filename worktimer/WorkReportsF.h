#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"
#include "worktimer/WorkReportU.h"

class QComboBox;
class QDateEdit;
class QLabel;
class TSharedSessionsWatch;
class QMenu;
class QTableWidget;
class QTimer;
class QToolButton;
class THelpViewer;
class TWorkChart;

/// "Work Reports": the time per project per day of a period as a stacked bar
/// chart and a timesheet, for all projects or chosen ones, with exports to
/// CSV, iCalendar and PDF. It reads the history once when shown; moving
/// between periods only sums again. A running timer counts up to now, read
/// again once a minute while it is in the sums.
class TWorkReportsForm : public TDialogFrame {
    Q_OBJECT
public:
    TWorkReportsForm(TXMLConfigType &document, THelpViewer &help, QWidget *parent = nullptr);

    /// Reads the history again and shows the window (raised when already open).
    void ShowWorkReports();
    /// Reads the history again and shows the present period's sums.
    void Reload();
    /// The other computers' sessions (a shared folder), added to this
    /// computer's in the sums; the window reads them again when they change.
    void SetSharedSessions(TSharedSessionsWatch *shared);
    /// What the window says of the computers the sums come from.
    QLabel *ComputersNote() const { return m_computersNote; }
    /// How the times are rounded, and what a running timer adds.
    QLabel *RoundingNote() const { return m_roundingNote; }

    /// The period shown; `SetPeriod` shows another one.
    const TReportPeriod &Period() const { return m_period; }
    void SetPeriod(const TReportPeriod &period);
    /// Moves by `steps` periods (the previous/next buttons).
    void StepPeriod(int steps);
    /// Shows the projects whose index is set (all when empty).
    void SetShownProjects(const std::vector<bool> &shown);
    const TReport &Report() const { return m_report; }
    const TWorkHistory &History() const { return m_history; }

    /// Writes what is shown; false (and the reason in `error`) when the file cannot be written.
    bool ExportCsv(const QString &path, QString *error = nullptr);
    bool ExportICalendar(const QString &path, QString *error = nullptr);
    bool ExportPdf(const QString &path, QString *error = nullptr);

    TWorkChart *Chart() const { return m_chart; }
    QTableWidget *Timesheet() const { return m_table; }

protected:
    /// The file to export to; tests answer without a file dialog.
    virtual QString ChooseExportFile(const QString &caption, const QString &fileName,
                                     const QString &filter);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Recompute();
    void FillTable(const QStringList &columnLabels);
    void FitColumns();
    void UpdateFilterMenu();
    void SpanChanged();
    void Export(int kind);
    QString PeriodText() const;
    QString BaseFileName() const;
    QStringList ColumnLabels() const;

    TXMLConfigType &m_document;
    TWorkHistory m_history;
    TReportPeriod m_period;
    std::vector<bool> m_shown;
    TReport m_report;
    TLocalTimes m_times;

    QComboBox *m_span;
    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_periodLabel;
    QDateEdit *m_rangeFrom;
    QDateEdit *m_rangeTo;
    QToolButton *m_filterButton;
    QMenu *m_filterMenu;
    TWorkChart *m_chart;
    QTableWidget *m_table;
    QLabel *m_computersNote;
    QLabel *m_roundingNote;
    QTimer *m_runningRefresh;
    TSharedSessionsWatch *m_shared = nullptr;
};
