#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"
#include "worktimer/PickF.h"

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QLabel;
class QRadioButton;
class QTimer;
class QToolButton;
class TProcessControl;

/// "Work Time": creates a work timer or changes one's settings.
class TWorkTimeForm : public TDialogFrame {
    Q_OBJECT
public:
    /// `document`: where a new timer is added; `picker` (may be null) picks
    /// program names; `processes` (may be null) tells which names run now.
    TWorkTimeForm(TXMLConfigType &document, TPPickForm *picker, TProcessControl *processes,
                  THelpViewer &help, QWidget *parent = nullptr);

    /// Lets the user set up a new timer; on OK it is appended to the document.
    /// Does nothing while the dialog is open. True when a timer was added.
    bool NewProject();
    /// Lets the user change `project`; on OK the changes are written to it.
    bool EditProject(const IXMLProjectType &project);

    /// The controls set up as NewProject and EditProject do before showing.
    void PrepareNew();
    void PrepareEdit(TXMLProjectType &project);
    /// Writes the controls to `project`. A new project starts stopped at zero;
    /// an edited one keeps its running state and counters.
    void SaveTo(TXMLProjectType &project, bool isNew);

    /// The list controls of the two program lists.
    enum TListKind { RunningList, NotRunningList };
    QListWidget *List(TListKind kind) const { return m_lists[kind].list; }
    /// Appends `name` unless the list holds exactly that text; true when appended.
    bool AddUnique(TListKind kind, const QString &name);
    void UpdateEnabling();
    /// Marks each name of both lists with whether a process of that name runs
    /// now; repeated every second while the dialog is open.
    void UpdateRunningMarks();

    /// What watches the input: `watched` false when nothing does,
    /// `kindsApart` false when the source sees only idle time. The note
    /// beside the check boxes says what that means for them.
    void SetActivityWatch(bool watched, bool kindsApart);
    QLabel *ActivityNote() const { return m_activityNote; }

Q_SIGNALS:
    /// A timer was added or changed: the page rebuilds its list.
    void Saved();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void accept() override;

    // The boxes that ask the user; tests answer without showing them.
    virtual std::optional<QString> AskProgramName(TListKind kind);
    virtual QStringList PickProgram(TPPickForm::TPickMode mode);
    virtual std::optional<QString> BrowseProgramFile();
    virtual void ShowTitleMissing();

private:
    struct TListControls {
        QListWidget *list = nullptr;
        QToolButton *add = nullptr;
        QToolButton *fromRunning = nullptr;
        QToolButton *fromPredefined = nullptr;
        QToolButton *browse = nullptr;
        QToolButton *remove = nullptr;
    };

    QWidget *CreateListPanel(TListKind kind, const QString &label, const QString &prefix);
    void NewClick(TListKind kind);
    void PickClick(TListKind kind, TPPickForm::TPickMode mode);
    void BrowseClick(TListKind kind);
    void DeleteClick(TListKind kind);
    void FillList(TListKind kind, TXMLTextList &names);
    void SaveList(TListKind kind, TXMLTextList &names);

    TXMLConfigType &m_document;
    TPPickForm *m_picker;
    TProcessControl *m_processes;
    QTimer *m_runningTimer;
    QLabel *m_activityNote;
    QLineEdit *m_titleEdit;
    QRadioButton *m_manualRadio;
    QRadioButton *m_automaticRadio;
    QGroupBox *m_conditionsGroup;
    TListControls m_lists[2];
    QCheckBox *m_mouseCheck;
    QCheckBox *m_keybCheck;
};
