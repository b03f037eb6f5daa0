/*
 * Runs the stopwatch window on the screen while a hand-moved clock supplies the time. Tests click
 * the buttons, advance the clock and let the event loop run until the new value shows; CheckState
 * compares buttons, timer, text and screen pixels with one expected state. The expected pictures
 * come from a separate TLcdPainter that composes whole frames, which checks the display's
 * piecewise repainting. Each test gets a new clock, main window and form from init, and cleanup
 * removes them in reverse, with the clock override last.
 */
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/components/LcdFontF.h"
#include "stopwatch/DisplayImageF.h"
#include "stopwatch/LcdPainterF.h"
#include "stopwatch/StopwatchF.h"
#include "tests/support/ManualClock.h"

#include <algorithm>

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The state CheckState expects of the window. Stopped alone enables Reset, and Live alone keeps
// the display timer running.
enum class TShown { Stopped, Live, Held };

/// Keeps the regions a widget is asked to paint.
class TPaintRecorder : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a recorder may be a local
    // object that goes before the widget it watches.
    explicit TPaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRegion> Regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Regions.append(static_cast<QPaintEvent *>(event)->region());
        // Returning false passes the event on, so the widget still paints itself while it is being
        // watched.
        return false;
    }
};

} // namespace

class StopwatchFormTest : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last: the override and the form above it rely on this clock.
    TManualClock m_clock;
    std::unique_ptr<TClockOverride> m_override;
    /// The window the stopwatch is placed over (the main window in the program).
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<TStopwatchForm> m_form;

    // The name must belong to an existing button, since callers use the result without a null
    // check.
    QPushButton *Button(const char *name) const
    {
        return m_form->findChild<QPushButton *>(QLatin1String(name));
    }
    QTimer *Timer() const { return m_form->findChild<QTimer *>(QStringLiteral("StopwatchTimer")); }
    QString Shown() const { return m_form->Stopwatch().ShownText(); }
    TDisplayImage *Display() const
    {
        return m_form->findChild<TDisplayImage *>(QStringLiteral("TheImage"));
    }

    std::unique_ptr<TLcdPainter> Painter() const
    {
        // The font and the lit colour come from the form's own label, so that the expected
        // pictures match what the form was set up with. Only the unlit colour is repeated here.
        const auto *label = m_form->findChild<QLabel *>(QStringLiteral("TimeLabel"));
        return std::make_unique<TLcdPainter>(
            label->font(), label->palette().color(QPalette::WindowText), QColor(72, 0, 0));
    }

    /// The frame the display should show for `text`, composed whole.
    QImage ExpectedFrame(const QString &text) const
    {
        QImage frame;
        Painter()->Compose(text, frame);
        return frame;
    }

    /// What the display should look like for `text`: the frame from the
    /// top-left corner, black where it does not reach.
    QImage ExpectedDisplay(const QString &text) const
    {
        // The display is 243 by 46 pixels and the frame 239 by 54, so four columns at the right
        // stay black and the frame's bottom eight rows are cut off.
        QImage shown(Display()->size(), QImage::Format_RGB32);
        shown.fill(Qt::black);
        QPainter(&shown).drawImage(0, 0, ExpectedFrame(text));
        return shown;
    }

    /// What the screen shows of the display, repainted piece by piece.
    QImage OnScreen() const
    {
        // grabWindow takes positions inside the window, so the display's corner is first mapped to
        // the form.
        const QPoint at = Display()->mapTo(m_form.get(), QPoint(0, 0));
        // QImage counts pictures of different formats as unequal, so the grab is converted to the
        // format that ExpectedDisplay uses.
        return m_form->screen()
            ->grabWindow(m_form->winId(), at.x(), at.y(), Display()->width(), Display()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    /// The state table: the buttons, the display timer and the display itself.
    void CheckState(TShown state, const QString &text)
    {
        // Held counts as timing, because the count runs on behind the held display. A failed check
        // below leaves only this helper: the test is marked as failed, but the caller goes on.
        const bool timing = state != TShown::Stopped;
        QCOMPARE(Button("StartButton")->text(),
                 timing ? QStringLiteral("&Stop") : QStringLiteral("&Start"));
        QCOMPARE(Button("LapButton")->isEnabled(), timing);
        QCOMPARE(Button("ResetButton")->isEnabled(), !timing);
        // A held or stopped display has nothing new to show, so its timer must be off.
        QCOMPARE(Timer()->isActive(), state == TShown::Live);
        QCOMPARE(Shown(), text);
        // The line above reads the stopwatch's own text, this one the text handed to the display;
        // both must agree.
        QCOMPARE(Display()->Text(), text);
        // Painting waits for the event loop, so the screen is polled until it matches, whereas the
        // checks above must hold at once.
        QTRY_COMPARE(OnScreen(), ExpectedDisplay(text));
    }

    void Click(const char *name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

private Q_SLOTS:
    // Runs once, before the tests. The cell and picture checks depend on the shapes of this face;
    // if it cannot be registered, Qt Test runs none of the tests.
    void initTestCase()
    {
        // The face the program registers at start, from the assets the build delivers.
        QVERIFY(
            !RegisterLcdFont(ResolveAssetsDir(QCoreApplication::applicationDirPath())).isEmpty());
    }

    // Runs before each test and data row. The order matters: the new clock is put in force before
    // the form is built, so the form does not begin on the system's time, and the main window must
    // exist for the form to be placed over it.
    void init()
    {
        m_clock = TManualClock();
        m_override = std::make_unique<TClockOverride>(m_clock);
        m_mainWindow = std::make_unique<QWidget>();
        // The main window is given a place but is not shown; its geometry is enough to position
        // the stopwatch.
        m_mainWindow->setGeometry(300, 200, 400, 300);
        m_form = std::make_unique<TStopwatchForm>(m_mainWindow.get());
        m_form->ShowStopwatch();
        // Screen grabs and paint checks mean nothing until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The form goes first, while its clock is still in force. The main window may already be gone,
    // as one test destroys it; resetting an empty pointer does nothing.
    void cleanup()
    {
        m_form.reset();
        m_mainWindow.reset();
        m_override.reset();
    }

    void windowShowsStoppedAtZero()
    {
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Stop Watch"));
        QVERIFY(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(m_form->size(), QSize(281, 185));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(m_form->findChild<QWidget *>(QStringLiteral("TheImage"))->size(), QSize(243, 46));
        QCOMPARE(Button("StartButton")->toolTip(), QStringLiteral("Start the timer"));
        QCOMPARE(Button("LapButton")->toolTip(),
                 QStringLiteral("Hold the current time but do not stop the timer"));
        QCOMPARE(Button("ResetButton")->toolTip(), QStringLiteral("Reset the timer"));
        // At 60 Hz a frame of 16.7 ms is rounded to 17. At 144 Hz it would be 7, so the lower
        // limit of 10 applies.
        QCOMPARE(m_form->FrameIntervalMs(),
                 std::max(10, qRound(1000 / m_form->screen()->refreshRate())));
    }

    void backImageHoldsOnlyUnlitSegments()
    {
        const QImage back = m_form->BackImage();
        QCOMPARE(back.size(), QSize(239, 54));
        int unlit = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) {
                const QColor c = back.pixelColor(x, y);
                QCOMPARE(c.green(), 0);
                QCOMPARE(c.blue(), 0);
                // Unlit segments are drawn in red 72 and their smoothed edges fade towards black,
                // so values from 0 to 72 are all allowed.
                QVERIFY2(c.red() <= 72, "a lit pixel in the background");
                unlit += c.red() > 0;
                // The hidden bottom rows stay black: nothing may be cut off there.
                if (y >= TLcdPainter::VisibleHeight)
                    QCOMPARE(c.red(), 0);
            }
        // An entirely black picture would pass the checks above, so a fair number of unlit pixels
        // is required as well.
        QVERIFY(unlit > 1000);
        // Lighting every segment covers every unlit one: the lit digits sit
        // exactly on the picture's segments.
        const QImage all = ExpectedFrame(TLcdPainter::AllSegments());
        // Only pixels at the full 72 are compared. Smoothed edge pixels are darker in the
        // background and need not be fully lit.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x)
                if (back.pixelColor(x, y).red() == 72)
                    QVERIFY(all.pixelColor(x, y).red() >= 250);
    }

    // Frames reuse the pattern's shaped glyphs; they must look exactly like
    // the text drawn the plain way, and other text still draws.
    void framesMatchPlainTextDrawing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << QStringLiteral("12:34:56.78");
        QTest::newRow("zero") << QStringLiteral("00:00:00.00");
        QTest::newRow("all") << QStringLiteral("88:88:88.88");
        QTest::newRow("other length") << QStringLiteral("1:02.5");
        QTest::newRow("other characters") << QStringLiteral("--:--:--.--");
    }

    void framesMatchPlainTextDrawing()
    {
        QFETCH(QString, text);
        const auto *label = m_form->findChild<QLabel *>(QStringLiteral("TimeLabel"));
        TLcdPainter lcd(label->font(), label->palette().color(QPalette::WindowText),
                        QColor(72, 0, 0));
        // Passed in empty: Compose has to give the frame its size as well as its content.
        QImage frame;
        lcd.Compose(text, frame);

        // The reference starts from a deep copy, so drawing on it leaves the painter's own
        // background untouched for the last check. Font, pen, origin and smoothing must all match,
        // since the pictures are compared pixel by pixel.
        QImage plain = lcd.BackImage().copy();
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        painter.drawText(lcd.Origin(), text);
        painter.end();
        QCOMPARE(frame, plain);
        // If no text were drawn at all, both pictures could be the bare background and still be
        // equal; this rules that out.
        QVERIFY(frame != lcd.BackImage());
    }

    // Every digit at every position, beside other digits: a picture put
    // together from cells is the whole frame's.
    void cellsShowWhatWholeFramesShow()
    {
        const std::unique_ptr<TLcdPainter> lcd = Painter();
        const QString pattern = TLcdPainter::AllSegments();
        const QList<QRect> &cells = lcd->Cells();
        // The registered face parts into a cell per digit, side by side over
        // the whole width; the separators have none.
        QCOMPARE(cells.size(), pattern.size());
        // The column where the next cell must begin. Each digit's cell has to start where the last
        // one ended, and the final value must be the full width, so the cells leave no gap and do
        // not overlap.
        int from = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells.at(i).isEmpty(), !pattern.at(i).isDigit());
            if (cells.at(i).isEmpty())
                continue;
            QCOMPARE(cells.at(i).left(), from);
            QCOMPARE(cells.at(i).height(), TLcdPainter::BackSize.height());
            // right() is the last column inside the rectangle, hence the added one: a cell from 0
            // that is 30 wide has right() 29, and the next begins at 30.
            from = cells.at(i).right() + 1;
        }
        QCOMPARE(from, TLcdPainter::BackSize.width());

        // Ten shifts bring each digit from 0 to 9 once to each digit position, and the factor 3
        // keeps neighbours different. Shift 0, for example, gives 03:92:81.70.
        for (int shift = 0; shift < 10; ++shift) {
            QString text = pattern;
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text.at(i).isDigit())
                    text[i] = QChar(static_cast<char16_t>(u'0' + (i * 3 + shift) % 10));
            QVERIFY(lcd->FitsCells(text));
            QImage assembled(TLcdPainter::BackSize, QImage::Format_RGB32);
            // Green serves as a marker: a pixel that no cell paints keeps it and fails the
            // comparison.
            assembled.fill(Qt::green);
            QPainter painter(&assembled);
            for (qsizetype i = 0; i < cells.size(); ++i)
                if (!cells.at(i).isEmpty())
                    lcd->DrawCell(painter, i, text.at(i));
            painter.end();
            QVERIFY2(assembled == ExpectedFrame(text), qPrintable(text));
        }
        // Cells serve only digits with the pattern's separators in their places. These texts break
        // that with another length, dashes for digits, exchanged separators and a colon where the
        // point belongs.
        for (const char *other : {"1:02.5", "--:--:--.--", "12.34:56:78", "12:34:56:78"})
            QVERIFY2(!lcd->FitsCells(QLatin1String(other)), other);
    }

    // A new value repaints the cells whose character changed and no others;
    // the screen then shows exactly the whole frame of the value.
    void aNewValueRepaintsOnlyItsChangedCells_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Positions are counted in the whole text, with separators at 2, 5 and 8. From 00:00:09.99
        // to 00:00:10.00 the characters at 6, 7, 9 and 10 change.
        QTest::addColumn<QList<int>>("changed"); // {-1}: the whole display
        QTest::newRow("hundredth")
            << QStringLiteral("00:00:00.00") << QStringLiteral("00:00:00.01") << QList<int>{10};
        QTest::newRow("ten seconds") << QStringLiteral("00:00:09.99")
                                     << QStringLiteral("00:00:10.00") << QList<int>{6, 7, 9, 10};
        QTest::newRow("ten minutes")
            << QStringLiteral("00:09:59.99") << QStringLiteral("00:10:00.00")
            << QList<int>{3, 4, 6, 7, 9, 10};
        QTest::newRow("a day") << QStringLiteral("23:59:59.99") << QStringLiteral("00:00:00.00")
                               << QList<int>{0, 1, 3, 4, 6, 7, 9, 10};
        QTest::newRow("same") << QStringLiteral("00:00:01.50") << QStringLiteral("00:00:01.50")
                              << QList<int>{};
        QTest::newRow("to other length")
            << QStringLiteral("00:00:01.50") << QStringLiteral("1:02.5") << QList<int>{-1};
        QTest::newRow("from other characters")
            << QStringLiteral("--:--:--.--") << QStringLiteral("00:00:01.50") << QList<int>{-1};
    }

    void aNewValueRepaintsOnlyItsChangedCells()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, changed);
        TDisplayImage *display = Display();
        display->SetText(from);
        QTRY_COMPARE(OnScreen(), ExpectedDisplay(from));
        // Installed only after the first value has reached the screen, so that its repaint is not
        // recorded with that of the second.
        TPaintRecorder recorder(display);
        display->SetText(to);
        if (changed.isEmpty()) {
            // There is no event to wait for when nothing should change, so an unwanted repaint
            // gets 50 ms to arrive.
            QTest::qWait(50);
            QVERIFY(recorder.Regions.isEmpty());
        } else {
            QTRY_VERIFY(!recorder.Regions.isEmpty());
        }
        QTRY_COMPARE(OnScreen(), ExpectedDisplay(to));
        // The repaint may come in several events, so their regions are joined before they are
        // compared.
        QRegion painted;
        for (const QRegion &region : recorder.Regions)
            painted += region;
        QRegion expected;
        if (changed == QList<int>{-1})
            expected = display->rect();
        // Cells are 54 pixels high but the display only 46, so each is cut to the display. The
        // marker -1 is no position and must not be used as an index.
        for (const int at : changed)
            if (at >= 0)
                expected += display->Lcd().Cells().at(at) & display->rect();
        QCOMPARE(painted, expected);
    }

    // The timer ticks once a screen refresh (10 ms at most): every tick shows
    // the time the clock gives then.
    void framesFollowTheScreensRefreshRate()
    {
        const qreal rate = m_form->screen()->refreshRate();
        QVERIFY(rate > 0);
        const int frameMSecs = std::max(TStopwatchForm::TimerIntervalMs, qRound(1000 / rate));
        Click("StartButton");
        QVERIFY(Timer()->isActive());
        QCOMPARE(Timer()->interval(), frameMSecs);
        m_clock.Advance(1000);
        // The clock stands still while this waits, so the value cannot run past the expected one
        // before the timer shows it.
        QTRY_COMPARE(Display()->Text(), QStringLiteral("00:00:01.00"));
        m_clock.Advance(frameMSecs);
        // One frame later at 60 Hz is 1017 ms, shown as 00:00:01.01.
        QTRY_COMPARE(Display()->Text(), FormatStopwatchTime(1000 + frameMSecs));
        QCOMPARE(Shown(), Display()->Text());
    }

    // The same button starts and stops, so four clicks make run, pause, run and stop: 5000 plus
    // 3000 ms, without the 10'000 ms between.
    void pauseIsLeftOut()
    {
        Click("StartButton");
        CheckState(TShown::Live, QStringLiteral("00:00:00.00"));
        m_clock.Advance(5000);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:05.00"));
        m_clock.Advance(10'000);
        Click("StartButton");
        m_clock.Advance(3000);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:08.00"));
    }

    void liveDisplayFollowsTheClockNotTheTimer()
    {
        Click("StartButton");
        m_clock.Advance(1234);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:01.23"));
        QTRY_COMPARE(OnScreen(), ExpectedDisplay(QStringLiteral("00:00:01.23")));
        // However many timer events come, the time shown stays the clock's.
        QTest::qWait(50);
        // The clock has not moved during the 50 ms, so a display that counted its own ticks would
        // show a later time here.
        QCOMPARE(Shown(), QStringLiteral("00:00:01.23"));
    }

    // The first 4560 ms are cleared and the 2000 ms after Reset are spent stopped, so only the
    // last 700 ms show.
    void resetThenStartCountsFromZero()
    {
        Click("StartButton");
        m_clock.Advance(4560);
        Click("StartButton");
        Click("ResetButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
        m_clock.Advance(2000);
        Click("StartButton");
        m_clock.Advance(700);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:00.70"));
    }

    void lapHoldsAndReleases()
    {
        Click("StartButton");
        m_clock.Advance(2000);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:02.00"));
        Click("LapButton");
        CheckState(TShown::Held, QStringLiteral("00:00:02.00"));
        m_clock.Advance(3000);
        // Leaves a stray timer tick time to replace the held value, while the clock is already
        // 3000 ms further on.
        QTest::qWait(40);
        CheckState(TShown::Held, QStringLiteral("00:00:02.00"));
        Click("LapButton");
        // Releasing the lap shows the current time, 2000 plus 3000 ms, and not a count resumed
        // from the held value.
        CheckState(TShown::Live, QStringLiteral("00:00:05.00"));
        Click("LapButton");
        m_clock.Advance(1110);
        // Stop while held shows the real elapsed time.
        Click("StartButton");
        // 5000 ms at the second lap plus the 1110 ms that passed while held.
        CheckState(TShown::Stopped, QStringLiteral("00:00:06.11"));
    }

    void closeAndReopenShowsStoppedZero()
    {
        Click("StartButton");
        m_clock.Advance(3000);
        // Closing hides the form but does not destroy it; the same object is shown again below.
        m_form->close();
        QVERIFY(!m_form->isVisible());
        // Hidden, it costs nothing.
        QVERIFY(!Timer()->isActive());
        m_clock.Advance(3000);
        m_form->ShowStopwatch();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // A showing after a close begins anew, although the watch was running when it was closed:
        // neither the 3000 ms before nor those while hidden are kept.
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
        Click("StartButton");
        m_clock.Advance(250);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.25"));
    }

    // Minimising stops the display timer but not the count: the 4000 ms that pass while minimised
    // appear on return, unlike after a close, where the watch starts again from zero.
    void minimisedItCostsNothingAndComesBackLive()
    {
        Click("StartButton");
        m_form->showMinimized();
        QTRY_VERIFY(m_form->isMinimized());
        QVERIFY(!Timer()->isActive());
        m_clock.Advance(4000);
        m_form->ShowStopwatch();
        QTRY_VERIFY(!m_form->isMinimized());
        // Not a new showing: the count went on.
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:04.00"));
        QVERIFY(Timer()->isActive());
    }

    // ShowStopwatch resets the count only when the window was hidden; on a visible one the run of
    // 1500 ms must go on.
    void showingAVisibleWindowKeepsItsCount()
    {
        Click("StartButton");
        m_clock.Advance(1500);
        m_form->ShowStopwatch();
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:01.50"));
        QVERIFY(Timer()->isActive());
    }

    void eachNewShowingIsPlacedOverTheMainWindow()
    {
        // A top-level window of its own, yet it appears over the main window.
        QCOMPARE(m_form->parentWidget(), nullptr);
        // Centres of the outer frames are compared, so the title bar and borders are part of the
        // placement.
        QCOMPARE(m_form->frameGeometry().center(), m_mainWindow->frameGeometry().center());
        // Moved by the user, it stays while shown...
        m_form->move(10, 20);
        m_form->ShowStopwatch();
        QCOMPARE(m_form->pos(), QPoint(10, 20));
        // ...and the next showing finds the main window where it is now.
        m_form->hide();
        m_mainWindow->move(100, 120);
        m_form->ShowStopwatch();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->frameGeometry().center(), m_mainWindow->frameGeometry().center());
        // The main window gone, the stopwatch shows where it was.
        const QPoint kept = m_form->pos();
        m_form->hide();
        // The form lives on after the window it was placed over, so its next showing has to manage
        // without one.
        m_mainWindow.reset();
        m_form->ShowStopwatch();
        QCOMPARE(m_form->pos(), kept);
    }

    void hoursWrapAfterADay()
    {
        Click("StartButton");
        // A day plus 1230 ms: the day drops out of the text and 00:00:01.23 is left.
        m_clock.Advance(24 * 3'600'000LL + 1230);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:01.23"));
    }

    void settingTheClockDoesNotMoveTheCount()
    {
        Click("StartButton");
        m_clock.Advance(1000);
        // The hour is taken off between two steps of 1000 ms, and the window must still show their
        // sum.
        m_clock.SetNow(m_clock.Now() - OneHour);
        m_clock.Advance(1000);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:02.00"));
    }

    void accessKeysPressTheButtons()
    {
        // Access keys act in the active window, so the form must be active before the first key is
        // sent.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // An access key presses its button with a short animation, hence the waits.
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(m_form->Stopwatch().State(), TStopwatch::TState::Live);
        QTest::keyClick(m_form.get(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(m_form->Stopwatch().State(), TStopwatch::TState::Held);
        m_clock.Advance(900);
        // S serves both captions, &Start and &Stop, so the same key that started the watch now
        // stops it. It is pressed while held, so the display jumps from the held zero to the true
        // 900 ms.
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:00.90"));
        // Reset is enabled only while stopped, so its key has to come after the stop has taken
        // effect.
        QTest::keyClick(m_form.get(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:00.00"));
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
    }
};

QTEST_MAIN(StopwatchFormTest)
#include "StopwatchFormTest.moc"
