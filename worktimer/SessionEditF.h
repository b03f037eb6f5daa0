#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"

class QDateTimeEdit;
class QLabel;
class THelpViewer;

/// "Edit Session": the start and end of one recorded session, or of a new one,
/// checked against the timer's other sessions before OK closes it.
class TSessionEditForm : public TDialogFrame {
    Q_OBJECT
public:
    TSessionEditForm(THelpViewer &help, QWidget *parent = nullptr);

    /// Shows the times of the session at `index` of `project` (-1: a new one
    /// ending now); true with `started` and `finished` set when the user confirms.
    bool EditSession(TXMLProjectType &project, int index, TDateTime &started, TDateTime &finished);

    QDateTimeEdit *StartEdit() const { return m_start; }
    QDateTimeEdit *EndEdit() const { return m_end; }
    QLabel *ProblemLabel() const { return m_problem; }
    /// Checks the fields and closes with OK when they hold a valid session.
    void Confirm();

private:
    TXMLProjectType *m_project = nullptr;
    int m_index = -1;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
    QLabel *m_problem;
};
