/*
 * Drives the work timer page through its child widgets, found by object name, and checks both what
 * the page shows and what ends up in the document behind it. The fixture builds a document with
 * three projects and a page over it before each test, so list rows 0 to 2 match project indexes 0
 * to 2. Time stands still until a test advances the manual clock, counts the second and refreshes
 * the page, in that order. Tests that open a modal dialog queue their handler first, because the
 * click that opens it returns only when the dialog closes.
 */
#include "WorkTimerUiTest.h"
#include "tests/support/ManualClock.h"

#include "worktimer/AdjustPrjTimeF.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/ProjectLinkF.h"
#include "worktimer/WorkReportsF.h"
#include "worktimer/WorkSessionsF.h"
#include "worktimer/WorkTimeF.h"
#include "worktimer/WorkTimeU.h"
#include "worktimer/WorkTimerPageF.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Answers the delete question from a variable, so that no message box blocks the test.
class TTestPage : public TWorkTimerPage {
public:
    using TWorkTimerPage::TWorkTimerPage;
    bool answer = true;
    // Counts refusals as well as consents, which lets a test tell "asked and refused" from "never
    // asked".
    int asked = 0;

protected:
    bool ConfirmDelete() override
    {
        ++asked;
        return answer;
    }
};

// Qt Test runs all the test functions on one instance: the page and the document are rebuilt for
// each, while the clock object carries on from one test to the next. Tests should therefore rely
// on elapsed time and not on an absolute reading.
class WorkTimerPageTest : public QObject {
    Q_OBJECT
    TTestPage *m_page = nullptr;
    TManualClock m_clock;
    IXMLConfigType m_doc;
    TTopicsAsked m_help;

    // The search goes through all descendants and matches type as well as name, so a widget of
    // another class counts as missing. qFatal ends the whole run, which is why callers use the
    // result without a null check.
    template <class T> T *Child(const char *name)
    {
        T *w = m_page->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing %s", name);
        return w;
    }
    QTreeWidget *List() { return Child<QTreeWidget>("ProjectList"); }
    // Making an item current also selects it, and the page reacts at once: tests read the panel
    // right after this without a refresh. A row past the end gives a null item, which leaves
    // nothing current.
    void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
    // Reads the palette, so the colour checks hold only while the page colours its labels that way
    // and not through a style sheet.
    QColor TextColor(const char *name)
    {
        return Child<QWidget>(name)->palette().color(QPalette::WindowText);
    }
    // Reads the flag kept in the item's user data, since a drawn icon could not be compared
    // easily.
    bool RunningIcon(int row) { return List()->topLevelItem(row)->data(0, Qt::UserRole).toBool(); }
    // One second of the program's life. Counting comes before the two refreshes; the other way
    // round the labels would lag one second behind the document.
    void Tick()
    {
        m_clock.Advance(1000);
        CountWorkSecond(*m_doc->WorkTime());
        m_page->RefreshTimingInfo();
        m_page->RefreshProjectIcons();
    }

private Q_SLOTS:
    void init()
    {
        // Set before the document and the page exist, so that whatever they read from the clock
        // already comes from the manual one.
        SetClock(&m_clock);
        m_doc = NewConfig();
        // The numbers are kind, status, seconds of the session and seconds in total. This timer is
        // stopped yet holds 1234 session seconds, to show that a stopped timer displays none of
        // them.
        AddTestProject(*m_doc, QStringLiteral("Manual"), 0, 0, 1234, 7200);
        AddTestProject(*m_doc, QStringLiteral("Automatic"), 1, 1, 65, 3725);
        AddTestProject(*m_doc, QStringLiteral("Third"), 0, 0, 0, 0);
        // The process list is always empty, so the result does not depend on what runs on the test
        // machine.
        m_page = new TTestPage(
            *m_doc, std::make_unique<TProcessControl>([] { return QStringList{}; }), m_help);
        m_page->resize(600, 360);
        m_page->RebuildProjectList();
    }
    // Runs after a failed test too. The page works on the document by reference and so goes first;
    // the clock is withdrawn last, when neither is left to ask for the time.
    void cleanup()
    {
        delete m_page;
        m_doc.reset();
        SetClock(nullptr);
    }

