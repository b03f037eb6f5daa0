/*
 * Drives a real TAlarmsPage through clicks, key presses and direct calls, and checks the list
 * rows, the dialogs and the configuration document behind them. Before each test init() parses a
 * small document, adds two alarms and builds a page on it; the tests then compare what the page
 * shows with what the document holds. The clock is a manual one set once for the whole run, so
 * times that derive from the present moment are exact. The page does not follow direct changes to
 * the document, so tests that make them call FillAlarmList() before they read the rows.
 */
#include "alarms/AlarmF.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmsPageF.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "tests/support/ManualClock.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// One fixed day for every time in these tests, so that two values differ only by their time of
// day.
TDateTime At(int h, int m, int s)
{
    return EncodeDateTime(QDate(2026, 3, 14), QTime(h, m, s));
}

} // namespace

class AlarmsPageTest : public QObject {
    Q_OBJECT

private:
    // Looks the list up on each call, so it also works after a test has put another page into
    // m_page.
    QTreeWidget *List()
    {
        return m_page->findChild<QTreeWidget *>(QStringLiteral("AlarmsListView"));
    }
    QAbstractButton *Button(const char *name)
    {
        return m_page->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    // Appends a record to the document only; the page shows it after the next FillAlarmList(). The
    // days are set to the every-day preset whatever the kind is, so the recurrence texts the tests
    // expect come from the kind.
    IXMLAlarmInfoType Add(const QString &title, TDateTime time, int kind)
    {
        const IXMLAlarmInfoType a = m_doc->Alarm()->Add();
        a->SetTitle(title);
        a->SetTime(time);
        a->SetSound(m_sound);
        a->Occurence()->SetKind(kind);
        SetAlarmDays(*a, WeekdayPreset(TAlarmKind::EveryDay));
        return a;
    }
    // Relies on row n of the list standing for alarm n of the document, and checks that at once. A
    // failed QCOMPARE returns from this helper, not from the test that called it.
    void Select(int row)
    {
        List()->setCurrentItem(List()->topLevelItem(row));
        QCOMPARE(m_page->SelectedAlarm(), m_doc->Alarm()->AlarmInfo(row));
    }
    // Null while the page has no message box, so the tests also use it to ask whether a
    // confirmation is open.
    QMessageBox *Confirm() { return m_page->findChild<QMessageBox *>(); }

    // Members are destroyed from the last to the first: the page goes before the document it was
    // built on, and the clock override before the clock it was given. Keep that order when adding
    // fields.
    QTemporaryDir m_dir;
    QString m_sound;
    TDataPaths m_paths;
    IXMLConfigType m_doc;
    TManualClock m_clock;
    std::unique_ptr<TClockOverride> m_override;
    std::unique_ptr<TAlarmsPage> m_page;

private Q_SLOTS:
    // Runs once, before the first init(). The sound file is empty; the alarms only need a path
    // that exists.
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Sound")));
        m_sound = m_dir.filePath(QStringLiteral("Sound/Alarm.wav"));
        QFile f(m_sound);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The directory is given with its closing slash.
        m_paths.AssetsDir = m_dir.path() + QLatin1Char('/');
        m_override = std::make_unique<TClockOverride>(m_clock);
        // The present moment for the whole run. A new alarm is expected one hour after it.
        m_clock.SetNow(At(10, 23, 45));
    }
    // Gives each test the same start: row 0 is "Wake up" with kind 2, shown as "Workdays", and row
    // 1 is "Half past" with kind 0, shown as "Once". Nothing one test changes in the document
    // reaches the next.
    void init()
    {
        m_doc = ParseConfig("<Config><Alarm/></Config>");
        Add(QStringLiteral("Wake up"), At(7, 0, 0), 2);
        // The half minute matters: 7:00:30 has to read the same as 7:00:00 in the list.
        Add(QStringLiteral("Half past"), At(7, 0, 30), 0);
        m_page = std::make_unique<TAlarmsPage>(*m_doc, m_paths);
        m_page->FillAlarmList();
        m_page->show();
        // Simulated mouse and keyboard input needs a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void cleanup()
    {
        // The page was built on a reference to the document, so it must go first.
        m_page.reset();
        m_doc.reset();
    }

    void theListShowsEveryAlarmWithoutSeconds()
    {
        QCOMPARE(List()->topLevelItemCount(), 2);
        QTreeWidgetItem *first = List()->topLevelItem(0);
        QCOMPARE(first->text(0), QStringLiteral("Wake up"));
        QCOMPARE(first->text(1), AlarmTimeText(At(7, 0, 0)));
        QCOMPARE(first->text(2), QStringLiteral("Workdays"));
        // Seconds are dropped, not rounded up into another text: 7:00:30 shows what 7:00:00 shows.
        QCOMPARE(List()->topLevelItem(1)->text(1), first->text(1));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Once"));
        QCOMPARE(List()->headerItem()->text(0), QStringLiteral("Description"));
        // The English texts fit the classic widths; a translation may widen them.
        QCOMPARE(List()->columnWidth(1), 80);
        QCOMPARE(List()->columnWidth(2), 100);
    }

    void buttonsFollowTheSelection()
    {
        QVERIFY(!Button("EditAlarmBtn")->isEnabled());
        QVERIFY(!Button("DelAlarmBtn")->isEnabled());
        Select(1);
        QVERIFY(Button("EditAlarmBtn")->isEnabled());
        QVERIFY(Button("DelAlarmBtn")->isEnabled());
        // A refill drops the selection, and the buttons must notice that as well as a selection
        // made by the user.
        m_page->FillAlarmList();
        QVERIFY(!Button("EditAlarmBtn")->isEnabled());
        // Without a selection Edit, Delete and the Delete key do nothing.
        m_page->EditAlarmBtnClick();
        QVERIFY(!m_page->AlarmForm()->isVisible());
        QTest::keyClick(List(), Qt::Key_Delete);
        QVERIFY(!Confirm());
    }

    void newThenCancelAddsNothingAndOkAppends()
    {
        Button("NewAlarmBtn")->click();
        QVERIFY(m_page->AlarmForm()->isVisible());
        m_page->NewAlarm(); // already open: nothing happens
        m_page->AlarmForm()->reject();
        // NewAlarm() was called twice but a single reject() ended it, and the document still has
        // the two alarms from init().
        QCOMPARE(m_doc->Alarm()->Count(), 2);

        m_page->NewAlarm();
        m_page->AlarmForm()
            ->findChild<QLineEdit *>(QStringLiteral("TitleEdit"))
            ->setText(QStringLiteral("Tea"));
        m_page->AlarmForm()->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QCOMPARE(m_doc->Alarm()->Count(), 3);
        // Index 2 is the end of the list, after the two alarms from init().
        const IXMLAlarmInfoType added = m_doc->Alarm()->AlarmInfo(2);
        QCOMPARE(added->Title(), QStringLiteral("Tea"));
        QCOMPARE(added->Occurence()->Kind(), 0);
        // The suggested time is one hour after the clock: 10:23:45 gives 11:23:45. Both sides are
        // turned into milliseconds, so a tiny difference in the fractional date value does not
        // decide the result.
        QCOMPARE(DateTimeToMSecs(added->Time()), DateTimeToMSecs(At(11, 23, 45)));
        QCOMPARE(List()->topLevelItemCount(), 3);
        // The new alarm is selected, ready for Edit or Delete.
        QCOMPARE(List()->selectedItems().size(), 1);
        QCOMPARE(List()->indexOfTopLevelItem(List()->selectedItems().first()), 2);
        QVERIFY(Button("EditAlarmBtn")->isEnabled());
    }

    void editChangesOnlyOnOk()
    {
        Select(0);
        Button("EditAlarmBtn")->click();
        // This pointer is used again after the form has been closed and reopened, so the test
        // depends on the page keeping one form and its fields alive.
        auto *title = m_page->AlarmForm()->findChild<QLineEdit *>(QStringLiteral("TitleEdit"));
        QCOMPARE(title->text(), QStringLiteral("Wake up"));
        title->setText(QStringLiteral("Changed"));
        m_page->AlarmForm()->reject();
        // The form holds its own copy of the values until OK; a rejected edit leaves the record as
        // it was.
        QCOMPARE(m_doc->Alarm()->AlarmInfo(0)->Title(), QStringLiteral("Wake up"));

        // visualItemRect() answers in viewport coordinates, which is why the mouse events below go
        // to the viewport and not to the list itself.
        const QPoint row = List()->visualItemRect(List()->topLevelItem(0)).center();
        // The single click comes first because an item view takes a double click only on the item
        // that was pressed before it.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(m_page->AlarmForm()->isVisible());
        title->setText(QStringLiteral("Changed"));
        m_page->AlarmForm()->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QCOMPARE(m_doc->Alarm()->AlarmInfo(0)->Title(), QStringLiteral("Changed"));
        // An edit writes into the existing record; it neither adds one nor replaces it by a
        // second.
        QCOMPARE(m_doc->Alarm()->Count(), 2);
        QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("Changed"));
    }

