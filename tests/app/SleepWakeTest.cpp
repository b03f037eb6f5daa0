// The main window through a sleep (told by a logind stand-in, or found by the
// clock gap), the alarms it missed, and a desktop session's end that does not come.
#include "tests/support/FakeLogind.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestNeeds.h"
#include "tests/worktimer/FakeActivitySource.h"

#include "alarms/AlarmListU.h"
#include "alarms/AlarmRecordU.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmWakeU.h"
#include "alarms/MissedAlarmsU.h"
#include "app/MainF.h"
#include "base/ClockU.h"
#include "base/SleepWatchU.h"
#include "tests/app/ShellEnvironment.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/ProcessNamesU.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr qint64 Hour = 3'600'000;

TDateTime At(int day, int h, int m)
{
    return EncodeDateTime(QDate(2026, 3, day), QTime(h, m));
}

qint64 Seconds(const IXMLASessionType &s)
{
    return (DateTimeToMSecs(s->Finished()) - DateTimeToMSecs(s->Started())) / 1000;
}

class SleepWakeTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    std::unique_ptr<TFakeLogind> m_logind;
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;
    TFakeActivitySource *m_source = nullptr;

    void Tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
    }
    // A shown main window, its input watch on a fake, sleep told by logind or not.
    void MakeForm(bool logind)
    {
        if (logind) {
            m_logind = std::make_unique<TFakeLogind>();
            QVERIFY(m_logind->Registered());
            m_env->WatchSleepOn(TFakeLogind::ClientBus());
        }
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        // The seconds pass by Tick alone: the scheduler's own timer would also
        // run the main tick whenever a wait below lets the event loop run.
        for (const auto &task : m_env->Scheduler().Tasks())
            m_env->Scheduler().SetTaskEnabled(task.get(), false);
        auto *hook = m_form->findChild<TActivityHook *>();
        hook->SetSourceFactory([this] {
            auto source = std::make_unique<TFakeActivitySource>();
            m_source = source.get();
            TActivitySources sources;
            sources.push_back(std::move(source));
            return sources;
        });
        QVERIFY(hook->SetHook());
        if (logind)
            QTRY_VERIFY(m_env->Sleep().HoldsInhibitor());
    }
    IXMLProjectType AddProject(const QString &title, int kind, int keyb)
    {
        const IXMLProjectType p = m_env->Document().WorkTime()->Add();
        p->SetTitle(title);
        p->SetKind(kind);
        p->SetKeybActivity(keyb);
        p->SetMouseActivity(0);
        p->SetStatus(kind == 0 ? 1 : 0);
        p->SetTimeWorked(0);
        p->SetTimeNow(0);
        if (kind == 1)
            p->ProgramsRunning()->Add(ProgramNameOfFile(QCoreApplication::applicationFilePath()));
        return p;
    }
    IXMLAlarmInfoType AddAlarm(const QString &title, TDateTime time, int kind)
    {
        const IXMLAlarmInfoType a = m_env->Document().Alarm()->Add();
        a->SetTitle(title);
        a->SetTime(time);
        a->SetSound(QString());
        a->Occurence()->SetKind(kind);
        SetAlarmDays(*a, {true, true, true, true, true, true, true});
        return a;
    }
    // The computer sleeps `ms` and wakes; with logind it is told before and after.
    void SleepFor(qint64 ms, bool logind)
    {
        if (logind) {
            m_logind->SendPrepareForSleep(true);
            QTRY_VERIFY(m_env->Sleep().Asleep());
        }
        m_clock.Sleep(ms);
        if (logind) {
            m_logind->SendPrepareForSleep(false);
            QTRY_VERIFY(!m_env->Sleep().Asleep());
        }
    }
    TAlarmList *Ringing() { return m_form->findChild<TAlarmList *>(); }

    // The real moment (UTC seconds) of a local time of the manual clock.
    qint64 UtcSecondsOf(TDateTime local) const
    {
        return m_clock.UtcMSecs() / 1000 + std::llround((local - m_clock.Now()) * 86400);
    }