    void nothingSelected()
    {
        QCOMPARE(List()->topLevelItemCount(), 3);
        QCOMPARE(List()->topLevelItem(1)->text(0), QStringLiteral("Automatic"));
        QVERIFY(RunningIcon(1));
        QVERIFY(!RunningIcon(0));
        QVERIFY(!Child<QToolButton>("EditButton")->isEnabled());
        QVERIFY(!Child<QToolButton>("DeleteButton")->isEnabled());
        QVERIFY(Child<QToolButton>("NewButton")->isEnabled());
        QVERIFY(!Child<QLineEdit>("TitleEdit")->isEnabled());
        QVERIFY(!Child<QLabel>("AdjustTimerLink")->isEnabled());
        QVERIFY(!Child<QLabel>("WorkSessionsLink")->isEnabled());
        // The reports cover every timer: their link opens them without a selection.
        QVERIFY(Child<QLabel>("WorkReportsLink")->isEnabled());
        QTest::mouseClick(Child<QLabel>("WorkReportsLink"), Qt::LeftButton);
        // The reports window opens without blocking, unlike the dialogs below, so it is polled for
        // and closed here directly.
        QTRY_VERIFY(m_page->WorkReportsForm()->isVisible());
        m_page->WorkReportsForm()->close();
        // The page itself is not shown in this test, so isVisible() would be false for every
        // child. isHidden() tells what the page chose to hide.
        QVERIFY(Child<QLabel>("StatusLabel")->isHidden());
        QVERIFY(Child<QLabel>("ThisSessionLabel")->isHidden());
        QVERIFY(Child<QLabel>("TotalTimeLabel")->isHidden());
        QVERIFY(Child<QLineEdit>("TitleEdit")->text().isEmpty());
        QCOMPARE(TextColor("AdjustTimerLink"), QColor(0x808080));
        QCOMPARE(TextColor("WorkSessionsLink"), QColor(0x808080));
    }

    void captions()
    {
        QCOMPARE(Child<QToolButton>("NewButton")->text(), QStringLiteral(" &New "));
        QCOMPARE(Child<QToolButton>("DeleteButton")->toolTip(),
                 QStringLiteral("Delete selected work timer"));
        QCOMPARE(Child<QGroupBox>("TimingInfoGroup")->title(), QStringLiteral(" Timing info "));
        // The English captions fit the classic width; a translation may widen it.
        QCOMPARE(Child<QGroupBox>("TimingInfoGroup")->width(), 270);
        QCOMPARE(Child<QLabel>("AdjustTimerLink")->toolTip(),
                 QStringLiteral("Resets the total time for the selected timer"));
        QCOMPARE(Child<QPushButton>("StartStopButton")->toolTip(),
                 QStringLiteral("Start/Stop a manual timer"));
    }

    void runningAutomaticTimer()
    {
        Select(1);
        QVERIFY(Child<QToolButton>("EditButton")->isEnabled());
        QCOMPARE(Child<QLineEdit>("TitleEdit")->text(), QStringLiteral("Automatic"));
        QCOMPARE(Child<QLabel>("StatusLabel")->text(), QStringLiteral("Running now"));
        QCOMPARE(TextColor("StatusLabel"), QColor(0x008000));
        // 65 s is 1 min 5 s, and the total of 3725 s is 3600 + 120 + 5, hence 001:02:05.
        QCOMPARE(Child<QLabel>("ThisSessionLabel")->text(), QStringLiteral("000:01:05"));
        QCOMPARE(Child<QLabel>("TotalTimeLabel")->text(), QStringLiteral("001:02:05"));
        QVERIFY(Child<QPushButton>("StartStopButton")->isHidden());
        QCOMPARE(TextColor("AdjustTimerLink"), QColor(0x0000FF));
    }

