/*
 * Shows ringing alarms as desktop notifications over the session bus and turns their Snooze and
 * Stop buttons into signals. Notify sends without waiting, so a new entry in m_shown has id 0
 * until the server answers; Withdraw closes a known id, or marks the entry so that the answer,
 * when it comes, closes the notification. NotifyRingingAlarms joins both directions to the list of
 * ringing alarms. Missed alarms are sent once and not tracked, and without a session bus nothing
 * is sent.
 */
#include "alarms/AlarmNotifyU.h"

#include "alarms/AlarmListU.h"
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "base/AppIdU.h"
#include "base/ClockU.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString SnoozeAction = QStringLiteral("snooze");
const QString StopAction = QStringLiteral("stop");

} // namespace

TAlarmNotifier::TAlarmNotifier(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The slot is found by its text at run time, so a changed name or parameter list of
    // OnActionInvoked would still compile and leave the buttons dead.
    if (bus.isConnected())
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
}

std::vector<TAlarmNotifier::TShown>::iterator TAlarmNotifier::Find(const IXMLAlarmInfoType &alarm)
{
    return std::find_if(m_shown.begin(), m_shown.end(),
                        [&](const TShown &s) { return s.Alarm == alarm; });
}

// The reference holds only until m_shown next grows or shrinks; Notify is done with it before the
// answer arrives.
TAlarmNotifier::TShown &TAlarmNotifier::Entry(const IXMLAlarmInfoType &alarm)
{
    const auto it = Find(alarm);
    if (it != m_shown.end())
        return *it;
    m_shown.push_back({alarm, 0, false});
    return m_shown.back();
}

// 0 stands for no notification, for one the server has not answered yet and for one already
// withdrawn.
uint TAlarmNotifier::NotificationId(const IXMLAlarmInfoType &alarm) const
{
    const auto it = std::find_if(m_shown.begin(), m_shown.end(),
                                 [&](const TShown &s) { return s.Alarm == alarm; });
    return it == m_shown.end() || it->Withdrawn ? 0 : it->Id;
}

void TAlarmNotifier::Notify(const IXMLAlarmInfoType &alarm, const QString &timeText)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !alarm)
        return;
    TShown &entry = Entry(alarm);
    // An alarm that rings again while its withdrawn entry still waits takes that entry over; left
    // marked, the answer would close the new notification.
    entry.Withdrawn = false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    // Critical: it stays while the alarm rings; it is withdrawn when the ringing ends.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(2)));
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(AppId));
    // Keys and labels alternate; the key comes back in OnActionInvoked, so only the label is
    // translated.
    const QStringList actions{SnoozeAction, tr("Snooze"), StopAction, tr("Stop")};
    call << QStringLiteral("Brisken") << entry.Id << QStringLiteral("alarm-clock") << tr("Alarm")
         << BodyText(alarm->Title(), timeText) << actions << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, alarm](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                // Looked up again, because m_shown may have changed while the call was under way.
                const auto it = Find(alarm);
                if (it == m_shown.end())
                    return;
                if (!reply.isError())
                    it->Id = reply.value();
                // The ringing may have ended before the server answered: its
                // notification goes, and so does the entry.
                if (it->Withdrawn) {
                    if (it->Id != 0)
                        Close(it->Id);
                    m_shown.erase(it);
                }
            });
}

void TAlarmNotifier::NotifyMissed(const QString &title, TDateTime occasion)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    // A byte on the bus, hence the cast; normal urgency, since no entry is kept by which Withdraw
    // could close it.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(1)));
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(AppId));
    // The summary is plain text; the body may be taken for markup, so it stays empty.
    call << QStringLiteral("Brisken") << 0u << QStringLiteral("alarm-clock")
         << MissedAlarmText(title, occasion) << QString() << QStringList() << hints << -1;
    bus.asyncCall(call);
}

void TAlarmNotifier::Withdraw(const IXMLAlarmInfoType &alarm)
{
    const auto it = Find(alarm);
    if (it == m_shown.end())
        return;
    // Until the server has answered, the entry waits for the id to close.
    if (it->Id == 0) {
        it->Withdrawn = true;
        return;
    }
    Close(it->Id);
    m_shown.erase(it);
}

void TAlarmNotifier::Close(uint id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    bus.asyncCall(call);
}

void TAlarmNotifier::OnActionInvoked(uint id, const QString &action)
{
    const auto it = std::find_if(m_shown.begin(), m_shown.end(),
                                 [id](const TShown &s) { return s.Id == id && !s.Withdrawn; });
    if (it == m_shown.end())
        return; // another program's notification, or one already ended
    // Copied before the signal: Snooze and Stop end the ringing, Finished calls Withdraw, and that
    // erases the entry the iterator points to.
    const IXMLAlarmInfoType alarm = it->Alarm;
    if (action == SnoozeAction)
        Q_EMIT SnoozeRequested(alarm);
    else if (action == StopAction)
        Q_EMIT StopRequested(alarm);
}

// The body may be read as markup, so the title is escaped. One arg call fills both places, so a
// title holding "%2" is kept as typed.
QString TAlarmNotifier::BodyText(const QString &title, const QString &timeText)
{
    return tr("%1\nThe time now is %2").arg(title.toHtmlEscaped(), timeText);
}

// Call it once for a pair: a second call would connect everything again and send each alarm twice.
void NotifyRingingAlarms(TAlarmList &ringing, TAlarmNotifier &notifier)
{
    QObject::connect(&ringing, &TAlarmList::Activated, &notifier,
                     [&notifier](const IXMLAlarmInfoType &alarm) {
                         notifier.Notify(alarm, AlarmTimeText(Clock().Now()));
                     });
    // Finished comes for window and notification buttons alike, so either way the notification
    // goes.
    QObject::connect(&ringing, &TAlarmList::Finished, &notifier, &TAlarmNotifier::Withdraw);
    // The actions do what the window's buttons do.
    QObject::connect(&notifier, &TAlarmNotifier::SnoozeRequested, &ringing, &TAlarmList::Snooze);
    QObject::connect(&notifier, &TAlarmNotifier::StopRequested, &ringing, &TAlarmList::Stop);
}
