#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QTimer>

/// The media player itself. It lives on a thread of its own (TQtSoundBackend
/// keeps that thread): the media library can hang inside a call, its own lock
/// taken against its streaming thread, and the program must not hang with it.
/// It reports through signals only, each naming the sound it is about.
class TMediaWorker : public QObject {
    Q_OBJECT
public:
    /// How long a player is kept after its sound ended, unless told otherwise.
    static constexpr int DefaultKeepEndedMs = 30000;

    explicit TMediaWorker(QObject *parent = nullptr);

    /// Plays `path` from its beginning as sound `serial`, dropping the sound
    /// before it; Handled(serial) follows once the player has taken it.
    void Play(const QString &path, int serial);
    /// Drops the player: the sound that was playing is abandoned.
    void Drop();
    /// How long a player is kept after its sound ended (for the next sound).
    void SetKeepEndedMs(int ms) { m_keepEndedMs = ms; }

Q_SIGNALS:
    /// The player returned from the calls that start sound `serial`.
    void Handled(int serial);
    /// The length of sound `serial`, once known.
    void Duration(int serial, qint64 ms);
    void Ended(int serial);
    void Failed(int serial, const QString &message);
    /// Something the user should know once, such as a missing sound output.
    void Notice(const QString &message);

protected:
    /// The calls into the media library (a stand-in replaces them in tests).
    virtual void Start(const QString &path, int serial);

private:
    void OnStatus(QMediaPlayer::MediaStatus status);
    void CheckOutputs();

    QMediaPlayer *m_player = nullptr; // owned, with its audio output; none until a sound
    QTimer m_dropTimer;               // drops an ended player
    int m_keepEndedMs = DefaultKeepEndedMs;
    QString m_path;
    int m_serial = 0;
    bool m_toldNoOutput = false;
};
