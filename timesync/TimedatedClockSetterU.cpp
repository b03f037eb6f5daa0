#include "timesync/TimedatedClockSetterU.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include <climits>

namespace {

// No timeout of the call itself: the answer must come, even after our wait
// ended, so that we know when the setting is no longer pending.
constexpr int NoCallTimeout = INT_MAX;

// The context of this file's messages.
struct TClockSetterTexts {
    Q_DECLARE_TR_FUNCTIONS(TTimedatedClockSetter)
};

QString ReasonFor(const QDBusError &error)
{
    const QString name = error.name();
    if (name == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return TClockSetterTexts::tr(
            "The clock was not set: automatic time synchronization is on.");
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
        name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") ||
        name == QLatin1String("org.freedesktop.DBus.Error.AuthFailed"))
        return TClockSetterTexts::tr("The clock was not set: permission was refused.");
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
        error.type() == QDBusError::NoError)
        return TClockSetterTexts::tr(
            "The clock was not set: the system's time service is not available.");
    return TClockSetterTexts::tr("The clock was not set: %1").arg(error.message());
}

} // namespace

TTimedatedClockSetter::TTimedatedClockSetter(const QString &connectionName,
                                             int authorisationTimeoutMs)
    : m_connectionName(connectionName)
    , m_authorisationTimeoutMs(authorisationTimeoutMs)
{}

QString TTimedatedClockSetter::AdjustClock(std::int64_t deltaUs)
{
    if (m_inFlight && !m_inFlight->isFinished())
        return TClockSetterTexts::tr(
            "The clock was not set: an earlier setting still waits for authorization.");
    m_inFlight.reset();
    const QDBusConnection bus = m_connectionName.isEmpty() ? QDBusConnection::systemBus()
                                                           : QDBusConnection(m_connectionName);
    if (!bus.isConnected())
        return ReasonFor(bus.lastError());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Relative: the service adds the offset to the clock when it acts, so the
    // time spent waiting for authorisation does not make the result stale.
    call << static_cast<qlonglong>(deltaUs) << true << true;
    call.setInteractiveAuthorizationAllowed(true);
    m_inFlight = bus.asyncCall(call, NoCallTimeout);
    // The answer arrives on the bus's own thread; this worker only waits for it.
    const QDeadlineTimer deadline(m_authorisationTimeoutMs);
    while (!m_inFlight->isFinished() && !deadline.hasExpired())
        QThread::msleep(20);
    if (!m_inFlight->isFinished())
        return TClockSetterTexts::tr("The clock was not set: no authorization was given in time.");
    const QDBusMessage reply = m_inFlight->reply();
    m_inFlight.reset();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    return ReasonFor(QDBusError(reply));
}
