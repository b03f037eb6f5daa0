// The desktop notification of a ringing alarm, received by a stand-in
// notification server on the test session bus.
#include "alarms/AlarmListU.h"
#include "alarms/AlarmNotifyU.h"
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestNeeds.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include <memory>

class TNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList Received; // "summary|body|urgency"
    QList<uint> Replaces; // replaces_id of each Notify
    QStringList Actions;  // the actions of the last Notify
    QList<uint> Closed;
    uint NextId = 41;

    void InvokeAction(uint id, const QString &action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        QDBusConnection::sessionBus().send(signal);
    }

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName)
        Q_UNUSED(icon)
        Q_UNUSED(timeout)
        Received << summary + QLatin1Char('|') + body + QLatin1Char('|') +
                        QString::number(hints.value(QStringLiteral("urgency")).toInt());
        Replaces << replacesId;
        Actions = actions;
        return replacesId != 0 ? replacesId : ++NextId;
    }
    void CloseNotification(uint id) { Closed << id; }
};

class AlarmNotifyTest : public QObject {
    Q_OBJECT
    // The stand-in notification server, on the test bus for each test.
    std::unique_ptr<TNotificationServer> m_server;

private Q_SLOTS:
    void init()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            BRISKEN_QSKIP_NEED("no session bus");
        if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
            QSKIP("a real notification server runs on this bus");
        m_server = std::make_unique<TNotificationServer>();
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), m_server.get(),
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void cleanup()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        m_server.reset();
    }

    void bodyIsEscaped()
    {
        QCOMPARE(
            TAlarmNotifier::BodyText(QStringLiteral("<b>Tea</b> & cake"), QStringLiteral("07:00")),
            QStringLiteral("&lt;b&gt;Tea&lt;/b&gt; &amp; cake\nThe time now is 07:00"));
    }

    void aRingingAlarmIsAnnounced()
    {
        TNotificationServer &server = *m_server;

        TManualClock clock;
        TClockOverride override(clock);
        clock.SetNow(EncodeDateTime(QDate(2026, 3, 14), QTime(6, 30)));
        const IXMLConfigType doc = ParseConfig("<Config><Alarm/></Config>");
        const IXMLAlarmInfoType alarm = doc->Alarm()->Add();
        alarm->SetTitle(QStringLiteral("Wake up"));
        alarm->SetTime(clock.Now());
        alarm->Occurence()->SetKind(0);

        const TDataPaths paths;
        TStatusMessage status;
        TSoundPlayer player;
        TAlarmList ringing(*doc, paths, status, player);
        TAlarmNotifier notifier;
        NotifyRingingAlarms(ringing, notifier);
        CheckAlarms(*doc, ringing);
        QTRY_COMPARE(server.Received.size(), 1);
        QCOMPARE(
            server.Received.first(),
            QStringLiteral("Alarm|Wake up\nThe time now is %1|2").arg(AlarmTimeText(clock.Now())));
        QCOMPARE(server.Replaces.first(), 0u);
        QCOMPARE(server.Actions, (QStringList{QStringLiteral("snooze"), QStringLiteral("Snooze"),
                                              QStringLiteral("stop"), QStringLiteral("Stop")}));
        const uint id = server.NextId;
        // The server's answer crosses the bus: actions count only once it arrived.
        QTRY_COMPARE(notifier.NotificationId(alarm), id);

        // Its Snooze does what the window's button does, and the notification goes.
        server.InvokeAction(id + 100, QStringLiteral("snooze")); // not ours
        server.InvokeAction(id, QStringLiteral("snooze"));
        QTRY_VERIFY(!ringing.IsRinging(alarm));
        QCOMPARE(DateTimeToMSecs(alarm->Time()),
                 DateTimeToMSecs(EncodeDateTime(QDate(2026, 3, 14), QTime(6, 35))));
        QTRY_COMPARE(server.Closed, QList<uint>{id});

        // The ended ringing leaves nothing behind; the next one is a notification
        // of its own, and Stop from the list withdraws it.
        QCOMPARE(notifier.TrackedCount(), size_t{0});
        clock.SetNow(alarm->Time());
        CheckAlarms(*doc, ringing);
        QTRY_COMPARE(server.Received.size(), 2);
        QCOMPARE(server.Replaces.last(), 0u);
        const uint second = server.NextId;
        QTRY_COMPARE(notifier.NotificationId(alarm), second);
        ringing.Stop(alarm);
        QTRY_COMPARE(server.Closed, (QList<uint>{id, second}));
        QCOMPARE(doc->Alarm()->Count(), 0);
        QCOMPARE(notifier.TrackedCount(), size_t{0});
        // An action on a withdrawn notification does nothing.
        server.InvokeAction(second, QStringLiteral("stop"));
        QTest::qWait(100);
    }

    // A ringing that ends before the server has answered: the notification
    // is closed once its id arrives, and nothing is kept of it.
    void aRingingEndedBeforeTheAnswerIsClosedAndForgotten()
    {
        TNotificationServer &server = *m_server;
        const IXMLConfigType doc = ParseConfig("<Config><Alarm/></Config>");
        TAlarmNotifier notifier;
        for (int i = 0; i < 20; ++i) {
            const IXMLAlarmInfoType alarm = doc->Alarm()->Add();
            notifier.Notify(alarm, QStringLiteral("07:00"));
            notifier.Withdraw(alarm); // before any answer could arrive
        }
        QCOMPARE(notifier.TrackedCount(), size_t{20});
        QTRY_COMPARE(server.Closed.size(), 20);
        QCOMPARE(notifier.TrackedCount(), size_t{0});
    }

    // A missed alarm is told once, in plain text, without actions: it no
    // longer rings, so there is nothing to snooze or stop.
    void aMissedAlarmIsReported()
    {
        TNotificationServer &server = *m_server;
        const TDateTime occasion = EncodeDateTime(QDate(2026, 3, 14), QTime(5, 0));
        TAlarmNotifier notifier;
        notifier.NotifyMissed(QStringLiteral("Tea & <b>cake</b>"), occasion);
        QTRY_COMPARE(server.Received.size(), 1);
        QCOMPARE(server.Received.first(),
                 QStringLiteral("Missed alarm: Tea & <b>cake</b> (at %1)||1")
                     .arg(AlarmTimeText(occasion)));
        QCOMPARE(server.Replaces.first(), 0u);
        QVERIFY(server.Actions.isEmpty());
    }
};

QTEST_MAIN(AlarmNotifyTest)
#include "AlarmNotifyTest.moc"
