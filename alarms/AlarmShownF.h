#pragma once

#include "alarms/AlarmListU.h"
#include "base/components/DialogFrameF.h"

#include <QTimer>

class QLabel;
class QPushButton;
class TSoundPlayer;

/// The ringing window of one alarm: the time now, the alarm's title, Snooze
/// and Stop. While it is open it keeps the shared player's sound going. It is
/// a window of its own, placed over `placeOver` (the main window).
class TAlarmShownForm : public TDialogFrame {
    Q_OBJECT
public:
    TAlarmShownForm(TSoundPlayer &player, QWidget *placeOver);

    void SetTitle(const QString &title);
    /// The file the window repeats while it is open.
    void SetSound(const QString &path) { m_sound = path; }
    /// Puts the current local time into the clock line, then repeats the
    /// window's sound when nothing plays.
    void UpdateClock();

    bool Snoozed() const { return m_snoozed; }

    void SnoozeButtonClick();
    void StopButtonClick();

Q_SIGNALS:
    /// The window has closed; `snoozed` is false for Stop and the close box.
    void Closed(bool snoozed);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// The close box and the system's close command: counts as Stop.
    void reject() override;

private:
    void FormClose();

    TSoundPlayer &m_player;
    QLabel *m_crTimeLabel;
    QLabel *m_statusLabel;
    QPushButton *m_snoozeButton;
    QPushButton *m_stopButton;
    QTimer m_theTimer;
    QString m_sound;
    bool m_snoozed = false;
    bool m_closed = false;
};

/// Makes the ringing windows for `ringing`. They are windows of their own,
/// not children of the main window, so that a dialog open over the main
/// window never keeps an alarm from being stopped; they are placed over
/// `placeOver` (the main window), and all of them go when the application quits.
TAlarmViewFactory AlarmShownFormFactory(TAlarmList &ringing, TSoundPlayer &player,
                                        QWidget *placeOver);
