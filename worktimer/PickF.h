#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"
#include "worktimer/DesktopAppsU.h"

#include <functional>

class QListWidget;
class QPushButton;
class THelpViewer;
class TProcessControl;

/// "App Picker": chooses a program name from the running programs or from the
/// predefined applications of the document.
class TPPickForm : public TDialogFrame {
    Q_OBJECT
public:
    enum class TPickMode { RunningPrograms, PredefinedApplications };

    using TDesktopAppSource = std::function<std::vector<TDesktopApp>()>;

    /// `processes`: where running programs come from; `document`: the
    /// predefined applications; `desktopApps`: the desktop's installed
    /// applications shown beside them (by default read from the system).
    TPPickForm(TXMLConfigType &document, TProcessControl &processes, THelpViewer &help,
               QWidget *parent = nullptr, TDesktopAppSource desktopApps = {});

    /// Shows the picker modally; the program names of the chosen entry (one,
    /// or more for a desktop application started under several names), or
    /// none on Cancel.
    QStringList PickApplication(TPickMode mode);

    /// Fills the list for `mode` with nothing selected (done on every showing).
    void FillList(TPickMode mode);
    /// What "&Pick" gives for the selected entry.
    QStringList PickedNames() const;

    QListWidget *AppList() const { return m_list; }
    QPushButton *PickButton() const { return m_pickButton; }

private:
    void UpdatePickButton();

    TXMLConfigType &m_document;
    TProcessControl &m_processes;
    TDesktopAppSource m_desktopApps;
    TPickMode m_mode = TPickMode::RunningPrograms;
    QListWidget *m_list;
    QPushButton *m_pickButton;
};
