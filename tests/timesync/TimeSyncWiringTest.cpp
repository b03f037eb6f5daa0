#include "app/MainF.h"
#include "app/OptionsF.h"
#include "config/ConfigU.h"
#include "tests/app/ShellEnvironment.h"
#include "tests/timesync/FakeSntpServer.h"
#include "timesync/SyncSettingsU.h"
#include "timesync/TimeSyncPageF.h"
#include "timesync/TimeSyncU.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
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
        QCOMPARE(clocks->Period, 50);
        QVERIFY(clocks->NextNeedIn);
        QCOMPARE(strip->Period, 20);
        QVERIFY(!clocks->Enabled && !strip->Enabled);

        form->show();
        form->NavigationItem(TMainForm::TimeSyncPage)->trigger();
        // The strip runs only while a request is on its way.
        QVERIFY(clocks->Enabled && !strip->Enabled);
        QWidget *page = form->PageContent(TMainForm::TimeSyncPage);
        auto *crTime = page->findChild<QLabel *>(QStringLiteral("CrTimeLabel"));
        QTRY_VERIFY(crTime->text() != QLatin1String("00:00:00"));
        // A server that never answers: the strip runs until the request gives up.
        TFakeSntpServer silent(TFakeSntpServer::TBehaviour::NoReply);
        Engine(*form)->SetServer(QStringLiteral("127.0.0.1:%1").arg(silent.Port()));
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("GetTimeButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(strip->Enabled);
        QTRY_VERIFY_WITH_TIMEOUT(!strip->Enabled, 15000);
        QCOMPARE(Engine(*form)->Status(), TSyncStatus::Error);

        form->NavigationItem(TMainForm::WorkTimerPage)->trigger();
        QVERIFY(!clocks->Enabled && !strip->Enabled);
        form->NavigationItem(TMainForm::TimeSyncPage)->trigger();
        form->hide();
        QVERIFY(!clocks->Enabled && !strip->Enabled);
    }

    void OptionsEditTheServerCheckedAsTyped()
    {
        auto form = m_env->MakeMainForm(false);
        m_doc->TimeSync()->SetTimeServer(QStringLiteral("ntp.example.org:1123"));
        TOptionsForm *options = form->OptionsForm();
        options->LoadFromDocument();
        auto *server = options->findChild<QLineEdit *>(QStringLiteral("TimeServerEdit"));
        auto *problem = options->findChild<QLabel *>(QStringLiteral("TimeServerProblemLabel"));
        auto *ok = options->findChild<QPushButton *>(QStringLiteral("OkButton"));
        QVERIFY(server && problem && ok);
        QCOMPARE(server->text(), QStringLiteral("ntp.example.org:1123"));
        QVERIFY(!server->isReadOnly());

        const std::pair<const char *, bool> typed[] = {
            {"", false},
            {"host:0", false},
            {"host:70000", false},
            {"two words", false},
            {"[::1", false},
            {"pool.ntp.org", true},
            {"10.0.0.1:1123", true},
            {"[2001:db8::1]:123", true},
            {"2001:db8::1", true},
        };
        for (const auto &[text, usable] : typed) {
            server->setText(QString::fromLatin1(text));
            QVERIFY2(ok->isEnabled() == usable, text);
            QVERIFY2(problem->text().isEmpty() == usable, text);
        }

        // Set to Defaults puts the shipped server back.
        options->ConfirmDefaults = [] { return true; };
        server->setText(QStringLiteral("other.example.org"));
        options->DefaultsButtonClick();
        QCOMPARE(server->text(), QString::fromLatin1(DefaultTimeServer));
    }

    void MigratedDocumentSynchronisesWithTheServerSetInTheOptions()
    {
        // A document without a TimeServer element; without the
        // test runs' override the shipped default stands in for it.
        const QByteArray forced = qgetenv(TimeServerEnvVar);
        qunsetenv(TimeServerEnvVar);
        const auto restore = qScopeGuard([&] { qputenv(TimeServerEnvVar, forced); });
        QByteArray migrated = m_env->ShippedConfig();
        migrated.replace("<TimeServer>time.nist.gov</TimeServer>", "");
        QVERIFY(!migrated.contains("TimeServer"));
        // Synchronised by hand only: no scheduled request may reach the public
        // default before the test points the engine at its loopback server.
        QVERIFY(migrated.contains("<SyncFrequency>1</SyncFrequency>"));
        migrated.replace("<SyncFrequency>1</SyncFrequency>", "<SyncFrequency>0</SyncFrequency>");
        m_doc = &m_env->Load(migrated);

        auto form = m_env->MakeMainForm(false);
        TTimeSync *engine = Engine(*form);
        QCOMPARE(engine->Server(), QString::fromLatin1(DefaultTimeServer));

        // The user points it at another server; OK applies it at once.
        TFakeSntpServer sntp(TFakeSntpServer::TBehaviour::Good, 1'500'000);
        TOptionsForm *options = form->OptionsForm();
        options->LoadFromDocument();
        auto *server = options->findChild<QLineEdit *>(QStringLiteral("TimeServerEdit"));
        QCOMPARE(server->text(), QString::fromLatin1(DefaultTimeServer));
        server->setText(QStringLiteral("127.0.0.1:%1").arg(sntp.Port()));
        options->OkButtonClick();
        QCOMPARE(m_doc->TimeSync()->TimeServer(), server->text());
        QCOMPARE(engine->Server(), server->text());

        auto *page = qobject_cast<TTimeSyncPage *>(form->PageContent(TMainForm::TimeSyncPage));
        page->SyncButtonClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_doc->TimeSync()->LastTimeSync() > 1.0, 10000);
        QCOMPARE(engine->Status(), TSyncStatus::Finished);
        QCOMPARE(sntp.Requests(), 1);
    }
};

QTEST_MAIN(TTimeSyncWiringTest)
#include "TimeSyncWiringTest.moc"
