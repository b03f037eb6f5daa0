/*
 * Checks the ways of setting the computer to wake, and how TAlarmWake picks one and feeds it. The
 * helper program is run for real and its effect is read from the kernel's timer list, which takes
 * root. The KDE way talks to a fake service over a second connection to the session bus. The
 * choice and timing rules use recording wakers: a moment given to Follow comes out as an Arm or a
 * Clear in a shared record. Follow takes milliseconds, while the wakers take seconds since the
 * epoch.
 */
#include "alarms/AlarmWakeU.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestNeeds.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's alarm timers now, as seconds from now, read where the kernel
// lists every timer (root only).
std::vector<double> AlarmTimersIn()
{
    // An unreadable list gives an empty result, which looks the same as no timers. That is why the
    // tests first wait until a timer is seen before they check that it has gone.
    std::vector<double> in;
    QFile file(QStringLiteral("/proc/timer_list"));
    if (!file.open(QIODevice::ReadOnly))
        return in;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    // Captures the nanoseconds left, negative for a timer already overdue: "[in 3600000000000 to"
    // becomes 3600 seconds.
    static const QRegularExpression due(QStringLiteral("\\[in (-?\\d+) to"));
    // The time stands on the line after the one naming the function, so the loop ends one line
    // early to keep lines[i + 1] in range.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1String("alarmtimer_fired")))
            continue;
        const QRegularExpressionMatch m = due.match(lines[i + 1]);
        if (m.hasMatch())
            in.push_back(m.captured(1).toDouble() / 1e9);
    }
    return in;
}

// The ten seconds cover the time that passes between arming and reading. Moments used in one test
// must therefore lie well over ten seconds apart, as 3600, 5400 and 7200 do.
bool AlarmTimerAround(double seconds)
{
    for (double in : AlarmTimersIn())
        if (std::abs(in - seconds) < 10)
            return true;
    return false;
}

// The system's real clock, since the kernel's timers run by it and not by a manual clock.
qint64 NowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// A stand-in for KDE's power manager on the test bus.
class TFakePowerManagement : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.Solid.PowerManagement")
public:
    QStringList scheduled; // "service path timeout"
    QList<int> cleared;
    bool refuse = false;

public Q_SLOTS:
    uint scheduleWakeup(const QString &service, const QDBusObjectPath &path, qint64 timeout)
    {
        // After sendErrorReply Qt ignores the slot's return value, so the caller gets the error
        // and never the 0.
        if (refuse) {
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("no wake-ups here"));
            return 0;
        }
        scheduled << QStringLiteral("%1 %2 %3").arg(service, path.path()).arg(timeout);
        // The cookie is the number of wake-ups asked for so far: 1, then 2. Clearing takes nothing
        // off the list, so no cookie comes twice.
        return uint(scheduled.size());
    }
    void clearWakeup(int cookie) { cleared << cookie; }
};

// Records what it is asked, for the wake's own rules.
struct TRecords {
    // Shared between the test and the wakers, because the wakers themselves are handed over to
    // TAlarmWake.
    std::vector<std::optional<qint64>> Sent; // a moment, or none for a clear
};
class TRecordingWaker final : public TWaker {
public:
    TRecordingWaker(std::shared_ptr<TRecords> records, bool works)
        : m_records(std::move(records))
        , m_works(works)
    {
        if (!works)
            m_problem = QStringLiteral("cannot here.");
    }
    bool Start() override { return m_works; }
    void Arm(qint64 at) override { m_records->Sent.push_back(at); }
    void Clear() override { m_records->Sent.push_back(std::nullopt); }
    QString Description() const override { return QStringLiteral("recorder"); }
    // Plays a way that stops working after it had started. The reason is set before the signal, so
    // a listener that asks for it at once gets the new one.
    void Lose()
    {
        m_problem = QStringLiteral("gone.");
        Q_EMIT Lost();
    }

private:
    std::shared_ptr<TRecords> m_records;
    bool m_works;
};

class AlarmWakeTest : public QObject {
    Q_OBJECT

    static QString Root() { return ::geteuid() == 0 ? QString() : QStringLiteral("needs root"); }

