#include "base/ClockU.h"
#include "tests/support/TestNeeds.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/PlatformActivitySourcesU.h"
#include "worktimer/X11ActivitySourceU.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// Real input on the test's X display (Xvfb), made with xdotool through XTEST.
class X11ActivityTest : public QObject {
    Q_OBJECT
    TX11ActivitySource *m_source = nullptr;
    QList<int> m_kinds;
    QList<std::uint32_t> m_ago;

    static void Xdotool(const QStringList &args)
    {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), args), 0);
    }
    void ResetReports()
    {
        // Past the source's report spacing, so the next input reports at once.
        QTest::qWait(300);
        QCoreApplication::processEvents();
        m_kinds.clear();
    }

private Q_SLOTS:
    void init()
    {
        m_source = new TX11ActivitySource;
        QVERIFY(m_source->Start());
        connect(m_source, &TActivitySource::Activity, this, [this](int kind, std::uint32_t agoMs) {
            m_kinds << kind;
            m_ago << agoMs;
        });
        ResetReports();
    }
    void cleanup()
    {
        delete m_source;
        m_source = nullptr;
    }

    void relativeMotionIsMouse()
    {
        Xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("7"),
                 QStringLiteral("5")});
        QTRY_VERIFY_WITH_TIMEOUT(m_kinds.contains(MouseActivityKind), 5000);
        QVERIFY(!m_kinds.contains(KeybActivityKind));
    }

    void clickIsMouse()
    {
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(m_kinds.contains(MouseActivityKind), 5000);
        QVERIFY(!m_kinds.contains(KeybActivityKind));
    }

    void typingIsKeyboard()
    {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("ab")});
        QTRY_VERIFY_WITH_TIMEOUT(m_kinds.contains(KeybActivityKind), 5000);
        QVERIFY(!m_kinds.contains(MouseActivityKind));
    }

    // An absolute XTEST move makes no raw event; the idle time of the
    // XScreenSaver extension still reveals it at the next poll.
    void absoluteMotionIsCaughtByIdleTime()
    {
        m_source->Poll(); // starts a fresh poll interval
        QTest::qWait(1100);
        QCoreApplication::processEvents();
        m_kinds.clear();
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")});
        QTest::qWait(200);
        m_source->Poll();
        QCOMPARE(m_kinds, QList<int>{MouseActivityKind});
    }

    // Samples may be far apart: input found after a pause is reported at its
    // moment, not as fresh and not dropped.
    void inputBeforeALongPauseKeepsItsMoment()
    {
        m_source->Poll();
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("250")});
        QTest::qWait(2500);
        m_ago.clear();
        m_kinds.clear();
        m_source->Poll();
        QCOMPARE(m_kinds, QList<int>{MouseActivityKind});
        QVERIFY2(m_ago.front() >= 2300 && m_ago.front() < 5000,
                 qPrintable(QString::number(m_ago.front())));
    }

    void noInputNoReport()
    {
        m_source->Poll();
        QTest::qWait(1200);
        m_source->Poll();
        QCOMPARE(m_kinds, QList<int>{});
    }

    // The hook as the main window starts it: reports reach the activity state.
    void hookFeedsInputActivity()
    {
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        QObject window;
        TActivityHook hook(PlatformActivitySources);
        hook.SetMainWindow(&window);
        QVERIFY(hook.SetHook());
        QVERIFY(!hook.SourceDescription().isEmpty());
        const std::uint32_t before = hook.Activity().LastKeybActivity();
        QTest::qWait(20);
        Xdotool({QStringLiteral("key"), QStringLiteral("x")});
        QTRY_VERIFY_WITH_TIMEOUT(hook.Activity().LastKeybActivity() != before, 5000);
        hook.UnsetHook();
        QVERIFY(hook.SourceDescription().isEmpty());
    }

    // Under Wayland the X server sees only its own clients: it is never the source there.
    void waylandSessionDoesNotWatchX11()
    {
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        TActivityHook hook(PlatformActivitySources);
        const bool started = hook.SetHook();
        QVERIFY(!started || hook.SourceDescription() != m_source->Description());
        hook.UnsetHook();
        qunsetenv("WAYLAND_DISPLAY");
    }
};

} // namespace

BRISKEN_QTEST_GUILESS_MAIN_NEEDING(X11ActivityTest, TTestNeed::Display)
#include "X11ActivityTest.moc"
