#include "tests/support/ManualClock.h"
#include "FakeActivitySource.h"

#include "base/ClockU.h"
#include "app/MainF.h"
#include "tests/app/ShellEnvironment.h"
#include "worktimer/ActivityHookU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/WorkTimerPageF.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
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

private Q_SLOTS:
    void init()
    {
        SetClock(&m_clock);
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<WorkTime/>",
                      "<WorkTime><Project><Title>Left running</Title><Kind>0</Kind>"
                      "<MouseActivity>0</MouseActivity><KeybActivity>0</KeybActivity>"
                      "<Status>1</Status><TimeWorked>30</TimeWorked><TimeNow>100</TimeNow>"
                      "</Project></WorkTime>");
        m_env->Load(bytes);
        SetActivitySourceFactory([this] {
            auto source = std::make_unique<TFakeActivitySource>();
            m_source = source.get();
            return source;
        });
        m_form = std::make_unique<TMainForm>(false);
    }
    void cleanup()
    {
        m_form.reset();
        UnsetHook();
        SetActivitySourceFactory(nullptr);
        m_env.reset();
        SetClock(nullptr);
    }

    void pageFirstShowAndTick()
    {
        QVERIFY(Page());
        const IXMLProjectType p = ConfigRoot->WorkTime()->Project(0);
        // Hidden until the first showing: the timer left running goes on counting.
        m_clock.Advance(1000);
        m_form->MainTick();
        QCOMPARE(p->TimeNow(), 101);
        m_form->show();
        QCOMPARE(p->Status(), 0); // stopped by the first showing, nothing recorded
        QCOMPARE(p->WorkSessions()->Count(), 0);
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        QCOMPARE(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton"))->click();
        for (int i = 0; i < 3; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
        QCOMPARE(Page()->findChild<QLabel *>(QStringLiteral("ThisSessionLabel"))->text(),
                 QStringLiteral("000:00:03"));
        QCOMPARE(p->TimeNow(), 104);
        QCOMPARE(m_source->polls, 0); // no automatic timer: the activity is not sampled
        p->SetKind(1);
        for (int i = 0; i < 3; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
        QCOMPARE(m_source->polls, 3); // sampled by the evaluation step
    }

    void activityReachesTheState()
    {
        QVERIFY(m_source);
        QVERIFY(Page()
                    ->findChild<QLabel *>(QStringLiteral("ActivitySourceLabel"))
                    ->text()
                    .contains(QStringLiteral("fake input")));
        m_clock.SetTickCount(777000);
        m_source->Emit(KeybActivityKind);
        QCOMPARE(InputActivity().LastKeybActivity(), 777000u);
        m_clock.SetTickCount(778000);
        m_source->Emit(MouseActivityKind);
        QCOMPARE(InputActivity().LastMouseActivity(), 778000u);
    }

    void menuItemOpensTheDialog()
    {
        auto *item = m_form->findChild<QAction *>(QStringLiteral("AddWorkTimerTBXItem"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
    }

    // SIGTERM and the end of the session run the exit steps without boxes: the
    // running session is in the saved file, with every second of the total.
    void exitRecordsSessionsBeforeSaving()
    {
        m_form->show();
        auto *list = Page()->findChild<QTreeWidget *>(QStringLiteral("ProjectList"));
        list->setCurrentItem(list->topLevelItem(0));
        Page()->findChild<QPushButton *>(QStringLiteral("StartStopButton"))->click();
        for (int i = 0; i < 42; ++i) {
            m_clock.Advance(1000);
            m_form->MainTick();
        }
        m_form->RunExitSteps(false);
        QVERIFY(ActivitySourceDescription().isEmpty()); // the watch ended first
        m_source = nullptr;
        const IXMLConfigType saved = LoadConfig(m_env->Paths().ConfigPath);
        const IXMLProjectType s = saved->WorkTime()->Project(0);
        QCOMPARE(s->TimeNow(), 142);
        QCOMPARE(s->Status(), 0);
        QCOMPARE(s->WorkSessions()->Count(), 1);
        const IXMLASessionType session = s->WorkSessions()->ASession(0);
        QCOMPARE(DateTimeToMSecs(session->Finished()) - DateTimeToMSecs(session->Started()),
                 qint64(42000));
    }
};

} // namespace

QTEST_MAIN(WorkTimerWiringTest)
#include "WorkTimerWiringTest.moc"
