// The desktop's wish for high contrast, read from a stand-in for the desktop
// portal on a bus of the test's own (so that no other test's window sees it).

#include "base/DesktopContrastU.h"
#include "tests/support/FakePortal.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <utility>

// The tests put the fake portal and the watcher on two connections to one private bus, so that the
// settings travel as real messages. The connection names "portal" and "client" come back in each
// test and each row, which is why every run ends by disconnecting both.
class DesktopContrastTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateBus> m_private;
    QString m_address;

    // Qt keeps connections by name: a name still open gives the old connection back, and a new one
    // is made only after disconnectFromBus.
    QDBusConnection Connect(const QString &name)
    {
        return QDBusConnection::connectToBus(m_address, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_private = std::make_unique<TPrivateBus>();
        m_address = m_private->Address();
        QVERIFY(!m_address.isEmpty());
    }
    void cleanupTestCase() { m_private.reset(); }

    void readsTheDesktopsWish_data()
    {
        QTest::addColumn<bool>("portal");
        QTest::addColumn<QVariant>("contrast");
        QTest::addColumn<QVariant>("gnome");
        QTest::addColumn<bool>("high");
        // An invalid QVariant stands for a setting the portal does not have. That is not the same
        // as QVariant(0u) or QVariant(false), which are answers.
        const QVariant none;
        QTest::newRow("no portal") << false << none << none << false;
        QTest::newRow("portal, nothing set") << true << none << none << false;
        QTest::newRow("high contrast") << true << QVariant(1u) << none << true;
        QTest::newRow("no preference") << true << QVariant(0u) << none << false;
        QTest::newRow("GNOME's own") << true << none << QVariant(true) << true;
        QTest::newRow("GNOME's, off") << true << none << QVariant(false) << false;
        // Where the portal has its own setting, it is the desktop's answer.
        QTest::newRow("the portal's wins") << true << QVariant(0u) << QVariant(true) << false;
    }
    void readsTheDesktopsWish()
    {
        QFETCH(bool, portal);
        QFETCH(QVariant, contrast);
        QFETCH(QVariant, gnome);
        QFETCH(bool, high);
        QDBusConnection serverBus = Connect(QStringLiteral("portal"));
        TFakePortal fake;
        if (contrast.isValid())
            fake.Settings[{QStringLiteral("org.freedesktop.appearance"),
                           QStringLiteral("contrast")}] = contrast;
        if (gnome.isValid())
            fake.Settings[{QStringLiteral("org.gnome.desktop.a11y.interface"),
                           QStringLiteral("high-contrast")}] = gnome;
        // In the "no portal" row nobody owns the service name, so the watcher's calls can only
        // fail, and it must stay at false without a signal.
        if (portal) {
            QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
            QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                             &fake, QDBusConnection::ExportAllSlots));
        }
        {
            // The inner scope destroys the watcher and this connection object before "client" is
            // disconnected below, as a bus connection closes only when its last user is gone.
            QDBusConnection clientBus = Connect(QStringLiteral("client"));
            TDesktopContrast watch(clientBus);
            QSignalSpy changed(&watch, &TDesktopContrast::Changed);
            // Both answers (or errors) arrive; the start blocks nothing.
            QTest::qWait(300);
            QCOMPARE(watch.High(), high);
            // One signal for a change from the initial false to true, none where the answer is
            // false. In the row "the portal's wins" this also rules out a short turn to true and
            // back, whichever answer comes first.
            QCOMPARE(changed.size(), high ? 1 : 0);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        serverBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        serverBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    // The user turns high contrast on and off while the program runs.
    void followsTheDesktop()
    {
        QDBusConnection serverBus = Connect(QStringLiteral("portal"));
        TFakePortal fake;
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake,
                                         QDBusConnection::ExportAllSlots));
        {
            QDBusConnection clientBus = Connect(QStringLiteral("client"));
            TDesktopContrast watch(clientBus);
            QSignalSpy changed(&watch, &TDesktopContrast::Changed);
            // The first reads must be over before the setting changes, or the signal counted below
            // could come from them.
            QTest::qWait(200);
            QVERIFY(!watch.High());
            const QString appearance = QStringLiteral("org.freedesktop.appearance");
            fake.Change(appearance, QStringLiteral("contrast"), 1u, serverBus);
            // The news crosses the bus, so the test has to run the event loop until it arrives.
            QTRY_COMPARE(changed.size(), 1);
            QVERIFY(watch.High());
            QCOMPARE(changed.at(0).at(0).toBool(), true);
            // Another setting of the same group changes nothing.
            fake.Change(appearance, QStringLiteral("color-scheme"), 1u, serverBus);
            // Messages of one sender keep their order, so color-scheme has been dealt with by the
            // time contrast goes off. Two signals in all then leave none for color-scheme.
            fake.Change(appearance, QStringLiteral("contrast"), 0u, serverBus);
            QTRY_COMPARE(changed.size(), 2);
            QVERIFY(!watch.High());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }
};

// The watcher needs an event loop for the bus but no window, so the test also runs without a
// display.
QTEST_GUILESS_MAIN(DesktopContrastTest)
#include "DesktopContrastTest.moc"
