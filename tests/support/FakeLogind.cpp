/*
 * Plays logind on the session bus by handing out the write end of a pipe as each lock and keeping
 * the read end. Whether a lock is still held is then read from the pipe, as the read end hangs up
 * when the client closes its descriptor. The read ends and their modes sit in two vectors that
 * grow together, so one index serves both.
 */
#include "tests/support/FakeLogind.h"

#include <QDBusMessage>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString Path = QStringLiteral("/org/freedesktop/login1");
const QString Interface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

TFakeLogind::TFakeLogind()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                          QStringLiteral("brisken-fake-logind")))
{
    // The chain stops at the first step that fails, so the flag is true only when the connection,
    // the name and the object are all in place.
    m_registered = m_bus.isConnected() && m_bus.registerService(Service) &&
                   m_bus.registerObject(Path, this, QDBusConnection::ExportAllSlots);
}

TFakeLogind::~TFakeLogind()
{
    m_bus.unregisterObject(Path);
    m_bus.unregisterService(Service);
    QDBusConnection::disconnectFromBus(QStringLiteral("brisken-fake-logind"));
    for (int fd : m_lockReadEnds)
        ::close(fd);
}

void TFakeLogind::SendPrepareForSleep(bool start)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(Path, Interface, QStringLiteral("PrepareForSleep"));
    signal << start;
    m_bus.send(signal);
}

bool TFakeLogind::LockHeld() const
{
    // Runs from the newest lock backwards and answers for the first "delay" lock it meets; older
    // ones don't count.
    for (std::size_t i = m_lockReadEnds.size(); i-- > 0;) {
        if (m_lockModes[i] != QLatin1String("delay"))
            continue;
        // The read end hangs up once every copy of the write end is closed.
        pollfd p{m_lockReadEnds[i], POLLIN, 0};
        // Zero means no event within a zero timeout, so a write end is still open.
        return ::poll(&p, 1, 0) == 0;
    }
    return false;
}

int TFakeLogind::HeldLocks(const QString &mode) const
{
    int held = 0;
    for (std::size_t i = 0; i < m_lockReadEnds.size(); ++i) {
        pollfd p{m_lockReadEnds[i], POLLIN, 0};
        if (m_lockModes[i] == mode && ::poll(&p, 1, 0) == 0)
            ++held;
    }
    return held;
}

QDBusUnixFileDescriptor TFakeLogind::Inhibit(const QString &what, const QString &who,
                                             const QString &why, const QString &mode)
{
    // Recorded before the refusal, so a refused call shows in LastInhibit() but not in
    // InhibitCalls(), which counts the pipes.
    m_lastInhibit = QStringList{what, who, why, mode};
    if (m_refuse) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
        return {};
    }
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    m_lockReadEnds.push_back(fds[0]);
    m_lockModes.push_back(mode);
    // The original must be closed below, or this process would hold the pipe open itself and the
    // lock would never read as given back.
    QDBusUnixFileDescriptor lock(fds[1]); // a copy of its own
    ::close(fds[1]);
    return lock;
}
