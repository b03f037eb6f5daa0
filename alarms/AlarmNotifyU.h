#pragma once

#include <QObject>
#include <QString>

class TAlarmList;

/// Tells the desktop that an alarm rings (org.freedesktop.Notifications on
/// the session bus), so it is seen while the main window is hidden. Nothing
/// waits for the desktop's answer; without a notification service nothing happens.
class TAlarmNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Shows "Alarm" with the alarm's title and the time now.
    void Notify(const QString &title, const QString &timeText);

    /// The body text: markup-escaped, since servers may render markup in it.
    static QString BodyText(const QString &title, const QString &timeText);
};

/// Shows a notification for every alarm of `ringing` that starts ringing from now on.
void NotifyRingingAlarms(TAlarmList &ringing, TAlarmNotifier &notifier);
