#pragma once

#include "base/SoundBackendU.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>

/// The extension of `path` as the sound player sees it: the text from the last
/// "." to the end, unless a path separator ("\", ":" or "/") follows that dot.
QString SoundFileExtension(const QString &path);
/// True for a ".wav" or ".mp3" extension, in any case.
bool IsPlayableSoundPath(const QString &path);

/// The program's one sound player, made once per run and handed to whatever
/// plays. Requests play one after another in the order they were made, never
/// overlapping and never cutting each other off. Waiting is asynchronous:
/// PlaySoundFile queues and returns at once, and the next sound starts when the
/// backend reports the end of the current one.
class TSoundPlayer : public QObject {
    Q_OBJECT
public:
    /// How a request joins the queue: by importance, then in request order.
    enum class TRequest {
        /// An ordinary sound (an hourly strike): behind everything waiting.
        Always,
        /// The clock tick: dropped while the same file is still waiting, and
        /// ahead of waiting strikes, so that ticks and strikes alternate.
        UnlessPending,
        /// An alarm: ahead of every waiting tick and strike.
        Alarm,
    };

    explicit TSoundPlayer(QObject *parent = nullptr);

    /// Installs the device (not owned); nullptr leaves the player silent.
    void SetBackend(TSoundBackend *backend);
    TSoundBackend *Backend() const { return m_backend; }

    /// Plays `path` after every sound requested before it. Paths that are not
    /// ".wav" or ".mp3" are ignored. When the file cannot be played and
    /// `fallback` is given, the fallback plays in its place.
    void PlaySoundFile(const QString &path, TRequest request = TRequest::Always,
                       const QString &fallback = QString());

    /// True from the start of a sound until its end or failure.
    bool IsPlaying() const { return m_playing; }
    /// Sounds requested but not started yet.
    int PendingCount() const { return static_cast<int>(m_queue.size()); }
    /// The file the player holds: the last one started, empty after a failure.
    QString HeldFile() const { return m_held; }

    /// Plays the held file again when nothing plays and nothing waits (the
    /// ringing window's repetition). Returns true when it started a pass.
    bool ReplayHeld();

    /// The ringing window's repetition: unless an alarm sound plays or waits,
    /// plays `path` again as an alarm request (restarting it when the player
    /// is idle and holds it). Returns true when it started or queued a pass.
    bool Repeat(const QString &path);

Q_SIGNALS:
    /// A sound could not be played; `message` says why, for the user. A
    /// failing UnlessPending request (the tick) is told once until its file
    /// plays again, so a missing tick file does not repeat its message every second.
    void SoundFailed(const QString &path, const QString &message);
    /// The backend's notices (no sound output), passed on.
    void Notice(const QString &message);
    /// A failure or a notice in the words the user reads in the status bar;
    /// the shell shows it there.
    void ProblemReported(const QString &text);

private:
    struct TQueued {
        QString Path;
        TRequest Request;
        QString Fallback;
    };

    void Enqueue(TQueued request);
    void StartNext();
    void OnEnded();
    void OnFailed(const QString &message);
    QString CheckFile(const QString &path) const;

    QPointer<TSoundBackend> m_backend; // not owned; may go before the player
    std::deque<TQueued> m_queue;
    bool m_playing = false;
    bool m_starting = false;
    QString m_held;
    QString m_current;
    QString m_currentFallback;
    TRequest m_currentRequest = TRequest::Always;
    QSet<QString> m_failedPaths;
};
