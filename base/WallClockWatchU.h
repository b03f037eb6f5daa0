#pragma once

#include <QObject>

class QSocketNotifier;

/// Waits for a wall-clock moment on the system's real-time clock: unlike a
/// Qt timer, which counts a clock that stands still while the computer
/// sleeps, it fires at the moment after a resume, and it tells at once when
/// someone sets the wall clock. Linux's timerfd; where it cannot be made,
/// nothing ever fires and the scheduler's own timer still does the work.
class TWallClockWatch : public QObject {
    Q_OBJECT
public:
    explicit TWallClockWatch(QObject *parent = nullptr);
    ~TWallClockWatch() override;

    /// Fires Due at the UTC moment `utcMs` (milliseconds since 1970); replaces
    /// the moment armed before. False when the watch cannot wait for it.
    bool ArmAt(qint64 utcMs);
    void Disarm();
    bool Works() const { return m_fd >= 0; }

Q_SIGNALS:
    void Due();
    /// The wall clock was set (by the user, a time service or this program).
    void ClockSet();

private:
    void OnReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    qint64 m_armedAt = -1;
};
