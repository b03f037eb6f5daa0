#pragma once

#include "config/ConfigU.h"

#include <QObject>
#include <QString>

#include <vector>

class TAlarmList;

/// Tells the desktop that an alarm rings (org.freedesktop.Notifications on
/// the session bus), so it is seen while the main window is hidden. One
/// notification per alarm: a new ringing replaces it, and it is withdrawn
/// when the ringing ends. Its "Snooze" and "Stop" actions, where the server
/// shows actions, are reported by SnoozeRequested and StopRequested. Nothing
/// waits for the desktop; without a notification service nothing happens.
class TAlarmNotifier : public QObject {
    Q_OBJECT
public:
    explicit TAlarmNotifier(QObject *parent = nullptr);

    /// Shows "Alarm" with the alarm's title and the time now, in place of
    /// the alarm's earlier notification if it has one.
    void Notify(const IXMLAlarmInfoType &alarm, const QString &timeText);
    /// Tells of an alarm missed at `occasion` that no longer rings: "Missed
    /// alarm: TITLE (at HH:MM)". It stays until the user dismisses it.
    void NotifyMissed(const QString &title, TDateTime occasion);
    /// Withdraws the alarm's notification.
    void Withdraw(const IXMLAlarmInfoType &alarm);

    /// The server's id of the alarm's notification; 0 until the server has
    /// answered (its actions can be told apart only from then on).
    uint NotificationId(const IXMLAlarmInfoType &alarm) const;
    /// How many notifications it keeps track of: those of the ringing alarms.
    size_t TrackedCount() const { return m_shown.size(); }

    /// The body text: markup-escaped, since servers may render markup in it.
    static QString BodyText(const QString &title, const QString &timeText);

Q_SIGNALS:
    void SnoozeRequested(const IXMLAlarmInfoType &alarm);
    void StopRequested(const IXMLAlarmInfoType &alarm);

private Q_SLOTS:
    // Slots by name: D-Bus signals are connected by their signature.
    void OnActionInvoked(uint id, const QString &action);

private:
    struct TShown {
        IXMLAlarmInfoType Alarm;
        uint Id = 0; // 0 until the server answers
        bool Withdrawn = false;
    };
    std::vector<TShown>::iterator Find(const IXMLAlarmInfoType &alarm);
    TShown &Entry(const IXMLAlarmInfoType &alarm);
    void Close(uint id);

    /// The notifications shown and not yet withdrawn (or withdrawn before
    /// the server answered): an ended ringing leaves nothing behind.
    std::vector<TShown> m_shown;
};

/// Shows a notification for every alarm of `ringing` that starts ringing from
/// now on, withdraws it when the ringing ends, and lets its actions end the ringing.
void NotifyRingingAlarms(TAlarmList &ringing, TAlarmNotifier &notifier);