    void stoppedManualTimerStartsAndStops()
    {
        Select(0);
        QCOMPARE(Child<QLabel>("StatusLabel")->text(), QStringLiteral("Not running"));
        QCOMPARE(TextColor("StatusLabel"), QColor(0xFF0000));
        QCOMPARE(Child<QLabel>("ThisSessionLabel")->text(), QStringLiteral("000:00:00"));
        QCOMPARE(Child<QLabel>("TotalTimeLabel")->text(), QStringLiteral("002:00:00"));
        QPushButton *button = Child<QPushButton>("StartStopButton");
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("&Start"));
        QTest::mouseClick(button, Qt::LeftButton);
        Tick();
        QCOMPARE(button->text(), QStringLiteral("&Stop"));
        QCOMPARE(Child<QLabel>("StatusLabel")->text(), QStringLiteral("Running now"));
        // The session starts from zero: the 1234 s stored before the start are gone, while the
        // total goes on from 7200 to 7201.
        QCOMPARE(Child<QLabel>("ThisSessionLabel")->text(), QStringLiteral("000:00:01"));
        QCOMPARE(Child<QLabel>("TotalTimeLabel")->text(), QStringLiteral("002:00:01"));
        QVERIFY(RunningIcon(0));
        Tick();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("&Start"));
        QCOMPARE(Child<QLabel>("ThisSessionLabel")->text(), QStringLiteral("000:00:00"));
        QVERIFY(!RunningIcon(0));
        // Two seconds were counted before the stop, enough for a session to be recorded.
        QCOMPARE(m_doc->WorkTime()->Project(0)->WorkSessions()->Count(), 1);
    }

    void deleteAsksAndRebuilds()
    {
        Select(1);
        m_page->answer = false;
        Child<QToolButton>("DeleteButton")->click();
        QCOMPARE(List()->topLevelItemCount(), 3);
        m_page->answer = true;
        // No new Select() is needed: a refused delete keeps the selection, while a confirmed one
        // rebuilds the list and clears it.
        Child<QToolButton>("DeleteButton")->click();
        QCOMPARE(m_page->asked, 2);
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("Manual"));
        QCOMPARE(List()->topLevelItem(1)->text(0), QStringLiteral("Third"));
        QCOMPARE(m_doc->WorkTime()->Count(), 2);
        QVERIFY(!m_page->SelectedProject());
        // The Delete key with nothing selected asks nothing.
        QTest::keyRelease(List(), Qt::Key_Delete);
        QCOMPARE(m_page->asked, 2);
        Select(0);
        // The page acts on the release of the key, so no press is sent.
        QTest::keyRelease(List(), Qt::Key_Delete);
        QCOMPARE(m_page->asked, 3);
        QCOMPARE(m_doc->WorkTime()->Count(), 1);
    }

    void iconsFollowTheDocumentOnRefresh()
    {
        m_doc->WorkTime()->Project(2)->SetStatus(1);
        m_doc->WorkTime()->Project(1)->SetStatus(0);
        m_page->RefreshProjectIcons();
        QVERIFY(RunningIcon(2));
        QVERIFY(!RunningIcon(1));
        // A project added behind the list's back: the list is shorter, nothing changes.
        AddTestProject(*m_doc, QStringLiteral("Fourth"), 0, 1, 0, 0);
        // Project 2 now stands stopped in the document, so a row still marked as running proves
        // that the refresh left the list alone when the counts differ.
        m_doc->WorkTime()->Project(2)->SetStatus(0);
        m_page->RefreshProjectIcons();
        QVERIFY(RunningIcon(2));
    }

    void newTimerIsSelectedAfterOk()
    {
        WhenModal([](QWidget *modal) {
            // The page has a TitleEdit of its own; searching from the modal window makes sure the
            // dialog's field is filled.
            modal->findChild<QLineEdit *>(QStringLiteral("TitleEdit"))
                ->setText(QStringLiteral("Fresh"));
            modal->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        Child<QToolButton>("NewButton")->click();
        QCOMPARE(List()->topLevelItemCount(), 4);
        QVERIFY(m_page->SelectedProject());
        QCOMPARE(m_page->SelectedProject()->Title(), QStringLiteral("Fresh"));
        QCOMPARE(Child<QLineEdit>("TitleEdit")->text(), QStringLiteral("Fresh"));
        QVERIFY(Child<QGroupBox>("TimingInfoGroup")->isEnabled());
        QVERIFY(Child<QToolButton>("EditButton")->isEnabled());
        // Cancel adds nothing and selects nothing.
        List()->clearSelection();
        WhenModal([](QWidget *modal) {
            modal->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        });
        Child<QToolButton>("NewButton")->click();
        QCOMPARE(List()->topLevelItemCount(), 4);
        QVERIFY(!m_page->SelectedProject());
    }

    void stoppedAutomaticTimerSaysWhatItWaitsFor()
    {
        // The page keeps only a pointer to this local object, so it is taken back at the end of
        // the test, before the object goes out of scope.
        TInputActivity activity;
        const IXMLProjectType automatic = m_doc->WorkTime()->Project(1);
        automatic->SetStatus(0);
        // The empty process list means this program is never found. The label shows the file name
        // alone, without its folder.
        automatic->ProgramsRunning()->Add(QStringLiteral("/usr/bin/gimp"));
        Select(1);
        // Without the activity watch nothing is said.
        QVERIFY(Child<QLabel>("WaitingLabel")->isHidden());
        m_page->SetInputActivity(&activity);
        m_page->RefreshTimingInfo();
        QVERIFY(!Child<QLabel>("WaitingLabel")->isHidden());
        QCOMPARE(Child<QLabel>("WaitingLabel")->text(), QStringLiteral("Waiting for: gimp"));
        QCOMPARE(Child<QLabel>("StatusLabel")->text(), QStringLiteral("Not running"));
        // The panel's rows stay where they are in every state: nothing
        // selected, a manual timer, an automatic one waiting.
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page));
        // Pending layout work must run before measuring. Positions are mapped to the page because
        // the widgets may sit in different parents, and only the vertical one is compared.
        const auto places = [this] {
            QApplication::processEvents();
            QList<int> tops;
            for (const char *name : {"TitleEdit", "ThisSessionLabel", "TotalTimeLabel",
                                     "AdjustTimerLink", "StatusLabel", "StartStopButton"}) {
                const QWidget *w = m_page->findChild<QWidget *>(QLatin1String(name));
                tops << w->mapTo(m_page, QPoint(0, 0)).y();
            }
            return tops;
        };
        const QList<int> waiting = places();
        Select(0);
        QCOMPARE(places(), waiting);
        List()->setCurrentItem(nullptr);
        m_page->RefreshTimingInfo();
        QCOMPARE(places(), waiting);
        Select(1);
        // Running, and a manual timer: no reason.
        automatic->SetStatus(1);
        // The status was changed directly in the document, so the page has to be told to look
        // again.
        m_page->RefreshTimingInfo();
        QVERIFY(Child<QLabel>("WaitingLabel")->isHidden());
        Select(0);
        QVERIFY(Child<QLabel>("WaitingLabel")->isHidden());
        m_page->SetInputActivity(nullptr);
    }

    void renameThroughDialogRebuildsAndClearsSelection()
    {
        Select(2);
        WhenModal([](QWidget *modal) {
            modal->findChild<QLineEdit *>(QStringLiteral("TitleEdit"))
                ->setText(QStringLiteral("Renamed"));
            modal->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        Child<QToolButton>("EditButton")->click();
        QCOMPARE(List()->topLevelItem(2)->text(0), QStringLiteral("Renamed"));
        // Unlike New, which selects the timer it made, an edit leaves nothing selected after the
        // rebuild.
        QVERIFY(!m_page->SelectedProject());
    }

    void linksOpenTheSmallWindowsForTheSelectedTimer()
    {
        Select(0);
        WhenModal([](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Adjust Project Time"));
            modal->findChild<QLineEdit *>(QStringLiteral("TimeEdit"))
                ->setText(QStringLiteral("001:02:03"));
            modal->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        QTest::mouseClick(Child<QLabel>("AdjustTimerLink"), Qt::LeftButton);
        // 001:02:03 is 3600 + 120 + 3 = 3723 s. The label below follows without a tick, so the
        // page refreshes itself once the dialog closes.
        QCOMPARE(m_doc->WorkTime()->Project(0)->TimeNow(), 3723);
        QCOMPARE(Child<QLabel>("TotalTimeLabel")->text(), QStringLiteral("001:02:03"));
        WhenModal([](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Work Sessions"));
            // The click on the link waits inside the dialog, so the handler has to close it for
            // the test to go on.
            modal->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        QTest::mouseClick(Child<QLabel>("WorkSessionsLink"), Qt::LeftButton);
    }

    void markupAndLongTitlesShownAsTyped()
    {
        const QString markup = QStringLiteral("<b>bold</b> & <i>co</i>");
        const QString longTitle(5000, QLatin1Char('x'));
        AddTestProject(*m_doc, markup, 0, 0, 0, 0);
        AddTestProject(*m_doc, longTitle, 0, 0, 0, 0);
        m_page->RebuildProjectList();
        QCOMPARE(List()->topLevelItem(3)->text(0), markup);
        Select(3);
        QCOMPARE(Child<QLineEdit>("TitleEdit")->text(), markup);
        Select(4);
        QCOMPARE(Child<QLineEdit>("TitleEdit")->text(), longTitle);
    }

    // Values a hand-edited file may hold: the page shows them as the counting
    // reads them, and Start/Stop still works.
    void damagedAndOutOfRangeValues()
    {
        // The first four are raw node texts, startStop says whether the button shows, and the last
        // three are the expected labels.
        struct Case {
            const char *kind, *status, *worked, *total;
            bool startStop;
            const char *state, *session, *totalText;
        };
        // Only kind 0 is manual, and unreadable or empty text counts as 0, so "x" and "" get the
        // button while "2" and "-1" do not. A status other than 0 is running, as with "3". The
        // second case has 5 session seconds but is stopped, so its session reads zero.
        const Case cases[] = {
            {"2", "1", "5", "60", false, "Running now", "000:00:05", "000:01:00"},
            {"-1", "0", "5", "60", false, "Not running", "000:00:00", "000:01:00"},
            {"x", "3", "y", "z", true, "Running now", "000:00:00", "000:00:00"},
            {"", "", "", "", true, "Not running", "000:00:00", "000:00:00"},
        };
        for (const Case &c : cases) {
            const IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("odd"), 0, 0, 0, 0);
            // Written as node text because the typed setters take numbers and could not store
            // values such as "x".
            p->ChildNode("Kind")->SetText(QLatin1String(c.kind));
            p->ChildNode("Status")->SetText(QLatin1String(c.status));
            p->ChildNode("TimeWorked")->SetText(QLatin1String(c.worked));
            p->ChildNode("TimeNow")->SetText(QLatin1String(c.total));
            m_page->RebuildProjectList();
            // Projects of earlier cases stay in the document, so the newest is the last row.
            Select(List()->topLevelItemCount() - 1);
            QCOMPARE(!Child<QPushButton>("StartStopButton")->isHidden(), c.startStop);
            QCOMPARE(Child<QLabel>("StatusLabel")->text(), QLatin1String(c.state));
            QCOMPARE(Child<QLabel>("ThisSessionLabel")->text(), QLatin1String(c.session));
            QCOMPARE(Child<QLabel>("TotalTimeLabel")->text(), QLatin1String(c.totalText));
            if (!c.startStop)
                continue;
            const bool running = QLatin1String(c.state) == QLatin1String("Running now");
            Child<QPushButton>("StartStopButton")->click();
            // The click turns the state round: the "3" case goes from running to 0, the empty one
            // from stopped to 1.
            QCOMPARE(p->Status(), running ? 0 : 1);
            // Nothing was counted in the session it stops: it leaves no empty row.
            QCOMPARE(p->WorkSessions()->Count(), 0);
        }
    }

    void activitySourceNotice()
    {
        QVERIFY(Child<QLabel>("ActivitySourceLabel")->isHidden());
        // An empty name means that nothing watches the input, which is not the same as never
        // having been told: before this call the notice stays hidden.
        m_page->SetActivitySource(QString());
        QVERIFY(!Child<QLabel>("ActivitySourceLabel")->isHidden());
        QVERIFY(Child<QLabel>("ActivitySourceLabel")->text().contains(QStringLiteral("cannot")));
        m_page->SetActivitySource(QStringLiteral("X11 input events"));
        QVERIFY(Child<QLabel>("ActivitySourceLabel")->text().contains(QStringLiteral("X11")));
    }
};

} // namespace

QTEST_MAIN(WorkTimerPageTest)
#include "WorkTimerPageTest.moc"
