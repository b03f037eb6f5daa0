#pragma once

// The running program on the session bus: io.github.brisken.Brisken1 at
// /io/github/brisken/Brisken under the service io.github.brisken.Brisken.
// Each method does what the windows do (remote/RemoteOpsU) or refuses with a
// named error and changes nothing; the signals tell every change, so that no
// client ever needs to ask again and again.

#include "config/ConfigU.h"
#include "remote/RemoteOpsU.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

class TAlarmList;

/// ListTimers gives each timer as (title, automatic, running, session seconds,
/// total seconds); ListAlarms each alarm as (title, recurrence, next moment or
/// "", enabled, ringing).
QDBusArgument &operator<<(QDBusArgument &argument, const TRemoteTimer &timer);
const QDBusArgument &operator>>(const QDBusArgument &argument, TRemoteTimer &timer);
QDBusArgument &operator<<(QDBusArgument &argument, const TRemoteAlarm &alarm);
const QDBusArgument &operator>>(const QDBusArgument &argument, TRemoteAlarm &alarm);

using TBusTimers = QList<TRemoteTimer>;
using TBusAlarms = QList<TRemoteAlarm>;
Q_DECLARE_METATYPE(TRemoteTimer)
Q_DECLARE_METATYPE(TRemoteAlarm)

class TBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.brisken.Brisken1")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"io.github.brisken.Brisken1\">\n"
                "    <method name=\"ListTimers\">\n"
                "      <arg name=\"timers\" type=\"a(sbbxx)\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"StartTimer\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"StopTimer\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"ToggleTimer\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"running\" type=\"b\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"StopAllTimers\">\n"
                "      <arg name=\"stopped\" type=\"as\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"BookTime\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"seconds\" type=\"x\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"ListAlarms\">\n"
                "      <arg name=\"alarms\" type=\"a(sssbb)\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"AddAlarm\">\n"
                "      <arg name=\"time\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"repeat\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"sound\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"SetAlarmEnabled\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"enabled\" type=\"b\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"DeleteAlarm\">\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"Snooze\">\n"
                "      <arg name=\"snoozed\" type=\"as\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Dismiss\">\n"
                "      <arg name=\"stopped\" type=\"as\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Status\">\n"
                "      <arg name=\"json\" type=\"s\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <signal name=\"TimerStarted\">\n"
                "      <arg name=\"title\" type=\"s\"/>\n"
                "    </signal>\n"
                "    <signal name=\"TimerStopped\">\n"
                "      <arg name=\"title\" type=\"s\"/>\n"
                "      <arg name=\"session_seconds\" type=\"x\"/>\n"
                "    </signal>\n"
                "    <signal name=\"AlarmRinging\">\n"
                "      <arg name=\"title\" type=\"s\"/>\n"
                "    </signal>\n"
                "    <signal name=\"AlarmEnded\">\n"
                "      <arg name=\"title\" type=\"s\"/>\n"
                "    </signal>\n"
                "    <signal name=\"Changed\"/>\n"
                "  </interface>\n")

public:
    /// Serves `document`; a new alarm without a sound of its own gets `defaultSound`.
    TBusService(TXMLConfigType &document, QString defaultSound, QObject *parent = nullptr);

    /// The alarms ringing, once the alarms are wired; until then nothing rings.
    void SetRinging(TAlarmList *ringing);
    /// Puts the object on `bus` and takes the service name; false (with the
    /// reason in `error`) when the name is another process's.
    bool Register(QDBusConnection bus, QString *error = nullptr);

    /// Looks whether what a client shows has changed since the last look, and
    /// tells it by the signals. Called after whatever can change it: a tick,
    /// a user's action, a ringing, a call.
    void CheckChanges();

public Q_SLOTS:
    Q_SCRIPTABLE TBusTimers ListTimers();
    Q_SCRIPTABLE void StartTimer(const QString &title);
    Q_SCRIPTABLE void StopTimer(const QString &title);
    Q_SCRIPTABLE bool ToggleTimer(const QString &title);
    Q_SCRIPTABLE QStringList StopAllTimers();
    Q_SCRIPTABLE void BookTime(const QString &title, qlonglong seconds);
    Q_SCRIPTABLE TBusAlarms ListAlarms();
    Q_SCRIPTABLE void AddAlarm(const QString &time, const QString &title, const QString &repeat,
                               const QString &sound);
    Q_SCRIPTABLE void SetAlarmEnabled(const QString &title, bool enabled);
    Q_SCRIPTABLE void DeleteAlarm(const QString &title);
    Q_SCRIPTABLE QStringList Snooze();
    Q_SCRIPTABLE QStringList Dismiss();
    Q_SCRIPTABLE QString Status();

Q_SIGNALS:
    Q_SCRIPTABLE void TimerStarted(const QString &title);
    Q_SCRIPTABLE void TimerStopped(const QString &title, qlonglong sessionSeconds);
    Q_SCRIPTABLE void AlarmRinging(const QString &title);
    Q_SCRIPTABLE void AlarmEnded(const QString &title);
    /// Anything a client shows changed: the signals above, and a timer's
    /// total, a timer or an alarm added, changed or deleted, the next alarm.
    Q_SCRIPTABLE void Changed();

    /// Not on the bus: a call changed the timers, or the alarms; the windows
    /// show it and the scheduler looks again at when it must run.
    void TimersEdited();
    void AlarmsEdited();

private:
    struct TSeenTimer {
        IXMLProjectType Project;
        QString Title;
        bool Running = false;
        qint64 SessionSeconds = 0;
    };

    /// Sends the refusal as the call's error; false when there was none.
    bool Refuse(const std::optional<TRemoteRefusal> &refusal);
    QStringList EndRingingByCall(bool snooze);
    void TimersChangedByCall();
    void AlarmsChangedByCall();
    /// What a client shows, without the seconds that count on.
    QString Signature(const std::vector<TSeenTimer> &timers, const QStringList &ringing);
    std::vector<TSeenTimer> SeeTimers();
    QStringList RingingTitles() const;

    TXMLConfigType &m_document;
    QString m_defaultSound;
    TAlarmList *m_ringing = nullptr;
    std::vector<TSeenTimer> m_seenTimers;
    QStringList m_seenRinging;
    QString m_seenSignature;
};
