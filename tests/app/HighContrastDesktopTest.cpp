// The main window follows the desktop's high contrast: the standard look turns
// into the high-contrast one and back as the desktop asks, a look the user
// chose stays. The portal stand-in serves a session bus of this test's own,
// set before anything in the process talks D-Bus.

#include "app/MainF.h"
#include "base/components/ThemeF.h"
#include "tests/app/ShellEnvironment.h"
#include "tests/support/FakePortal.h"

#include <QTest>

#include <memory>

class HighContrastDesktopTest : public QObject {
    Q_OBJECT
    static inline TPrivateBus *s_bus = nullptr;
    std::unique_ptr<TShellEnvironment> m_env;
    TFakePortal m_portal;

public:
    static void UsePrivateBus(TPrivateBus &bus)
    {
        s_bus = &bus;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(s_bus && !s_bus->Address().isEmpty());
        m_portal
            .Settings[{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast")}] =
            1u;
        QVERIFY(ServePortal(s_bus->Address(), QStringLiteral("portal"), m_portal));
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
    }

    void theStandardLookFollowsTheDesktop()
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<Theme>1</Theme>", "<Theme>0</Theme>");
        m_env->Load(bytes);
        auto form = m_env->MakeMainForm(false);
        QTRY_COMPARE(CurrentThemeLook(), HighContrastTheme);
        QDBusConnection portalBus =
            QDBusConnection::connectToBus(s_bus->Address(), QStringLiteral("portal"));
        m_portal.Change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
                        0u, portalBus);
        QTRY_COMPARE(CurrentThemeLook(), 0);
        m_portal.Change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
                        1u, portalBus);
        QTRY_COMPARE(CurrentThemeLook(), HighContrastTheme);
        // The setting itself stays the user's: the file still says Standard.
        QCOMPARE(m_env->Document().Configuration()->Theme(), 0);
    }

    void aChosenLookStays()
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<Theme>1</Theme>", "<Theme>2</Theme>");
        m_env->Load(bytes);
        auto form = m_env->MakeMainForm(false);
        QTest::qWait(300);
        QCOMPARE(CurrentThemeLook(), 2);
    }
};

int main(int argc, char **argv)
{
    TPrivateBus bus;
    HighContrastDesktopTest::UsePrivateBus(bus);
    QApplication app(argc, argv);
    HighContrastDesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HighContrastDesktopTest.moc"
