/*
 * Drives the work timer's small dialogs through their own buttons, lists and fields, then compares
 * what they show with what they leave in the project. A dialog that blocks is handled by giving
 * WhenModal() a callback before the call that opens it: the callback works the widgets and must
 * close the dialog, and the return value and the project are checked once the call is back. init()
 * installs the manual clock and parses a new document before each test, and cleanup() takes both
 * away. Process names, desktop applications and the answers to the session list's questions are
 * supplied by lambdas and overrides, so the expected lists do not depend on the computer running
 * them.
 */
#include "WorkTimerUiTest.h"
#include "tests/support/ManualClock.h"

#include "base/LocalTimesU.h"
#include "base/components/PageHeaderF.h"
#include "worktimer/AdjustPrjTimeF.h"
#include "worktimer/AwayQuestionF.h"
#include "worktimer/PickF.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/SessionEditF.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkSessionsF.h"
#include "worktimer/WorkTimeF.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Replaces the three questions of the session list with preset answers, so that a click on Add,
// Edit, Delete or Clear runs to its end inside the test's callback without a second dialog to
// work. The test sets the fields before the click and reads askedIndex after it.
class TTestSessionsForm : public TWorkSessionsForm {
public:
    using TWorkSessionsForm::TWorkSessionsForm;
    // Shared by the three overrides: true accepts, false declines. A test may change it while the
    // form is open, between two clicks.
    bool answer = true;
    TDateTime started = 0, finished = 0; // the times "entered"
    // Starts at -2, which neither an added session (-1) nor a row index can be, so a click that
    // never asked for times is noticed.
    int askedIndex = -2;

protected:
    bool ConfirmClear() override { return answer; }
    bool ConfirmDelete(int) override { return answer; }
    bool AskSessionTimes(int index, TDateTime &s, TDateTime &f) override
    {
        // The index is noted and the times are handed over whatever the answer is; only the return
        // value tells the form whether to use them.
        askedIndex = index;
        s = started;
        f = finished;
        return answer;
    }
};

// The tests list only what they give, never this machine's applications.
std::vector<TDesktopApp> NoDesktopApps()
{
    // With an empty list here the picker's predefined entries come from the document's AppDB
    // alone, so exact comparisons hold on a computer with any set of programs installed.
    return {};
}

// Reads the rows from top to bottom, so comparing the result checks sorting and duplicates as well
// as the names.
QStringList Entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Adds only the history entry. The project's total is left alone, so a test has to give
// AddTestProject() a total that fits its sessions, or a deliberately different one.
void AddSession(const IXMLProjectType &p, TDateTime started, TDateTime finished)
{
    const IXMLASessionType s = p->WorkSessions()->Add();
    s->SetStarted(started);
    s->SetFinished(finished);
}

// Qt Test runs init() before and cleanup() after each test slot. The forms are locals of the
// slots, so they are destroyed before cleanup() lets go of the document and the clock they were
// working with.
class SmallWindowsTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    // Starts each test with no projects and three AppDB entries; tests that need a project add it
    // themselves.
    IXMLConfigType m_doc;
    // Collects the topics asked for by the help images. It outlives a single test, so it is
    // emptied before use.
    TTopicsAsked m_help;

