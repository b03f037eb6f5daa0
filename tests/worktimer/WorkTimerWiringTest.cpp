#include "FakeActivitySource.h"
#include "tests/support/ManualClock.h"

#include "app/MainF.h"
#include "app/OptionsF.h"
#include "base/ClockU.h"
#include "tests/app/ShellEnvironment.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/AwayQuestionF.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/WorkTimerPageF.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The work timers inside the real main window: first showing, main tick,
// activity watch, and the exit that records sessions before it saves.
class WorkTimerWiringTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;
    TFakeActivitySource *m_source = nullptr;

    TWorkTimerPage *Page()
    {
        return qobject_cast<TWorkTimerPage *>(m_form->PageContent(TMainForm::WorkTimerPage));
    }
    TActivityHook *Hook() { return m_form->findChild<TActivityHook *>(); }
    void Tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
    }
    // The watch started again as the window started it, with the fake in place
    // of the session's own sources.
    bool WatchWithFake()
    {
        Hook()->SetSourceFactory([this] {
            auto source = std::make_unique<TFakeActivitySource>();
            m_source = source.get();
            TActivitySources sources;
            sources.push_back(std::move(source));
            return sources;
        });
        return Hook()->SetHook();
    }

    // The question about time away, set to `minutes` in the options dialog.
    void SetAwayMinutes(int minutes)
    {
        TOptionsForm *options = m_form->OptionsForm();
        options->LoadFromDocument();
        options->findChild<QSpinBox *>(QStringLiteral("AwayMinutesEdit"))->setValue(minutes);
        options->OkButtonClick();
    }
    void StartFirstTimer()
    {
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton"))->click();
    }

    TXMLConfigType *m_document = nullptr;
    QString m_firstSource;

