/*
 * Runs the D-Bus idle source against fake idle services that the tests put on the session bus, and
 * checks which activity signals come out. Each fake lives in a thread with its own bus connection,
 * so it can answer while the test thread blocks in Start(). A test brings the service up first,
 * starts the source, sets the fake's idle time through an atomic, calls Poll() and reads the
 * Activity signals from a spy.
 */
#include "tests/support/TestNeeds.h"
#include "worktimer/DBusIdleActivitySourceU.h"
#include "worktimer/InputActivityU.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Stand-ins for the desktop's idle services, served from a thread of their own
// so that the source's blocking first call gets its answer.
class TFakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::atomic<uint> idleSeconds{0};
public Q_SLOTS:
    uint GetSessionIdleTime() { return idleSeconds; }
};

class TFakeMutter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    std::atomic<qulonglong> idleMs{0};
public Q_SLOTS:
    // The return type decides the D-Bus signature: a 64-bit unsigned number here, a 32-bit one in
    // the screen saver fake.
    qulonglong GetIdletime() { return idleMs; }
};

class TServiceThread {
public:
    /// Takes `service` over; it is deleted in its thread.
    TServiceThread(QObject *service, const QString &name, const QString &path)
        : m_name(name)
        , m_service(service)
    {
        m_thread.start();
        service->moveToThread(&m_thread);
        // Blocks until the service thread has run the lambda, so m_ok is already settled when the
        // constructor returns and needs no lock. Such a call must come from another thread than
        // the object's own, or it deadlocks.
        QMetaObject::invokeMethod(
            service,
            [this, service, path] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_name);
                // A name that another process already owns makes this false, and the object is
                // then not exported either; the tests check Ok() before they go on.
                m_ok = bus.registerService(m_name) &&
                       bus.registerObject(path, service, QDBusConnection::ExportAllSlots);
            },
            Qt::BlockingQueuedConnection);
    }
    ~TServiceThread()
    {
        // The object is deleted in the thread it lives in, and this must come before quit(): with
        // the event loop gone, the blocking call would never return.
        QMetaObject::invokeMethod(
            m_service, [this] { delete m_service; }, Qt::BlockingQueuedConnection);
        QDBusConnection::disconnectFromBus(m_name);
        m_thread.quit();
        m_thread.wait();
    }
    bool Ok() const { return m_ok; }

private:
    QThread m_thread;
    QString m_name;
    QObject *m_service;
    bool m_ok = false;
};

class DBusIdleActivityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noServiceNoSource()
    {
        // With a real service on the bus Start() could succeed, and the expected failure would
        // prove nothing.
        if (QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.gnome.Mutter.IdleMonitor")) ||
            QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.ScreenSaver")))
            QSKIP("a real idle service runs on this bus");
        TDBusIdleActivitySource source;
        QVERIFY(!source.Start());
    }

    void screenSaverIdleTimeReportsBothKinds()
    {
        auto *fake = new TFakeScreenSaver;
        TServiceThread service(fake, QStringLiteral("org.freedesktop.ScreenSaver"),
                               QStringLiteral("/org/freedesktop/ScreenSaver"));
        QVERIFY(service.Ok());
        TDBusIdleActivitySource source;
        QVERIFY(source.Start());
        QSignalSpy spy(&source, &TActivitySource::Activity);
        fake->idleSeconds = 0; // input within the last second
        source.Poll();
        // An idle time does not tell mouse from keyboard, so one poll is expected to give two
        // signals, the mouse first.
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        QCOMPARE(spy.at(0).at(0).toInt(), int(MouseActivityKind));
        QCOMPARE(spy.at(1).at(0).toInt(), int(KeybActivityKind));
        spy.clear();
        fake->idleSeconds = 30; // idle: nothing to report
        QTest::qWait(50);
        source.Poll();
        // The absence of a signal cannot be waited for, so a late answer gets 300 ms to show up.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 0);
    }

    void mutterIdleTimeInMilliseconds()
    {
        auto *fake = new TFakeMutter;
        TServiceThread service(fake, QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                               QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
        QVERIFY(service.Ok());
        TDBusIdleActivitySource source;
        QVERIFY(source.Start());
        QSignalSpy spy(&source, &TActivitySource::Activity);
        // Leaves room for input after the start: with the poll at about 600 ms, an idle time of
        // 400 ms puts the input at about 200 ms.
        QTest::qWait(600);
        fake->idleMs = 400; // newer than the last poll: activity, at its moment
        source.Poll();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 3000);
        // The second argument is the age of the input in milliseconds. It cannot be below the
        // reported 400; the upper bound allows a slow bus one second more.
        const auto ago = spy.at(0).at(1).value<std::uint32_t>();
        QVERIFY2(ago >= 400 && ago < 1400, qPrintable(QString::number(ago)));
        spy.clear();
        QTest::qWait(300);
        fake->idleMs = 5000; // older than the last poll: none
        source.Poll();
        QTest::qWait(300);
        QCOMPARE(spy.count(), 0);
    }
};

} // namespace

BRISKEN_QTEST_GUILESS_MAIN_NEEDING(DBusIdleActivityTest, TTestNeed::SessionBus)
#include "DBusIdleActivityTest.moc"