private Q_SLOTS:
    void init()
    {
        SetClock(&m_clock);
        m_clock.SetTickCount(1'000'000);
        m_clock.SetNow(At(16, 1, 0));
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        m_env->Load(m_env->ShippedConfig());
    }
    void cleanup()
    {
        m_form.reset();
        m_source = nullptr;
        m_env.reset();
        m_logind.reset();
        SetClock(nullptr);
    }

    void sessionsAcrossASleep_data()
    {
        QTest::addColumn<bool>("logind");
        QTest::newRow("told by logind") << true;
        QTest::newRow("found by the clock gap") << false;
    }
    // A manual timer, an automatic one that wants typing and one that wants only
    // its program: each session ends when the sleep began; after the wake the
    // manual one counts on in a new session, the typing from before the sleep
    // is not recent, and the program's timer starts afresh.
    void sessionsAcrossASleep()
    {
        QFETCH(bool, logind);
        MakeForm(logind);
        const IXMLProjectType typing = AddProject(QStringLiteral("Typing"), 1, 1);
        const IXMLProjectType program = AddProject(QStringLiteral("Program"), 1, 0);
        m_source->Emit(KeybActivityKind);
        Tick(); // the automatic timers start
        const IXMLProjectType manual = AddProject(QStringLiteral("By hand"), 0, 0);
        for (int i = 0; i < 600; ++i) {
            m_source->Emit(KeybActivityKind);
            Tick();
        }
        QCOMPARE(typing->Status(), 1);
        const TDateTime asleep = m_clock.Now();
        if (logind) {
            // Saved before the sleep, while the lock was held.
            m_logind->SendPrepareForSleep(true);
            QTRY_VERIFY(m_env->Sleep().Asleep());
            QVERIFY(!m_logind->LockHeld());
            const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
            for (int i = 0; i < 3; ++i) {
                const IXMLProjectType p = saved->WorkTime()->Project(i);
                QCOMPARE(p->WorkSessions()->Count(), 1);
                QCOMPARE(DateTimeToMSecs(p->WorkSessions()->ASession(0)->Finished()),
                         DateTimeToMSecs(asleep));
            }
            Tick(2); // between the save and the sleep nothing counts
            m_clock.Sleep(8 * Hour - 2000);
            m_logind->SendPrepareForSleep(false);
            QTRY_VERIFY(!m_env->Sleep().Asleep());
        } else {
            m_clock.Sleep(8 * Hour);
        }
        const TDateTime wake = m_clock.Now();
        Tick(60);

        for (const IXMLProjectType &p : {manual, typing, program}) {
            QVERIFY(p->WorkSessions()->Count() >= 1);
            const IXMLASessionType first = p->WorkSessions()->ASession(0);
            QCOMPARE(Seconds(first), qint64(600));
            QCOMPARE(DateTimeToMSecs(first->Finished()), DateTimeToMSecs(asleep));
        }
        QCOMPARE(manual->Status(), 1);
        QCOMPARE(manual->TimeWorked(), 60);
        QCOMPARE(manual->TimeNow(), 660);
        QCOMPARE(typing->Status(), 0);
        QCOMPARE(typing->TimeNow(), 600);
        QCOMPARE(typing->WorkSessions()->Count(), 1);
        QCOMPARE(program->Status(), 1);
        QCOMPARE(program->TimeNow(), 600 + 59); // started at the first evaluation after the wake

        m_form->RunExitSteps(false);
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        const IXMLProjectType byHand = saved->WorkTime()->Project(2);
        QCOMPARE(byHand->WorkSessions()->Count(), 2);
        QCOMPARE(DateTimeToMSecs(byHand->WorkSessions()->ASession(1)->Started()),
                 DateTimeToMSecs(wake));
        QCOMPARE(Seconds(byHand->WorkSessions()->ASession(1)), qint64(60));
    }

    void missedAlarmsAtTheWake_data() { sessionsAcrossASleep_data(); }
    // Asleep from 01:00 to 09:00: the alarm of 08:55 rings now, the one of 05:00
    // is marked in the list until the user has seen the page.
    void missedAlarmsAtTheWake()
    {
        QFETCH(bool, logind);
        MakeForm(logind);
        const IXMLAlarmInfoType late = AddAlarm(QStringLiteral("Late"), At(16, 8, 55), 0);
        const IXMLAlarmInfoType early = AddAlarm(QStringLiteral("Early"), At(1, 5, 0), 1);
        Tick();
        SleepFor(8 * Hour, logind);
        Tick();
        QVERIFY(Ringing()->IsRinging(late));
        QVERIFY(!Ringing()->IsRinging(early));
        QCOMPARE(DateTimeToMSecs(ReadMissedAt(*early).value_or(0)), DateTimeToMSecs(At(16, 5, 0)));
        QVERIFY(!ReadMissedAt(*late));

        // The mark is in the Alarms page until the user has looked at it.
        auto *list = m_form->PageContent(TMainForm::AlarmsPage)
                         ->findChild<QTreeWidget *>(QStringLiteral("AlarmsListView"));
        QCOMPARE(list->topLevelItem(1)->text(0),
                 QStringLiteral("Early (missed at %1)").arg(AlarmTimeText(At(16, 5, 0))));
        QVERIFY(list->topLevelItem(1)->font(0).bold());
        m_form->CommonTBXItemClick(m_form->NavigationItem(TMainForm::AlarmsPage));
        QVERIFY(ReadMissedAt(*early)); // on screen now
        m_form->CommonTBXItemClick(m_form->NavigationItem(TMainForm::WorkTimerPage));
        QVERIFY(!ReadMissedAt(*early));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Early"));
        QVERIFY(!list->topLevelItem(1)->font(0).bold());
        QCOMPARE(m_env->Document().Alarm()->Count(), 2);
    }

    void aWakeJustAfterAnAlarmRingsIt_data() { sessionsAcrossASleep_data(); }
    // The computer wakes a second and a half after an alarm's moment, between
    // what a catch-up of older moments and the tick's own second would see:
    // it rings, once.
    void aWakeJustAfterAnAlarmRingsIt()
    {
        QFETCH(bool, logind);
        MakeForm(logind);
        const IXMLAlarmInfoType alarm = AddAlarm(QStringLiteral("Wake"), At(16, 9, 0), 1);
        Tick();                                   // 01:00:01
        SleepFor(8 * Hour - 1000 + 1500, logind); // to 09:00:01.5
        Tick(3);
        QVERIFY(Ringing()->IsRinging(alarm));
        QVERIFY(!ReadMissedAt(*alarm));
        Ringing()->Stop(alarm);
        Tick(3);
        QVERIFY(!Ringing()->IsRinging(alarm));
    }

    // The computer is set to wake two minutes before the next alarm, follows
    // every change of the alarms and of the option, and does not suspend
    // while the alarm rings after the wake.
    void theComputerWakesForTheNextAlarmAndStaysUpWhileItRings()
    {
        // A waker that records what it was asked.
        struct TRecords {
            std::vector<qint64> Armed;
            int Clears = 0;
        };
        class TRecordingWaker final : public TWaker {
        public:
            explicit TRecordingWaker(std::shared_ptr<TRecords> records)
                : m_records(std::move(records))
            {}
            bool Start() override { return true; }
            void Arm(qint64 at) override { m_records->Armed.push_back(at); }
            void Clear() override { ++m_records->Clears; }
            QString Description() const override { return QStringLiteral("test waker"); }

        private:
            std::shared_ptr<TRecords> m_records;
        };
        const auto records = std::make_shared<TRecords>();
        TAlarmWake::OverridePlatformWakers([records] {
            TWakers wakers;
            wakers.push_back(std::make_unique<TRecordingWaker>(records));
            return wakers;
        });

        const IXMLAlarmInfoType alarm = AddAlarm(QStringLiteral("Wake"), At(16, 9, 0), 1);
        MakeForm(true);
        QTRY_COMPARE(records->Armed.size(), std::size_t(1));
        QCOMPARE(records->Armed.back(), UtcSecondsOf(At(16, 9, 0)) - TAlarmWake::LeadSeconds);
        Tick(3);
        QCOMPARE(records->Armed.size(), std::size_t(1)); // unchanged: nothing sent

        // Edited: the wake-up moves with it.
        alarm->SetTime(At(16, 8, 0));
        Tick();
        QCOMPARE(records->Armed.back(), UtcSecondsOf(At(16, 8, 0)) - TAlarmWake::LeadSeconds);

        // The computer sleeps through to the alarm and wakes for it: while it
        // rings, logind is asked not to suspend; afterwards the next day's
        // occasion is set.
        SleepFor(7 * Hour - 4000 + 1500, true); // to 08:00:00.5
        Tick(2);
        QVERIFY(Ringing()->IsRinging(alarm));
        QTRY_COMPARE(m_logind->HeldLocks(QStringLiteral("block")), 1);
        Ringing()->Stop(alarm);
        // Given back at once; the answer that brought it goes with the next events.
        QTRY_COMPARE(m_logind->HeldLocks(QStringLiteral("block")), 0);
        Tick();
        QCOMPARE(records->Armed.back(), UtcSecondsOf(At(17, 8, 0)) - TAlarmWake::LeadSeconds);

        // The option off: nothing stays set.
        const int clears = records->Clears;
        m_env->Document().Configuration()->SetWakeForAlarms(0);
        Q_EMIT m_form->SettingsChanged();
        QCOMPARE(records->Clears, clears + 1);
        TAlarmWake::OverridePlatformWakers([] { return TWakers{}; });
    }

    // The program did not run from 05:00 to 08:00 (as the last check in the
    // file says): the alarm of 07:57 rings at the start, the one-time alarm of
    // 06:00 stays in the list, marked.
    void missedAlarmsAtTheStart()
    {
        TXMLConfigType &doc = m_env->Document();
        m_clock.SetNow(At(16, 5, 0));
        SetAlarmsCheckedUntil(doc, m_clock.UtcMSecs());
        const IXMLAlarmInfoType late = AddAlarm(QStringLiteral("Late"), At(16, 7, 57), 1);
        const IXMLAlarmInfoType old = AddAlarm(QStringLiteral("Old"), At(16, 6, 0), 0);
        const IXMLAlarmInfoType coming = AddAlarm(QStringLiteral("Coming"), At(16, 9, 0), 0);
        m_clock.SetNow(At(16, 8, 0));
        MakeForm(false);
        QVERIFY(Ringing()->IsRinging(late));
        QVERIFY(!Ringing()->IsRinging(old));
        QVERIFY(ReadMissedAt(*old));
        QVERIFY(!ReadMissedAt(*coming));
        QCOMPARE(doc.Alarm()->Count(), 3);
        // The start's check notes how far it got: up to the second ahead. The
        // next second brings no occasion, and leaves the document as it is.
        const qint64 checked = m_clock.UtcMSecs() + 999;
        QCOMPARE(ReadAlarmsCheckedUntil(doc).value_or(0), checked);
        Tick();
        QCOMPARE(ReadAlarmsCheckedUntil(doc).value_or(0), checked);
    }

    // A document without the mark of the checks: nothing before the start
    // (but its last two seconds) is caught up, and the start marks
    // it, so that its first save holds the mark and the next start knows
    // where to catch up from.
    void unmarkedDocumentIsMarkedAtTheStart()
    {
        TXMLConfigType &doc = m_env->Document();
        const IXMLAlarmInfoType old = AddAlarm(QStringLiteral("Old"), At(16, 6, 0), 0);
        m_clock.SetNow(At(16, 8, 0));
        QVERIFY(!ReadAlarmsCheckedUntil(doc));
        MakeForm(false);
        QVERIFY(!Ringing()->IsRinging(old));
        QVERIFY(!ReadMissedAt(*old));
        QCOMPARE(ReadAlarmsCheckedUntil(doc).value_or(0), m_clock.UtcMSecs() + 999);
    }

    // The stand-in tells of a sleep that another program's lock called off:
    // nothing is lost, and counting goes on.
    void aCancelledSleepLosesNothing()
    {
        MakeForm(true);
        const IXMLProjectType manual = AddProject(QStringLiteral("By hand"), 0, 0);
        Tick(10);
        SleepFor(0, true);
        Tick(10);
        QCOMPARE(manual->TimeNow(), 20);
        QCOMPARE(manual->WorkSessions()->Count(), 1);
        QCOMPARE(manual->TimeWorked(), 10);
    }

    // The desktop session's end asks to save, then the session goes on (a
    // cancelled logout): the save holds the work so far, the timers run on
    // and see activity, the close button still hides, and Exit saves it all.
    void endOfSessionThatDoesNotCome()
    {
        MakeForm(false);
        const IXMLProjectType typing = AddProject(QStringLiteral("Typing"), 1, 1);
        m_source->Emit(KeybActivityKind);
        Tick(); // the automatic timer starts
        const IXMLProjectType manual = AddProject(QStringLiteral("By hand"), 0, 0);
        for (int i = 0; i < 100; ++i) {
            m_source->Emit(KeybActivityKind);
            Tick();
        }
        m_form->EndSession();
        QVERIFY(!m_form->ExitStepsDone());
        {
            const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
            for (int i = 0; i < 2; ++i) {
                const IXMLProjectType s = saved->WorkTime()->Project(i);
                QCOMPARE(s->TimeNow(), 100);
                QCOMPARE(s->Status(), 1);
                QCOMPARE(s->WorkSessions()->Count(), 1);
                QCOMPARE(Seconds(s->WorkSessions()->ASession(0)), qint64(100));
            }
        }
        QCOMPARE(manual->Status(), 1);
        QVERIFY(!m_form->close()); // MinimizeToTray is on: hidden, not ended
        QVERIFY(!m_form->ExitStepsDone());
        for (int i = 0; i < 50; ++i) {
            m_source->Emit(KeybActivityKind);
            Tick();
        }
        QCOMPARE(typing->Status(), 1);
        QCOMPARE(typing->TimeNow(), 150);
        m_form->ExitProgram();
        QVERIFY(m_form->ExitStepsDone());
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        for (int i = 0; i < 2; ++i) {
            const IXMLProjectType s = saved->WorkTime()->Project(i);
            QCOMPARE(s->TimeNow(), 150);
            QCOMPARE(s->WorkSessions()->Count(), 2);
            QCOMPARE(Seconds(s->WorkSessions()->ASession(0)), qint64(100));
            QCOMPARE(Seconds(s->WorkSessions()->ASession(1)), qint64(50));
        }
    }
};

} // namespace

BRISKEN_QTEST_MAIN_NEEDING(SleepWakeTest, TTestNeed::SessionBus)
#include "SleepWakeTest.moc"
