// What a screen reader and a keyboard user meet in every window: each control
// on screen has a name, each table column a header, each menu item a key.

#include "alarms/AlarmShownF.h"
#include "app/MainF.h"
#include "base/components/WindowHelpersF.h"
#include "config/ConfigU.h"
#include "stopwatch/DisplayImageF.h"
#include "stopwatch/StopwatchF.h"
#include "tests/app/EveryView.h"
#include "tests/app/ShellEnvironment.h"
#include "tests/support/AccessibleNames.h"
#include "worktimer/AwayQuestionF.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <set>

// The tests collect what they find in lists and judge them at the end, so one run reports every
// control at fault instead of stopping at the first.
class AccessibilityTest : public QObject {
    Q_OBJECT
private:
    // Declared before the form it makes, so that it also outlives the form if cleanup() is not
    // reached.
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;
    // Entries read "window: control", or "window/tab: control" for a tab that had to be turned to.
    QStringList m_unnamed;
    // One entry for each call of Check(), so a test can prove that a window was really looked at.
    QStringList m_checked;

    // Adds the unnamed controls of a window to m_unnamed without failing; ExpectAllNamed() gives
    // the verdict later.
    void Check(QWidget *window, const QString &where)
    {
        // Lets pending show and layout events finish, so that controls are judged as they appear
        // on screen.
        QCoreApplication::processEvents();
        for (const QString &c : UnnamedControls(window))
            m_unnamed << where + QStringLiteral(": ") + c;
        m_checked << where;
        // Each tab of a window is looked at as it is shown.
        for (auto *tabs : window->findChildren<QTabWidget *>()) {
            // A hidden tab widget has no page on screen, so turning its tabs would show nothing to
            // look at.
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                // The tab that was open has been covered by the pass above.
                if (i == shown)
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                for (const QString &c : UnnamedControls(window))
                    m_unnamed << where + QLatin1Char('/') + tabs->tabText(i) +
                                     QStringLiteral(": ") + c;
            }
            // Puts the window back as the caller had it. Otherwise a tab widget nested in the
            // original page could be hidden when its turn comes in the outer loop.
            tabs->setCurrentIndex(shown);
        }
    }

    // Prints every entry first, because QVERIFY2 carries one message and leaves the function when
    // it fails.
    void ExpectAllNamed()
    {
        for (const QString &u : m_unnamed)
            qWarning("unnamed: %s", qPrintable(u));
        QVERIFY2(m_unnamed.isEmpty(), "controls without a name, listed above");
    }

    // Finds a child by type and object name at any depth. A missing one ends the whole run:
    // callers use the pointer at once, and QVERIFY cannot be used in a function that returns a
    // value.
    template <class T> T *In(QWidget *window, const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s in %s", name, qPrintable(window->objectName()));
        return found;
    }

    // Works a control as a keyboard user does, with focus and Space. A link that reacts only to
    // the mouse would open nothing, and the CheckOpened() around it would time out.
    void Press(QWidget *control)
    {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Space);
    }

    /// The windows other than the main one that are shown now.
    static std::set<QWidget *> ShownWindows(QWidget *main)
    {
        std::set<QWidget *> shown;
        // Menus are top-level widgets too while they are open, so they are left out.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible() && !qobject_cast<QMenu *>(w))
                shown.insert(w);
        return shown;
    }

    /// Runs `open`, checks the window it shows (modal or not), lets `inside`
    /// open more from there, and closes it again.
    void CheckOpened(const QString &where, const std::function<void()> &open,
                     const std::function<void(QWidget *)> &inside = {})
    {
        // The opened window is recognised as the one that is shown later but not in this set. In a
        // nested call the set already holds the outer window, so that one is not taken for the new
        // one.
        const std::set<QWidget *> before = ShownWindows(m_form.get());
        bool done = false;
        std::function<void()> look;
        // The lambda refers to itself and to the locals by reference, so this function must not
        // return while a timer may still call it. It looks again every 10 ms until a new window is
        // there.
        look = [&] {
            QWidget *opened = nullptr;
            for (QWidget *w : ShownWindows(m_form.get()))
                if (!before.count(w))
                    opened = w;
            if (!opened) {
                QTimer::singleShot(10, qApp, look);
                return;
            }
            Check(opened, where);
            // Runs while the window is still open, as whatever it opens belongs to it.
            if (inside)
                inside(opened);
            done = true;
            opened->close();
        };
        // Must come before open(): a modal window keeps open() from returning, and only a timer
        // already waiting can then run, inside the window's own event loop.
        QTimer::singleShot(0, qApp, look);
        open();
        // After a modal window this is true already. For other windows open() returns at once, and
        // this wait runs the event loop in which the timer fires.
        QTRY_VERIFY2(done, qPrintable(where));
    }

    // Null for an unknown name; the callers use the result without a check.
    QAction *Action(const char *name) const
    {
        return m_form->findChild<QAction *>(QLatin1String(name));
    }

