#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class THelpViewer;

/// "Work Sessions": the recorded sessions of one work timer, with Clear.
class TWorkSessionsForm : public TDialogFrame {
    Q_OBJECT
public:
    explicit TWorkSessionsForm(THelpViewer &help, QWidget *parent = nullptr);

    /// Fills the window for `project` and shows it unless it is already open.
    void ShowWorkSessions(const IXMLProjectType &project);
    /// Rebuilds the list from the project's sessions.
    void FillList();

    QTreeWidget *SessionList() const { return m_list; }

protected:
    /// Asks before the history goes; tests answer without a box.
    virtual bool ConfirmClear();

private:
    void ClearButtonClick();

    IXMLProjectType m_project;
    QLabel *m_titleBand;
    QTreeWidget *m_list;
    QPushButton *m_clearButton;
};

/// A session's date-time in the user's short date and long time format; the
/// time is left out at exactly midnight.
QString SessionDateTimeText(TDateTime value);
