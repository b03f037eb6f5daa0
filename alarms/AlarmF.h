#pragma once

#include "alarms/AlarmU.h"
#include "base/components/DialogFrameF.h"

#include <array>
#include <functional>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TSoundPlayButton;
class TSoundPlayer;
struct TDataPaths;

/// The alarm dialog, for a new alarm and for changing one. It writes into the
/// alarm's element only when the page calls SaveAlarm after OK.
class TAlarmForm : public TDialogFrame {
    Q_OBJECT
public:
    /// Asks for a sound file: (parent, current path) -> chosen path, empty when cancelled.
    using TFileChooser = std::function<QString(QWidget *, const QString &)>;

    /// `paths`: where the delivered alarm sound lies (the proposal for a new alarm).
    explicit TAlarmForm(const TDataPaths &paths, QWidget *parent = nullptr);

    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }
    /// The player the sound's play button uses (not owned).
    void SetSoundPlayer(TSoundPlayer *player);

    void SetDefaults();
    void LoadAlarm(TXMLAlarmInfoType &alarm);
    void SaveAlarm(TXMLAlarmInfoType &alarm);
    void EnableDays(bool enabled);
    void EnableOccurence(bool enabled);

    /// The full date-time both pickers hold.
    TDateTime DateTime() const { return m_dateTime; }

    void OkButtonClick();
    void RingButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *CreateGeneralTab();
    QWidget *CreateRecurrenceTab();
    void SetDateTime(TDateTime value);
    void StartDTPChange();
    void DateDTPChange();
    void SetDays(const TWeekdays &days);
    TWeekdays Days() const;
    void OnceRadioClick();
    void RegularlyRadioClick();
    void PresetClick(TAlarmKind kind);
    void CustomRadioClick();
    void ShowMessage(const QString &text);

    QTabWidget *m_pageControl;
    TSoundPlayButton *m_playButton = nullptr;
    QLineEdit *m_titleEdit;
    QDateTimeEdit *m_startDTP;
    QLineEdit *m_soundEdit;
    QPushButton *m_ringButton;
    QRadioButton *m_onceRadio;
    QDateTimeEdit *m_dateDTP;
    QRadioButton *m_regularlyRadio;
    QGroupBox *m_occurenceGB;
    QRadioButton *m_everyDayRadio;
    QRadioButton *m_workdaysRadio;
    QRadioButton *m_weekendRadio;
    QRadioButton *m_customRadio;
    std::array<QCheckBox *, 7> m_dayChecks{};
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    const TDataPaths &m_paths;
    TDateTime m_dateTime = 0;
    TFileChooser m_chooseFile;
};
