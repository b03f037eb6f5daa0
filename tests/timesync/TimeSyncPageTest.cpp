/*
 * Tests the time sync page against a working engine, a local fake SNTP server and a fake clock
 * setter, reading results from the page's child widgets, found by object name. The page does not
 * tick by itself here: tests call UpdateSyncClocks, AnimateSyncStrip and CheckSyncSchedule by
 * hand, as a periodic task would. Requests run asynchronously, so a test that starts one has to
 * wait, mostly through WaitIdle, before it reads labels or counts. Each test starts from a new
 * configuration document, while one status object serves all engines. Schedule tests replace the
 * clock with a manual one, so that hours pass without waiting.
 */
#include "base/ClockU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "tests/support/FakeClockSetter.h"
#include "tests/support/ManualClock.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/SyncStripF.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TBehaviour = TFakeSntpServer::TBehaviour;

// With the variable unset the result is just "/", so the page would be given the root directory as
// its assets path.
QString AssetsDir()
{
    return qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/');
}

QString Loopback(std::uint16_t port)
{
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The engine takes ownership of the fake setter, which is out of direct reach afterwards. Tests
// that must make the setter fail or read its adjustments build their engine themselves.
std::unique_ptr<TTimeSync> NewEngine(TStatusMessage &status, const QString &server,
                                     int timeoutMs = 1500)
{
    return std::make_unique<TTimeSync>(server, std::make_unique<TFakeClockSetter>(), status,
                                       timeoutMs);
}

/// Runs the page's 100 ms task until the engine's request has ended.
void WaitIdle(TTimeSync &engine, TTimeSyncPage &page)
{
    // All three conditions are needed. A request that was handed over but not yet taken up shows
    // only as pending, and one the worker has finished may not have reached the engine's status
    // yet. On a timeout the macro records the failure and returns from this helper only, so the
    // calling test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!engine.Worker().Busy() &&
                                 engine.Worker().PendingRequest() == TSyncRequest::None &&
                                 engine.Status() != TSyncStatus::Started,
                             20000);
    // Runs once, after the wait, so that the labels the caller reads next reflect the ended
    // request.
    page.UpdateSyncClocks();
}

// Turns "12:13:14" into 12 * 3600 + 13 * 60 + 14 = 43994. Text without exactly two colons gives
// -1. The placeholder for an unknown time does have two colons, and as its parts are not numbers
// it gives 0.
int SecondsOf(const QString &text)
{
    // Whatever the locale's format, the display is hours, minutes and seconds.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    // left(2) keeps the digits of the seconds and drops what a locale may write after them, such
    // as an AM/PM mark, on which toInt would fail and return 0.
    return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].left(2).toInt();
}

} // namespace

// QtTest runs init before and cleanup after each test slot, and once for each row of a slot that
// has a _data function.
class TTimeSyncPageTest : public QObject {
    Q_OBJECT

private:
    // The page works on this document by reference: settings changed after the page was built
    // still count at its next schedule check. The pages are locals of the tests, so they are gone
    // before cleanup drops the document.
    IXMLConfigType m_doc;
    // Not renewed between tests; it outlives each engine that is given it.
    TStatusMessage m_status;

private Q_SLOTS:
    void init()
    {
        m_doc = NewConfig();
        // 0 as the last synchronisation means never, and 0 as the frequency means by hand only. No
        // test therefore sends a scheduled request unless it sets a frequency first.
        m_doc->TimeSync()->SetLastTimeSync(0);
        m_doc->TimeSync()->SetSyncFrequency(0);
    }

    void cleanup() { m_doc.reset(); }

