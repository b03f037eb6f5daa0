#pragma once

#include "base/components/DialogFrameF.h"
#include "config/ConfigU.h"

#include <optional>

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

    /// `processes`: where running programs come from; `document`: the
    /// predefined applications.
    TPPickForm(TXMLConfigType &document, TProcessControl &processes, THelpViewer &help,
               QWidget *parent = nullptr);

    /// Shows the picker modally; the chosen program name, or nothing on Cancel.
    std::optional<QString> PickApplication(TPickMode mode);

    /// Fills the list for `mode` with nothing selected (done on every showing).
    void FillList(TPickMode mode);
    /// What "&Pick" gives for the selected entry.
    QString PickedName() const;

    QListWidget *AppList() const { return m_list; }
    QPushButton *PickButton() const { return m_pickButton; }

private:
    void UpdatePickButton();

    TXMLConfigType &m_document;
    TProcessControl &m_processes;
    TPickMode m_mode = TPickMode::RunningPrograms;
    QListWidget *m_list;
    QPushButton *m_pickButton;
};
