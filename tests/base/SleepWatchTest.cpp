#include "base/SleepWatchU.h"
#include "tests/support/FakeLogind.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestNeeds.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr qint64 Hour = 3'600'000;

// The watch against a logind stand-in on the test run's own bus, and without
// any bus, on the manual clock.
class SleepWatchTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    std::unique_ptr<TFakeLogind> m_logind;

private Q_SLOTS:
    void init()
    {
        SetClock(&m_clock);
        m_logind = std::make_unique<TFakeLogind>();
        QVERIFY(m_logind->Registered());
    }
    void cleanup()
    {
        m_logind.reset();
        SetClock(nullptr);
    }

    // The lock is a delay lock on sleep; what the handlers of AboutToSleep do
    // happens while it is held, and it goes back right after. The wake takes a new one.
    void logindSleepAndWake()
    {
        TSleepWatch watch(TFakeLogind::ClientBus());
        QTRY_VERIFY(watch.HoldsInhibitor());
        QCOMPARE(m_logind->InhibitCalls(), 1);
        QCOMPARE(m_logind->LastInhibit().value(0), QStringLiteral("sleep"));
        QCOMPARE(m_logind->LastInhibit().value(3), QStringLiteral("delay"));
        QVERIFY(m_logind->LockHeld());

        bool heldDuringHandler = false;
        int sleeps = 0;
        connect(&watch, &TSleepWatch::AboutToSleep, this, [&] {
            heldDuringHandler = m_logind->LockHeld();
            ++sleeps;
        });
        QSignalSpy woke(&watch, &TSleepWatch::Woke);
        const qint64 sleptAt = m_clock.UtcMSecs();
        m_logind->SendPrepareForSleep(true);
        QTRY_COMPARE(sleeps, 1);
        QVERIFY(heldDuringHandler);
        QVERIFY(!m_logind->LockHeld());
        QVERIFY(!watch.HoldsInhibitor());
        QVERIFY(watch.Asleep());

        m_clock.Sleep(8 * Hour);
        m_logind->SendPrepareForSleep(false);
        QTRY_COMPARE(woke.count(), 1);
        QCOMPARE(woke.at(0).at(0).toLongLong(), sleptAt);
        QVERIFY(!watch.Asleep());
        QTRY_COMPARE(m_logind->InhibitCalls(), 2);
        QTRY_VERIFY(m_logind->LockHeld());
        // The gap of the sleep told of is no second wake.
        m_clock.Advance(1000);
        watch.CheckClockGap();
        QCOMPARE(woke.count(), 1);
    }

    // While an alarm rings, a block lock keeps the computer awake; it goes
    // back when the ringing ends, also when the answer comes after that end.
    void blockLockWhileWanted()
    {
        TSleepWatch watch(TFakeLogind::ClientBus());
        QTRY_VERIFY(watch.HoldsInhibitor());
        watch.BlockSleep(true);
        watch.BlockSleep(true); // asked once
        QTRY_VERIFY(watch.BlocksSleep());
        QCOMPARE(m_logind->HeldLocks(QStringLiteral("block")), 1);
        QCOMPARE(m_logind->LastInhibit(),
                 (QStringList{QStringLiteral("sleep"), QStringLiteral("Brisken"),
                              QStringLiteral("An alarm is ringing"), QStringLiteral("block")}));
        QVERIFY(m_logind->LockHeld()); // the delay lock is a lock of its own
        watch.BlockSleep(false);
        QVERIFY(!watch.BlocksSleep());
        QTRY_COMPARE(m_logind->HeldLocks(QStringLiteral("block")), 0);
        QVERIFY(m_logind->LockHeld());

        // Ended before the answer came: the lock is not kept.
        watch.BlockSleep(true);
        watch.BlockSleep(false);
        QTRY_COMPARE(m_logind->InhibitCalls(), 3);
        QTest::qWait(100);
        QVERIFY(!watch.BlocksSleep());
        QCOMPARE(m_logind->HeldLocks(QStringLiteral("block")), 0);
    }

    // A bus that refuses the lock: the sleep still shows as a gap between the
    // suspend-aware clock and the tick clock, dated at the last check before it.
    void refusedLockFallsBackToTheClockGap()
    {
        m_logind->SetRefuse(true);
        TSleepWatch watch(TFakeLogind::ClientBus());
        QTRY_COMPARE(m_logind->LastInhibit().value(0), QStringLiteral("sleep"));
        QTest::qWait(50);
        QVERIFY(!watch.HoldsInhibitor());
        QSignalSpy woke(&watch, &TSleepWatch::Woke);
        m_clock.Advance(1000);
        watch.CheckClockGap();
        const qint64 lastSeen = m_clock.UtcMSecs();
        m_clock.Advance(400);
        m_clock.Sleep(3 * Hour);
        m_clock.Advance(600);
        watch.CheckClockGap();
        QCOMPARE(woke.count(), 1);
        QCOMPARE(woke.at(0).at(0).toLongLong(), lastSeen);
    }

    // Without a bus: only a real gap is a wake. Setting the wall clock, a slow
    // tick or a short hiccup is none.
    void clockGapTable()
    {
        struct TCase {
            const char *Name;
            qint64 Awake;   // ms both clocks move
            qint64 Asleep;  // ms only the suspend-aware clock and the wall clock move
            qint64 WallSet; // ms the wall clock is set forward
            bool Wake;
        };
        const TCase cases[] = {
            {"a normal second", 1000, 0, 0, false},
            {"a late tick", 5000, 0, 0, false},
            {"the clock set ahead an hour", 1000, 0, Hour, false},
            {"a short hiccup", 1000, TSleepWatch::GapThresholdMs - 1, 0, false},
            {"a short sleep", 1000, TSleepWatch::GapThresholdMs, 0, true},
            {"a night", 300, 9 * Hour, 0, true},
        };
        for (const TCase &c : cases) {
            TSleepWatch watch(QDBusConnection(QStringLiteral("no-bus")));
            QSignalSpy woke(&watch, &TSleepWatch::Woke);
            const qint64 before = m_clock.UtcMSecs();
            m_clock.Advance(c.Awake);
            m_clock.Sleep(c.Asleep);
            m_clock.SetUtcMSecs(m_clock.UtcMSecs() + c.WallSet);
            watch.CheckClockGap();
            QVERIFY2(woke.count() == (c.Wake ? 1 : 0), c.Name);
            if (c.Wake)
                QVERIFY2(woke.at(0).at(0).toLongLong() == before, c.Name);
            QVERIFY2(!watch.HoldsInhibitor(), c.Name);
        }
    }

    // logind's wake got lost: the gap seen at the next check ends the sleep.
    void lostWakeEndsAtTheGap()
    {
        TSleepWatch watch(TFakeLogind::ClientBus());
        QTRY_VERIFY(watch.HoldsInhibitor());
        QSignalSpy woke(&watch, &TSleepWatch::Woke);
        m_logind->SendPrepareForSleep(true);
        QTRY_VERIFY(watch.Asleep());
        m_clock.Advance(1000);
        watch.CheckClockGap();
        QVERIFY(watch.Asleep()); // still in the sleep's delay
        m_clock.Sleep(Hour);
        m_clock.Advance(1000);
        watch.CheckClockGap();
        QCOMPARE(woke.count(), 1);
        QVERIFY(!watch.Asleep());
        QTRY_VERIFY(watch.HoldsInhibitor());
    }
};

} // namespace

BRISKEN_QTEST_GUILESS_MAIN_NEEDING(SleepWatchTest, TTestNeed::SessionBus)
#include "SleepWatchTest.moc"
