/*
 * Drives the real main window on Qt's offscreen platform and checks what a user or the disk would
 * see of it: pages, menus, settings, autostart entry, tray and saving. A new environment with the
 * shipped configuration stands ready before a test runs; tests that need other settings change the
 * XML text and load it again. What is in the document when the window is built decides how it
 * starts, so such changes come before MakeMainForm, and later ones test a window already running.
 * The tests make the window themselves, as its start arguments are part of what is tested.
 * Settings files and the tray override outlive a single test, so tests that depend on them set
 * them first.
 */
#include "app/MainF.h"
#include "app/OptionsF.h"
#include "app/components/StickyFormF.h"
#include "base/ClockU.h"
#include "base/DataFileU.h"
#include "base/StatusU.h"
#include "base/components/PageHeaderF.h"
#include "base/components/ThemeF.h"
#include "config/ConfigU.h"
#include "tests/app/ShellEnvironment.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkTimeU.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after. A slot with a matching _data slot runs once per row, and init and cleanup run around each
// row too, so rows share no window or document.
class MainFormTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TShellEnvironment> m_env;
    // Null until a test makes it. Tests that need a second window reset this first: a plain
    // assignment would build the new window while the old one still lives, and two windows would
    // collide over the one TStickyForm that stickyFormIsUnique allows.
    std::unique_ptr<TMainForm> m_form;

    // The patch goes right behind the opening tag and takes nothing out, so a setting that the
    // shipped file also has would then be there twice. WithStartupSettings avoids that for the two
    // page settings.
    void Load(const QByteArray &configurationPatch = {})
    {
        QByteArray bytes = m_env->ShippedConfig();
        // A replace that finds nothing changes nothing and reports nothing, so an empty document
        // has to be caught here. QVERIFY leaves only this method, but Qt Test skips the test
        // itself once init has recorded a failure.
        QVERIFY(!bytes.isEmpty());
        if (!configurationPatch.isEmpty())
            bytes.replace("<Configuration>", QByteArray("<Configuration>" + configurationPatch));
        m_env->Load(bytes);
    }

    // The shipped document with `patch` first in its configuration; the
    // shipped startup page settings are taken out, so each value is there once.
    QByteArray WithStartupSettings(const QByteArray &patch) const
    {
        // The replacements match the exact text, value included. If the shipped file came to say
        // <StoreLastActive>0</StoreLastActive>, nothing would be taken out and the patch would
        // stand beside the old value.
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<StoreLastActive>1</StoreLastActive>", "");
        bytes.replace("<LastActivePage>0</LastActivePage>", "");
        bytes.replace("<Configuration>", QByteArray("<Configuration>" + patch));
        return bytes;
    }
    // The page is text rather than a number so that a test can also write values such as "abc"
    // into the file.
    static QByteArray RememberedPage(const QByteArray &page)
    {
        return "<StoreLastActive>1</StoreLastActive><LastActivePage>" + page + "</LastActivePage>";
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        Load();
    }
    // The window goes first because it works on the document, scheduler and status that belong to
    // the environment. In the other order its destructor would run with those already gone.
    void cleanup()
    {
        m_form.reset();
        m_env.reset();
    }

    // The three arrays are read by the same index, so this fixes the order of the pages as well as
    // their texts. Index 3, for example, is the page named Sounds, titled "Classic Sounds", with
    // the topic Sounds_Screen.htm.
    void pagesHaveTheirHeaders()
    {
        m_form = m_env->MakeMainForm(false);
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        QVERIFY(pages);
        QCOMPARE(pages->count(), 5);
        const char *names[] = {"WorkTimer", "Alarms", "WorldTime", "Sounds", "TimeSync"};
        const char *titles[] = {"Work Timer", "Alarms", "World Time", "Classic Sounds",
                                "Time Synchronization"};
        const char *topics[] = {"Work_Timer_Screen.htm", "Alarms_Screen.htm",
                                "World_Time_Screen.htm", "Sounds_Screen.htm",
                                "Time_Sync_Screen.htm"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), QLatin1String(names[i]));
            auto *header = pages->widget(i)->findChild<TPageHeader *>();
            QVERIFY(header);
            QCOMPARE(header->Title(), QLatin1String(titles[i]));
            QCOMPARE(header->HelpTopic(), QLatin1String(topics[i]));
            QCOMPARE(header->height(), 56);
            QCOMPARE(header->HelpImage()->toolTip(), QStringLiteral("Get Help"));
        }
        // The design's smallest size, or what the pages need with this machine's fonts.
        QCOMPARE(m_form->minimumSize(),
                 QSize(585, 410).expandedTo(m_form->layout()->totalMinimumSize()));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Brisken"));
    }

    // The navigation items and the view items are two sets of actions for the same five pages.
    // Whichever set is used, both must show the same single page as checked, and the document must
    // hold it at once, without waiting for a save.
    void navigationChecksOneItemAndRemembersThePage()
    {
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        // This says something only after show(): a child of a window that has not been shown
        // reports itself as not visible anyway.
        QVERIFY(!pages->tabBar()->isVisible()); // hidden from the first show on
        m_form->NavigationItem(1)->trigger();
        QCOMPARE(pages->currentIndex(), 1);
        QCOMPARE(m_env->Document().Configuration()->LastActivePage(), 1);
        for (int t = 0; t < 5; ++t) {
            QCOMPARE(m_form->NavigationItem(t)->isChecked(), t == 1);
            QCOMPARE(m_form->ViewItem(t)->isChecked(), t == 1);
        }
        // Changing the page through the other set proves that the two follow each other in both
        // directions: the navigation item becomes checked and the old view item is cleared.
        m_form->ViewItem(4)->trigger();
        QCOMPARE(pages->currentIndex(), 4);
        QVERIFY(m_form->NavigationItem(4)->isChecked());
        QVERIFY(!m_form->ViewItem(1)->isChecked());
        QCOMPARE(m_env->Document().Configuration()->LastActivePage(), 4);
    }

    // Valid pages run from 0 to 4. A stored 3 is used only while StoreLastActive is 1; with 0 the
    // window opens on page 0 although the 3 is still in the file. A 9 or a text falls back to page
    // 0 as well.
    void startupPage_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<int>("page");
        QTest::newRow("remembered") << RememberedPage("3") << 3;
        QTest::newRow("not remembered") << QByteArray("<StoreLastActive>0</StoreLastActive>"
                                                      "<LastActivePage>3</LastActivePage>")
                                        << 0;
        QTest::newRow("out of range") << RememberedPage("9") << 0;
        QTest::newRow("not a number") << RememberedPage("abc") << 0;
    }
    void startupPage()
    {
        QFETCH(QByteArray, patch);
        QFETCH(int, page);
        // Replaces the document that init loaded, before the window reads it.
        m_env->Load(WithStartupSettings(patch));
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QCOMPARE(m_form->CurrentPage(), page);
        // The start also writes the page it settled on back to the document, so a stored 9 or
        // "abc" reads as 0 from then on.
        QCOMPARE(m_env->Document().Configuration()->LastActivePage(), page);
    }

    // The program's own start: the page in front is made with the window, the
    // other tools once it is drawn, with their part of the first showing.
    void pageFirstStartWiresTheRestAfterTheFirstDrawing_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<int>("page");
        // The empty patch leaves the document with neither page setting, as WithStartupSettings
        // has taken both out. The start must then choose page 0 by itself.
        QTest::newRow("work timer") << QByteArray() << 0;
        QTest::newRow("alarms") << RememberedPage("1") << 1;
        QTest::newRow("time sync") << RememberedPage("4") << 4;
    }
    void pageFirstStartWiresTheRestAfterTheFirstDrawing()
    {
        QFETCH(QByteArray, patch);
        QFETCH(int, page);
        QByteArray bytes = WithStartupSettings(patch);
        // One alarm and one clock give the later pages something to list, so the counts of 1
        // further down show that those pages were filled and not just created.
        bytes.replace("<Alarm/>", "<Alarm><AlarmInfo><Title>Tea</Title><Time>50000.5</Time>"
                                  "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>");
        bytes.replace("<WorldTime/>", "<WorldTime><Clock><TimeZone>Asia/Tokyo</TimeZone>"
                                      "<Caption>Tokyo</Caption></Clock></WorldTime>");
        m_env->Load(bytes);
        m_form = m_env->MakeMainForm(false, TMainForm::TStart::PageFirst);
        // Until a tool is made, its page holds a plain QWidget as placeholder, whose meta object
        // is QWidget's own. A page class with Q_OBJECT has a meta object of its own, so comparing
        // the two tells them apart without naming a class.
        const auto wired = [this](int p) {
            return m_form->PageContent(p)->metaObject() != &QWidget::staticMetaObject;
        };
        const auto enabled = [this](const char *item) {
            return m_form->findChild<QAction *>(QLatin1String(item))->isEnabled();
        };
        // Before the first showing exactly one page is real, the one that will be in front. The
        // actions of the other tools stay disabled, since there is nothing behind them to open.
        for (int p = 0; p < TMainForm::PageCount; ++p)
            QCOMPARE(wired(p), p == page);
        QVERIFY(!m_form->StartFinished());
        QVERIFY(!enabled("StopWatchTBXItem"));
        QCOMPARE(m_env->Scheduler().NextDueIn(), -1); // nothing ticks yet

        m_form->show();
        QCOMPARE(m_form->CurrentPage(), page);
        // A page chosen before the rest came does not change what the rest is.
        const int other = (page + 2) % TMainForm::PageCount;
        m_form->CommonTBXItemClick(m_form->NavigationItem(other));
        // The waiting runs the event loop, which lets the window be drawn and the rest of the
        // start follow. Up to here the test has not waited for events.
        QTRY_VERIFY(m_form->StartFinished());
        for (int p = 0; p < TMainForm::PageCount; ++p)
            QVERIFY(wired(p));
        for (const char *item : {"AddWorkTimerTBXItem", "AddAlarmTBXItem", "AddClockTBXItem",
                                 "StopWatchTBXItem", "WorkReportsTBXItem", "TimeZonesTBXItem"})
            QVERIFY2(enabled(item), item);
        // Zero or more means that a task is now due at some time, where -1 stood for none. The
        // ticks begin only with all pages in place.
        QVERIFY(m_env->Scheduler().NextDueIn() >= 0);
        QCOMPARE(
            m_form->findChild<QTreeWidget *>(QStringLiteral("AlarmsListView"))->topLevelItemCount(),
            1);
        QCOMPARE(
            m_form->findChild<QTreeWidget *>(QStringLiteral("WorldTimeLV"))->topLevelItemCount(),
            1);
        // Making the late pages must not bring the startup page back to the front.
        QCOMPARE(m_form->CurrentPage(), other);
    }

    // Three windows in turn, one for each way in which the usual path of show, draw and finish
    // does not happen. The window before is reset each time, so a start still pending in it cannot
    // affect the next.
    void pageFirstStartWhenHiddenUndrawnOrEnded()
    {
        // Hidden in the tray, nothing is drawn: everything is there at once.
        m_form = m_env->MakeMainForm(true, TMainForm::TStart::PageFirst);
        QVERIFY(m_form->StartsHidden());
        QVERIFY(m_form->StartFinished());
        m_form.reset();

        // Ended before the first drawing was followed up: the exit saves, and
        // nothing starts after it.
        m_form = m_env->MakeMainForm(false, TMainForm::TStart::PageFirst);
        m_form->show();
        // Runs straight after show(), before the test lets any events through, so the exit comes
        // ahead of the follow-up to the drawing.
        m_form->RunExitSteps(false);
        // Waiting until the window is exposed matters: otherwise StartFinished could be false
        // merely because nothing had been shown yet.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Gives a follow-up that was still waiting the time to run, so that the check below would
        // notice it.
        QTest::qWait(20);
        QVERIFY(!m_form->StartFinished());
        QCOMPARE(m_env->Scheduler().NextDueIn(), -1);
        m_form.reset();

        // Never drawn (another workspace, minimised by the desktop): it still starts.
        m_form = m_env->MakeMainForm(false, TMainForm::TStart::PageFirst);
        QVERIFY(!m_form->StartFinished());
        // There is no show() here, so no drawing can set this off. The start has three seconds to
        // finish by itself.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->StartFinished(), 3000);
        QVERIFY(m_env->Scheduler().NextDueIn() >= 0);
    }

    // The label is made without a parent, and SetPageContent puts it under the page, whose object
    // tree then deletes it. The former content must be out of the window's tree when the call
    // returns; no events run in between, so removal left to the event loop would come too late for
    // the last check.
    void pageContentIsReplaced()
    {
        m_form = m_env->MakeMainForm(false);
        auto *content = new QLabel(QStringLiteral("alarms here"));
        m_form->SetPageContent(TMainForm::AlarmsPage, content);
        QCOMPARE(m_form->PageContent(TMainForm::AlarmsPage), content);
        QCOMPARE(content->parentWidget()->objectName(), QStringLiteral("Alarms"));
        QVERIFY(!m_form->findChild<QWidget *>(QStringLiteral("AlarmsContent")));
    }

    // The menu item and the tray item share one handler per tool action, so they are enabled and
    // disabled together. Setting a handler after nullptr must bring both back.
    void toolActionsAreEnabledOnlyWithAHandler()
    {
        m_form = m_env->MakeMainForm(false);
        auto *menuItem = m_form->findChild<QAction *>(QStringLiteral("AddAlarmTBXItem"));
        auto *trayItem = m_form->findChild<QAction *>(QStringLiteral("TrayAddAlarmItem"));
        QVERIFY(menuItem && trayItem);
        m_form->SetToolAction(TMainForm::TToolAction::AddAlarm, nullptr);
        QVERIFY(!menuItem->isEnabled());
        QVERIFY(!trayItem->isEnabled());
        int opened = 0;
        m_form->SetToolAction(TMainForm::TToolAction::AddAlarm, [&] { ++opened; });
        QVERIFY(menuItem->isEnabled());
        QVERIFY(trayItem->isEnabled());
        trayItem->trigger();
        menuItem->trigger();
        // One call for each of the two triggers; a handler connected twice to an item would push
        // the count above 2.
        QCOMPARE(opened, 2);
    }

    // The message is shown through the environment's status object and not through the window. The
    // label must follow within the call, as no events are run before the comparison.
    void statusBarFollowsTheStatusMessage()
    {
        m_form = m_env->MakeMainForm(false);
        auto *text = m_form->findChild<QLabel *>(QStringLiteral("StatusText"));
        QVERIFY(text);
        m_env->Status().Show(QStringLiteral("Alarm activated..."));
        QCOMPARE(text->text(), QStringLiteral("Alarm activated..."));
    }

    // The three steps replace the real ones, and the list records the order in which they ran. The
    // middle one throws, so MainTick has to catch errors around each step: with one catch around
    // them all, "alarms" would be missing and a lost sound file would keep alarms from ringing.
    void mainTickRunsEveryStepEvenAfterOneFails()
    {
        m_form = m_env->MakeMainForm(false);
        QStringList ran;
        m_form->SetMainTickStep(TMainTickStep::CountWorkSecond,
                                [&] { ran << QStringLiteral("count"); });
        m_form->SetMainTickStep(TMainTickStep::PlayClockTick, [&] {
            ran << QStringLiteral("tick");
            throw EBriskenError(QStringLiteral("missing sound"));
        });
        m_form->SetMainTickStep(TMainTickStep::CheckAlarms,
                                [&] { ran << QStringLiteral("alarms"); });
        m_form->MainTick();
        QCOMPARE(ran, QStringList({QStringLiteral("count"), QStringLiteral("tick"),
                                   QStringLiteral("alarms")}));
    }

    // Theme 7 and an autosave of -3 are numbers, so they load without the report that a text
    // causes in aSettingThatIsNotANumberIsReported, but neither may take effect.
    void outOfRangeSettingsAreHarmless()
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<Theme>1</Theme>", "<Theme>7</Theme>");
        bytes.replace("<Autosave>1</Autosave>", "<Autosave>-3</Autosave>");
        m_env->Load(bytes);
        // The look is set to 2 before the window is made because 2 is neither the shipped theme
        // nor the one in the file. Only a start that leaves the look alone ends with 2.
        ApplyThemeLook(2);
        m_form = m_env->MakeMainForm(false);
        QCOMPARE(CurrentThemeLook(), 2); // Theme 7 leaves the look as it was
        // Negative minutes are turned into 0 rather than handed on as an interval.
        QCOMPARE(m_env->DataFile().AutosaveMinutes(-3), 0);
    }

    void aSettingThatIsNotANumberIsReported()
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<Theme>1</Theme>", "<Theme>blue</Theme>");
        // A readable setting that differs from the shipped one, next to the unreadable one, so the
        // test can tell whether the rest was still applied.
        bytes.replace("<StatusBar>1</StatusBar>", "<StatusBar>0</StatusBar>");
        m_env->Load(bytes);
        // The box is modal: read it and close it from the event loop it runs.
        QString shown;
        // Must be queued before the window is made: MakeMainForm does not return until the box is
        // closed, so nothing after it could close it. If no box came up, shown would stay empty
        // and the check of the text would fail.
        QTimer::singleShot(0, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                // qt_msgbox_label is the object name that QMessageBox gives to the label with its
                // main text.
                shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
                box->close();
            }
        });
        m_form = m_env->MakeMainForm(false);
        QVERIFY(shown.startsWith(
            QStringLiteral("The configuration file 'config.xml' contains invalid data!\r\n")));
        // The values that could be read still apply; the autostart entry is written.
        QVERIFY(!m_form->statusBar()->isVisibleTo(m_form.get()));
        QVERIFY(QFile::exists(m_env->Dir() +
                              QStringLiteral("/autostart/io.github.brisken.Brisken.desktop")));
    }

    // Each setting is changed away from its shipped value, so a window that ignored the file would
    // fail. The older autostart entry is put in place before the window is made, because the start
    // is what replaces it.
    void settingsAreApplied()
    {
        QByteArray bytes = m_env->ShippedConfig();
        bytes.replace("<StatusBar>1</StatusBar>", "<StatusBar>0</StatusBar>");
        bytes.replace("<DockForm>1</DockForm>", "<DockForm>0</DockForm>");
        bytes.replace("<Theme>1</Theme>", "<Theme>3</Theme>");
        m_env->Load(bytes);
        // An entry of an earlier version, under the program's name.
        const QString entries = m_env->Dir() + QStringLiteral("/autostart/");
        QVERIFY(QDir().mkpath(entries));
        QFile old(entries + QStringLiteral("Brisken.desktop"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[Desktop Entry]\nType=Application\nName=Brisken\nExec=brisken minimize\n");
        old.close();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        // The tool bar is checked beside it to show that the window is really visible; without
        // that, a hidden status bar would prove nothing.
        QVERIFY(!m_form->statusBar()->isVisible());
        QVERIFY(m_form->findChild<QToolBar *>(QStringLiteral("TheTBXToolbar"))->isVisible());
        QVERIFY(!m_form->StickyForm()->Active());
        QCOMPARE(CurrentThemeLook(), 3);
        // Replaced by the entry under the application id.
        QVERIFY(QFile::exists(entries + QStringLiteral("io.github.brisken.Brisken.desktop")));
        QVERIFY(!QFile::exists(entries + QStringLiteral("Brisken.desktop")));
        // The same window must also follow a change made while it runs: ApplySettings takes away
        // the entry that the start wrote.
        m_env->Document().Configuration()->SetAutoStart(0);
        m_form->ApplySettings();
        QVERIFY(!QFile::exists(entries + QStringLiteral("io.github.brisken.Brisken.desktop")));
    }

    // Both conditions are needed: argument and setting give a hidden start, the setting alone does
    // not, and neither does the argument alone. The shipped configuration has the setting on,
    // which is why only the last case changes it.
    void startsHiddenOnlyWithTheArgumentAndTheSetting()
    {
        m_form = m_env->MakeMainForm(true);
        QVERIFY(m_form->StartsHidden());
        m_form.reset();
        m_form = m_env->MakeMainForm(false);
        QVERIFY(!m_form->StartsHidden());
        m_form.reset();
        m_env->Document().Configuration()->SetMinimizeOnStartup(0);
        m_form = m_env->MakeMainForm(true);
        QVERIFY(!m_form->StartsHidden());
    }

    void closeHidesWithMinimizeToTray()
    {
        // Taken before the window exists, so anything written by the start or by the close would
        // show up as a difference.
        const QByteArray loaded = m_env->ConfigOnDisk();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        // close() returns false because the window refuses the close event and hides instead. The
        // exit steps must not have run, since the program goes on in the tray.
        QVERIFY(!m_form->close());
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->ExitStepsDone());
        QCOMPARE(m_env->ConfigOnDisk(), loaded); // nothing saved
    }

    // A desktop without a tray (GNOME without an extension, sway without a
    // bar) and one whose tray goes away: the window is always the way back.
    void withoutATrayTheWindowStaysReachable()
    {
        // Stands in for the desktop's answer about a tray and is not tied to one window. It has to
        // be set before the window is made, so that the start already sees it.
        TTrayWatch::SetOverride(false);
        // A minimized start shows the window minimized.
        m_form = m_env->MakeMainForm(true);
        QVERIFY(m_form->StartsHidden());
        // Making the window only decides how it starts; this call carries the decision out. With a
        // tray the window would stay hidden, without one it comes up minimized.
        m_form->ShowAtStart();
        QVERIFY(m_form->isVisible());
        QVERIFY(m_form->isMinimized());
        // Lets queued events run, so that a hide following the minimizing with a delay would be
        // caught by the next check.
        QTest::qWait(50); // a minimized window stays on the task bar
        QVERIFY(m_form->isVisible());
        // The options say why their tray settings are off.
        m_form->OptionsForm()->show();
        auto *minTray = m_form->OptionsForm()->findChild<QCheckBox *>(QStringLiteral("MinTrayCB"));
        QVERIFY(!minTray->isEnabled());
        QVERIFY(
            m_form->OptionsForm()->findChild<QLabel *>(QStringLiteral("NoTrayLabel"))->isVisible());
        m_form->OptionsForm()->hide();
        // Close ends the program, with the usual save.
        m_form->showNormal();
        // MinimizeToTray is still on in the document, yet this close is granted: without a tray
        // the setting gives way.
        QVERIFY(m_form->close());
        QVERIFY(m_form->ExitStepsDone());
        m_form.reset();

        // A tray that appears is used; one that goes away brings a hidden window back.
        TTrayWatch::SetOverride(true);
        m_form = m_env->MakeMainForm(true);
        m_form->ShowAtStart();
        QVERIFY(!m_form->isVisible());
        TTrayWatch::SetOverride(false);
        // Makes the watch look again now, so the test need not wait for it to notice the changed
        // override.
        m_form->TrayWatch().Recheck();
        QVERIFY(m_form->isVisible());
        QVERIFY(m_form->isMinimized());
        // isVisibleTo, as this window's options have not been opened.
        QVERIFY(m_form->OptionsForm()
                    ->findChild<QLabel *>(QStringLiteral("NoTrayLabel"))
                    ->isVisibleTo(m_form->OptionsForm()));
        TTrayWatch::SetOverride(true);
        // The tray's return needs no new window: the same one hides on close again and its option
        // is enabled again.
        m_form->TrayWatch().Recheck();
        m_form->showNormal();
        QVERIFY(!m_form->close()); // into the tray again
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_form->OptionsForm()
                    ->findChild<QCheckBox *>(QStringLiteral("MinTrayCB"))
                    ->isEnabled());
    }

    // The three pages with a list are held to one look, with the page's own first button as the
    // measure for icon size. The hint is tested through the list itself, so it has to follow the
    // rows however they come and go.
    void listPagesShareOneToolbarStyleAndHintWhenEmpty()
    {
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        struct TListPage {
            int Page;
            const char *List;
            const char *Buttons[3];
        };
        const TListPage listPages[] = {
            {TMainForm::WorkTimerPage, "ProjectList", {"NewButton", "EditButton", "DeleteButton"}},
            {TMainForm::AlarmsPage,
             "AlarmsListView",
             {"NewAlarmBtn", "EditAlarmBtn", "DelAlarmBtn"}},
            {TMainForm::WorldTimePage, "WorldTimeLV", {"TBXItem5", "EditTzBtn", "DelTzBtn"}},
        };
        for (const TListPage &p : listPages) {
            // The page must be in front, or its hint would count as not visible whatever the list
            // holds.
            pages->setCurrentIndex(p.Page);
            QWidget *page = m_form->PageContent(p.Page);
            for (const char *name : p.Buttons) {
                auto *button = page->findChild<QToolButton *>(QLatin1String(name));
                QVERIFY2(button, name);
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
                QVERIFY(button->autoRaise());
                QVERIFY2(!button->icon().isNull(), name);
                QCOMPARE(button->iconSize(),
                         page->findChild<QToolButton *>(QLatin1String(p.Buttons[0]))->iconSize());
            }
            // The hint shows exactly while the list is empty.
            auto *list = page->findChild<QTreeWidget *>(QLatin1String(p.List));
            auto *hint = list->viewport()->findChild<QLabel *>(QStringLiteral("EmptyListHint"));
            QVERIFY2(hint, p.List);
            // Written as a comparison because the list may start with or without rows; the steps
            // below then force one state after the other.
            QCOMPARE(hint->isVisible(), list->topLevelItemCount() == 0);
            QVERIFY(hint->text().contains(QLatin1String("New")));
            // The list owns the row, and clear() deletes it.
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row")}));
            QVERIFY(!hint->isVisible());
            list->clear();
            QVERIFY(hint->isVisible());
            // The hint must fit into the visible area, or part of its text would be cut off.
            QVERIFY(list->viewport()->rect().contains(hint->geometry()));
        }
    }

    // The notice is tied to a mark in the user's settings, not to the window, so it comes once per
    // user. Earlier tests close windows into the tray as well, so the mark is cleared first.
    void firstCloseIntoTheTraySaysSoOnce()
    {
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Brisken"));
        settings.remove(QStringLiteral("TrayHintShown"));
        settings.sync();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(!m_form->close());
        // sync() brings this object and the settings file together, so the value read next is the
        // one the window has stored.
        settings.sync();
        QVERIFY(settings.value(QStringLiteral("TrayHintShown")).toBool());
        // Kept across runs: a new window does not say it again, and still hides.
        m_form.reset();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(!m_form->close());
        QVERIFY(settings.value(QStringLiteral("TrayHintShown")).toBool());
        // A close that ends the program says nothing about the tray.
        settings.remove(QStringLiteral("TrayHintShown"));
        settings.sync();
        m_env->Document().Configuration()->SetMinimizeToTray(0);
        m_form.reset();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(m_form->close());
        settings.sync();
        // The mark must be absent, not merely false: a close that ends the program leaves the
        // notice for the first real close into the tray.
        QVERIFY(!settings.contains(QStringLiteral("TrayHintShown")));
    }

    // Two marks in the settings decide what a notice says: one for the tray, one for the
    // autostart. The four starts below cover both still untold, both told, only the autostart
    // untold, and no tray to speak from.
    void theStartThatTurnsOnAutostartSaysSoOnce()
    {
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Brisken"));
        const QString entry =
            m_env->Dir() + QStringLiteral("/autostart/io.github.brisken.Brisken.desktop");
        // Puts the user back to the moment before autostart was turned on. Marks and entry are
        // cleared before the new window is made, since its start writes the entry and must find
        // none to have something to tell. trayTold says whether the tray was explained already.
        const auto freshStart = [&](bool trayTold) {
            settings.setValue(QStringLiteral("TrayHintShown"), trayTold);
            settings.remove(QStringLiteral("AutostartHint"));
            settings.sync();
            QFile::remove(entry);
            m_form.reset();
            m_form = m_env->MakeMainForm(false);
            m_form->show();
        };
        // The first close into the tray says both, in one notice.
        freshStart(false);
        QVERIFY(QFile::exists(entry));
        QVERIFY(!m_form->close());
        QVERIFY(m_form->LastNotice().startsWith(QStringLiteral("Brisken keeps running")));
        QVERIFY(m_form->LastNotice().contains(QStringLiteral("\"Autostart on login\"")));
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("AutostartHint")).toString(),
                 QStringLiteral("shown"));
        // The next start finds its entry and says nothing.
        m_form.reset();
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(!m_form->close());
        QVERIFY(m_form->LastNotice().isEmpty());
        // The tray was explained by an earlier version: only the autostart is told.
        freshStart(true);
        QVERIFY(!m_form->close());
        QVERIFY(
            m_form->LastNotice().startsWith(QStringLiteral("Brisken now starts when you log in")));
        // Without a tray the status bar tells it at the start.
        TTrayWatch::SetOverride(false);
        freshStart(false);
        // freshStart only calls show(); the notice without a tray belongs to this step of the
        // start.
        m_form->ShowAtStart();
        // Set back before the checks, because a failing QVERIFY leaves the test at once and the
        // override would then stay off for the tests after it.
        TTrayWatch::SetOverride(true);
        QVERIFY(
            m_form->LastNotice().startsWith(QStringLiteral("Brisken now starts when you log in")));
        QCOMPARE(m_form->Services().Status.Text(), m_form->LastNotice());
    }

    // Follows three timers through tooltip, icon and menu: Report is set running from outside,
    // Website is started from the tray, and Drawing is automatic and cannot be switched by hand.
    void trayShowsAndStartsTheTimers()
    {
        const IXMLWorkTimeType workTime = m_env->Document().WorkTime();
        const auto add = [&workTime](const char *title, TProjectKind kind) {
            const IXMLProjectType p = workTime->Add();
            p->SetTitle(QLatin1String(title));
            WriteProjectKind(*p, kind);
            return p;
        };
        const IXMLProjectType report = add("Report", TProjectKind::Manual);
        const IXMLProjectType website = add("Website", TProjectKind::Manual);
        const IXMLProjectType gimp = add("Drawing", TProjectKind::Automatic);
        m_form = m_env->MakeMainForm(false);
        // Started after the start: a timer left running in the file is stopped there.
        SetProjectRunning(*report, true);
        // One tick adds a second to both values. TimeWorked goes from 125 to 126 and shows as
        // 000:02:06 now; TimeNow goes from 3725 to 3726 and shows as 001:02:06 in all.
        report->SetTimeWorked(125);
        report->SetTimeNow(3725);
        QSystemTrayIcon *tray = m_form->TrayIcon();
        // Both icons are drawn at the same size and turned into the same pixel format, so
        // comparing the images compares their pixels.
        const QImage plain = QIcon(QStringLiteral(":/brisken/brisken.svg"))
                                 .pixmap(QSize(32, 32))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        const auto iconImage = [tray] {
            return tray->icon()
                .pixmap(QSize(32, 32))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32);
        };

        // One running: its line in the tooltip, the mark on the icon.
        m_form->MainTick();
        QCOMPARE(tray->toolTip(),
                 QStringLiteral("Brisken\nReport: 000:02:06 now, 001:02:06 in all"));
        QVERIFY(iconImage() != plain);

        // The menu: the running timer first and checked; the automatic one cannot be clicked.
        QMenu *menu = m_form->TrayMenu();
        // The timer items are made as the menu opens. Sending the signal by hand does that without
        // putting a menu on the screen.
        Q_EMIT menu->aboutToShow();
        // Picks the timer items by object name and keeps the menu's order, which the checks rely
        // on.
        const auto timerItems = [menu] {
            QList<QAction *> items;
            for (QAction *a : menu->actions())
                if (a->objectName() == QLatin1String("TrayTimerItem"))
                    items << a;
            return items;
        };
        QList<QAction *> items = timerItems();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("Report"));
        QVERIFY(items[0]->isChecked());
        QCOMPARE(items[1]->text(), QStringLiteral("Website"));
        QVERIFY(!items[1]->isChecked());
        QCOMPARE(items[2]->text(), QStringLiteral("Drawing"));
        QVERIFY(!items[2]->isEnabled());
        // The timers sit between the main window's item and the tool items.
        const QList<QAction *> all = menu->actions();
        QVERIFY(all.indexOf(items[0]) >
                all.indexOf(m_form->findChild<QAction *>(QStringLiteral("MainWindowTrayItem"))));
        QVERIFY(all.indexOf(items[2]) < all.indexOf(m_form->TrayTimersPlace()));

        // Starting one from the tray: it runs, the tooltip lists both.
        items[1]->trigger();
        QVERIFY(ReadProject(*website).Running());
        // Report still shows the times of the one tick so far, and Website shows zero, as no tick
        // has passed since it was started.
        QCOMPARE(tray->toolTip(), QStringLiteral("Brisken\nReport: 000:02:06 now, 001:02:06 in all"
                                                 "\nWebsite: 000:00:00 now, 000:00:00 in all"));
        // The automatic timer's item does nothing even when triggered.
        items[2]->trigger();
        QVERIFY(!ReadProject(*gimp).Running());
        // Stopping both: the plain icon and tooltip come back.
        items[0]->trigger();
        QTest::qWait(20); // the sessions end at moments apart
        items[1]->trigger();
        QVERIFY(!ReadProject(*report).Running());
        QCOMPARE(tray->toolTip(), QStringLiteral("Brisken"));
        QCOMPARE(iconImage(), plain);
        // Rebuilt on the next opening: the most recently used first, at most ten.
        for (int i = 0; i < 12; ++i)
            add("Extra", TProjectKind::Manual);
        Q_EMIT menu->aboutToShow();
        items = timerItems();
        QCOMPARE(items.size(), 10);
        QCOMPARE(items[0]->text(), QStringLiteral("Website"));
        QCOMPARE(items[1]->text(), QStringLiteral("Report"));
    }

    // With MinimizeToTray off, the close event is accepted, and the exit steps have to be done by
    // the time close() returns.
    void grantedCloseSaves()
    {
        m_env->Document().Configuration()->SetMinimizeToTray(0);
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(m_form->close());
        QVERIFY(m_form->ExitStepsDone());
        QVERIFY(QFile::exists(m_env->DataFile().ConfigPath()));
    }

    // The session's end saves; the session may go on (a cancelled logout), so
    // the program keeps working: the close still hides, and Exit saves again.
    void endOfSessionSavesAndKeepsWorking()
    {
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        m_form->EndSession();
        QVERIFY(QFile::exists(m_env->DataFile().ConfigPath()));
        // The exit steps must still count as not done, or the save at the real exit could be
        // passed over.
        QVERIFY(!m_form->ExitStepsDone());
        QVERIFY(!m_form->close()); // MinimizeToTray is on: hidden
        // Changed after the session's save, so the 3 can reach the disk only through a second save
        // at the exit.
        m_env->Document().Configuration()->SetLastActivePage(3);
        m_form->ExitProgram();
        QVERIFY(m_form->ExitStepsDone());
        QVERIFY(m_env->ConfigOnDisk().contains("<LastActivePage>3</LastActivePage>"));
    }

    // The window already holds the one allowed instance, so another one on the same window must
    // fail in its constructor. The lines with QFAIL are reached only when nothing was thrown.
    void stickyFormIsUnique()
    {
        m_form = m_env->MakeMainForm(false);
        try {
            TStickyForm second(m_form.get());
            QFAIL("a second TStickyForm was created");
        } catch (const EBriskenError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Only one instance allowed for TStickyForm!"));
        }
        // A widget with a parent is not a window of its own. The window's instance exists here
        // too, so getting this message and not the one above shows that the owner is checked
        // before the count.
        QWidget notAWindow(m_form.get());
        try {
            TStickyForm onChild(&notAWindow);
            QFAIL("a TStickyForm on a child widget was created");
        } catch (const EBriskenError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Owner of TStickyForm component must be a form"));
        }
    }
};

int main(int argc, char **argv)
{
    // Never the real user's files: autostart entry and placement go to a scratch folder.
    QTemporaryDir home;
    // Set before the application object exists, so that no settings or autostart path is worked
    // out from the real folder. The scratch folder is declared ahead of the application and is
    // therefore removed after it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // Qt picks its platform plugin while QApplication is constructed, so a later change would have
    // no effect. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests hide and close the window and then go on. Without this, closing the last one would ask
    // the application to quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    MainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
