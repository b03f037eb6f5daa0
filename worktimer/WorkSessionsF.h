#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"

class QCheckBox;
class QLabel;
class TSharedSessionsWatch;
class QPushButton;
class QTreeWidget;
class THelpViewer;
class TSessionEditForm;

/// "Work Sessions": the recorded sessions and adjustments of one work timer,
/// their totals, and the changes by hand: add, edit, delete, clear.
class TWorkSessionsForm : public TDialogFrame {
    Q_OBJECT
public:
    explicit TWorkSessionsForm(THelpViewer &help, QWidget *parent = nullptr);

    /// Fills the window for `project` and shows it unless it is already open.
    void ShowWorkSessions(const IXMLProjectType &project);
    /// Lists beside this computer's the sessions that other computers share
    /// for a timer of the same title (a shared folder); they cannot be changed here.
    /// The list follows their changes while the window is open.
    void SetSharedSessions(const TSharedSessionsWatch *shared);
    /// Rebuilds the list from the project's sessions.
    void FillList();

    QTreeWidget *SessionList() const { return m_list; }
    QLabel *TotalsLabel() const { return m_totals; }
    QCheckBox *KeepTotalCheck() const { return m_keepTotal; }

    /// The row kinds of the list (Qt::UserRole) and their index in the document (UserRole + 1).
    enum TRowKind { SessionRow = 0, AdjustmentRow = 1, OtherComputerRow = 2 };

    void AddSession();
    void EditSelected();
    void DeleteSelected();

Q_SIGNALS:
    /// The project's history or total changed.
    void Changed();

protected:
    /// Asks before the history goes; tests answer without a box.
    virtual bool ConfirmClear();
    /// Asks before the selected sessions go.
    virtual bool ConfirmDelete(int count);
    /// Asks for a session's times (`index` -1: a new one); tests answer without the window.
    virtual bool AskSessionTimes(int index, TDateTime &started, TDateTime &finished);

private:
    void ClearButtonClick();
    void UpdateTotals();
    bool KeepTotal() const;

    IXMLProjectType m_project;
    QLabel *m_titleBand;
    QTreeWidget *m_list;
    QLabel *m_totals;
    QCheckBox *m_keepTotal;
    QPushButton *m_addButton;
    QPushButton *m_editButton;
    QPushButton *m_deleteButton;
    QPushButton *m_clearButton;
    THelpViewer *m_help;
    TSessionEditForm *m_editForm = nullptr;
    qint64 m_listedSeconds = 0;
    qint64 m_otherSeconds = 0;
    const TSharedSessionsWatch *m_shared = nullptr;
};

/// A session's date-time in the user's short date and long time format; the
/// time is left out at exactly midnight.
QString SessionDateTimeText(TDateTime value);
