#include "timesync/TimedatedClockSetterU.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>

namespace {

// The user may take a while to answer polkit's password prompt.
constexpr int AuthorisationTimeoutMs = 120'000;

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

TTimedatedClockSetter::TTimedatedClockSetter(const QString &connectionName)
    : m_connectionName(connectionName)
{}

QString TTimedatedClockSetter::AdjustClock(std::int64_t deltaUs)
{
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
    const QDBusMessage reply = bus.call(call, QDBus::Block, AuthorisationTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
    return ReasonFor(QDBusError(reply));
}