private Q_SLOTS:
    // Adding and editing a session are told apart in the banner and the title.
    void theSessionWindowSaysWhetherItAddsOrEdits()
    {
        TTopicsAsked help;
        TSessionEditForm form(help, nullptr);
        const IXMLConfigType doc = ParseConfig(
            "<Config><WorkTime><Project><Title>P</Title><WorkSessions><ASession><Started>46000.5"
            "</Started><Finished>46000.6</Finished></ASession></WorkSessions></Project>"
            "</WorkTime></Config>");
        const IXMLProjectType p = doc->WorkTime()->Project(0);
        // -1 asks for a new session and 0 for the document's only one; the same form serves both,
        // so captions left over from the first turn would show in the second.
        for (int index : {-1, 0}) {
            QString title, banner;
            // EditSession() does not return until the dialog closes, so the reading is queued
            // first and runs once the dialog's event loop turns. The rejection at the end is what
            // lets the call return, and makes it return false.
            QTimer::singleShot(0, &form, [&] {
                title = form.windowTitle();
                banner = form.Header()->Title();
                form.reject();
            });
            TDateTime started = 0, finished = 0;
            QVERIFY(!form.EditSession(*p, index, started, finished));
            QCOMPARE(title,
                     index < 0 ? QStringLiteral("Add Session") : QStringLiteral("Edit Session"));
            QCOMPARE(banner, title);
        }
    }

    void init()
    {
        SetClock(&m_clock);
        // The clock object is shared by all tests, and sessionLengthsAreTheReportsOwn() puts it in
        // the Berlin zone. Without these two resets a later test would count its lengths in that
        // zone.
        m_clock.SetTimeZone(QTimeZone());
        m_clock.SetLocalZoneId(QString());
        m_help.topics.clear();
        // Two entries share the name Text Editor but differ in ExeName, and the names are not in
        // alphabetical order: the picker tests rely on both.
        m_doc = ParseConfig(QByteArrayLiteral(
            "<Config><WorkTime/><AppDB>"
            "<AppEntry><Name>Text Editor</Name><ExeName>gedit</ExeName></AppEntry>"
            "<AppEntry><Name>Browser</Name><ExeName>firefox</ExeName></AppEntry>"
            "<AppEntry><Name>Text Editor</Name><ExeName>kate</ExeName></AppEntry>"
            "</AppDB></Config>"));
    }
    void cleanup()
    {
        m_doc.reset();
        // Leaves no pointer to m_clock installed once the test object is gone.
        SetClock(nullptr);
    }

    // Each dialog's header names it, and its help image asks the program's help
    // window for the work timer topic.
    void headersAndHelp()
    {
        // A process list that is always empty, in place of the programs really running.
        TProcessControl processes([] { return QStringList{}; });
        TPPickForm picker(*m_doc, processes, m_help, nullptr, NoDesktopApps);
        TWorkTimeForm workTime(*m_doc, &picker, &processes, m_help);
        TWorkSessionsForm sessions(m_help);
        TAdjustPrjTimeForm adjust(m_help);
        // Window title and banner title have separate columns because they may differ: the
        // settings window is "Work Time" in its frame but "Work Timer" in its banner.
        const struct {
            TDialogFrame *dialog;
            const char *windowTitle, *title, *subtitle;
        } cases[] = {
            {&picker, "App Picker", "App Picker", "Choose a program from the list"},
            {&workTime, "Work Time", "Work Timer", "Specify the work timer's settings"},
            {&sessions, "Work Sessions", "Work Sessions",
             "A history of the job done by you on this project."},
            {&adjust, "Adjust Project Time", "Adjust Project Time",
             "Specify the time worked manually."},
        };
        for (const auto &c : cases) {
            QCOMPARE(c.dialog->windowTitle(), QLatin1String(c.windowTitle));
            QCOMPARE(c.dialog->Header()->Title(), QLatin1String(c.title));
            QCOMPARE(c.dialog->Header()->Subtitle(), QLatin1String(c.subtitle));
            // Emptied for each dialog, so the comparison below proves that this one click asked
            // for exactly one topic.
            m_help.topics.clear();
            c.dialog->Header()->HelpImage()->click();
            QCOMPARE(m_help.topics, QStringList{QStringLiteral("Work_Timer_Screen.htm")});
        }
    }

    void pickerRunningProgramsOnceEachSorted()
    {
        // Five processes become three rows. Equal names are merged, but bash and Bash stay apart
        // because they differ in case, while sorting still puts them next to each other before
        // zsh.
        TProcessControl processes([] {
            return QStringList{QStringLiteral("zsh"), QStringLiteral("bash"),
                               QStringLiteral("Bash"), QStringLiteral("bash"),
                               QStringLiteral("bash")};
        });
        TPPickForm picker(*m_doc, processes, m_help, nullptr, NoDesktopApps);
        QCOMPARE(picker.windowTitle(), QStringLiteral("App Picker"));
        // The English captions fit the classic size; a translation may widen it.
        QCOMPARE(picker.size(), QSize(300, 400));
        QCOMPARE(picker.AppList()->toolTip(), QStringLiteral("List of currently active apps"));
        QVERIFY(picker.minimumWidth() >= 235 && picker.minimumHeight() >= 300);
        // Handed over before PickApplication(), which blocks: the checks run while the dialog is
        // up, and the click on Pick ends it.
        WhenModal([&picker](QWidget *) {
            QCOMPARE(Entries(picker.AppList()),
                     (QStringList{QStringLiteral("bash"), QStringLiteral("Bash"),
                                  QStringLiteral("zsh")}));
            // Nothing can be picked until a row is chosen. Row 2 is zsh, which the call then
            // returns.
            QVERIFY(!picker.PickButton()->isEnabled());
            picker.AppList()->setCurrentRow(2);
            QVERIFY(picker.PickButton()->isEnabled());
            picker.PickButton()->click();
        });
        QCOMPARE(picker.PickApplication(TPPickForm::TPickMode::RunningPrograms),
                 QStringList{QStringLiteral("zsh")});
        // A second showing is filled afresh with nothing selected.
        WhenModal([&picker](QWidget *modal) {
            QVERIFY(picker.AppList()->selectedItems().isEmpty());
            QVERIFY(!picker.PickButton()->isEnabled());
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // Escape gives an empty list, so a caller can tell a cancelled pick from a chosen program.
        QVERIFY(picker.PickApplication(TPPickForm::TPickMode::RunningPrograms).isEmpty());
    }

    void pickerPredefinedGivesFirstMatchingExeName()
    {
        TProcessControl processes([] { return QStringList{}; });
        TPPickForm picker(*m_doc, processes, m_help, nullptr, NoDesktopApps);
        picker.FillList(TPPickForm::TPickMode::PredefinedApplications);
        // Browser comes first although the document lists it second, and the two Text Editor
        // entries keep a row each: unlike running programs, predefined entries of equal name are
        // not merged.
        QCOMPARE(Entries(picker.AppList()),
                 (QStringList{QStringLiteral("Browser"), QStringLiteral("Text Editor"),
                              QStringLiteral("Text Editor")}));
        picker.AppList()->setCurrentRow(2);
        // Row 2 is the second Text Editor, yet the answer is gedit and not kate: the name is
        // looked up again in AppDB and the first entry that bears it wins.
        QCOMPARE(picker.PickedNames(), QStringList{QStringLiteral("gedit")});
        WhenModal([&picker](QWidget *modal) {
            // An item view takes its mouse events on the viewport, and visualItemRect() gives
            // viewport coordinates, so the clicks must be sent there and not to the list itself.
            QWidget *view = picker.AppList()->viewport();
            const QPoint at = picker.AppList()->visualItemRect(picker.AppList()->item(0)).center();
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
            if (modal->isVisible()) // no hang when the double-click did not pick
                static_cast<QDialog *>(modal)->reject();
        });
        QCOMPARE(picker.PickApplication(TPPickForm::TPickMode::PredefinedApplications),
                 QStringList{QStringLiteral("firefox")});
    }

    // The desktop's applications stand beside AppDB's entries, with their icons,
    // and give every name their processes may carry.
    void pickerOffersDesktopApplications()
    {
        TProcessControl processes([] { return QStringList{}; });
        // One application with two process names, and an icon path that leads to no picture: the
        // entry has to be listed all the same.
        TPPickForm picker(*m_doc, processes, m_help, nullptr, [] {
            return std::vector<TDesktopApp>{{QStringLiteral("GNU Image Manipulation Program"),
                                             QStringLiteral("/nonexistent.png"),
                                             {QStringLiteral("gimp"), QStringLiteral("gimp-2")}}};
        });
        picker.FillList(TPPickForm::TPickMode::PredefinedApplications);
        QCOMPARE(Entries(picker.AppList()),
                 (QStringList{QStringLiteral("Browser"),
                              QStringLiteral("GNU Image Manipulation Program"),
                              QStringLiteral("Text Editor"), QStringLiteral("Text Editor")}));
        picker.AppList()->setCurrentRow(1);
        // One selected row yields both names, whereas an AppDB entry yields one.
        QCOMPARE(picker.PickedNames(),
                 (QStringList{QStringLiteral("gimp"), QStringLiteral("gimp-2")}));
        // The running programs never include the desktop's entries.
        picker.FillList(TPPickForm::TPickMode::RunningPrograms);
        // The process list is empty here, so a single row would mean that AppDB or desktop entries
        // had slipped into this mode.
        QCOMPARE(picker.AppList()->count(), 0);
    }

    // Each listed name says whether it runs now, and says it afresh while the
    // dialog is open; the note beside the check boxes follows the input watch.
    void workTimeShowsWhichNamesRunNow()
    {
        QStringList live{QStringLiteral("gedit")};
        // Captures the list by reference, so assigning to live further down changes which programs
        // seem to run.
        TProcessControl processes([&live] { return live; });
        TWorkTimeForm form(*m_doc, nullptr, &processes, m_help);
        form.PrepareNew();
        form.findChild<QRadioButton *>(QStringLiteral("AutomaticRadio"))->click();
        // The live process is gedit in small letters; this row must still count as running, so
        // names are matched without regard to case.
        form.AddUnique(TWorkTimeForm::RunningList, QStringLiteral("GEDIT"));
        form.AddUnique(TWorkTimeForm::NotRunningList, QStringLiteral("game"));
        // The flag sits in the item's UserRole data as a bool, apart from the text and the
        // tooltip.
        const auto running = [&form](TWorkTimeForm::TListKind kind) {
            return form.List(kind)->item(0)->data(Qt::UserRole).toBool();
        };
        QVERIFY(running(TWorkTimeForm::RunningList));
        QVERIFY(!running(TWorkTimeForm::NotRunningList));
        QCOMPARE(form.List(TWorkTimeForm::RunningList)->item(0)->toolTip(),
                 QStringLiteral("A program of this name runs now"));
        live = {QStringLiteral("game")};
        form.show();
        // The process list is cached for this long by the program's clock, which stands still
        // unless it is moved. Without the step the form could go on seeing gedit and the wait
        // below would run out.
        m_clock.Advance(TProcessControl::CacheLifetimeMs);
        // Waits because the open form refreshes its marks on its own; the test calls nothing to
        // make it look again.
        QTRY_VERIFY(running(TWorkTimeForm::NotRunningList));
        QVERIFY(!running(TWorkTimeForm::RunningList));
        form.hide();

        QVERIFY(form.ActivityNote()->isHidden());
        // Of the three pairs tried, (true, false) shows the note about idle time, (false, false)
        // the one saying input cannot be watched, and (true, true) hides it.
        form.SetActivityWatch(true, false);
        QVERIFY(!form.ActivityNote()->isHidden());
        QVERIFY(form.ActivityNote()->text().contains(QStringLiteral("idle")));
        form.SetActivityWatch(false, false);
        QVERIFY(form.ActivityNote()->text().contains(QStringLiteral("cannot be watched")));
        form.SetActivityWatch(true, true);
        QVERIFY(form.ActivityNote()->isHidden());
    }

    void sessionsListLengthsAndClear()
    {
        // The total of 4000 seconds deliberately does not match the sessions, so the last check
        // can show that clearing the list leaves it untouched.
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("Sessions"), 0, 0, 0, 4000);
        const TDateTime day = EncodeDate(QDate(2026, 3, 14));
        AddSession(p, day + 12 * OneHour, day + 13.5 * OneHour);
        // 59.9 seconds must show as 000:01:00; cutting off the fraction would give 000:00:59.
        AddSession(p, day + 12 * OneHour, day + 12 * OneHour + 59.9 * OneSecond);
        // 23:30 to 00:45 on the next day is 001:15:00, so the length has to come from the full
        // dates and not from the times of day.
        AddSession(p, day + 23.5 * OneHour, day + 1 + 0.75 * OneHour); // across midnight
        // An entry without dates still gets a row, with an empty length, so it can be seen and
        // cleared.
        const IXMLASessionType bad = p->WorkSessions()->Add();         // damaged: no dates
        TTestSessionsForm form(m_help);
        QCOMPARE(form.windowTitle(), QStringLiteral("Work Sessions"));
        WhenModal([&form](QWidget *) {
            QTreeWidget *list = form.SessionList();
            QCOMPARE(list->topLevelItemCount(), 4);
            QCOMPARE(list->headerItem()->text(2), QStringLiteral("Length"));
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("001:30:00"));
            // Rounded to the second, as the reports count it.
            QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("000:01:00"));
            QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("001:15:00"));
            QVERIFY(list->topLevelItem(2)->text(0) != list->topLevelItem(2)->text(1));
            QCOMPARE(list->topLevelItem(3)->text(2), QString());
            QCOMPARE(form.findChild<QLabel *>(QStringLiteral("TitleBand"))->text(),
                     QStringLiteral("Sessions"));
            auto *clear = form.findChild<QPushButton *>(QStringLiteral("ClearButton"));
            // Declined first: all four rows must stay. Only the second click, accepted, empties
            // the list and disables the button.
            form.answer = false;
            clear->click();
            QCOMPARE(list->topLevelItemCount(), 4);
            form.answer = true;
            clear->click();
            QCOMPARE(list->topLevelItemCount(), 0);
            QVERIFY(!clear->isEnabled());
            form.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        form.ShowWorkSessions(p);
        QCOMPARE(p->WorkSessions()->Count(), 0);
        // Clearing drops the history but not the time worked: the timer still stands at 4000.
        QCOMPARE(p->TimeNow(), 4000);
    }

    // Adjustments are listed with the sessions; the totals are the sums of
    // the list; each change keeps them equal to the timer's total.
    void sessionsEditedByHand()
    {
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        // 3600 for the session and 900 for the adjustment, so the list and the timer agree at 4500
        // seconds, or 001:15:00, before the first change.
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("Edits"), 0, 0, 0, 3600 + 900);
        const TDateTime day = EncodeDate(QDate(2026, 3, 14));
        AddSession(p, day + 9 * OneHour, day + 10 * OneHour);
        const IXMLAAdjustmentType adj = p->WorkSessions()->Adjustments()->Add();
        adj->SetAt(day + 11 * OneHour);
        adj->SetSeconds(900);
        TTestSessionsForm form(m_help);
        int changes = 0;
        connect(&form, &TWorkSessionsForm::Changed, this, [&changes] { ++changes; });
        WhenModal([&](QWidget *) {
            QTreeWidget *list = form.SessionList();
            QCOMPARE(list->topLevelItemCount(), 2);
            // An adjustment has no end time; its row carries the word in that column and a signed
            // length in the next.
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Adjustment"));
            QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("+000:15:00"));
            QVERIFY(form.TotalsLabel()->text().contains(QStringLiteral("Listed: 001:15:00")));
            QVERIFY(form.TotalsLabel()->text().contains(QStringLiteral("total: 001:15:00")));

            // A session added by hand: the total follows.
            form.started = day + 13 * OneHour;
            form.finished = day + 15 * OneHour;
            // The form asks with index -1 and gets 13:00 to 15:00. That adds 7200 seconds, taking
            // the total from 4500 to 11700.
            form.findChild<QPushButton *>(QStringLiteral("AddButton"))->click();
            QCOMPARE(form.askedIndex, -1);
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(p->TimeNow(), 3600 + 900 + 7200);

            // Edited, keeping the total: the difference becomes an adjustment.
            form.KeepTotalCheck()->setChecked(true);
            list->setCurrentItem(list->topLevelItem(0));
            QVERIFY(form.findChild<QPushButton *>(QStringLiteral("EditButton"))->isEnabled());
            form.started = day + 9 * OneHour;
            form.finished = day + 9.5 * OneHour;
            form.findChild<QPushButton *>(QStringLiteral("EditButton"))->click();
            QCOMPARE(form.askedIndex, 0);
            QCOMPARE(p->TimeNow(), 3600 + 900 + 7200);
            QCOMPARE(list->topLevelItemCount(), 4);

            // Both sessions selected: their sum, then deleted with the total following.
            form.KeepTotalCheck()->setChecked(false);
            // The edited row may still be selected, and the label sums whatever is selected, so
            // the selection starts from nothing.
            list->clearSelection();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                // Column 0 holds the kind of row in UserRole. Adjustments stay unselected, so the
                // sum is 1800 + 7200 seconds, or 002:30:00.
                if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() ==
                    TWorkSessionsForm::SessionRow)
                    list->topLevelItem(i)->setSelected(true);
            }
            QVERIFY(form.TotalsLabel()->text().contains(QStringLiteral("Selected: 002:30:00")));
            form.findChild<QPushButton *>(QStringLiteral("DeleteButton"))->click();
            QCOMPARE(p->WorkSessions()->Count(), 0);
            // The box is now off, so the 9000 seconds deleted come off the total: 11700 - 9000 =
            // 2700, which is the 900 and 1800 of the two adjustments, or 000:45:00.
            QCOMPARE(p->TimeNow(), 3600 + 900 + 7200 - 9000);
            // What is left is the two adjustments, and they are the total.
            QCOMPARE(list->topLevelItemCount(), 2);
            QVERIFY(form.TotalsLabel()->text().contains(QStringLiteral("Listed: 000:45:00")));
            QVERIFY(form.TotalsLabel()->text().contains(QStringLiteral("total: 000:45:00")));
            form.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        form.ShowWorkSessions(p);
        // One signal each for the addition, the edit and the deletion, even though the deletion
        // removed two sessions.
        QCOMPARE(changes, 3);
    }

    // The list gives each session the length the reports give: real seconds
    // in the computer's zone (a night over the spring change lasted an hour
    // less than its wall times say) and rounded, as the reports round, for a
    // document whose sessions end on parts of a second.
    void sessionLengthsAreTheReportsOwn()
    {
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 4, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        m_clock.SetTimeZone(QTimeZone("Europe/Berlin"));
        m_clock.SetLocalZoneId(QStringLiteral("Europe/Berlin"));
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("Night"), 0, 0, 0, 3610);
        const TDateTime change = EncodeDate(QDate(2026, 3, 29));
        // Berlin's clocks jump from 02:00 to 03:00 on this night, so 01:30 to 03:30 is 3600 real
        // seconds and not 7200.
        AddSession(p, change + 1.5 * OneHour, change + 3.5 * OneHour);
        const TDateTime day = EncodeDate(QDate(2026, 3, 14)) + 8 * OneHour;
        // 9.6 seconds, which rounds to 10; together with the night that makes the 3610 given to
        // the project as its total.
        AddSession(p, day + 0.4 * OneSecond, day + 10 * OneSecond);
        TLocalTimes times;
        qint64 reported = 0;
        // Adds up the history with the same reading and counting functions the program has for it,
        // to confirm the expected sum before the window is compared with it.
        for (const TWorkSession &s : ReadWorkHistory(*m_doc->WorkTime()).Sessions)
            reported += times.Seconds(s.Started, s.Finished);
        QCOMPARE(reported, qint64(3610));
        TTestSessionsForm form(m_help);
        WhenModal([&](QWidget *) {
            QTreeWidget *list = form.SessionList();
            QCOMPARE(list->topLevelItemCount(), 2);
            // The rows are in order of time: the session of 14 March comes first although it was
            // added second.
            QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("000:00:10"));
            QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("001:00:00"));
            QVERIFY2(form.TotalsLabel()->text().contains(QStringLiteral(
                         "Listed: 001:00:10 in 2 entries; timer's total: 001:00:10")),
                     qPrintable(form.TotalsLabel()->text()));
            form.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        form.ShowWorkSessions(p);
    }

    void sessionDateText()
    {
        // A time of exactly midnight is written as a date alone; half a day later, at noon, the
        // text has a time with its colon.
        const TDateTime midnight = EncodeDate(QDate(2026, 3, 14));
        QVERIFY(!SessionDateTimeText(midnight).contains(QLatin1Char(':')));
        QVERIFY(SessionDateTimeText(midnight + 0.5).contains(QLatin1Char(':')));
    }

    // Each button gives its answer once and closes; Escape and the close box keep.
    void awayQuestionAnswers()
    {
        // Ask() returns while the question is still showing, so this test works it directly and
        // needs no WhenModal().
        TAwayQuestionForm question;
        QSignalSpy answered(&question, &TAwayQuestionForm::Answered);
        const struct {
            const char *Button; // none: Escape
            TAwayAnswer Answer;
        } cases[] = {{"KeepButton", TAwayAnswer::Keep},
                     {"DiscardButton", TAwayAnswer::Discard},
                     {"DiscardStopButton", TAwayAnswer::DiscardAndStop},
                     {nullptr, TAwayAnswer::Keep}};
        for (const auto &c : cases) {
            // The same form and spy serve all four cases; clearing makes the count of 1 below
            // belong to this case alone.
            answered.clear();
            question.Ask(QStringLiteral("You were away."));
            QVERIFY(question.isVisible());
            QCOMPARE(question.QuestionLabel()->text(), QStringLiteral("You were away."));
            if (c.Button)
                QTest::mouseClick(question.findChild<QPushButton *>(QLatin1String(c.Button)),
                                  Qt::LeftButton);
            else
                QTest::keyClick(&question, Qt::Key_Escape);
            QVERIFY(!question.isVisible());
            QCOMPARE(answered.count(), 1);
            QCOMPARE(answered.front().front().value<TAwayAnswer>(), c.Answer);
        }
        QCOMPARE(question.findChild<QPushButton *>(QStringLiteral("DiscardStopButton"))->text(),
                 QStringLiteral("Discard and &Stop"));
        // Enter on coming back keeps the time.
        QVERIFY(question.findChild<QPushButton *>(QStringLiteral("KeepButton"))->isDefault());
    }

    void adjustField()
    {
        // 45296 seconds is 12:34:56. The 1 and 10 are there to prove later that an adjustment
        // changes neither the status nor the time worked.
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("Adjust"), 0, 1, 10, 45296);
        TAdjustPrjTimeForm form(m_help);
        QCOMPARE(form.size(), QSize(360, 250)); // the classic size, in English
        auto action = [&form](const char *name) {
            form.findChild<QAction *>(QString::fromLatin1(name))->trigger();
        };
        WhenModal([&](QWidget *) {
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("012:34:56"));
            // "OK" is not the default: Enter in the field confirms nothing.
            QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("OkButton"))->isDefault());
            QTest::keyClick(form.TimeEdit(), Qt::Key_Return);
            QVERIFY(form.isVisible());
            // Each step is one whole hour: one up gives 013:34:56, then two down give 011:34:56,
            // with minutes and seconds kept.
            action("IncreaseItem");
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("013:34:56"));
            action("DecreaseItem");
            action("DecreaseItem");
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("011:34:56"));
            // Selected so that the typing replaces the old value. The letters are refused and the
            // remaining characters read 001:02:03.
            form.TimeEdit()->selectAll();
            QTest::keyClicks(form.TimeEdit(), QStringLiteral("0a0b1:0x2:03"));
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("001:02:03"));
            form.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        QVERIFY(form.AdjustProjectTime(p));
        // 3600 + 120 + 3 seconds.
        QCOMPARE(p->TimeNow(), 3723);
        QCOMPARE(p->Status(), 1);
        QCOMPARE(p->TimeWorked(), 10);
        // The change is in the history, so the history still adds up to the total.
        QCOMPARE(ReadAdjustments(*p).size(), 1U);
        // The entry holds the difference and not the new value: 3723 - 45296 = -41573.
        QCOMPARE(ReadAdjustments(*p)[0].Seconds, 3723 - 45296);

        // A reset only changes the field. Escape afterwards must leave the timer at 3723 and add
        // nothing to the history.
        WhenModal([&](QWidget *modal) {
            action("ResetTimerItem");
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("000:00:00"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY(!form.AdjustProjectTime(p));
        QCOMPARE(p->TimeNow(), 3723);
        QCOMPARE(ReadAdjustments(*p).size(), 1U);

        WhenModal([&](QWidget *) {
            action("ResetTimerItem");
            form.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        QVERIFY(form.AdjustProjectTime(p));
        // This time the reset is confirmed, and the second adjustment takes away exactly the 3723
        // seconds that were left.
        QCOMPARE(p->TimeNow(), 0);
        QCOMPARE(ReadAdjustments(*p).size(), 2U);
        QCOMPARE(ReadAdjustments(*p)[1].Seconds, -3723);
    }

    void adjustLargeTotalIsKeptUnlessChanged()
    {
        // 1000 hours, one second more than the 999:59:59 the field can show.
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("Big"), 0, 0, 0, 3600000);
        TAdjustPrjTimeForm form(m_help);
        WhenModal([&](QWidget *) {
            QCOMPARE(form.TimeEdit()->displayText(), QStringLiteral("999:59:59"));
            QVERIFY(!form.findChild<QLabel *>(QStringLiteral("LargeTotalNote"))->isHidden());
            form.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        // OK on an untouched field counts as no change. Otherwise the shown limit would be written
        // back and the timer would lose a second.
        QVERIFY(!form.AdjustProjectTime(p));
        QCOMPARE(p->TimeNow(), 3600000);
        WhenModal([&](QWidget *) {
            form.findChild<QAction *>(QStringLiteral("DecreaseItem"))->trigger();
            form.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        QVERIFY(form.AdjustProjectTime(p));
        // Once the field is changed, the shown value counts: an hour below 999:59:59 is 998:59:59,
        // or 3596399 seconds, and the part above the limit is gone.
        QCOMPARE(p->TimeNow(), 998 * 3600 + 59 * 60 + 59);
    }
};

} // namespace

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SmallWindowsTest)
#include "SmallWindowsTest.moc"
