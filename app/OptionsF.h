#pragma once

#include "base/SettingsU.h"
#include "base/components/DialogFrameF.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TRadioGroup;

/// The options dialog: edits the general settings of the document. OK writes
/// them back and says so (the shell applies them); Cancel, Escape and the close
/// box drop the changes.
class TOptionsForm : public TDialogFrame {
    Q_OBJECT
public:
    TOptionsForm(TXMLConfigType &document, THelpViewer &help, QWidget *parent);

    /// Fills the controls from the document (before the dialog is shown).
    void LoadFromDocument();
    /// The settings the controls show.
    TSettings ControlSettings() const;
    void SetControls(const TSettings &settings);

    void OkButtonClick();
    void DefaultsButtonClick();

    /// Whether the user's input can be watched here: without it, time away
    /// cannot be noticed and its setting is off, with the reason beside it.
    void SetActivityWatched(bool watched);
    /// Without a tray the tray options are off, and a line says why.
    void SetTrayAvailable(bool available);
    /// Whether alarms can wake this computer: what wakes it, or why the
    /// option is off.
    void SetAlarmWakeState(bool works, const QString &text);
    /// How the last publishing to the calendar went, in words.
    void SetCalendarStatus(const QString &text);

    /// The question of "Set to &Defaults"; tests replace it.
    std::function<bool()> ConfirmDefaults;

Q_SIGNALS:
    /// OK wrote the settings to the document.
    void SettingsChanged();
    /// OK, with a new calendar password typed (empty: forget it).
    void CalendarPasswordGiven(const QString &password);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void KeepOneSize();
    /// Checks the server and the computer's name as they are typed; OK waits
    /// for usable ones.
    void CheckTimeServer();
    QString ComputerNameFieldProblem() const;
    QString CalendarFieldProblem() const;

private:
    TXMLConfigType &m_document;
    QTabWidget *m_tabs;
    QCheckBox *m_rememberTool, *m_minTray, *m_stickForm, *m_autostart, *m_minStart;
    QCheckBox *m_navBar, *m_statusBar, *m_wakeForAlarms;
    QLabel *m_wakeProblem;
    TRadioGroup *m_autosave, *m_theme, *m_updateTime;
    QLabel *m_awayCaption, *m_awayUnwatched, *m_noTray;
    QSpinBox *m_awayMinutes;
    QLineEdit *m_sharedFolder, *m_computerName;
    QLabel *m_computerNameProblem;
    QLineEdit *m_calendarUrl, *m_calendarUser, *m_calendarPassword;
    QLabel *m_calendarProblem, *m_calendarStatus;
    bool m_calendarPasswordEdited = false;
    QLineEdit *m_timeServer;
    QLabel *m_timeServerProblem;
    QPushButton *m_defaultsButton, *m_okButton, *m_cancelButton;
};