    // The helper copied where an ordinary user can run it, with or without
    // its capability, and a script that starts it as "nobody".
    static QString OrdinaryUserHelper(const QTemporaryDir &dir, bool capability)
    {
        // QTemporaryDir creates its directory for the owner alone. Mode 0755 lets the user with id
        // 65534 reach the helper inside it.
        const QString helper = dir.path() + QStringLiteral("/brisken-wake");
        const QString script = dir.path() + QStringLiteral("/as-nobody");
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        if (!QFile::copy(QStringLiteral(BRISKEN_WAKE), helper))
            return {};
        // Done on the copy, as QFile::copy doesn't carry file capabilities over. A setcap that
        // can't be started also gives a non-zero result, and the caller then gets an empty path.
        if (capability && QProcess::execute(QStringLiteral("setcap"),
                                            {QStringLiteral("cap_wake_alarm+ep"), helper}) != 0)
            return {};
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // Both the shell and setpriv replace themselves by exec, so the process the waker starts
        // turns into the helper itself, with no other process in between.
        file.write("#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups " +
                   QFile::encodeName(helper) + "\n");
        // Writes the buffered text out, and Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        // Owner rights are enough: root runs the script, and only the helper runs as the other
        // user.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

private Q_SLOTS:
    void helperHoldsTheAlarmTimerUntilItsParentGoes()
    {
        if (!Root().isEmpty())
            QSKIP("the alarm timer needs CAP_WAKE_ALARM, which root has");
        // Held by pointer so that the test can destroy it midway and watch the timer go.
        auto waker = std::make_unique<THelperWaker>(QStringLiteral(BRISKEN_WAKE));
        QVERIFY2(waker->Start(), qPrintable(waker->Problem()));
        // Arm takes a moment since the epoch, while AlarmTimerAround takes the distance from now.
        waker->Arm(NowSeconds() + 3600);
        QTRY_VERIFY(AlarmTimerAround(3600));
        // Moved: one timer, at its new moment.
        waker->Arm(NowSeconds() + 7200);
        QTRY_VERIFY(AlarmTimerAround(7200));
        // Checked once the new moment has shown up, so a second timer left at the old one would be
        // seen here.
        QVERIFY(!AlarmTimerAround(3600));
        waker->Clear();
        QTRY_VERIFY(!AlarmTimerAround(7200));
        waker->Arm(NowSeconds() + 5400);
        QTRY_VERIFY(AlarmTimerAround(5400));
        // The program ends: the helper and its timer go with it.
        waker.reset();
        QTRY_VERIFY(!AlarmTimerAround(5400));
    }

    void helperAsAnOrdinaryUser_data()
    {
        QTest::addColumn<bool>("capability");
        QTest::newRow("without its capability") << false;
        QTest::newRow("with cap_wake_alarm+ep") << true;
    }
    void helperAsAnOrdinaryUser()
    {
        QFETCH(bool, capability);
        if (!Root().isEmpty())
            QSKIP("setcap and the change of user need root");
        // Declared before the waker, so the waker is gone by the time the directory with its
        // helper is removed.
        QTemporaryDir dir;
        const QString helper = OrdinaryUserHelper(dir, capability);
        QVERIFY(!helper.isEmpty());
        THelperWaker waker(helper);
        // The outcome must follow the capability: without it the start itself fails, before
        // anything is armed.
        QCOMPARE(waker.Start(), capability);
        if (!capability) {
            QVERIFY2(waker.Problem().contains(QLatin1String("CAP_WAKE_ALARM")),
                     qPrintable(waker.Problem()));
            return;
        }
        waker.Arm(NowSeconds() + 4000);
        QTRY_VERIFY(AlarmTimerAround(4000));
    }

    void missingHelperSaysSo()
    {
        THelperWaker waker(QStringLiteral("/nonexistent/brisken-wake"));
        QVERIFY(!waker.Start());
        QVERIFY(waker.Problem().contains(QLatin1String("not installed")));
    }

    void kdePowerManagement()
    {
        // A named connection has a unique name of its own on the bus, so the fake stands there as
        // another peer than the waker, which uses the default connection.
        QDBusConnection service =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakekde"));
        TFakePowerManagement fake;
        QVERIFY(service.registerObject(QStringLiteral("/org/kde/Solid/PowerManagement"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.kde.Solid.PowerManagement")));

        const QString me = QDBusConnection::sessionBus().baseService();
        {
            TKdePowerWaker waker;
            QVERIFY(waker.Start());
            const qint64 first = NowSeconds() + 3600;
            waker.Arm(first);
            QTRY_COMPARE(fake.scheduled.size(), 1);
            // The waker passes its own unique bus name, its object path and the moment itself. The
            // argument called timeout holds seconds since the epoch, not a span.
            QCOMPARE(fake.scheduled[0],
                     QStringLiteral("%1 /io/github/brisken/Brisken/Wake %2").arg(me).arg(first));
            waker.Arm(first + 60); // the first one goes
            QTRY_COMPARE(fake.scheduled.size(), 2);
            // The waker can only clear the first wake-up by the cookie 1 from its answer, so this
            // also shows that the answer was kept.
            QTRY_COMPARE(fake.cleared, QList<int>{1});
            waker.Clear();
            QTRY_COMPARE(fake.cleared, (QList<int>{1, 2}));

            // From here the service answers with an error. The waker must report itself lost and
            // pass on the service's own words as the problem.
            fake.refuse = true;
            QSignalSpy lost(&waker, &TWaker::Lost);
            waker.Arm(first);
            QTRY_COMPARE(lost.count(), 1);
            QVERIFY(waker.Problem().contains(QLatin1String("no wake-ups here")));
        }
        // The name has to leave the bus before the last waker starts, as that one must find no
        // power manager.
        service.unregisterService(QStringLiteral("org.kde.Solid.PowerManagement"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fakekde"));

        TKdePowerWaker absent;
        QVERIFY(!absent.Start());
        QVERIFY(!absent.Problem().isEmpty());
    }

    // The first way that works is used; without any, the option says why.
    void firstWorkingWayAndTheReasons()
    {
        TAlarmWake none([] {
            TWakers w;
            w.push_back(
                std::make_unique<THelperWaker>(QStringLiteral("/nonexistent/brisken-wake")));
            // Fails as well, as no power manager is registered on the test bus at this point.
            w.push_back(std::make_unique<TKdePowerWaker>());
            return w;
        });
        QSignalSpy changed(&none, &TAlarmWake::StateChanged);
        none.SetEnabled(true);
        // One signal for the whole search, not one for each way that failed. The problem text then
        // names both reasons.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!none.Works());
        QVERIFY(none.Problem().contains(QLatin1String("not installed")));
        QVERIFY(none.Problem().contains(QLatin1String("KDE")));
        // Off, it still knows whether it could work.
        TAlarmWake off([] {
            TWakers w;
            w.push_back(std::make_unique<THelperWaker>(QStringLiteral(BRISKEN_WAKE)));
            return w;
        });
        off.SetEnabled(false);
        // The helper built here can start for root only, so the expected answer depends on who
        // runs the test.
        QCOMPARE(off.Works(), ::geteuid() == 0);
    }

    // When the computer is set to wake, by the clock: two minutes before the
    // alarm, at the alarm itself within those two minutes, never for an
    // alarm due now; nothing sent while the moment stays.
    void followsTheNextAlarm()
    {
        TManualClock clock;
        TClockOverride override{clock};
        // Whole seconds, as the wakers get them. The manual clock stands still, so the moments
        // below can be compared exactly.
        const qint64 now = clock.UtcMSecs() / 1000;
        const auto records = std::make_shared<TRecords>();
        TRecordingWaker *made = nullptr;
        // The first way refuses to start, so the second must be taken. Both write to the same
        // records, so arming the wrong one would show up as well. The raw pointer is taken before
        // the move and is valid as long as wake owns the recorder.
        TAlarmWake wake([records, &made] {
            TWakers w;
            w.push_back(std::make_unique<TRecordingWaker>(records, false));
            auto recorder = std::make_unique<TRecordingWaker>(records, true);
            made = recorder.get();
            w.push_back(std::move(recorder));
            return w;
        });
        wake.Follow((now + 3600) * 1000); // before it is on: nothing
        QVERIFY(records->Sent.empty());
        wake.SetEnabled(true);
        QVERIFY(wake.Works());
        QCOMPARE(wake.Description(), QStringLiteral("recorder"));
        struct TCase {
            std::optional<qint64> Alarm; // seconds from now
            std::optional<qint64> Sent;  // seconds from now, none for a clear
            bool Sends;
        };
        // The order matters, since each case starts from what the one before left set. The first
        // repeats the 3600 given before turning on, and the fifth finds the clear of the fourth
        // already done. An alarm in 600 seconds is sent as 480, and one in 90 stays 90. Sent is
        // not looked at where Sends is false.
        const TCase cases[] = {
            {3600, 0, false}, // the same: nothing sent
            {600, 600 - 120, true},
            {90, 90, true},                      // within the lead: the alarm's own moment
            {0, std::nullopt, true},             // due now: no wake-up
            {std::nullopt, std::nullopt, false}, // cleared already
            {86400, 86400 - 120, true},
        };
        // The moment followed while it was off was remembered and sent on enabling.
        QCOMPARE(records->Sent.size(), std::size_t(1)); // set when turned on
        for (const TCase &c : cases) {
            const std::size_t before = records->Sent.size();
            wake.Follow(c.Alarm ? std::optional<qint64>((now + *c.Alarm) * 1000) : std::nullopt);
            QCOMPARE(records->Sent.size(), before + (c.Sends ? 1 : 0));
            if (!c.Sends)
                continue;
            // An empty Sent must match the empty entry that Clear() records, so a clear is told
            // apart from any moment.
            QCOMPARE(records->Sent.back(),
                     c.Sent ? std::optional<qint64>(now + *c.Sent) : std::nullopt);
        }
        // Lost: nothing works any more, and the option says why.
        QSignalSpy changed(&wake, &TAlarmWake::StateChanged);
        // Calls the recorder through the pointer kept in the factory, as TAlarmWake owns it.
        made->Lose();
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(!wake.Works());
        QCOMPARE(wake.Problem(), QStringLiteral("gone."));
    }
};

} // namespace

BRISKEN_QTEST_GUILESS_MAIN_NEEDING(AlarmWakeTest, TTestNeed::SessionBus)
#include "AlarmWakeTest.moc"
