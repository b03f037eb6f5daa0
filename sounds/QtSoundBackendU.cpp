#include "sounds/QtSoundBackendU.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

namespace {

// How long a sound may take beyond its length before it counts as stuck; an
// idle null sink can take several seconds to report the end.
constexpr int StuckMarginMs = 10000;
// How long opening a file may take before it counts as stuck.
constexpr int OpenTimeoutMs = 15000;

} // namespace

TQtSoundBackend::TQtSoundBackend(QObject *parent)
    : TSoundBackend(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this,
            [this] { Finish(false, tr("The sound \"%1\" did not finish playing.").arg(m_path)); });
}

void TQtSoundBackend::MakePlayer()
{
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(new QAudioOutput(m_player));
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &TQtSoundBackend::OnStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { Finish(false, text); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (m_active && ms > 0)
            m_watchdog.start(static_cast<int>(qMin<qint64>(ms, 24 * 3600 * 1000)) + StuckMarginMs);
    });
}

void TQtSoundBackend::DropPlayer()
{
    if (!m_player)
        return;
    // This can run inside one of the old player's own signals, hence deleteLater.
    m_player->disconnect(this);
    m_player->stop();
    m_player->deleteLater();
    m_player = nullptr;
}

void TQtSoundBackend::Start(const QString &path)
{
    m_path = path;
    Begin();
}

void TQtSoundBackend::Restart()
{
    Begin();
}

void TQtSoundBackend::Begin()
{
    CheckOutputs();
    m_active = true;
    m_watchdog.start(OpenTimeoutMs);
    // A player that has played once is silent now and then when it plays again,
    // even with its source loaded afresh: every sound gets a new one. The first
    // is made here too, so a run that plays nothing never loads the media stack.
    DropPlayer();
    MakePlayer();
    m_player->setSource(QUrl::fromLocalFile(m_path));
    m_player->play();
}

void TQtSoundBackend::OnStatus(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia)
        Finish(true, QString());
    else if (status == QMediaPlayer::InvalidMedia)
        Finish(false, m_player->errorString().isEmpty()
                          ? tr("\"%1\" is not a sound file that can be played.").arg(m_path)
                          : m_player->errorString());
}

void TQtSoundBackend::Finish(bool ok, const QString &message)
{
    if (!m_active)
        return;
    m_active = false;
    m_watchdog.stop();
    if (!ok) {
        // A player that failed may still claim to play: drop it now. The
        // failure is told from the event loop: it arrives inside the media
        // pipeline's own message handling, and a sound started from there
        // (the next in the queue, a stand-in) can deadlock in the decoder.
        DropPlayer();
        QMetaObject::invokeMethod(
            this, [this, message] { Q_EMIT Failed(message); }, Qt::QueuedConnection);
        return;
    }
    Q_EMIT Ended();
}

void TQtSoundBackend::CheckOutputs()
{
    if (m_toldNoOutput || !QMediaDevices::audioOutputs().isEmpty())
        return;
    m_toldNoOutput = true;
    Q_EMIT Notice(tr("No sound output is available: sounds cannot be heard."));
}