private Q_SLOTS:
    // Builds a fresh shell for each test, with one alarm, one work timer and one world clock, so
    // that the lists have a row to select.
    void init()
    {
        m_unnamed.clear();
        m_checked.clear();
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        QByteArray bytes = m_env->ShippedConfig();
        // Depends on the shipped configuration holding an empty alarm list written exactly as
        // "<Alarm/>"; any other spelling would leave the list without the alarm.
        bytes.replace("<Alarm/>", "<Alarm><AlarmInfo><Title>Tea</Title><Time>50000.5</Time>"
                                  "<Occurence><Kind>0</Kind></Occurence></AlarmInfo></Alarm>");
        m_env->Load(bytes);
        const IXMLProjectType timer = m_env->Document().WorkTime()->Add();
        timer->SetTitle(QStringLiteral("Report"));
        const IXMLClockType clock = m_env->Document().WorldTime()->Add();
        clock->SetCaption(QStringLiteral("Tokyo"));
        clock->SetTimeZone(QStringLiteral("Asia/Tokyo"));
        // Made only after the records are in the document, so the form starts out with them.
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup()
    {
        // The form was made by the environment and uses its document, so it goes first.
        m_form.reset();
        m_env.reset();
    }

    void everyWindowNamesWhatItShows()
    {
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            // Selects the first row where there is one, so that controls which depend on a
            // selection are checked in their working state.
            for (auto *list : pages->currentWidget()->findChildren<QTreeWidget *>())
                if (list->topLevelItemCount() > 0)
                    list->setCurrentItem(list->topLevelItem(0));
            QTest::qWait(50);
            Check(m_form.get(), pages->tabText(i));
        }
        for (const char *name : {"AddWorkTimerTBXItem", "AddAlarmTBXItem", "AddClockTBXItem",
                                 "ConfigurationTBXItem", "StopWatchTBXItem", "WorkReportsTBXItem",
                                 "TimeZonesTBXItem", "AboutTBXItem", "HelpTBX"})
            CheckOpened(QLatin1String(name), [&] { Action(name)->trigger(); });

        // What the work timer page opens, its links pressed from the keyboard.
        pages->setCurrentIndex(TMainForm::WorkTimerPage);
        QWidget *page = pages->currentWidget();
        CheckOpened(
            QStringLiteral("Edit timer"), [&] { Press(In<QAbstractButton>(page, "EditButton")); },
            [&](QWidget *form) {
                // The radio button is chosen before the program button is clicked, because click()
                // does nothing on a disabled button.
                In<QAbstractButton>(form, "AutomaticRadio")->click();
                CheckOpened(QStringLiteral("Pick program"), [&] {
                    In<QAbstractButton>(form, "RunningFromPredefinedButton")->click();
                });
            });
        CheckOpened(QStringLiteral("Adjust Timer"),
                    [&] { Press(In<QWidget>(page, "AdjustTimerLink")); });
        CheckOpened(
            QStringLiteral("Work Sessions"), [&] { Press(In<QWidget>(page, "WorkSessionsLink")); },
            [&](QWidget *form) {
                // A call within a call: the session dialog is opened, checked and closed while the
                // sessions window stays open.
                CheckOpened(QStringLiteral("Add Session"),
                            [&] { In<QAbstractButton>(form, "AddButton")->click(); });
            });
        CheckOpened(QStringLiteral("Work Reports link"),
                    [&] { Press(In<QWidget>(page, "WorkReportsLink")); });

        // The windows that come by themselves: a ringing alarm, the away question.
        TAlarmShownForm ringing(m_env->Services().Sounds, m_form.get());
        // The form is a local with m_form as its parent. It is destroyed at the end of this test,
        // before cleanup() deletes the parent, so it is not deleted twice.
        ringing.SetTitle(QStringLiteral("Tea"));
        CheckOpened(QStringLiteral("Ringing alarm"), [&] { ringing.show(); });
        TAwayQuestionForm away;
        CheckOpened(QStringLiteral("Away question"), [&] { away.Ask(QStringLiteral("Away?")); });
        ExpectAllNamed();
    }

    // Every item of the menus has a key: an accelerator of its own in its menu
    // or a shortcut; the pages have Ctrl+1 to Ctrl+5 and the options Ctrl+Comma.
    void everyMenuItemHasAKey()
    {
        QStringList missing;
        // Reports an item with neither accelerator nor shortcut, and also one whose accelerator an
        // earlier item of the same menu uses, even if it has a shortcut as well.
        const auto checkMenu = [&](QMenu *menu) {
            QSet<QChar> keys;
            for (QAction *a : menu->actions()) {
                // The tray's timers are named by their titles, which have no key.
                if (a->isSeparator() || !a->isVisible() ||
                    a->objectName() == QStringLiteral("TrayTimerItem"))
                    continue;
                // For a text such as "&Open" this gives "Alt+O", whose last character is the key;
                // a text without an ampersand gives an empty string.
                const QString accelerator = QKeySequence::mnemonic(a->text()).toString();
                if (accelerator.isEmpty() && a->shortcut().isEmpty())
                    missing << menu->title() + QStringLiteral(" > ") + a->text();
                if (!accelerator.isEmpty()) {
                    const QChar key = accelerator.back();
                    if (keys.contains(key))
                        missing << menu->title() + QStringLiteral(" > ") + a->text() +
                                       QStringLiteral(" (its key is taken)");
                    keys.insert(key);
                }
            }
        };
        QSet<QChar> menuKeys;
        for (QAction *top : m_form->menuBar()->actions()) {
            // A menu in the bar needs an accelerator; a shortcut would not count here.
            QVERIFY2(!QKeySequence::mnemonic(top->text()).isEmpty(), qPrintable(top->text()));
            checkMenu(top->menu());
        }
        checkMenu(m_form->findChild<QMenu *>(QStringLiteral("TrayPopup")));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));

        for (int i = 0; i < TMainForm::PageCount; ++i) {
            // The digit keys have consecutive codes, so page 0 is asked for with Ctrl+1 and page 4
            // with Ctrl+5.
            QTest::keyClick(m_form.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
            QCOMPARE(m_form->CurrentPage(), i);
        }
        CheckOpened(QStringLiteral("Ctrl+Comma"),
                    [&] { QTest::keyClick(m_form.get(), Qt::Key_Comma, Qt::ControlModifier); });
        // init() emptied the list and this is the only window the test checks, so one entry proves
        // that the shortcut opened it.
        QCOMPARE(m_checked.size(), 1);
    }

    // The stop watch reads as the time it shows, whatever it shows.
    void theStopWatchReadsAsItsTime()
    {
        Action("StopWatchTBXItem")->trigger();
        TStopwatchForm *watch = nullptr;
        // The stop watch is a window of its own, so it is searched for among the top-level
        // widgets, and only a visible one counts.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TStopwatchForm *>(w); f && f->isVisible())
                watch = f;
        QVERIFY(watch);
        auto *display = watch->findChild<TDisplayImage *>();
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(display);
        QCOMPARE(ai->role(), QAccessible::StaticText);
        QCOMPARE(ai->text(QAccessible::Name), QStringLiteral("00:00:00.00"));
        In<QAbstractButton>(watch, "StartButton")->click();
        // The name is asked for again each time through the same interface, so it has to follow
        // the running display.
        QTRY_VERIFY(ai->text(QAccessible::Name) != QStringLiteral("00:00:00.00"));
        // The same button stops the watch. While it runs, the time could change between the two
        // reads compared below.
        In<QAbstractButton>(watch, "StartButton")->click();
        QCOMPARE(ai->text(QAccessible::Name), display->Text());
        watch->close();
    }

    // Tab alone reaches every control of every view, and leaves none of them
    // only by the mouse: no list or table keeps Tab to itself.
    void tabReachesEveryControl()
    {
        QStringList unreached;
        ForEachView(*m_form, [&](const QString &name, QWidget *window) {
            window->activateWindow();
            // Tab moves the focus only in an active window. A view that does not become active is
            // reported, and the return skips just that view.
            if (!QTest::qWaitForWindowActive(window)) {
                unreached << name + QStringLiteral(": not active");
                return;
            }
            QList<QWidget *> controls;
            // Collects what Tab ought to reach. Widgets of other windows are left out, and so are
            // those with a focus proxy, since the focus lands on the proxy instead.
            for (QWidget *w : window->findChildren<QWidget *>())
                if (w->window() == window && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                    controls << w;
            FocusFirstControl(window);
            QSet<QWidget *> reached;
            // The bound leaves room for more than one round, 24 presses for 10 controls, and it
            // ends the loop even when a control holds on to Tab.
            for (int i = 0; i < 2 * controls.size() + 4; ++i) {
                if (QWidget *focus = QApplication::focusWidget()) {
                    reached.insert(focus);
                    // Sent to whichever widget has the focus now, after that widget has been
                    // recorded.
                    QTest::keyClick(focus, Qt::Key_Tab);
                }
            }
            // A group of radio buttons is one stop: Tab reaches the checked
            // one, the arrows the others.
            const auto groupReached = [&](QWidget *w) {
                auto *radio = qobject_cast<QRadioButton *>(w);
                if (!radio || !radio->autoExclusive())
                    return false;
                // Radio buttons with the same parent count as one group, so one reached member
                // stands for all of them.
                for (QWidget *other : std::as_const(reached))
                    if (qobject_cast<QRadioButton *>(other) && other->parent() == w->parent())
                        return true;
                return false;
            };
            for (QWidget *w : std::as_const(controls))
                if (!reached.contains(w) && !groupReached(w))
                    unreached << name + QStringLiteral(": ") +
                                     QLatin1String(w->metaObject()->className()) +
                                     QStringLiteral(" '") + w->objectName() + QLatin1Char('\'');
        });
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(QLatin1Char('\n'))));
    }

    // With the desktop's text half as large again, every text still fits:
    // no window of a fixed size cuts a caption.
    void nothingIsClippedInLargeText()
    {
        // The form from init() was built with the normal font. It is replaced, so that the sizes
        // are worked out with the large one from the start.
        m_form.reset();
        const QFont before = QApplication::font();
        QFont large = before;
        // Text of 10 points becomes 15.
        large.setPointSizeF(before.pointSizeF() * 1.5);
        QApplication::setFont(large);
        m_form = m_env->MakeMainForm(false);
        QStringList clipped;
        ForEachView(*m_form, [&](const QString &name, QWidget *window) {
            clipped << Clipped(name, window);
        });
        m_form.reset();
        // The font belongs to the whole application. It is restored before the check below,
        // because a failing QVERIFY2 leaves the function and the later tests would run with large
        // text.
        QApplication::setFont(before);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // A ringing alarm is an alert that names itself and when it rang, and
    // its buttons take the keyboard at once.
    void aRingingAlarmIsAnAlert()
    {
        TAlarmShownForm ringing(m_env->Services().Sounds, m_form.get());
        ringing.SetTitle(QStringLiteral("Tea"));
        ringing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ringing));
        // Asks for what a screen reader would be given for the window itself, not for one of its
        // labels.
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(&ringing);
        QCOMPARE(ai->role(), QAccessible::AlertMessage);
        QCOMPARE(ai->text(QAccessible::Name), QStringLiteral("Alarm: Tea"));
        // Only the start is compared, as the rest depends on when the test runs.
        QVERIFY2(ai->text(QAccessible::Description).startsWith(QStringLiteral("Rang at ")),
                 qPrintable(ai->text(QAccessible::Description)));
        // Snooze has the focus without any key press or click, so Space or Enter cannot go to the
        // window that was in use before.
        QCOMPARE(QApplication::focusWidget(), In<QWidget>(&ringing, "SnoozeButton"));
        ringing.close();
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
