// The desktop notification of a ringing alarm, received by a stand-in
// notification server on the test session bus.
#include "alarms/AlarmListU.h"
#include "alarms/AlarmNotifyU.h"
#include "alarms/AlarmU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "tests/support/ManualClock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

class TNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList Received; // "summary|body|urgency"

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName)
        Q_UNUSED(replacesId)
        Q_UNUSED(icon)
        Q_UNUSED(actions)
        Q_UNUSED(timeout)
        Received << summary + QLatin1Char('|') + body + QLatin1Char('|') +
                        QString::number(hints.value(QStringLiteral("urgency")).toInt());
        return static_cast<uint>(Received.size());
    }
};

class AlarmNotifyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodyIsEscaped()
    {
        QCOMPARE(
            TAlarmNotifier::BodyText(QStringLiteral("<b>Tea</b> & cake"), QStringLiteral("07:00")),
            QStringLiteral("&lt;b&gt;Tea&lt;/b&gt; &amp; cake\nThe time now is 07:00"));
    }

    void aRingingAlarmIsAnnounced()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
            QSKIP("a real notification server runs on this bus");
        TNotificationServer server;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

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
        ringing.Stop(alarm);
        QCOMPARE(doc->Alarm()->Count(), 0);
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
};

QTEST_MAIN(AlarmNotifyTest)
#include "AlarmNotifyTest.moc"