    void ControlsCarryTheirNamesAndTexts()
    {
        // Nothing has to listen on this address, because the test makes no request.
        auto engine = NewEngine(m_status, QStringLiteral("127.0.0.1:9"));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        auto *getTime = page.findChild<QPushButton *>(QStringLiteral("GetTimeButton"));
        auto *sync = page.findChild<QPushButton *>(QStringLiteral("SyncButton"));
        QVERIFY(getTime && sync);
        QCOMPARE(getTime->text(), QStringLiteral("&Get Time"));
        QCOMPARE(sync->text(), QStringLiteral("S&ynchronize"));
        QCOMPARE(sync->toolTip(),
                 QStringLiteral("Synchronize your PC's clock. Internet connection needed."));
        for (const char *name : {"CrTimeLabel", "RealTimeLabel", "Label20", "Label23", "Label25",
                                 "Label26", "LastSyncLabel", "NextSyncLabel", "SyncStatusLabel"})
            QVERIFY2(page.findChild<QLabel *>(QLatin1String(name)), name);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("Label23"))->text(),
                 QStringLiteral("Change Time Zone Now"));
        auto *strip = page.findChild<TSyncStrip *>(QStringLiteral("SyncAni"));
        QVERIFY(strip);
        QCOMPARE(strip->size(), QSize(170, 12));
        // The pattern is the picture asset, a green-to-turquoise gradient.
        QCOMPARE(strip->Pattern().size(), QSize(170, 12));
        auto *patternImage = page.findChild<QLabel *>(QStringLiteral("PAniImg"));
        // The page is never shown in this test, so isVisible would be false for every child.
        // isHidden tells whether the label itself is hidden.
        QVERIFY(patternImage && patternImage->isHidden());
        QCOMPARE(patternImage->pixmap().toImage(), strip->Pattern().toImage());
        const QImage pattern = strip->Pattern().toImage();
        // Row 6 lies in the middle of the 12 pixel high picture. Its left end must be more green
        // than blue, and its right end, column 169, clearly bluer than the left.
        QVERIFY(qGreen(pattern.pixel(0, 6)) > qBlue(pattern.pixel(0, 6)));
        QVERIFY(qBlue(pattern.pixel(169, 6)) > qBlue(pattern.pixel(0, 6)) + 80);
    }

    void BeforeAnyRequestRealTimeIsUnknown()
    {
        auto engine = NewEngine(m_status, QStringLiteral("127.0.0.1:9"));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        TManualClock clock;
        // The clock counts in days, so .5 is noon, and 13 * 60 + 14 = 794 seconds are added as a
        // fraction of a day.
        clock.SetNow(46000.5 + (13 * 60 + 14) / 86400.0); // 12:13:14
        // Declared after the clock it refers to, so it is destroyed first when the test ends.
        TClockOverride use(clock);
        page.UpdateSyncClocks();
        const QString crTime = page.findChild<QLabel *>(QStringLiteral("CrTimeLabel"))->text();
        QCOMPARE(SecondsOf(crTime), 12 * 3600 + 13 * 60 + 14);
        QVERIFY2(!crTime.contains(QLatin1String("UTC")), qPrintable(crTime));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("RealTimeLabel"))->text(),
                 QStringLiteral("- - : - - : - -"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"))->text(), QString());
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("SyncErrorLabel"))->isHidden());
    }

    void AnErrorsReasonIsWrittenOnThePage()
    {
        // The server answers at once, but with the kiss-o'-death.
        TFakeSntpServer server(TBehaviour::Stratum0);
        auto engine = NewEngine(m_status, Loopback(server.Port()));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        // Children count as visible only when their window is shown, and the checks on the reason
        // label below use isVisible.
        page.show();
        auto *status = page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"));
        auto *reason = page.findChild<QLabel *>(QStringLiteral("SyncErrorLabel"));
        page.UpdateSyncClocks();
        QCOMPARE(status->text(), QString());
        QVERIFY(!reason->isVisible());
        page.GetTimeButtonClick();
        WaitIdle(*engine, page);
        QCOMPARE(status->text(), QStringLiteral("Error"));
        QVERIFY(reason->isVisible());
        // Compared with the engine's own text, so the wording is not fixed here. The check for
        // non-empty text that follows keeps two empty strings from passing as equal.
        QCOMPARE(reason->text(), engine->Details().LastError);
        QVERIFY(!reason->text().isEmpty());
        // A later success takes the reason away.
        TFakeSntpServer good(TBehaviour::Good);
        // The same engine and page go on with another server, so the label still holds the old
        // error when the good answer comes.
        engine->SetServer(Loopback(good.Port()));
        page.GetTimeButtonClick();
        WaitIdle(*engine, page);
        QCOMPARE(status->text(), QStringLiteral("Finished"));
        QVERIFY(!reason->isVisible());
    }

    void LinksWithoutASettingsProgramSaySo()
    {
        // An empty directory as the whole PATH makes sure that no settings program is found,
        // whatever the machine has installed.
        QTemporaryDir emptyBin;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", emptyBin.path().toUtf8());
        auto engine = NewEngine(m_status, QStringLiteral("127.0.0.1:9"));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        QSignalSpy problems(&page, &TTimeSyncPage::ProblemReported);
        QTest::mouseClick(page.findChild<QLabel *>(QStringLiteral("Label23")), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QLabel *>(QStringLiteral("Label26")), Qt::LeftButton);
        // Restored before the checks, because a failed check returns from the test at once and
        // would leave later tests with the empty PATH.
        qputenv("PATH", oldPath);
        // No event loop runs between the clicks and this line, so the page has to report the
        // problem within the click itself.
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0][0].toString().contains(QLatin1String("time zone")));
        QVERIFY(problems[1][0].toString().contains(QLatin1String("network")));
    }

    void GetTimeShowsRealTimeAheadByTheOffset()
    {
        // The offset is in microseconds: the server's time is 5 s ahead.
        TFakeSntpServer server(TBehaviour::Good, 5'000'000);
        auto engine = NewEngine(m_status, Loopback(server.Port()));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("GetTimeButton")),
                          Qt::LeftButton);
        WaitIdle(*engine, page);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"))->text(),
                 QStringLiteral("Finished"));
        const int cr = SecondsOf(page.findChild<QLabel *>(QStringLiteral("CrTimeLabel"))->text());
        const int real =
            SecondsOf(page.findChild<QLabel *>(QStringLiteral("RealTimeLabel"))->text());
        // Adding a day before the remainder keeps the difference right across midnight: 23:59:58
        // is 86398 and 00:00:03 is 3, and (3 - 86398 + 86400) % 86400 = 5.
        const int diff = (real - cr + 86400) % 86400;
        // Both displays show whole seconds only and the offset is a measured value, so the
        // difference may be one second off either way.
        QVERIFY2(diff >= 4 && diff <= 6, qPrintable(QString::number(diff)));
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("RealTimeInfoLabel"))
                    ->text()
                    .contains(QLatin1String("stratum 2")));
        QCOMPARE(server.Requests(), 1);
    }

    // The clocks ask to be redrawn when one of their seconds changes: the
    // computer's at its full second, the real time 300 ms later (its offset
    // is 5.3 s), and never while both are current.
    void ClocksWakeWhenOneOfTheirSecondsChanges()
    {
        TFakeSntpServer server(TBehaviour::Good, 5'300'000);
        auto engine = NewEngine(m_status, Loopback(server.Port()));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("GetTimeButton")),
                          Qt::LeftButton);
        WaitIdle(*engine, page);
        QVERIFY(engine->ClockOffset() != OffsetUnknown);
        // Counts redraws, not loop rounds. Three seconds with two changes each give about six, and
        // one more or less is allowed for where the period begins and ends within a second.
        int changes = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 3000) {
            const qint64 need = page.MsUntilClocksChange();
            // Each display changes once a second, so the nearest change is never more than 1000 ms
            // away. 0 means that a display is already out of date.
            QVERIFY2(need >= 0 && need <= 1000, qPrintable(QString::number(need)));
            if (need > 0) {
                QTest::qWait(static_cast<int>(need));
                // The moment it named: a display is behind now.
                QCOMPARE(page.MsUntilClocksChange(), 0);
                continue;
            }
            ++changes;
            // Redrawing must bring both displays up to date. If the time left stayed at 0, the
            // loop would count the same change again and again.
            page.UpdateSyncClocks();
            QVERIFY(page.MsUntilClocksChange() > 0);
        }
        // Two displays whose seconds begin 300 ms apart: two changes a second.
        QVERIFY2(changes >= 5 && changes <= 7, qPrintable(QString::number(changes)));
    }

    void StripShowsExactlyWhileStartedAndKeepsItsPhase()
    {
        // With no reply the request stays under way for the 800 ms timeout, long enough to watch
        // the strip, and then ends as an error.
        TFakeSntpServer server(TBehaviour::NoReply);
        auto engine = NewEngine(m_status, Loopback(server.Port()), 800);
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        page.show();
        auto *strip = page.findChild<TSyncStrip *>(QStringLiteral("SyncAni"));
        page.UpdateSyncClocks();
        QVERIFY(!strip->isVisible());
        // Without a request under way the animation call must leave the phase alone.
        page.AnimateSyncStrip();
        QCOMPARE(strip->Phase(), 0);

        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("SyncButton")),
                          Qt::LeftButton);
        // The click only hands the request over, so the status is waited for.
        QTRY_COMPARE(engine->Status(), TSyncStatus::Started);
        page.UpdateSyncClocks();
        QVERIFY(strip->isVisible());
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"))->text(),
                 QStringLiteral("Started"));
        // Each call moves the pattern by 2 while a request runs, so five calls lead from 0 to 10.
        for (int i = 0; i < 5; ++i)
            page.AnimateSyncStrip();
        QCOMPARE(strip->Phase(), 10);

        WaitIdle(*engine, page);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"))->text(),
                 QStringLiteral("Error"));
        QVERIFY(!strip->isVisible());
        // After the request has ended the phase is neither advanced nor set back to 0.
        page.AnimateSyncStrip();
        QCOMPARE(strip->Phase(), 10);
    }

    void StripCyclesInEightySixSteps()
    {
        TSyncStrip strip;
        // The phase grows by 2 a step: 85 steps reach 170, the strip's width, and the 86th returns
        // it to 0.
        for (int i = 0; i < 85; ++i)
            strip.Step();
        QCOMPARE(strip.Phase(), 170);
        strip.Step();
        QCOMPARE(strip.Phase(), 0);
    }

    void ScheduleLabelsAndDueRequest_data()
    {
        // A negative value stands for never synchronised; the test turns it into a stored 0.
        QTest::addColumn<double>("hoursAgo");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("requested");
        QTest::newRow("manual") << 5.0 << 0 << "Today"
                                << "Manually" << false;
        // 84 hours are 3.5 days, and 3.5 days of the week remain. Both labels drop the half day.
        QTest::newRow("weekly 3.5 days") << 84.0 << 3 << "3 days ago"
                                         << "In 3 days" << false;
        // Never synchronised with a frequency set means due at once: the next time reads "Today"
        // and a request goes out.
        QTest::newRow("never, hourly") << -1.0 << 1 << "Never"
                                       << "Today" << true;
        QTest::newRow("never, manual") << -1.0 << 0 << "Never"
                                       << "Manually" << false;
        // A frequency the program does not know is treated like 0, so it never starts a request.
        QTest::newRow("frequency 9") << -1.0 << 9 << "Never"
                                     << "Manually" << false;
    }

    void ScheduleLabelsAndDueRequest()
    {
        QFETCH(double, hoursAgo);
        QFETCH(int, frequency);
        QFETCH(QString, last);
        QFETCH(QString, next);
        QFETCH(bool, requested);
        // The server only has to count requests here, so it never answers.
        TFakeSntpServer server(TBehaviour::NoReply);
        auto engine = NewEngine(m_status, Loopback(server.Port()), 300);
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        TManualClock clock;
        TClockOverride use(clock);
        m_doc->TimeSync()->SetSyncFrequency(frequency);
        // The document stores days, hence the division: 84 hours ago is the current time minus
        // 3.5.
        m_doc->TimeSync()->SetLastTimeSync(hoursAgo < 0 ? 0.0 : clock.Now() - hoursAgo / 24.0);
        page.CheckSyncSchedule();
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("LastSyncLabel"))->text(), last);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("NextSyncLabel"))->text(), next);
        // Gives a request time to reach the server. The rows that expect none need the wait too,
        // or an unwanted request would go unnoticed.
        QTest::qWait(150);
        QCOMPARE(server.Requests(), requested ? 1 : 0);
    }

    void FailingDueSyncIsRetriedAfterThirtySeconds()
    {
        // The server answers at once, but with the kiss-o'-death.
        TFakeSntpServer server(TBehaviour::Stratum0);
        auto engine = NewEngine(m_status, Loopback(server.Port()));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        TManualClock clock;
        TClockOverride use(clock);
        m_doc->TimeSync()->SetSyncFrequency(2);
        // Checks at seconds 0 to 29. Only the first one sends a request. After the last round the
        // clock stands at second 30, where the check below the loop may try again.
        for (int second = 0; second < 30; ++second) {
            page.CheckSyncSchedule();
            WaitIdle(*engine, page);
            // Lets signals that are still queued arrive before the manual clock moves on.
            QCoreApplication::processEvents();
            clock.Advance(1000);
        }
        QCOMPARE(engine->Status(), TSyncStatus::Error);
        QCOMPARE(server.Requests(), 1);
        // A real error after a real attempt is shown as one, even unasked.
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("SyncStatusLabel"))->text(),
                 QStringLiteral("Error"));
        page.CheckSyncSchedule();
        WaitIdle(*engine, page);
        QCOMPARE(server.Requests(), 2);
    }

    void RefusedSettingWaitsForTheNextSlot()
    {
        // Hourly and never synchronised: due at once. The server answers, the
        // clock setting is refused (as polkit does when the prompt is cancelled).
        TFakeSntpServer server(TBehaviour::Good);
        // The failure is set before the engine takes the setter over.
        auto setter = std::make_unique<TFakeClockSetter>();
        setter->SetFailure(QStringLiteral("The clock was not set: permission was refused."));
        TTimeSync engine(Loopback(server.Port()), std::move(setter), m_status, 1500);
        TTimeSyncPage page(engine, *m_doc, AssetsDir());
        TManualClock clock;
        TClockOverride use(clock);
        m_doc->TimeSync()->SetSyncFrequency(1);
        page.CheckSyncSchedule();
        WaitIdle(engine, page);
        QCoreApplication::processEvents();
        QCOMPARE(engine.Status(), TSyncStatus::Error);
        // 239 steps of 15 s end at second 3585, still inside the hour. Unlike an unusable answer,
        // a refused setting is not tried again after 30 s; the step to 3600 below opens the next
        // hourly slot.
        for (int seconds = 15; seconds < 3600; seconds += 15) {
            clock.Advance(15000);
            page.CheckSyncSchedule();
        }
        QTest::qWait(100);
        QCOMPARE(server.Requests(), 1);
        clock.Advance(15000);
        page.CheckSyncSchedule();
        WaitIdle(engine, page);
        QCOMPARE(server.Requests(), 2);
    }

    void SystemThatKeepsTheTimeIsLeftAlone()
    {
        TFakeSntpServer server(TBehaviour::Good, 2'000'000);
        auto owned = std::make_unique<TFakeClockSetter>();
        // The engine owns the setter, so this pointer is valid only as long as the engine lives.
        TFakeClockSetter *setter = owned.get();
        TTimeSync engine(Loopback(server.Port()), std::move(owned), m_status, 1500);
        TTimeSyncPage page(engine, *m_doc, AssetsDir());
        page.show();
        auto *note = page.findChild<QLabel *>(QStringLiteral("SystemSyncLabel"));
        QVERIFY(note && note->isHidden());
        // Hourly and never synchronised would be due at once, so the missing request below is the
        // effect of the system's own synchronisation.
        m_doc->TimeSync()->SetSyncFrequency(1);

        page.SetSystemSync(TSystemSync::Synchronized);
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QLatin1String("only measures")));
        page.CheckSyncSchedule();
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("NextSyncLabel"))->text(),
                 QStringLiteral("By the system"));
        QTest::qWait(150);
        QCOMPARE(server.Requests(), 0);

        // Synchronize still measures, so the page shows the real time.
        page.SyncButtonClick();
        WaitIdle(engine, page);
        QCOMPARE(engine.Status(), TSyncStatus::Finished);
        // The request finished and gave an offset, yet the setter was not asked to change the
        // clock.
        QVERIFY(setter->Adjustments().empty());
        QVERIFY(engine.ClockOffset() != OffsetUnknown);

        page.SetSystemSync(TSystemSync::Off);
        QVERIFY(note->isHidden());
        // The document still counts as never synchronised, so once the system no longer keeps the
        // time, the hourly schedule is due and sets the clock once.
        page.CheckSyncSchedule();
        WaitIdle(engine, page);
        QCOMPARE(setter->Adjustments().size(), 1u);
    }

    void UnreadableLastSyncCountsAsJustSynchronised()
    {
        // Replaces the document from init, before the page is built on it. The unreadable time
        // counts as now, so the daily schedule is due tomorrow and sends nothing.
        m_doc = ParseConfig("<Config><TimeSync><LastTimeSync>garbage</LastTimeSync>"
                            "<SyncFrequency>2</SyncFrequency></TimeSync></Config>");
        auto engine = NewEngine(m_status, QStringLiteral("127.0.0.1:9"));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        page.CheckSyncSchedule();
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("LastSyncLabel"))->text(),
                 QStringLiteral("Today"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("NextSyncLabel"))->text(),
                 QStringLiteral("Tomorrow"));
        QCOMPARE(engine->Worker().PendingRequest(), TSyncRequest::None);
        QCOMPARE(engine->Status(), TSyncStatus::None);
    }

    void SyncCompletedRecordsTheMomentAndStopsTheSchedule()
    {
        TFakeSntpServer server(TBehaviour::Good, 1'000'000);
        auto engine = NewEngine(m_status, Loopback(server.Port()));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        // The page writes the last synchronisation into the document when this signal reaches it,
        // and the schedule then counts from that moment.
        connect(engine.get(), &TTimeSync::OnSynchronized, &page, &TTimeSyncPage::SyncCompleted);
        m_doc->TimeSync()->SetSyncFrequency(1);
        page.CheckSyncSchedule();
        QTRY_COMPARE_WITH_TIMEOUT(server.Requests(), 1, 5000);
        // The value starts at 0, and a current date is tens of thousands of days, so anything
        // above 1 shows that the moment was recorded.
        QTRY_VERIFY_WITH_TIMEOUT(m_doc->TimeSync()->LastTimeSync() > 1.0, 5000);
        // 5.0 / 86400 is five seconds in days. No manual clock is in use here, so Clock() gives
        // the running time.
        QVERIFY(std::abs(m_doc->TimeSync()->LastTimeSync() - Clock().Now()) < 5.0 / 86400);
        page.CheckSyncSchedule();
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("LastSyncLabel"))->text(),
                 QStringLiteral("Today"));
        QTest::qWait(100);
        QCOMPARE(server.Requests(), 1);
    }

    void ChangeTimeZoneNowOpensTheDateTimeSettings()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("args.txt"));
        QFile script(bin.filePath(QStringLiteral("gnome-control-center")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        // Without the execute permission the script could not be started.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

        auto engine = NewEngine(m_status, QStringLiteral("127.0.0.1:9"));
        TTimeSyncPage page(*engine, *m_doc, AssetsDir());
        QSignalSpy problems(&page, &TTimeSyncPage::ProblemReported);
        QTest::mouseClick(page.findChild<QLabel *>(QStringLiteral("Label23")), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QLabel *>(QStringLiteral("Label26")), Qt::LeftButton);
        qputenv("PATH", oldPath);
        QCOMPARE(problems.size(), 0);
        // Reads the file anew at each call and gives an empty result until the script has created
        // it. The scripts run as separate processes, so the check below has to repeat it.
        const auto logged = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Each link started its desktop's settings panel with the fixed argument.
        QTRY_VERIFY(logged().contains("datetime\n") && logged().contains("network\n"));
        // "datetime" and "network" with their line ends are 9 + 8 = 17 bytes, so there was no
        // further start or argument. The two lines may come in either order.
        QCOMPARE(logged().size(), qsizetype(17));
    }
};

// Provides main with the application object that widgets need. The moc include below is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TTimeSyncPageTest)
#include "TimeSyncPageTest.moc"
