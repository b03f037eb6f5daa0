#include "tests/support/TestNeeds.h"
#include "tests/support/WaylandCompositor.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/PlatformActivitySourcesU.h"
#include "worktimer/WaylandIdleActivitySourceU.h"

#include "base/ClockU.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using TProtocol = TWaylandIdleActivitySource::TProtocol;

class WaylandIdleActivityTest : public QObject {
    Q_OBJECT

    // The compositors a user runs, and whether they offer the newer protocol
    // (sway 1.7 has only KWin's older one).
    void AddCases()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hasExt");
        QTest::newRow("sway") << int(TWaylandCompositor::TKind::Sway) << false;
        QTest::newRow("kwin") << int(TWaylandCompositor::TKind::KWin) << true;
    }

    // Input on the compositor's seat, one key each `delayMs`: wtype's keys,
    // or in KWin activity reported through its idle protocol.
    static bool Type(int kind, const QString &socket, int keys, int delayMs)
    {
        QProcess wtype;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        wtype.setProcessEnvironment(env);
        if (kind == int(TWaylandCompositor::TKind::KWin))
            wtype.start(QStringLiteral(KWIN_USER_ACTIVITY),
                        {QString::number(keys), QString::number(delayMs)});
        else
            wtype.start(QStringLiteral("wtype"), {QStringLiteral("-d"), QString::number(delayMs),
                                                  QString(keys, QLatin1Char('a'))});
        // The event loop runs meanwhile: the source hears the compositor.
        QElapsedTimer waited;
        waited.start();
        while (wtype.state() != QProcess::NotRunning && waited.elapsed() < 60000)
            QTest::qWait(20);
        return wtype.exitStatus() == QProcess::NormalExit && wtype.exitCode() == 0;
    }

    // Starts the row's compositor, named by WAYLAND_DISPLAY until the test
    // ends; why it cannot run here, or empty.
    QString Join(int kind)
    {
        m_compositor =
            std::make_unique<TWaylandCompositor>(static_cast<TWaylandCompositor::TKind>(kind));
        if (m_compositor->Why().isEmpty())
            qputenv("WAYLAND_DISPLAY", m_compositor->Socket().toLocal8Bit());
        return m_compositor->Why();
    }

    std::unique_ptr<TWaylandCompositor> m_compositor;

private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("WAYLAND_DISPLAY");
        m_compositor.reset();
    }

    void withoutWaylandNoSource()
    {
        qunsetenv("WAYLAND_DISPLAY");
        for (TProtocol p : {TProtocol::ExtIdleNotify, TProtocol::KdeIdle}) {
            TWaylandIdleActivitySource source(p);
            QVERIFY(!source.Start());
        }
    }

    void compositorOffersItsProtocol_data() { AddCases(); }
    void compositorOffersItsProtocol()
    {
        QFETCH(int, kind);
        QFETCH(bool, hasExt);
        const QString why = Join(kind);
        if (!why.isEmpty())
            BRISKEN_QSKIP_NEED(qPrintable(why));

        TWaylandIdleActivitySource ext(TProtocol::ExtIdleNotify);
        QCOMPARE(ext.Start(), hasExt);
        TWaylandIdleActivitySource kde(TProtocol::KdeIdle);
        QVERIFY(kde.Start());

        // The session's sources, as the program tries them: no idle service
        // on this bus, so the compositor's best protocol watches.
        qputenv("XDG_SESSION_TYPE", "wayland");
        TActivityHook hook(PlatformActivitySources);
        QVERIFY(hook.SetHook());
        QCOMPARE(hook.SourceDescription(), hasExt ? ext.Description() : kde.Description());
        QVERIFY(!hook.TellsKindsApart());
        hook.UnsetHook();
    }

    // Typing keeps the user active to the second, and the end of the typing is
    // known exactly once the compositor says "idle".
    void typingIsActivityUntilItsLastKey_data() { AddCases(); }
    void typingIsActivityUntilItsLastKey()
    {
        QFETCH(int, kind);
        QFETCH(bool, hasExt);
        const QString why = Join(kind);
        if (!why.isEmpty())
            BRISKEN_QSKIP_NEED(qPrintable(why));
        TActivityHook hook([hasExt] {
            TActivitySources sources;
            sources.push_back(std::make_unique<TWaylandIdleActivitySource>(
                hasExt ? TProtocol::ExtIdleNotify : TProtocol::KdeIdle));
            return sources;
        });
        QVERIFY(hook.SetHook());
        // Settle: a fresh watch says nothing until it knows.
        QTest::qWait(2500);
        const std::uint32_t before = Clock().TickCount();
        QVERIFY(Clock().TickCount() - hook.Activity().LastKeybActivity() > 1000);

        // The main tick polls once a second meanwhile.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &hook, &TActivityHook::PollActivity);
        poll.start(1000);
        QVERIFY(Type(kind, m_compositor->Socket(), 25, 160)); // about 4 s of typing
        const std::uint32_t lastKey = Clock().TickCount();
        const std::uint32_t seen = hook.Activity().LastKeybActivity();
        QVERIFY2(
            seen - before < 0x80000000u && lastKey - seen <= 1200,
            qPrintable(
                QStringLiteral("last seen %1 ms before the last key").arg(qint64(lastKey - seen))));
        QCOMPARE(hook.Activity().LastMouseActivity(), seen);

        // Idle again: the last input moves back to its moment.
        QTest::qWait(2500);
        const std::uint32_t settled = hook.Activity().LastKeybActivity();
        const auto off = static_cast<qint32>(lastKey - settled);
        QVERIFY2(off >= -100 && off <= 400,
                 qPrintable(QStringLiteral("%1 ms off the last key").arg(off)));
        hook.UnsetHook();
    }
};

} // namespace

BRISKEN_QTEST_GUILESS_MAIN_NEEDING(WaylandIdleActivityTest, TTestNeed::SessionBus)
#include "WaylandIdleActivityTest.moc"
