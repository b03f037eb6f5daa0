#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/components/LcdFontF.h"
#include "stopwatch/LcdPainterF.h"
#include "stopwatch/StopwatchF.h"
#include "tests/support/ManualClock.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

enum class TShown { Stopped, Live, Held };

} // namespace

class StopwatchFormTest : public QObject {
    Q_OBJECT

private:
    TManualClock m_clock;
    std::unique_ptr<TClockOverride> m_override;
    /// The window the stopwatch is placed over (the main window in the program).
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<TStopwatchForm> m_form;

    QPushButton *Button(const char *name) const
    {
        return m_form->findChild<QPushButton *>(QLatin1String(name));
    }
    QTimer *Timer() const { return m_form->findChild<QTimer *>(QStringLiteral("StopwatchTimer")); }
    QString Shown() const { return m_form->Stopwatch().ShownText(); }

    /// The frame the display should show for `text`, composed independently.
    QImage ExpectedFrame(const QString &text) const
    {
        const auto *label = m_form->findChild<QLabel *>(QStringLiteral("TimeLabel"));
        TLcdPainter painter(label->font(), label->palette().color(QPalette::WindowText),
                            QColor(72, 0, 0));
        QImage frame;
        painter.Compose(text, frame);
        return frame;
    }

    /// The state table: the buttons, the display timer and the display itself.
    void CheckState(TShown state, const QString &text)
    {
        const bool timing = state != TShown::Stopped;
        QCOMPARE(Button("StartButton")->text(),
                 timing ? QStringLiteral("&Stop") : QStringLiteral("&Start"));
        QCOMPARE(Button("LapButton")->isEnabled(), timing);
        QCOMPARE(Button("ResetButton")->isEnabled(), !timing);
        QCOMPARE(Timer()->isActive(), state == TShown::Live);
        QCOMPARE(Shown(), text);
        QCOMPARE(m_form->DisplayFrame(), ExpectedFrame(text));
    }

    void Click(const char *name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase()
    {
        // The face the program registers at start, from the assets the build delivers.
        QVERIFY(
            !RegisterLcdFont(ResolveAssetsDir(QCoreApplication::applicationDirPath())).isEmpty());
    }

    void init()
    {
        m_clock = TManualClock();
        m_override = std::make_unique<TClockOverride>(m_clock);
        m_mainWindow = std::make_unique<QWidget>();
        m_mainWindow->setGeometry(300, 200, 400, 300);
        m_form = std::make_unique<TStopwatchForm>(m_mainWindow.get());
        m_form->ShowStopwatch();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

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
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(m_form->findChild<QWidget *>(QStringLiteral("TheImage"))->size(), QSize(243, 46));
        QCOMPARE(Button("StartButton")->toolTip(), QStringLiteral("Start the timer"));
        QCOMPARE(Button("LapButton")->toolTip(),
                 QStringLiteral("Hold the current time but do not stop the timer"));
        QCOMPARE(Button("ResetButton")->toolTip(), QStringLiteral("Reset the timer"));
        QCOMPARE(Timer()->interval(), 10);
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
                QVERIFY2(c.red() <= 72, "a lit pixel in the background");
                unlit += c.red() > 0;
                // The hidden bottom rows stay black: nothing may be cut off there.
                if (y >= TLcdPainter::VisibleHeight)
                    QCOMPARE(c.red(), 0);
            }
        QVERIFY(unlit > 1000);
        // Lighting every segment covers every unlit one: the lit digits sit
        // exactly on the picture's segments.
        const QImage all = ExpectedFrame(TLcdPainter::AllSegments());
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
        QImage frame;
        lcd.Compose(text, frame);

        QImage plain = lcd.BackImage().copy();
        QPainter painter(&plain);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        painter.drawText(lcd.Origin(), text);
        painter.end();
        QCOMPARE(frame, plain);
        QVERIFY(frame != lcd.BackImage());
    }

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
        QCOMPARE(m_form->DisplayFrame(), ExpectedFrame(QStringLiteral("00:00:01.23")));
        // However many timer events come, the time shown stays the clock's.
        QTest::qWait(50);
        QCOMPARE(Shown(), QStringLiteral("00:00:01.23"));
    }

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
        QTest::qWait(40);
        CheckState(TShown::Held, QStringLiteral("00:00:02.00"));
        Click("LapButton");
        CheckState(TShown::Live, QStringLiteral("00:00:05.00"));
        Click("LapButton");
        m_clock.Advance(1110);
        // Stop while held shows the real elapsed time.
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:06.11"));
    }

    void closeAndReopenShowsStoppedZero()
    {
        Click("StartButton");
        m_clock.Advance(3000);
        m_form->close();
        QVERIFY(!m_form->isVisible());
        // Hidden, it costs nothing.
        QVERIFY(!Timer()->isActive());
        m_clock.Advance(3000);
        m_form->ShowStopwatch();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
        Click("StartButton");
        m_clock.Advance(250);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.25"));
    }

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
        m_mainWindow.reset();
        m_form->ShowStopwatch();
        QCOMPARE(m_form->pos(), kept);
    }

    void hoursWrapAfterADay()
    {
        Click("StartButton");
        m_clock.Advance(24 * 3'600'000LL + 1230);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:01.23"));
    }

    void settingTheClockDoesNotMoveTheCount()
    {
        Click("StartButton");
        m_clock.Advance(1000);
        m_clock.SetNow(m_clock.Now() - OneHour);
        m_clock.Advance(1000);
        Click("StartButton");
        CheckState(TShown::Stopped, QStringLiteral("00:00:02.00"));
    }

    void accessKeysPressTheButtons()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // An access key presses its button with a short animation, hence the waits.
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(m_form->Stopwatch().State(), TStopwatch::TState::Live);
        QTest::keyClick(m_form.get(), Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(m_form->Stopwatch().State(), TStopwatch::TState::Held);
        m_clock.Advance(900);
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:00.90"));
        QTest::keyClick(m_form.get(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(Shown(), QStringLiteral("00:00:00.00"));
        CheckState(TShown::Stopped, QStringLiteral("00:00:00.00"));
    }
};

QTEST_MAIN(StopwatchFormTest)
#include "StopwatchFormTest.moc"
