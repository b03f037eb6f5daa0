// The program's interface inside the real main window, without a bus: what
// the user does in the window, the tray and the ticks is told by its signals
// at once, what is not a change is not told, and what a call changes shows
// in the window.
#include "tests/app/ShellEnvironment.h"
#include "tests/support/ManualClock.h"

#include "alarms/AlarmListU.h"
#include "app/BusServiceU.h"
#include "app/MainF.h"
#include "base/ClockU.h"
#include "base/SchedulerU.h"
#include "worktimer/WorkTimerPageF.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class RemoteServiceTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;

    void Tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
    }
    TWorkTimerPage *Page()
    {
        return qobject_cast<TWorkTimerPage *>(m_form->PageContent(TMainForm::WorkTimerPage));
    }

private Q_SLOTS:
    void init()
    {
        SetClock(&m_clock);
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<WorkTime/>",
                      "<WorkTime><Project><Title>Report</Title><Kind>0</Kind>"
                      "<MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity>"
                      "<Status>0</Status><TimeWorked>0</TimeWorked><TimeNow>0</TimeNow>"
                      "</Project></WorkTime>");
        // A one-time alarm 30 seconds after the start (2026-01-01 00:00:00 UTC).
        bytes.replace("<Alarm/>", "<Alarm><AlarmInfo><Title>Tea</Title>"
                                  "<Time>46023.0003472222</Time><Sound/>"
                                  "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>");
        m_env->Load(bytes);
        m_env->Scheduler().RearmOnUserInput(); // as the program does
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        // The seconds pass by Tick alone: the scheduler's own timer would also
        // run the main tick whenever a wait below lets the event loop run.
        for (const auto &task : m_env->Scheduler().Tasks())
            m_env->Scheduler().SetTaskEnabled(task.get(), false);
    }
    void cleanup()
    {
        m_form.reset();
        m_env.reset();
        SetClock(nullptr);
    }

    void whatTheUserDoesIsTold()
    {
        TBusService &service = m_form->RemoteService();
        QSignalSpy started(&service, &TBusService::TimerStarted);
        QSignalSpy stopped(&service, &TBusService::TimerStopped);
        QSignalSpy ringing(&service, &TBusService::AlarmRinging);
        QSignalSpy ended(&service, &TBusService::AlarmEnded);
        QSignalSpy changed(&service, &TBusService::Changed);

        // The page's button: told once the click has been handled.
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        QTest::mouseClick(Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(started.at(0).at(0).toString(), QStringLiteral("Report"));
        QCOMPARE(changed.size(), 1);

        // Counting on is no change: nothing is told second by second.
        Tick(5);
        QCOMPARE(changed.size(), 1);

        // The alarm rings in its tick, and its end is told.
        Tick(25);
        QCOMPARE(ringing.size(), 1);
        QCOMPARE(ringing.at(0).at(0).toString(), QStringLiteral("Tea"));
        auto *alarms = m_form->findChild<TAlarmList *>();
        alarms->Stop(alarms->Ringing().front());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toString(), QStringLiteral("Tea"));

        // The tray's item, as a desktop's menu triggers it: the session's seconds with it.
        Q_EMIT m_form->TrayMenu()->aboutToShow();
        m_form->TrayMenu()->findChild<QAction *>(QStringLiteral("TrayTimerItem"))->trigger();
        QTRY_COMPARE(stopped.size(), 1);
        QCOMPARE(stopped.at(0).at(0).toString(), QStringLiteral("Report"));
        QCOMPARE(stopped.at(0).at(1).toLongLong(), 30);
        QCOMPARE(started.size(), 1);
    }

    // A call changes the document; the page and the tray show it at once.
    void whatACallChangesShows()
    {
        TBusService &service = m_form->RemoteService();
        QSignalSpy edited(&service, &TBusService::TimersEdited);
        QSignalSpy started(&service, &TBusService::TimerStarted);
        service.StartTimer(QStringLiteral("Report"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(started.size(), 1);
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(Page()->findChild<QLabel *>(QStringLiteral("StatusLabel"))->text(),
                 QStringLiteral("Running now"));
        QVERIFY(m_form->TrayIcon()->toolTip().contains(QStringLiteral("Report")));
        // A refused call changes and tells nothing.
        service.StartTimer(QStringLiteral("Nope"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(started.size(), 1);
    }
};

} // namespace

QTEST_MAIN(RemoteServiceTest)
#include "RemoteServiceTest.moc"