private Q_SLOTS:
    void init()
    {
        SetClock(&m_clock);
        // Far from 0, which "no activity yet" leaves in the activity state.
        m_clock.SetTickCount(1'000'000);
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<WorkTime/>",
                      "<WorkTime><Project><Title>Left running</Title><Kind>0</Kind>"
                      "<MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity>"
                      "<Status>1</Status><TimeWorked>30</TimeWorked><TimeNow>100</TimeNow>"
                      "</Project></WorkTime>");
        m_document = &m_env->Load(bytes);
        m_form = m_env->MakeMainForm(false);
        QVERIFY(Hook());
        m_firstSource = Hook()->SourceDescription();
        QVERIFY(WatchWithFake());
    }
    void cleanup()
    {
        m_form.reset();
        m_source = nullptr;
        m_env.reset();
        SetClock(nullptr);
    }

    // The page names what the watch started with at the window's creation
    // (whatever this session offers), or says that nothing watches.
    void pageNamesTheActivitySource()
    {
        const QString text =
            Page()->findChild<QLabel *>(QStringLiteral("ActivitySourceLabel"))->text();
        QVERIFY2(m_firstSource.isEmpty() ? text.contains(QStringLiteral("cannot"))
                                         : text.contains(m_firstSource),
                 qPrintable(text));
        // So does the options dialog: without a watch, time away cannot be asked about.
        QCOMPARE(m_form->OptionsForm()
                     ->findChild<QSpinBox *>(QStringLiteral("AwayMinutesEdit"))
                     ->isEnabled(),
                 !m_firstSource.isEmpty());
    }

    void pageFirstShowAndTick()
    {
        QVERIFY(Page());
        SetAwayMinutes(0);
        const IXMLProjectType p = m_document->WorkTime()->Project(0);
        // Left running by a run that ended without its exit steps: stopped
        // once, at the start, with nothing recorded.
        QCOMPARE(p->Status(), 0);
        QCOMPARE(p->WorkSessions()->Count(), 0);
        Tick();
        QCOMPARE(p->TimeNow(), 100);
        m_form->show();
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton"))->click();
        Tick(3);
        QCOMPARE(Page()->findChild<QLabel *>(QStringLiteral("ThisSessionLabel"))->text(),
                 QStringLiteral("000:00:03"));
        QCOMPARE(p->TimeNow(), 103);
        // No automatic timer and no question about time away: the activity is not sampled.
        QCOMPARE(m_source->polls, 0);
        p->SetKind(1);
        Tick(3);
        QCOMPARE(m_source->polls, 3); // sampled by the evaluation step
    }

    // The tray starts a timer while the window has never been shown (the
    // program started hidden): the first showing leaves it running, and
    // every second becomes its session.
    void timerStartedFromTheTrayLivesThroughTheFirstShowing()
    {
        SetAwayMinutes(0);
        const IXMLProjectType p = m_document->WorkTime()->Project(0);
        QMenu *tray = m_form->TrayMenu();
        const auto trayItem = [tray] {
            Q_EMIT tray->aboutToShow();
            return tray->findChild<QAction *>(QStringLiteral("TrayTimerItem"));
        };
        QVERIFY(trayItem());
        trayItem()->trigger();
        QCOMPARE(p->Status(), 1);
        Tick(30);
        m_form->show();
        QCOMPARE(p->Status(), 1);
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        Tick(10);
        QCOMPARE(Page()->findChild<QLabel *>(QStringLiteral("ThisSessionLabel"))->text(),
                 QStringLiteral("000:00:40"));
        trayItem()->trigger();
        QCOMPARE(p->Status(), 0);
        QCOMPARE(p->TimeNow(), 140);
        QCOMPARE(p->WorkSessions()->Count(), 1);
        const IXMLASessionType session = p->WorkSessions()->ASession(0);
        QCOMPARE(DateTimeToMSecs(session->Finished()) - DateTimeToMSecs(session->Started()),
                 qint64(40000));
    }

    // A timer started by hand and no input for the setting's minutes: at the
    // first input after, the question names the time away and the timer, and
    // Discard takes that time off the timer.
    void awayQuestionAskedAndAnswered()
    {
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        m_clock.SetUtcOffsetMinutes(0);
        m_form->show();
        const IXMLProjectType p = m_document->WorkTime()->Project(0);
        StartFirstTimer(); // 12:00:00, total 100 s before
        Tick(60);
        m_source->Emit(MouseActivityKind);
        Tick(46 * 60);
        QVERIFY(m_source->polls > 0); // sampled for the question
        // Nothing asked while the user is still away (the window is made when first asked).
        const auto *early = m_form->findChild<TAwayQuestionForm *>();
        QVERIFY(!early || !early->isVisible());
        m_source->Emit(KeybActivityKind);
        Tick();
        auto *question = m_form->findChild<TAwayQuestionForm *>();
        QVERIFY(question);
        QVERIFY(question->isVisible());
        QCOMPARE(question->QuestionLabel()->text(),
                 QStringLiteral("You were away from 12:01 to 12:47 (46 minutes) while 'Left "
                                "running' was running."));
        QCOMPARE(p->TimeNow(), 100 + 47 * 60 + 1);
        // More input while it waits asks nothing more.
        m_source->Emit(KeybActivityKind);
        Tick(2);
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("DiscardButton")),
                          Qt::LeftButton);
        QVERIFY(!question->isVisible());
        // 12:00 to 12:01 recorded; the three seconds since the return still count.
        QCOMPARE(p->TimeNow(), 163);
        QCOMPARE(p->Status(), 1);
        QCOMPARE(p->WorkSessions()->Count(), 1);
        QCOMPARE(Page()->findChild<QLabel *>(QStringLiteral("ThisSessionLabel"))->text(),
                 QStringLiteral("000:00:03"));

        // Turned off in the options: no question however long the pause.
        SetAwayMinutes(0);
        Tick(11 * 60);
        m_source->Emit(MouseActivityKind);
        Tick();
        QVERIFY(!question->isVisible());
    }

    void activityReachesTheState()
    {
        QVERIFY(m_source);
        m_clock.SetTickCount(777000);
        m_source->Emit(KeybActivityKind);
        QCOMPARE(Hook()->Activity().LastKeybActivity(), 777000u);
        m_clock.SetTickCount(778000);
        m_source->Emit(MouseActivityKind);
        QCOMPARE(Hook()->Activity().LastMouseActivity(), 778000u);
    }

    // The evaluation step asks the run's process list and activity state: a
    // timer for this very program that wants typing counts while there is some.
    void automaticTimerFollowsProgramAndActivity()
    {
        m_form->show();
        const IXMLProjectType p = m_document->WorkTime()->Add();
        p->SetTitle(QStringLiteral("Typing here"));
        p->SetKind(1);
        p->SetKeybActivity(1);
        p->SetStatus(0);
        p->ProgramsRunning()->Add(ProgramNameOfFile(QCoreApplication::applicationFilePath()));
        Tick();
        QCOMPARE(p->Status(), 0); // no typing yet
        m_source->Emit(KeybActivityKind);
        Tick();
        QCOMPARE(p->Status(), 1);
        Tick(15); // the typing is now more than 15 s old
        QCOMPARE(p->Status(), 0);
        QCOMPARE(p->WorkSessions()->Count(), 1);
    }

    void menuItemOpensTheDialog()
    {
        auto *item = m_form->findChild<QAction *>(QStringLiteral("AddWorkTimerTBXItem"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
    }

    // The end of the desktop session records what runs, and the quit that
    // follows finds nothing more to record: no empty session in the file.
    void logoutThenQuitLeavesNoEmptySession()
    {
        m_form->show();
        StartFirstTimer();
        Tick(42);
        m_form->EndSession();
        m_form->RunExitSteps(false);
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        const IXMLProjectType s = saved->WorkTime()->Project(0);
        QCOMPARE(s->TimeNow(), 142);
        QCOMPARE(s->WorkSessions()->Count(), 1);
        const IXMLASessionType session = s->WorkSessions()->ASession(0);
        QCOMPARE(DateTimeToMSecs(session->Finished()) - DateTimeToMSecs(session->Started()),
                 qint64(42000));
    }

    // SIGTERM and the end of the session run the exit steps without boxes: the
    // running session is in the saved file, with every second of the total.
    void exitRecordsSessionsBeforeSaving()
    {
        m_form->show();
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton"))->click();
        Tick(42);
        m_form->RunExitSteps(false);
        QVERIFY(Hook()->SourceDescription().isEmpty()); // the watch ended first
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        const IXMLProjectType s = saved->WorkTime()->Project(0);
        QCOMPARE(s->TimeNow(), 142);
        QCOMPARE(s->Status(), 0);
        QCOMPARE(s->WorkSessions()->Count(), 1);
        const IXMLASessionType session = s->WorkSessions()->ASession(0);
        QCOMPARE(DateTimeToMSecs(session->Finished()) - DateTimeToMSecs(session->Started()),
                 qint64(42000));
    }

    // Sharing set in the options: the session recorded at the exit gets its
    // id in the saved document, and this computer's file in the shared folder
    // holds it under that id.
    void exitWritesTheSharedFileWithTheSessionsIds()
    {
        QTemporaryDir shared;
        TOptionsForm *options = m_form->OptionsForm();
        options->LoadFromDocument();
        options->findChild<QLineEdit *>(QStringLiteral("SharedFolderEdit"))->setText(shared.path());
        options->findChild<QLineEdit *>(QStringLiteral("ComputerNameEdit"))
            ->setText(QStringLiteral("desk"));
        options->OkButtonClick();
        m_form->show();
        StartFirstTimer();
        Tick(42);
        m_form->RunExitSteps(false);
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        const QString id = QString::fromLatin1(saved->WorkTime()
                                                   ->Project(0)
                                                   ->WorkSessions()
                                                   ->ASession(0)
                                                   ->DOMNode()
                                                   .attribute("id")
                                                   .value());
        QVERIFY(!id.isEmpty());
        QFile file(QDir(shared.path()).filePath(QStringLiteral("desk.brisken.jsonl")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains(QByteArray("\"id\":\"" + id.toLatin1() + "\"")));
        QVERIFY(bytes.contains("\"timer\":\"Left running\""));
        QVERIFY(bytes.contains("\"seconds\":42"));
    }
};

} // namespace

QTEST_MAIN(WorkTimerWiringTest)
#include "WorkTimerWiringTest.moc"
