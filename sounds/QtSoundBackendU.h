#pragma once

#include "base/SoundBackendU.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>

/// The production sound device: a QMediaPlayer with its audio output, a fresh one per sound,
/// none before the first.
class TQtSoundBackend final : public TSoundBackend {
    Q_OBJECT
public:
    explicit TQtSoundBackend(QObject *parent = nullptr);

    void Start(const QString &path) override;
    void Restart() override;

private:
    void Begin();
    void Finish(bool ok, const QString &message);
    void OnStatus(QMediaPlayer::MediaStatus status);
    void CheckOutputs();
    void MakePlayer();
    void DropPlayer();

    QMediaPlayer *m_player = nullptr; // owned, with its audio output; none until a sound
    QTimer m_watchdog;
    QString m_path;
    bool m_active = false;
    bool m_toldNoOutput = false;
};
