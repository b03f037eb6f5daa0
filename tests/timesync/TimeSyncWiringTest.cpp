#include "app/MainF.h"
#include "app/OptionsF.h"
#include "config/ConfigU.h"
#include "tests/app/ShellEnvironment.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

/// The Time Sync tool inside the main window: its page, its engine, the
/// schedule step of the main tick, the options dialog's server field.
class TTimeSyncWiringTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TShellEnvironment> m_env;
    TXMLConfigType *m_doc = nullptr;

    /// The engine the wiring made for `form`.
    static TTimeSync *Engine(TMainForm &form) { return form.findChild<TTimeSync *>(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        m_doc = &m_env->Load(m_env->ShippedConfig());
    }

    void cleanup()
    {
        m_doc = nullptr;
        m_env.reset();
    }

    void EngineUsesTheFakeSetterAndALoopbackServerUnderTest()
    {
        auto form = m_env->MakeMainForm(false);
        QPointer<TTimeSync> engine = Engine(*form);
        QVERIFY(engine);
        // Test runs of the program must never reach the real clock or a public server.
        QCOMPARE(engine->ClockSetter().Name(), QStringLiteral("fake"));
        QCOMPARE(engine->Server(), qEnvironmentVariable(TimeServerEnvVar));
        QVERIFY(engine->Server().startsWith(QLatin1String("127.0.0.1:")));
        QVERIFY(qobject_cast<TTimeSyncPage *>(form->PageContent(TMainForm::TimeSyncPage)));
        form.reset();
        // Ended with the window.
        QVERIFY(!engine);
    }

    void MainTickRunsTheSchedule()
    {
        // Shipped document: hourly, never synchronised, so the first second asks.
        auto form = m_env->MakeMainForm(false);
        form->MainTick();
        auto *page = form->PageContent(TMainForm::TimeSyncPage);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("LastSyncLabel"))->text(),
                 QStringLiteral("Never"));
        TTimeSync *engine = Engine(*form);
        QTRY_VERIFY(engine->Status() == TSyncStatus::Started ||
                    engine->Status() == TSyncStatus::Error);
    }

    void DisplayTasksRunOnlyWhileThePageIsOnScreen()
    {
        auto form = m_env->MakeMainForm(false);
        const auto &tasks = m_env->Scheduler().Tasks();
        QVERIFY(tasks.size() >= 2);
        TScheduledTask *clocks = tasks[0].get();
        TScheduledTask *strip = tasks[1].get();
        QCOMPARE(clocks->Period, 100);
        QCOMPARE(strip->Period, 20);
        QVERIFY(!clocks->Enabled && !strip->Enabled);

        form->show();
        form->NavigationItem(TMainForm::TimeSyncPage)->trigger();
        QVERIFY(clocks->Enabled && strip->Enabled);
        auto *crTime = form->PageContent(TMainForm::TimeSyncPage)
                           ->findChild<QLabel *>(QStringLiteral("CrTimeLabel"));
        QTRY_VERIFY(crTime->text() != QLatin1String("00:00:00"));

        form->NavigationItem(TMainForm::WorkTimerPage)->trigger();
        QVERIFY(!clocks->Enabled && !strip->Enabled);
        form->NavigationItem(TMainForm::TimeSyncPage)->trigger();
        form->hide();
        QVERIFY(!clocks->Enabled && !strip->Enabled);
    }

    void OptionsShowTheServerReadOnly()
    {
        auto form = m_env->MakeMainForm(false);
        m_doc->TimeSync()->SetTimeServer(QStringLiteral("ntp.example.org:1123"));
        form->OptionsForm()->LoadFromDocument();
        auto *server =
            form->OptionsForm()->findChild<QLineEdit *>(QStringLiteral("TimeServerEdit"));
        QVERIFY(server);
        QCOMPARE(server->text(), QStringLiteral("ntp.example.org:1123"));
        QVERIFY(server->isReadOnly());
    }
};

QTEST_MAIN(TTimeSyncWiringTest)
#include "TimeSyncWiringTest.moc"
