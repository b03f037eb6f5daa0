#include "sounds/QtSoundBackendU.h"

#include "sounds/MediaWorkerU.h"

#include <QThread>

#include <vector>

namespace {

// How long a sound may take beyond its length before it counts as stuck; an
// idle null sink can take several seconds to report the end.
constexpr int StuckMarginMs = 10000;
// How long opening a file may take before it counts as stuck.
constexpr int OpenTimeoutMs = 15000;
// How long the end of the program waits for the sound thread.
constexpr int ThreadEndWaitMs = 3000;

// Threads stuck inside the media library: they can be neither ended nor
// destroyed (a running thread's object must not be), so they are kept here
// until the process ends.
void KeepForever(QThread *thread)
{
    static auto *const kept = new std::vector<QThread *>;
    kept->push_back(thread);
}

} // namespace

TQtSoundBackend::TQtSoundBackend(QObject *parent, TWorkerFactory makeWorker)
    : TSoundBackend(parent)
    , m_makeWorker(makeWorker ? std::move(makeWorker) : [] { return new TMediaWorker; })
    , m_openTimeoutMs(OpenTimeoutMs)
    , m_keepEndedMs(TMediaWorker::DefaultKeepEndedMs)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &TQtSoundBackend::OnWatchdog);
}

TQtSoundBackend::~TQtSoundBackend()
{
    if (!m_thread)
        return;
    m_worker->disconnect(this);
    m_thread->quit();
    if (m_thread->wait(ThreadEndWaitMs))
        delete m_thread; // the worker went with its thread's end
    else
        KeepForever(m_thread);
}

void TQtSoundBackend::SetKeepEndedMs(int ms)
{
    m_keepEndedMs = ms;
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, ms] { worker->SetKeepEndedMs(ms); },
            Qt::QueuedConnection);
}

void TQtSoundBackend::StartThread()
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Sound"));
    m_worker = m_makeWorker();
    m_worker->SetKeepEndedMs(m_keepEndedMs);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // Reports cross threads (queued): each names its sound, and one about a
    // sound that is no longer the current one is old news.
    connect(m_worker, &TMediaWorker::Handled, this, [this](int serial) { m_handled = serial; });
    connect(m_worker, &TMediaWorker::Duration, this, [this](int serial, qint64 ms) {
        if (m_active && serial == m_serial)
            m_watchdog.start(static_cast<int>(qMin<qint64>(ms, 24 * 3600 * 1000)) + StuckMarginMs);
    });
    connect(m_worker, &TMediaWorker::Ended, this, [this](int serial) {
        if (serial == m_serial)
            Finish(true, QString());
    });
    connect(m_worker, &TMediaWorker::Failed, this, [this](int serial, const QString &message) {
        if (serial == m_serial)
            Finish(false, message);
    });
    connect(m_worker, &TMediaWorker::Notice, this, &TSoundBackend::Notice);
    m_thread->start();
}

void TQtSoundBackend::GiveUpThread()
{
    m_worker->disconnect(this);
    m_thread->quit(); // ends it should the call ever return
    KeepForever(m_thread);
    m_thread = nullptr;
    m_worker = nullptr;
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
    if (!m_thread)
        StartThread();
    m_active = true;
    const int serial = ++m_serial;
    m_watchdog.start(m_openTimeoutMs);
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, path = m_path, serial] { worker->Play(path, serial); },
        Qt::QueuedConnection);
}

void TQtSoundBackend::OnWatchdog()
{
    // A player that never returned from starting the sound is stuck in the
    // media library: its thread is given up, and the next sound gets a new one.
    if (m_handled != m_serial)
        GiveUpThread();
    Finish(false, tr("The sound \"%1\" did not finish playing.").arg(m_path));
}

void TQtSoundBackend::Finish(bool ok, const QString &message)
{
    if (!m_active)
        return;
    m_active = false;
    m_watchdog.stop();
    if (!ok) {
        // A player that failed may still claim to play: it is dropped.
        if (m_worker)
            QMetaObject::invokeMethod(m_worker, &TMediaWorker::Drop, Qt::QueuedConnection);
        Q_EMIT Failed(message);
        return;
    }
    Q_EMIT Ended();
}
