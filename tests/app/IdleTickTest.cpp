// The main tick of the whole program while it is hidden: it sleeps until
// something is due and still does everything in the same second as a tick
// every second would.
#include "tests/app/ShellEnvironment.h"
#include "tests/support/ManualClock.h"

#include "alarms/AlarmF.h"
#include "alarms/AlarmListU.h"
#include "alarms/AlarmsPageF.h"
#include "app/MainF.h"
#include "base/ClockU.h"
#include "base/SchedulerU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "timesync/TimeSyncU.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// 2026-01-01 00:00:00 UTC (the manual clock's start) in seconds since 1970.
constexpr qint64 StartSecond = 1'767'225'600;

class IdleTickTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;
    // Status messages with the second (from the start) they appeared in.
    std::vector<std::pair<QString, qint64>> m_shown;
    int m_wakes = 0;

    qint64 Second() const { return m_clock.UtcMSecs() / 1000 - StartSecond; }

    void Start(const QByteArray &configuration, const QByteArray &alarms = "<Alarm/>",
               const QByteArray &sounds = "<TickEverySecond>0</TickEverySecond>")
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<Autosave>1</Autosave>", configuration);
        bytes.replace("<Alarm/>", alarms);
        bytes.replace("<TickEverySecond>0</TickEverySecond>", sounds);
        bytes.replace("<SyncFrequency>1</SyncFrequency>", "<SyncFrequency>0</SyncFrequency>");
        m_env->Load(bytes);
        m_form = m_env->MakeMainForm(true);
        QObject::connect(&m_env->Status(), &TStatusMessage::Changed, this,
                         [this](const QString &text) {
                             if (!text.isEmpty())
                                 m_shown.emplace_back(text, Second());
                         });
        m_wakes = 0;
    }

    // Lets time pass as the platform timer would: each wait ends exactly when
    // the scheduler asked for it.
    void Pass(qint64 ms)
    {
        const qint64 end = m_clock.UtcMSecs() + ms;
        for (;;) {
            const qint64 in = m_env->Scheduler().NextDueIn();
            if (in < 0 || m_clock.UtcMSecs() + in > end) {
                m_clock.Advance(end - m_clock.UtcMSecs());
                return;
            }
            m_clock.Advance(in);
            ++m_wakes;
            m_env->Scheduler().OnSchedulerTimer();
        }
    }

    // The seconds at which `text` was shown.
    std::vector<qint64> ShownAt(const QString &text) const
    {
        std::vector<qint64> at;
        for (const auto &[shown, second] : m_shown)
            if (shown == text)
                at.push_back(second);
        return at;
    }

