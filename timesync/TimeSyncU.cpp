/*
 * Runs time requests one after another on a worker thread and reports their results on the
 * engine's own thread. A request goes through Post into a slot, wakes run and is carried out by
 * Execute, which measures the offset and, for Synchronize, may set the clock. Each thread object
 * guards its slot and stop flag with its own lock; the engine's lock covers the server name and
 * the details, while the offset and the system flag are atomics. Signals are emitted through
 * queued calls, after the values they announce have been stored.
 */
#include "timesync/TimeSyncU.h"

#include "base/StatusU.h"
#include "config/DateTimeU.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <sys/eventfd.h>
#include <unistd.h>

// Silent unless turned on (QT_LOGGING_RULES="brisken.timesync.debug=true").
Q_LOGGING_CATEGORY(lcTimeSync, "brisken.timesync", QtInfoMsg)

QString SyncStatusText(TSyncStatus status)
{
    switch (status) {
    case TSyncStatus::Started:
        return QCoreApplication::translate("TTimeSync", "Started");
    case TSyncStatus::Finished:
        return QCoreApplication::translate("TTimeSync", "Finished");
    case TSyncStatus::Error:
        return QCoreApplication::translate("TTimeSync", "Error");
    case TSyncStatus::None:
        break;
    }
    return {};
}

// eventfd gives -1 when it fails, hence the tests of m_cancelFd below. Without it Stop has no
// means to interrupt a query and waits for it to end.
TSyncThread::TSyncThread(TTimeSync &owner)
    : m_owner(owner)
    , m_cancelFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    setObjectName(QStringLiteral("TSyncThread"));
}

TSyncThread::~TSyncThread()
{
    // The worker must have ended before the descriptor is closed, since a running request may
    // still be using it.
    Stop();
    if (m_cancelFd >= 0)
        ::close(m_cancelFd);
}

void TSyncThread::Post(TSyncRequest request)
{
    {
        const std::lock_guard guard(m_lock);
        // A stopped worker or a slot that declines the request needs no wake-up.
        if (m_stop || !m_slot.Post(request))
            return;
    }
    m_wake.notify_one();
}

TSyncRequest TSyncThread::PendingRequest() const
{
    const std::lock_guard guard(m_lock);
    return m_slot.Pending();
}

bool TSyncThread::Busy() const
{
    const std::lock_guard guard(m_lock);
    return m_slot.Busy();
}

void TSyncThread::Stop()
{
    {
        // Set under the lock, or the worker could test the flag, miss the notification and sleep
        // on, leaving wait() below stuck.
        const std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_cancelFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_cancelFd, &one, sizeof one);
    }
    // Returns at once for a thread that has already ended, so Shutdown followed by the destructors
    // is harmless.
    wait();
}

void TSyncThread::run()
{
    m_tid = static_cast<long>(gettid());
    for (;;) {
        TSyncRequest request = TSyncRequest::None;
        {
            // No polling: the thread sleeps until a request or the end comes.
            std::unique_lock guard(m_lock);
            // The condition is tested before sleeping too, so a request posted before the thread
            // got here is not missed.
            m_wake.wait(guard, [this] { return m_stop || m_slot.Pending() != TSyncRequest::None; });
            // Stop comes first: a request still in the slot is dropped.
            if (m_stop)
                return;
            request = m_slot.Take();
        }
        // Runs without the lock, so Post and Busy do not block the caller during a long wait for
        // the server.
        m_owner.Execute(request, m_cancelFd);
        const std::lock_guard guard(m_lock);
        m_slot.Finish();
    }
}

