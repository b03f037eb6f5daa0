#pragma once

#include "stopwatch/StopwatchU.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTimer;
class TDisplayImage;

/// The "Stop Watch" window: a small always-on-top timer with Start/Stop, Lap
/// and Reset over a red seven-segment display. Created once, hidden; every
/// showing starts stopped at zero. The display timer ticks once a refresh of
/// the screen (every 10 ms at most) only while the window is on screen and
/// live, and only the digits that changed are redrawn; held, stopped or hidden
/// it costs nothing.
/// A window of its own (no parent), placed over `placeOver` at every new showing.
class TStopwatchForm : public QDialog {
    Q_OBJECT
public:
    /// The display timer's shortest interval: one hundredth.
    static constexpr int TimerIntervalMs = 10;
    /// The display timer's interval: one refresh of the window's screen, at
    /// least TimerIntervalMs.
    int FrameIntervalMs() const;

    explicit TStopwatchForm(QWidget *placeOver);
    ~TStopwatchForm() override;

    /// Shows the window if it is hidden (which zeroes it) and brings it to the front.
    void ShowStopwatch();

    const TStopwatch &Stopwatch() const { return m_stopwatch; }
    /// The unlit segments under every frame.
    const QImage &BackImage() const;

    /// Shows the live elapsed time.
    void UpdateDisplay();
    void StartTiming();
    void StopTiming();

    void FormShow();
    void StartButtonClick();
    void LapButtonClick();
    void ResetButtonClick();
    void StopwatchTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ShowText(const QString &text);
    /// Buttons and display timer from the stopwatch's state.
    void ApplyState();
    bool OnScreen() const;

    QPointer<QWidget> m_placeOver;
    TStopwatch m_stopwatch;
    QLabel *m_timeLabel;
    TDisplayImage *m_image;
    QPushButton *m_startButton;
    QPushButton *m_lapButton;
    QPushButton *m_resetButton;
    QTimer *m_timer;
    // When the timer last showed a frame, on the stopwatch's own clock.
};
