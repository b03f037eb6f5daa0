#include "alarms/AlarmNotifyU.h"

#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

void TAlarmNotifier::Notify(const QString &title, const QString &timeText)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    // Critical: an alarm stays on screen until the user dismisses it.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(2)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brisken"));
    call << QStringLiteral("Brisken") << 0u << QStringLiteral("alarm-clock") << tr("Alarm")
         << BodyText(title, timeText) << QStringList() << hints << -1;
    bus.asyncCall(call);
}

QString TAlarmNotifier::BodyText(const QString &title, const QString &timeText)
{
    return tr("%1\nThe time now is %2").arg(title.toHtmlEscaped(), timeText);
}

void NotifyRingingAlarms(TAlarmList &ringing, TAlarmNotifier &notifier)
{
    QObject::connect(&ringing, &TAlarmList::Activated, &notifier,
                     [&notifier](const IXMLAlarmInfoType &alarm) {
                         notifier.Notify(alarm->Title(), AlarmTimeText(Clock().Now()));
                     });
}