TTimeSync::TTimeSync(const QString &server, std::unique_ptr<TClockSetter> setter,
                     TStatusMessage &status, int receiveTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_setter(std::move(setter))
    , m_status(status)
    , m_receiveTimeoutMs(receiveTimeoutMs)
    , m_server(server)
    , m_worker(std::make_unique<TSyncThread>(*this))
{
    // Started last, when all the members that Execute uses exist. m_worker is also declared last
    // and is therefore destroyed first.
    m_worker->start();
}

TTimeSync::~TTimeSync()
{
    Shutdown();
}

void TTimeSync::Shutdown()
{
    m_worker->Stop();
}

void TTimeSync::RequestGetTime()
{
    m_worker->Post(TSyncRequest::GetTime);
}

void TTimeSync::RequestSynchronize()
{
    m_worker->Post(TSyncRequest::Synchronize);
}

TSyncStatus TTimeSync::Status() const
{
    const std::lock_guard guard(m_lock);
    return m_details.Status;
}

TSyncDetails TTimeSync::Details() const
{
    const std::lock_guard guard(m_lock);
    return m_details;
}

void TTimeSync::SetServer(const QString &server)
{
    const std::lock_guard guard(m_lock);
    m_server = server;
}

QString TTimeSync::Server() const
{
    const std::lock_guard guard(m_lock);
    return m_server;
}

void TTimeSync::SetStatus(TSyncStatus status, const QString &error, bool noNetwork)
{
    {
        // All three change under one lock, so Details never pairs a new status with an old error.
        // Delay and stratum are left alone and outlive a failure.
        const std::lock_guard guard(m_lock);
        m_details.Status = status;
        m_details.LastError = error;
        m_details.NoNetwork = noNetwork;
        if (status == TSyncStatus::Started)
            m_details.LeftToSystem = false;
    }
    // Told, so that nothing need look every few milliseconds whether it changed.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT StatusChanged(); }, Qt::QueuedConnection);
}

void TTimeSync::Execute(TSyncRequest request, int cancelFd)
{
    SetStatus(TSyncStatus::Started);
    TSntpMeasurement measured;
    try {
        measured = m_client.Query(ParseSntpServer(Server()), m_receiveTimeoutMs, cancelFd);
    } catch (const EBriskenError &e) {
        qCDebug(lcTimeSync) << "request failed:" << e.Message();
        const bool noNetwork = dynamic_cast<const ESntpNoNetwork *>(&e) != nullptr;
        SetStatus(TSyncStatus::Error, e.Message(), noNetwork);
        QMetaObject::invokeMethod(
            this, [this, noNetwork] { Q_EMIT OnFailed(noNetwork); }, Qt::QueuedConnection);
        return;
    }
    {
        const std::lock_guard guard(m_lock);
        m_details.DelayUs = measured.DelayUs;
        m_details.Stratum = measured.Stratum;
        // Decided once here and read back below, so a change of the system flag in between cannot
        // split the decision.
        m_details.LeftToSystem = request == TSyncRequest::Synchronize && m_systemKeepsTime;
    }
    // The server's clock minus ours is the negative of what the page calls the offset.
    const double offsetDays = -static_cast<double>(measured.OffsetUs) / (MSecsPerDay * 1000.0);
    // A server 2 s ahead gives an OffsetUs of 2000000 and an offset of about -0.000023 day. It is
    // stored before the status, so a listener to StatusChanged finds it in place.
    if (request == TSyncRequest::GetTime || Details().LeftToSystem) {
        m_clockOffset = offsetDays;
        SetStatus(TSyncStatus::Finished);
        return;
    }

    // An empty answer means the clock was set; otherwise it is the reason to show.
    const QString refused = m_setter->AdjustClock(measured.OffsetUs);
    if (!refused.isEmpty()) {
        // The clock is as it was, so the measurement still tells how far off it is.
        m_clockOffset = offsetDays;
        SetStatus(TSyncStatus::Error, refused);
        QMetaObject::invokeMethod(
            this,
            [this, refused] {
                m_status.Show(refused);
                Q_EMIT OnClockNotSet();
            },
            Qt::QueuedConnection);
        return;
    }
    // The offset is taken as zero after the setting, not measured again.
    m_clockOffset = 0.0;
    SetStatus(TSyncStatus::Finished);
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT OnSynchronized(); }, Qt::QueuedConnection);
}

QString EffectiveTimeServer(const QString &setting)
{
    // A variable that is set but empty counts as not set.
    const QString forced = qEnvironmentVariable(TimeServerEnvVar);
    return forced.isEmpty() ? setting : forced;
}