    // A snoozed one-time alarm says so; edited to another time it is not
    // snoozed any more. A stopped one-time alarm that leaves the list empty
    // is named in the empty list until a new alarm comes.
    void snoozedAndRemovedOneTimeAlarmsAreSaid()
    {
        // This handle to the record is kept through the edits below, so they must change the
        // record in place.
        const IXMLAlarmInfoType once = m_doc->Alarm()->AlarmInfo(1);
        once->SetTime(At(7, 5, 30));
        // The snooze ends at the very time the alarm now has.
        SetSnoozedUntil(*once, At(7, 5, 30));
        m_page->FillAlarmList();
        QCOMPARE(List()->topLevelItem(1)->text(2),
                 SnoozedRecurrenceText(QStringLiteral("Once"), At(7, 5, 30)));
        QVERIFY(List()->topLevelItem(1)->text(2).startsWith(QLatin1String("Once, snoozed until")));
        // The column makes room for the whole text, and takes it back after.
        m_page->resize(640, 400);
        // Lets the resize reach the header before the column is measured.
        QApplication::processEvents();
        const int needed =
            List()->fontMetrics().horizontalAdvance(List()->topLevelItem(1)->text(2));
        // The section must be wider than the bare text, because the view draws a margin around it.
        QVERIFY2(List()->header()->sectionSize(2) > needed,
                 qPrintable(QString::number(List()->header()->sectionSize(2))));
        QCOMPARE(List()->topLevelItem(1)->toolTip(2), List()->topLevelItem(1)->text(2));
        Select(1);
        Button("EditAlarmBtn")->click();
        m_page->AlarmForm()->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QVERIFY(ReadSnoozedUntil(*once)); // the same time: still snoozed
        // Opens the form for a given record, without going through the selection.
        m_page->EditAlarm(once);
        auto *edit = m_page->AlarmForm()->findChild<QDateTimeEdit *>();
        QVERIFY(edit);
        // One hour later, so the alarm's time no longer matches the snooze and the mark has to go.
        edit->setDateTime(edit->dateTime().addSecs(3600));
        m_page->AlarmForm()->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QVERIFY(!ReadSnoozedUntil(*once));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Once"));

        // The hint lives in the viewport and can be found while the list still has rows.
        auto *hint = List()->viewport()->findChild<QLabel *>(QStringLiteral("EmptyListHint"));
        QVERIFY(hint);
        // The higher index goes first; removing alarm 0 first would move the other one down and
        // leave index 1 pointing past the end.
        m_doc->Alarm()->Remove(m_doc->Alarm()->AlarmInfo(1));
        m_doc->Alarm()->Remove(m_doc->Alarm()->AlarmInfo(0));
        // The title and time come from these arguments, not from the document: no alarm there was
        // ever called "Tea". The message appears with the refill that follows.
        m_page->OneTimeAlarmRemoved(QStringLiteral("Tea"), At(7, 0, 0));
        m_page->FillAlarmList();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Tea at %1 was removed after it rang.\nClick New to "
                                              "set another one.")
                                   .arg(AlarmTimeText(At(7, 0, 0))));
        m_page->NewAlarm();
        m_page->AlarmForm()
            ->findChild<QLineEdit *>(QStringLiteral("TitleEdit"))
            ->setText(QStringLiteral("Coffee"));
        m_page->AlarmForm()->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        QCOMPARE(m_doc->Alarm()->Count(), 1);
        // Only the text is checked here. With one alarm listed, what counts is that the next empty
        // list will no longer speak of "Tea".
        QVERIFY(hint->text().startsWith(QLatin1String("No alarms yet.")));
    }

    void deleteAsksFirst()
    {
        Select(0);
        Button("DelAlarmBtn")->click();
        QVERIFY(Confirm());
        QCOMPARE(Confirm()->text(), QStringLiteral("Are you sure you want to delete this alarm?"));
        QCOMPARE(Confirm()->windowTitle(), QStringLiteral("Confirm"));
        Confirm()->button(QMessageBox::No)->click();
        // The answer No leaves both alarms in place.
        QCOMPARE(m_doc->Alarm()->Count(), 2);

        Select(0);
        QTest::keyClick(List(), Qt::Key_Delete);
        // Waits with the event loop running, so the box may also come after the key press has
        // returned.
        QTRY_VERIFY(Confirm());
        // The list changes while the box is open: the selected alarm is the one deleted.
        const IXMLAlarmInfoType selected = m_doc->Alarm()->AlarmInfo(0);
        // Moves the selected alarm from index 0 to index 1 while the question is open.
        m_doc->Alarm()->Insert(0)->SetTitle(QStringLiteral("Inserted meanwhile"));
        Confirm()->button(QMessageBox::Yes)->click();
        QCOMPARE(m_doc->Alarm()->Count(), 2);
        // The counts alone prove little: 2 + 1 - 1 is 2 whichever alarm went. This line shows that
        // the record picked before the insertion is the one deleted, not the one now at its old
        // index.
        QCOMPARE(m_doc->Alarm()->IndexOf(selected), -1);
        QCOMPARE(List()->topLevelItemCount(), 2);
    }

    void unreadableAlarmsStillGetARow()
    {
        // A page of its own on a hand-edited document.
        const IXMLConfigType doc =
            ParseConfig("<Config><Alarm><AlarmInfo><Title>broken</Title>"
                        "<Time>soon</Time><Occurence><Kind>x</Kind></Occurence></AlarmInfo>"
                        "<AlarmInfo><Title>odd kind</Title><Time>46097.25</Time>"
                        "<Occurence><Kind>99</Kind></Occurence></AlarmInfo></Alarm></Config>");
        // Destroys the page from init() while m_doc, which it was built on, still exists.
        m_page = std::make_unique<TAlarmsPage>(*doc, m_paths);
        m_page->FillAlarmList();
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("broken"));
        // A time that cannot be read gives an empty cell, and so does a kind that is not a number;
        // the row itself stays.
        QCOMPARE(List()->topLevelItem(0)->text(1), QString());
        QCOMPARE(List()->topLevelItem(0)->text(2), QString());
        QCOMPARE(List()->topLevelItem(1)->text(1), AlarmTimeText(46097.25));
        // A kind that is a number but not a known one, here 99, gets a text, unlike the "x" in the
        // first record.
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Custom"));
        // Filling the list adds no days to a record that has none.
        QVERIFY(!ConfigToFileBytes(*doc).contains("Days"));
        List()->setCurrentItem(List()->topLevelItem(0));
        // A broken record can still be selected and opened, so the user can repair it.
        QCOMPARE(m_page->SelectedAlarm(), doc->Alarm()->AlarmInfo(0));
        m_page->EditAlarmBtnClick();
        QVERIFY(m_page->AlarmForm()->isVisible());
        m_page->AlarmForm()->reject();
        // The page must go before the local document does. The reset in cleanup() then finds
        // nothing to do.
        m_page.reset();
    }

    // Each row's box switches its alarm on and off: off, it stays listed,
    // greyed, and the document holds the mark; a refill shows it as it is.
    void theBoxSwitchesAnAlarmOnAndOff()
    {
        const IXMLAlarmInfoType wake = m_doc->Alarm()->AlarmInfo(0);
        QTreeWidgetItem *row = List()->topLevelItem(0);
        QCOMPARE(row->checkState(0), Qt::Checked);
        // Kept for comparison, so the test does not depend on a particular colour of the theme.
        const QColor on = row->foreground(0).color();
        // Changing the state from code tells the page just as a click on the box would.
        row->setCheckState(0, Qt::Unchecked);
        QVERIFY(!AlarmEnabled(*wake));
        // The same item pointer is still in use, so switching must change the row in place rather
        // than rebuild the list.
        QVERIFY(row->foreground(0).color() != on);
        // An alarm that is off has no next moment at all.
        QVERIFY(!NextAlarmMoment(*wake, Clock().Now()));
        m_page->FillAlarmList();
        // Looked up again, because a refill may replace the items.
        QCOMPARE(List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(List()->topLevelItemCount(), 2);
        List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QVERIFY(AlarmEnabled(*wake));
        // Switching on takes the mark out of the document instead of storing an opposite value.
        QVERIFY(!ConfigToFileBytes(*m_doc).contains("Disabled"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AlarmsPageTest)
#include "AlarmsPageTest.moc"
