#pragma once

#include "config/DateTimeU.h"

#include <QString>

/// The display text of an elapsed time: "hh:mm:ss.zz" with the hundredths cut,
/// not rounded (62349 ms shows as "00:01:02.34"). Only the hours of a day are
/// shown, so the hours wrap to 00 after 24. A negative time shows as zero.
QString FormatStopwatchTime(qint64 elapsedMSecs);

/// The stopwatch's count and its three states, apart from the window.
///
/// The elapsed time comes from the suspend-aware monotonic clock: setting the
/// system clock while timing does not move the count, and the time the
/// computer sleeps counts like any other; StartMoment and StopMoment are the
/// matching wall-clock moments for whoever wants to know when it ran.
class TStopwatch {
public:
    enum class TState {
        Stopped, ///< after showing, Stop or Reset
        Live,    ///< timing, the display follows the count
        Held,    ///< timing, the display keeps the time of the Lap
    };

    /// The text of a zeroed display.
    static QString ZeroText();

    TState State() const { return m_state; }
    bool Timing() const { return m_state != TState::Stopped; }
    /// The wall-clock moment from which the shown time counts (moved forward by every pause).
    TDateTime StartMoment() const { return m_startMoment; }
    /// The wall-clock moment of the last Stop.
    TDateTime StopMoment() const { return m_stopMoment; }

    /// Milliseconds counted so far, pauses excluded.
    qint64 ElapsedMSecs() const;
    /// The text on the display, as set by the last Refresh.
    const QString &ShownText() const { return m_shownText; }
    /// Takes the elapsed time into the shown text and returns it.
    const QString &Refresh();

    /// Starts or continues the count. A zeroed display starts from now; after a
    /// Stop the count continues from the shown time. Does nothing while timing.
    void StartTiming();
    /// Shows the exact elapsed time (even when held) and stops.
    void StopTiming();
    /// Holds the shown time or lets it follow the count again; the count runs on.
    void ToggleLap();
    /// Counts from now and shows zero. Does nothing while timing.
    void Reset();

private:
    TState m_state = TState::Stopped;
    TDateTime m_startMoment = 0;
    TDateTime m_stopMoment = 0;
    qint64 m_startMono = 0;
    qint64 m_stopMono = 0;
    QString m_shownText = ZeroText();
};
