#include "sounds/MediaWorkerU.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QUrl>

TMediaWorker::TMediaWorker(QObject *parent)
    : QObject(parent)
    , m_dropTimer(this)
{
    m_dropTimer.setSingleShot(true);
    connect(&m_dropTimer, &QTimer::timeout, this, &TMediaWorker::Drop);
}

void TMediaWorker::Play(const QString &path, int serial)
{
    Start(path, serial);
    Q_EMIT Handled(serial);
}

void TMediaWorker::Start(const QString &path, int serial)
{
    CheckOutputs();
    // A player that has played once is silent now and then when it plays again,
    // even with its source loaded afresh: every sound gets a new one. The first
    // is made here too, so a run that plays nothing never starts the media stack.
    Drop();
    m_path = path;
    m_serial = serial;
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(new QAudioOutput(m_player));
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &TMediaWorker::OnStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { Q_EMIT Failed(m_serial, text); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            Q_EMIT Duration(m_serial, ms);
    });
    m_player->setSource(QUrl::fromLocalFile(m_path));
    m_player->play();
}

void TMediaWorker::Drop()
{
    m_dropTimer.stop();
    if (!m_player)
        return;
    // This can run inside one of the old player's own signals, hence deleteLater.
    m_player->disconnect(this);
    m_player->stop();
    m_player->deleteLater();
    m_player = nullptr;
}

void TMediaWorker::OnStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia) {
        Q_EMIT Ended(m_serial);
        // Not kept for long: an ended player holds its output stream open,
        // which keeps the sound server (and the device) awake and wakes the
        // program every second. Kept a while, though: the sounds of a ringing
        // alarm follow each other, and a stream already open starts the next
        // one without losing its beginning.
        m_dropTimer.start(m_keepEndedMs);
    } else if (status == QMediaPlayer::InvalidMedia) {
        Q_EMIT Failed(m_serial,
                      m_player->errorString().isEmpty()
                          ? tr("\"%1\" is not a sound file that can be played.").arg(m_path)
                          : m_player->errorString());
    }
}

void TMediaWorker::CheckOutputs()
{
    if (m_toldNoOutput || !QMediaDevices::audioOutputs().isEmpty())
        return;
    m_toldNoOutput = true;
    Q_EMIT Notice(tr("No sound output is available: sounds cannot be heard."));
}
