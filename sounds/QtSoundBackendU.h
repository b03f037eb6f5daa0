#pragma once

#include "base/SoundBackendU.h"

#include <QTimer>

#include <functional>

class QThread;
class TMediaWorker;

/// The production sound device: a media player on a thread of its own, a fresh
/// player per sound, none before the first. A player that hangs inside the media
/// library is given up with its thread, and the next sound gets a new one.
class TQtSoundBackend final : public TSoundBackend {
    Q_OBJECT
public:
    /// Makes the player's object for each new thread (tests pass a stand-in).
    using TWorkerFactory = std::function<TMediaWorker *()>;

    explicit TQtSoundBackend(QObject *parent = nullptr, TWorkerFactory makeWorker = {});
    ~TQtSoundBackend() override;

    void Start(const QString &path) override;
    void Restart() override;

    /// How long opening a file may take before the sound counts as stuck.
    void SetOpenTimeoutMs(int ms) { m_openTimeoutMs = ms; }
    /// How long the player of an ended sound is kept for the next one.
    void SetKeepEndedMs(int ms);

private:
    void Begin();
    void Finish(bool ok, const QString &message);
    void OnWatchdog();
    void StartThread();
    void GiveUpThread();

    TWorkerFactory m_makeWorker;
    QThread *m_thread = nullptr;      // owned; none until the first sound
    TMediaWorker *m_worker = nullptr; // lives on m_thread
    QTimer m_watchdog;
    QString m_path;
    int m_serial = 0;  // the sound asked for last
    int m_handled = 0; // the last sound the player took
    int m_openTimeoutMs;
    int m_keepEndedMs;
    bool m_active = false;
};