private Q_SLOTS:
    void init()
    {
        // Ten seconds past the hour: the hourly window of the start is over.
        m_clock.SetUtcMSecs(StartSecond * 1000 + 10'000);
        SetClock(&m_clock);
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        m_shown.clear();
    }
    void cleanup()
    {
        m_form.reset();
        m_env.reset();
        SetClock(nullptr);
    }

    // On screen the tick runs for what the page shows: nothing on the Alarms
    // page or an empty Work Timer page, each second for the world clocks.
    void aShownWindowTicksForWhatItsPageShows()
    {
        Start("<Autosave>0</Autosave>");
        m_env->Document().WorldTime()->Add()->SetCaption(QStringLiteral("Tokyo"));
        m_env->Document().WorldTime()->Clock(0)->SetTimeZone(QStringLiteral("Asia/Tokyo"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        const auto wakesOnPage = [&](int page) {
            pages->setCurrentIndex(page);
            m_wakes = 0;
            Pass(60'000);
            return m_wakes;
        };
        // (The Time Sync page's clocks run on a task of their own.)
        for (const int page : {int(TMainForm::AlarmsPage), int(TMainForm::WorkTimerPage),
                               int(TMainForm::SoundsPage)}) {
            const int wakes = wakesOnPage(page);
            QVERIFY2(wakes <= 2, qPrintable(QStringLiteral("page %1: %2").arg(page).arg(wakes)));
        }
        QCOMPARE(wakesOnPage(TMainForm::WorldTimePage), 60);
        // The Time Sync page's clock wakes once a second (no real time known
        // yet), where it woke every 100 ms and its strip every 20 ms.
        const int syncWakes = wakesOnPage(TMainForm::TimeSyncPage);
        QVERIFY2(syncWakes >= 60 && syncWakes <= 63, qPrintable(QString::number(syncWakes)));
        // Minimised, only the steps' own needs count.
        m_form->showMinimized();
        QTRY_VERIFY(m_form->isMinimized());
        m_wakes = 0;
        Pass(60'000);
        QVERIFY2(m_wakes <= 2, qPrintable(QString::number(m_wakes)));
    }

    // Nothing to do: one wake a minute at most (the longest wait).
    void sleepsWhileNothingIsDue()
    {
        Start("<Autosave>0</Autosave>");
        Pass(3600'000 - 20'000); // up to 10 s before the full hour
        QVERIFY2(m_wakes <= 60, qPrintable(QString::number(m_wakes)));
        QVERIFY(m_shown.empty());
    }

    // Each arrives in its second after a long sleep: an alarm (which the
    // tick every second saw one second ahead), the hourly bell, the autosave.
    void alarmBellAndAutosaveArriveInTheirSecond()
    {
        // 2026-01-01 00:40:00 local = UTC (offset 0).
        Start("<Autosave>4</Autosave>",
              "<Alarm><AlarmInfo><Title>Tea</Title><Time>46023.0277777778</Time>"
              "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>");
        m_env->Document().Sounds()->SoundEveryHour()->SetKind(1);
        m_env->Scheduler().Realign();
        Pass(2 * 3600'000 + 2000);
        // 00:40:00 less the second of tolerance; the bell at 01:00:00 and
        // 02:00:00; an autosave every 30 minutes from the load that writes
        // only what changed: the file in the program's own form at the first,
        // the rung alarm at the second, nothing after.
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")), std::vector<qint64>{2399});
        QCOMPARE(ShownAt(QStringLiteral("For whom the bell tolls...")),
                 (std::vector<qint64>{3600, 7200}));
        QCOMPARE(ShownAt(QStringLiteral("Configuration saved")), (std::vector<qint64>{1810, 3610}));
        // A minute's wait at most, and a few seconds around each event.
        QVERIFY2(m_wakes < 140, qPrintable(QString::number(m_wakes)));
    }

    // A synchronisation that falls due during the sleep asks the server in
    // its second (here a loopback port, from the test's environment).
    void syncSlotArrivesInItsSecond()
    {
        Start("<Autosave>0</Autosave>");
        const IXMLTimeSyncType sync = m_env->Document().TimeSync();
        sync->SetSyncFrequency(1);                                              // every hour
        sync->SetLastTimeSync(Clock().Now() - 50 * OneMinute + 25 * OneSecond); // due 00:10:35
        m_env->Scheduler().Realign();
        TTimeSync *engine = m_form->findChild<TTimeSync *>();
        QVERIFY(engine && !engine->SystemKeepsTime());
        Pass(624'500); // 00:10:34.5, off the minute's longest waits from 00:00:10
        QTest::qWait(100);
        QCOMPARE(engine->Status(), TSyncStatus::None);
        Pass(1000);
        QTRY_VERIFY(engine->Status() == TSyncStatus::Started ||
                    engine->Status() == TSyncStatus::Error);
        QVERIFY2(m_wakes < 30, qPrintable(QString::number(m_wakes)));
    }

    // The wall clock set during the sleep (the watch re-arms the scheduler):
    // forward close to an alarm, it rings in its second; set back twelve hours
    // after it rang and was stopped, the clock passes its moment again and it
    // rings nothing twice; the next day's occasion rings as ever.
    void wallClockSetDuringTheSleep()
    {
        Start("<Autosave>0</Autosave>",
              "<Alarm><AlarmInfo><Title>Call</Title><Time>46023.5</Time>"
              "<Occurence><Kind>1</Kind><Days Sunday=\"1\" Monday=\"1\" Tuesday=\"1\" "
              "Wednesday=\"1\" Thursday=\"1\" Friday=\"1\" Saturday=\"1\"/></Occurence>"
              "</AlarmInfo></Alarm>");
        Pass(20'000);
        m_clock.SetUtcMSecs(m_clock.UtcMSecs() + 12 * 3600'000 - 60'000); // 11:59:30
        m_env->Scheduler().Realign();
        Pass(120'000);
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")), std::vector<qint64>{43199});
        auto *ringing = m_form->findChild<TAlarmList *>();
        QVERIFY(ringing && ringing->Count() == 1);
        ringing->Stop(m_env->Document().Alarm()->AlarmInfo(0));
        m_clock.SetUtcMSecs(m_clock.UtcMSecs() - 12 * 3600'000); // back to 00:01:30
        m_env->Scheduler().Realign();
        Pass(12 * 3600'000); // past 12:00:00 again, to 12:01:30
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")).size(), size_t{1});
        Pass(24 * 3600'000);
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")),
                 (std::vector<qint64>{43199, 86400 + 43199}));
    }

    // The tick that should have run in the alarm's second runs three seconds
    // late (a slow disk under the autosave before it): the alarm still rings, once.
    void aTickThreeSecondsLateStillRings()
    {
        // 2026-01-01 00:40:00 local = UTC (offset 0).
        Start("<Autosave>0</Autosave>",
              "<Alarm><AlarmInfo><Title>Tea</Title><Time>46023.0277777778</Time>"
              "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>");
        Pass(2398'000 - 10'000); // to 00:39:58
        const qint64 in = m_env->Scheduler().NextDueIn();
        QVERIFY2(in > 0 && in < 2000, qPrintable(QString::number(in))); // 00:39:59.005
        m_clock.Advance(in + 3000); // the timer fires three seconds after its time
        m_env->Scheduler().OnSchedulerTimer();
        Pass(10'000);
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")), std::vector<qint64>{2402});
    }

    // The program starts one second after an alarm's moment (the computer
    // was just switched on): it rings at the start, not lost between the
    // last run's check and the first tick.
    void aStartOneSecondAfterTheMomentRings()
    {
        // Checked until 00:00:00 by the last run; the alarm at 00:00:09, now 00:00:10.
        Start("<Autosave>0</Autosave>",
              "<Alarm checkedUntil=\"1767225600000\"><AlarmInfo><Title>Tea</Title>"
              "<Time>46023.0001041667</Time><Occurence><Kind>0</Kind></Occurence>"
              "</AlarmInfo></Alarm>");
        QCOMPARE(m_env->Status().Text(), QStringLiteral("Alarm activated..."));
        QCOMPARE(m_form->findChild<TAlarmList *>()->Count(), 1);
        Pass(10'000);
        QVERIFY(ShownAt(QStringLiteral("Alarm activated...")).empty()); // once, at the start
        QCOMPARE(m_form->findChild<TAlarmList *>()->Count(), 1);
    }

    // A timer started while the tick sleeps counts from its next second on;
    // stopped, the tick sleeps again.
    void timerStartedDuringTheSleepCountsEverySecond()
    {
        Start("<Autosave>0</Autosave>");
        m_env->Document().WorkTime()->Add()->SetTitle(QStringLiteral("Report"));
        Pass(90'000);
        const int asleep = m_wakes;
        QVERIFY(asleep <= 2);
        const IXMLProjectType project = m_env->Document().WorkTime()->Items().front();
        project->SetKind(0);
        project->SetMouseActivity(0);
        project->SetKeybActivity(0);
        project->SetTimeWorked(0);
        project->SetTimeNow(0);
        project->SetStatus(1);
        m_env->Scheduler().Realign(); // as the page's button (a key or click) does
        Pass(30'000);
        QCOMPARE(project->TimeWorked(), 30);
        project->SetStatus(0);
        m_env->Scheduler().Realign();
        const int before = m_wakes;
        Pass(300'000);
        QVERIFY2(m_wakes - before <= 6, qPrintable(QString::number(m_wakes - before)));
    }

    // What the user confirms while the window is hidden takes effect after the
    // click (a dialog's OK) or without any input event at all (a tray menu
    // shown by the desktop over D-Bus). The sleep is re-armed once it has:
    // the new alarm rings in its second, the timer counts from the next one.
    void changesMadeFromTheTrayRearmTheSleep()
    {
        Start("<Autosave>0</Autosave>");
        m_env->Scheduler().RearmOnUserInput(); // as the program does
        m_env->Document().WorkTime()->Add()->SetTitle(QStringLiteral("Report"));
        const IXMLProjectType project = m_env->Document().WorkTime()->Items().front();
        project->SetKind(0);
        project->SetMouseActivity(0);
        project->SetKeybActivity(0);
        Pass(30'000);                 // 00:00:40
        m_env->Scheduler().Realign(); // the long wait, as the platform timer holds it now
        const QTimer &timer = m_env->Scheduler().Timer();
        QVERIFY(timer.isActive() && timer.interval() > 20'000);

        m_form->TrayMenu()->findChild<QAction *>(QStringLiteral("TrayAddAlarmItem"))->trigger();
        auto *page = qobject_cast<TAlarmsPage *>(m_form->PageContent(TMainForm::AlarmsPage));
        TAlarmForm *dialog = page->AlarmForm();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->findChild<QLineEdit *>(QStringLiteral("TitleEdit"))->setText(QStringLiteral("Tea"));
        dialog->findChild<QDateTimeEdit *>(QStringLiteral("StartDTP"))->setTime(QTime(0, 1));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OkButton")),
                          Qt::LeftButton);
        QCOMPARE(m_env->Document().Alarm()->Items().size(), size_t{1});
        QCoreApplication::processEvents();
        // Due one second ahead, at 00:00:59.
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 19'005);

        // The tray's item for the timer, as a desktop's menu triggers it.
        Q_EMIT m_form->TrayMenu()->aboutToShow();
        QAction *item = m_form->TrayMenu()->findChild<QAction *>(QStringLiteral("TrayTimerItem"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(project->Status(), 1);
        QCoreApplication::processEvents();
        QVERIFY(timer.isActive());
        QVERIFY2(timer.interval() <= 1000, qPrintable(QString::number(timer.interval())));
        Pass(20'000);
        QCOMPARE(ShownAt(QStringLiteral("Alarm activated...")), std::vector<qint64>{59});
        QCOMPARE(project->TimeWorked(), 20); // the ticks of 00:00:40 to 00:00:59
    }
};

} // namespace

QTEST_MAIN(IdleTickTest)
#include "IdleTickTest.moc"
