#include "base/SleepWatchU.h"

#include "base/ClockU.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>

#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSleep, "brisken.sleep", QtWarningMsg)

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Path = QStringLiteral("/org/freedesktop/login1");
const QString Interface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

TSleepWatch::TSleepWatch(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    ResetGapBaseline();
    if (!m_bus.isConnected())
        return;
    m_bus.connect(Service, Path, Interface, QStringLiteral("PrepareForSleep"), this,
                  SLOT(OnPrepareForSleep(bool)));
    TakeInhibitor();
}

TSleepWatch::~TSleepWatch()
{
    ReleaseInhibitor();
    BlockSleep(false);
}

void TSleepWatch::AskInhibitor(const QString &why, const QString &mode,
                               std::function<void(int fd)> done)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Brisken") << why << mode;
    // Asynchronous: a slow or missing logind never holds up the window.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [mode, done = std::move(done)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                if (reply.isError() || !reply.value().isValid()) {
                    qCDebug(lcSleep) << "no" << mode << "lock:" << reply.error().message();
                    done(-1);
                    return;
                }
                // A copy of our own: the reply's descriptor closes with the reply.
                done(::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0));
            });
}

void TSleepWatch::BlockSleep(bool block)
{
    m_blockWanted = block;
    if (!block) {
        if (m_blockFd >= 0)
            ::close(m_blockFd);
        m_blockFd = -1;
        return;
    }
    if (!m_bus.isConnected() || m_blockFd >= 0 || m_blockAsking)
        return;
    m_blockAsking = true;
    AskInhibitor(QStringLiteral("An alarm is ringing"), QStringLiteral("block"), [this](int fd) {
        m_blockAsking = false;
        // The ringing may have ended while the answer was on its way.
        if (fd >= 0 && m_blockWanted && m_blockFd < 0)
            m_blockFd = fd;
        else if (fd >= 0)
            ::close(fd);
    });
}

void TSleepWatch::TakeInhibitor()
{
    if (!m_bus.isConnected() || m_lockFd >= 0 || m_asking)
        return;
    m_asking = true;
    // Refused, the clock gap still finds the wake; only the save before sleep is lost.
    AskInhibitor(QStringLiteral("Recording the work timers before sleep"), QStringLiteral("delay"),
                 [this](int fd) {
                     m_asking = false;
                     m_lockFd = fd;
                     if (m_asleep)
                         ReleaseInhibitor(); // the sleep began while the answer was on its way
                 });
}

void TSleepWatch::ReleaseInhibitor()
{
    if (m_lockFd < 0)
        return;
    ::close(m_lockFd);
    m_lockFd = -1;
}

void TSleepWatch::ResetGapBaseline()
{
    m_lastUtc = Clock().UtcMSecs();
    m_lastMono = Clock().MonotonicMSecs();
    m_lastBoot = Clock().SuspendAwareMSecs();
}

void TSleepWatch::OnPrepareForSleep(bool start)
{
    if (start) {
        if (m_asleep)
            return;
        m_asleep = true;
        m_sleptAtUtc = Clock().UtcMSecs();
        m_asleepMono = Clock().MonotonicMSecs();
        // Every handler runs before the lock goes back and the machine stops.
        Q_EMIT AboutToSleep();
        ReleaseInhibitor();
        return;
    }
    if (!m_asleep)
        return;
    m_asleep = false;
    // The sleep is told of: the gap it leaves is no second wake.
    ResetGapBaseline();
    TakeInhibitor();
    Q_EMIT Woke(m_sleptAtUtc);
}

void TSleepWatch::CheckClockGap()
{
    const qint64 lastUtc = m_lastUtc;
    const qint64 monoStep = Clock().MonotonicMSecs() - m_lastMono;
    const qint64 bootStep = Clock().SuspendAwareMSecs() - m_lastBoot;
    const bool gap = bootStep - monoStep >= GapThresholdMs;
    ResetGapBaseline();
    if (m_asleep) {
        // logind's wake got lost: the gap, or a long time awake, ends the sleep.
        if (!gap && Clock().MonotonicMSecs() - m_asleepMono < LostWakeMs)
            return;
        OnPrepareForSleep(false);
        return;
    }
    if (gap)
        Q_EMIT Woke(lastUtc);
}
