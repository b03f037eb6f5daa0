// A computer without a network, for real: the test runs itself in a network
// namespace of its own (only a loopback that is down), where every name
// lookup and every route fails as on an offline laptop. Nothing can leave it.

#include "base/ClockU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/support/ManualClock.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr char InNamespaceVar[] = "BRISKEN_TEST_OFFLINE_NAMESPACE";

std::unique_ptr<TTimeSync> NewEngine(TStatusMessage &status, const QString &server)
{
    return std::make_unique<TTimeSync>(server, std::make_unique<TFakeClockSetter>(), status, 3000);
}

void WaitIdle(TTimeSync &engine)
{
    QTRY_VERIFY_WITH_TIMEOUT(!engine.Worker().Busy() &&
                                 engine.Worker().PendingRequest() == TSyncRequest::None &&
                                 engine.Status() != TSyncStatus::Started,
                             20000);
}

QString Text(const QWidget &page, const char *name)
{
    return page.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class TOfflineSyncTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestsFailForLackOfANetwork()
    {
        // A numeric address (no route), a name (no name server), an IPv6 address.
        for (const char *server : {"192.0.2.1", "time.example.invalid", "[2001:db8::1]:123"}) {
            TStatusMessage status;
            auto engine = NewEngine(status, QLatin1String(server));
            QSignalSpy failed(engine.get(), &TTimeSync::OnFailed);
            engine->RequestGetTime();
            WaitIdle(*engine);
            const TSyncDetails details = engine->Details();
            QCOMPARE(details.Status, TSyncStatus::Error);
            QVERIFY2(details.NoNetwork, server);
            QCOMPARE(details.LastError, QStringLiteral("This computer has no network connection."));
            QTRY_COMPARE(failed.size(), 1);
            QCOMPARE(failed[0][0].toBool(), true);
        }
    }

    void theScheduleWaitsCalmlyAndBacksOff()
    {
        TManualClock clock;
        clock.SetNow(46000.5); // noon
        clock.SetTickCount(1000);
        TClockOverride use(clock);
        IXMLConfigType doc = NewConfig();
        doc->TimeSync()->SetSyncFrequency(2); // daily, never synchronised: due at once
        doc->TimeSync()->SetLastTimeSync(0);
        TStatusMessage status;
        auto engine = NewEngine(status, QStringLiteral("time.example.invalid"));
        TTimeSyncPage page(*engine, *doc,
                           qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/'));
        QSignalSpy failed(engine.get(), &TTimeSync::OnFailed);
        QSignalSpy moved(&page, &TTimeSyncPage::ScheduleChanged);

        // Each failed scheduled attempt waits twice as long for the next.
        qint64 wait = 30'000;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            page.CheckSyncSchedule();
            WaitIdle(*engine);
            QTRY_COMPARE(failed.size(), attempt);
            QCOMPARE(moved.size(), attempt);
            QCOMPARE(page.MsUntilSyncCheck(), wait);
            page.UpdateSyncClocks();
            QCOMPARE(Text(page, "SyncStatusLabel"),
                     QStringLiteral("Not synchronised yet (no network)"));
            const TDateTime retry = clock.Now() + double(wait) / MSecsPerDay;
            QCOMPARE(Text(page, "SyncErrorLabel"),
                     QStringLiteral("Brisken tries again at %1.")
                         .arg(QLocale().toString(TimeOf(retry), QLocale::ShortFormat)));
            // Nothing is asked before the wait is over.
            clock.Advance(static_cast<std::uint32_t>(wait - 1000));
            page.CheckSyncSchedule();
            QCOMPARE(engine->Worker().PendingRequest(), TSyncRequest::None);
            QCOMPARE(page.MsUntilSyncCheck(), 1000);
            clock.Advance(1000);
            wait *= 2;
        }
        QCOMPARE(page.RetryGate().Failures(), 3);

        // Asked by hand, the failure is an error with its reason, and the
        // schedule's spacing stays.
        page.SyncButtonClick();
        WaitIdle(*engine);
        QTRY_COMPARE(failed.size(), 4);
        page.UpdateSyncClocks();
        QCOMPARE(Text(page, "SyncStatusLabel"), QStringLiteral("Error"));
        QCOMPARE(Text(page, "SyncErrorLabel"),
                 QStringLiteral("This computer has no network connection."));
        QCOMPARE(page.RetryGate().Failures(), 3);

        // A wake or a network that came up: the schedule tries at once.
        page.NetworkMayBeBack();
        QCOMPARE(moved.size(), 4);
        QCOMPARE(page.MsUntilSyncCheck(), 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(InNamespaceVar)) {
        // Into a network namespace of its own: root may make one directly,
        // anyone else through a user namespace.
        qputenv(InNamespaceVar, "1");
        std::vector<char *> args{const_cast<char *>("unshare"),
                                 const_cast<char *>(geteuid() == 0 ? "-n" : "-rn")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("unshare", args.data());
        std::perror("unshare");
        return 1;
    }
    QApplication app(argc, argv);
    TOfflineSyncTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OfflineSyncTest.moc"
