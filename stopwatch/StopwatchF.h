#pragma once

#include "stopwatch/StopwatchU.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class TDisplayImage;
class TLcdPainter;

/// The "Stop Watch" window: a small always-on-top timer with Start/Stop, Lap
/// and Reset over a red seven-segment display. Created once, hidden; every
/// showing starts stopped at zero. The display is redrawn every 10 ms only
/// while the window is on screen and live; held, stopped or hidden it costs nothing.
/// A window of its own (no parent), placed over `placeOver` at every new showing.
class TStopwatchForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int TimerIntervalMs = 10;

    explicit TStopwatchForm(QWidget *placeOver);
    ~TStopwatchForm() override;

    /// Shows the window if it is hidden (which zeroes it) and brings it to the front.
    void ShowStopwatch();

    const TStopwatch &Stopwatch() const { return m_stopwatch; }
    /// The unlit segments under every frame.
    const QImage &BackImage() const;
    /// The frame on the display.
    const QImage &DisplayFrame() const;

    /// Composes the live elapsed time off screen and shows the finished frame.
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
    std::unique_ptr<TLcdPainter> m_lcd;
};
