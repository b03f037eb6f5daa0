/*
 * Drives the window of a ringing alarm with keys, clicks and a hand-set clock, and reads back its
 * Closed signal, labels, position and the sounds it starts. The tests share one player and one
 * clock, which is put in place before the first test runs. What a test leaves in them is seen by
 * the next, so the sound test takes its backend out again. Changes made by the window's own timers
 * are awaited through the event loop.
 */
#include "alarms/AlarmShownF.h"
#include "base/ClockU.h"
#include "base/SoundPlayerU.h"
#include "tests/support/FakeSoundBackend.h"
#include "tests/support/ManualClock.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>

class AlarmShownFormTest : public QObject {
    Q_OBJECT

private:
    // Finds the label by its object name and gives nullptr for an unknown one. The callers
    // dereference the result at once, so the names must match those set in the form.
    QLabel *Label(TAlarmShownForm &f, const char *name)
    {
        return f.findChild<QLabel *>(QString::fromLatin1(name));
    }

    TManualClock m_clock;
    // Declared after m_clock so that it is destroyed first, while the clock it was built on still
    // exists.
    std::unique_ptr<TClockOverride> m_override;
    TSoundPlayer m_player;

private Q_SLOTS:
    void initTestCase() { m_override = std::make_unique<TClockOverride>(m_clock); }

    // The texts in "how" are matched one by one in the test below. A text it doesn't know falls
    // through to form.close(), so a new row needs a branch of its own.
    void closingDecidesTheOutcome_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("snoozed");
        QTest::newRow("Escape snoozes") << "escape" << true;
        QTest::newRow("Enter at once snoozes") << "enter" << true;
        QTest::newRow("Tab then Enter stops") << "tab-enter" << false;
        QTest::newRow("Snooze button") << "snooze" << true;
        QTest::newRow("Stop button") << "stop" << false;
        QTest::newRow("close box stops") << "close" << false;
    }
    void closingDecidesTheOutcome()
    {
        QFETCH(QString, how);
        QFETCH(bool, snoozed);
        TAlarmShownForm form(m_player, nullptr);
        // The spy counts only what is emitted after it is made, so it comes before anything that
        // could close the form.
        QSignalSpy closed(&form, &TAlarmShownForm::Closed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // Enter rows send their keys to that widget.
        form.activateWindow();
        if (how == QLatin1String("escape")) {
            QTest::keyClick(&form, Qt::Key_Escape);
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (how == QLatin1String("tab-enter")) {
            // The focus is asked for again after the Tab, so Return reaches the widget the Tab
            // moved to. That is the difference between this row, which stops, and Enter at once,
            // which snoozes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (how == QLatin1String("snooze")) {
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SnoozeButton")),
                              Qt::LeftButton);
        } else if (how == QLatin1String("stop")) {
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("StopButton")),
                              Qt::LeftButton);
        } else {
            form.close();
        }
        QVERIFY(!form.isVisible());
        // Exactly one signal for each closing, also where a button first decides the outcome and
        // the window then closes.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toBool(), snoozed);
        QCOMPARE(form.Snoozed(), snoozed);
    }

    void theClockLineShowsTheTimeNow()
    {
        TAlarmShownForm form(m_player, nullptr);
        QCOMPARE(Label(form, "CrTimeLabel")->text(), QStringLiteral("00:00:00"));
        form.SetTitle(QStringLiteral("Take the cake out"));
        QCOMPARE(Label(form, "StatusLabel")->text(), QStringLiteral("Take the cake out"));
        // A title wider than the window keeps to one line and shows whole in the tip.
        const QString longTitle = QStringLiteral("Take the cake out of the oven and call grandma");
        form.SetTitle(longTitle);
        // U+2026 is the ellipsis that ends a shortened title.
        QVERIFY(Label(form, "StatusLabel")->text().endsWith(QChar(0x2026)));
        QVERIFY(Label(form, "StatusLabel")
                    ->fontMetrics()
                    .horizontalAdvance(Label(form, "StatusLabel")->text()) <= form.width());
        QCOMPARE(Label(form, "StatusLabel")->toolTip(), longTitle);
        m_clock.SetNow(EncodeDateTime(QDate(2026, 3, 14), QTime(7, 5, 9)));
        form.UpdateClock();
        QCOMPARE(Label(form, "CrTimeLabel")->text(), QStringLiteral("07:05:09"));
        QCOMPARE(form.size(), QSize(313, 199));
        // The clock runs by its timer while the window is shown.
        form.show();
        // Set after show() and with no call to UpdateClock(), so only the window's own timer can
        // bring this time to the label.
        m_clock.SetNow(EncodeDateTime(QDate(2026, 3, 14), QTime(19, 0, 1)));
        QTRY_COMPARE(Label(form, "CrTimeLabel")->text(), QStringLiteral("19:00:01"));
    }

    void itStandsOverTheWindowItWasGivenAndBelowAnotherRinging()
    {
        QWidget main;
        main.setGeometry(100, 0, 600, 300);
        main.show();
        TAlarmShownForm first(m_player, &main);
        QVERIFY2(!first.parentWidget(), "a window of its own");
        first.show();
        // One pixel of play for halves: a form 313 wide centred over 600 leaves 143.5 on either
        // side.
        QVERIFY(qAbs(first.frameGeometry().center().x() - main.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(first.frameGeometry().center().y() - main.frameGeometry().center().y()) <= 1);
        TAlarmShownForm second(m_player, &main);
        second.show();
        QCOMPARE(second.x(), first.x());
        QVERIFY(second.y() >= first.y() + first.frameGeometry().height());
    }

    void theSoundRepeatsWhileTheWindowIsOpen()
    {
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("ring.wav"));
        // The sound files stay empty, since the test compares only which paths reach the backend.
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TFakeSoundBackend backend;
        m_player.SetBackend(&backend);
        const QString tick = dir.filePath(QStringLiteral("tick.wav"));
        QFile t(tick);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.close();
        // The first pass is started here and not by the form. The count then goes to 2 with the
        // window's replay, 3 with the tick and 4 with the replay after the tick.
        m_player.PlaySoundFile(wav);
        TAlarmShownForm form(m_player, nullptr);
        form.SetSound(wav);
        form.show();
        backend.End();
        QTRY_COMPARE(backend.Started.size(), 2); // replayed by the window's timer
        QCOMPARE(backend.Started.last(), wav);
        // A clock tick in between does not take the alarm's place.
        m_player.PlaySoundFile(tick);
        backend.End();
        QCOMPARE(backend.Started.last(), tick);
        backend.End();
        QTRY_COMPARE(backend.Started.size(), 4);
        QCOMPARE(backend.Started.last(), wav);
        form.StopButtonClick();
        backend.End();
        // Time for the window's timer to fire once more if Stop had left it running.
        QTest::qWait(300);
        QCOMPARE(backend.Started.size(), 4); // no new pass after Stop
        // The backend is a local of this test while the player lives on, so the player must let go
        // of it before the function returns.
        m_player.SetBackend(nullptr);
    }
};

QTEST_MAIN(AlarmShownFormTest)
#include "AlarmShownFormTest.moc"
