#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

/// Tells when the computer goes to sleep and when it wakes.
///
/// With logind on the bus it holds a delay lock on sleep
/// (org.freedesktop.login1 Inhibit "sleep", mode "delay"): PrepareForSleep(true)
/// gives AboutToSleep, and the lock goes back once every handler has returned,
/// so what they save is on disk before the machine stops. PrepareForSleep(false)
/// gives Woke and takes a new lock. Without logind, or when the bus refuses,
/// CheckClockGap finds a wake by the suspend-aware clock running ahead of the
/// tick clock, which stands still while the machine sleeps.
class TSleepWatch : public QObject {
    Q_OBJECT
public:
    /// A lead of the suspend-aware clock over the tick clock of at least this
    /// much between two checks is taken for a sleep.
    static constexpr qint64 GapThresholdMs = 2000;
    /// Awake this long after AboutToSleep without a wake from logind: the
    /// sleep was called off or its end was not told, and Woke follows.
    static constexpr qint64 LostWakeMs = 60000;

    /// Watches logind on `bus` (the system bus in the program); a bus that is
    /// not connected leaves the clock gap alone.
    explicit TSleepWatch(const QDBusConnection &bus, QObject *parent = nullptr);
    ~TSleepWatch() override;

    /// True while the delay lock is held.
    bool HoldsInhibitor() const { return m_lockFd >= 0; }
    /// Blocks sleep (a logind "block" lock) while `block`: the lid or the idle
    /// timer does not put the computer to sleep while an alarm rings.
    void BlockSleep(bool block);
    /// True while the block lock is held.
    bool BlocksSleep() const { return m_blockFd >= 0; }
    /// True between AboutToSleep and Woke.
    bool Asleep() const { return m_asleep; }

    /// Once a second, before anything counts the second: a wake nobody told of
    /// gives Woke, with the last moment seen before the sleep. The program
    /// counts nothing while Asleep().
    void CheckClockGap();

Q_SIGNALS:
    /// The computer is about to sleep: record and save now.
    void AboutToSleep();
    /// The computer woke. `sleptAtUtcMs` (milliseconds since 1970, UTC) is when
    /// it went to sleep, as far as this program saw: the moment of
    /// AboutToSleep, or of the last check before a gap.
    void Woke(qint64 sleptAtUtcMs);

private Q_SLOTS:
    // By name: D-Bus signals are connected by their signature.
    void OnPrepareForSleep(bool start);

private:
    /// Asks logind for a lock on sleep of `mode`; `done` gets a descriptor of
    /// our own for it, or -1 when refused.
    void AskInhibitor(const QString &why, const QString &mode, std::function<void(int fd)> done);
    void TakeInhibitor();
    void ReleaseInhibitor();
    void ResetGapBaseline();

    QDBusConnection m_bus;
    int m_lockFd = -1;
    bool m_asking = false;
    int m_blockFd = -1;
    bool m_blockWanted = false;
    bool m_blockAsking = false;
    bool m_asleep = false;
    qint64 m_sleptAtUtc = 0;
    qint64 m_asleepMono = 0;
    qint64 m_lastUtc = 0;
    qint64 m_lastMono = 0;
    qint64 m_lastBoot = 0;
};
