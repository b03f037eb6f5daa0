/*
 * Changes the text of a shown LCD display and checks that only the columns around the change are
 * painted, while the screen ends up as a whole repaint would leave it. A recorder collects the
 * painted regions and grabs of the real screen give the pixels; SetText brings both together for
 * one change. Show has to come first in each test, as it builds the display in the fresh window
 * made by init.
 */
#include "base/DataPathsU.h"
#include "base/components/LcdDisplayF.h"
#include "base/components/LcdFontF.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

/// Keeps the regions a widget is asked to paint.
class TPaintRecorder : public QObject {
public:
    // Qt drops an event filter when the filter object dies, so a recorder on the stack stops
    // listening at the end of its scope.
    explicit TPaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion Painted;
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Several paints may follow one change; their regions are united, in the display's own
            // coordinates.
            Painted += static_cast<QPaintEvent *>(event)->region();
            ++Paints;
        }
        // The event goes on to the widget, which still has to paint itself.
        return false;
    }
};

} // namespace

class LcdDisplayTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;
    // Owned by the window through Qt's parent link, so it is valid only from Show until cleanup.
    TLcdDisplay *m_display = nullptr;

    /// What the screen shows of the display.
    QImage OnScreen() const
    {
        // Taken from the screen and not with QWidget::grab(), which would paint the widget anew
        // and so hide pixels that a partial repaint left stale.
        const QPoint at = m_display->mapTo(m_window.get(), QPoint(0, 0));
        return m_window->screen()
            ->grabWindow(m_window->winId(), at.x(), at.y(), m_display->width(), m_display->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    /// The display painted whole, as it should look now.
    QImage Repainted()
    {
        TPaintRecorder recorder(m_display);
        m_display->update();
        // The recorder sees the event just before the widget paints, but the wait returns only
        // after the event is handled. If no paint comes in time, the empty image makes the
        // caller's comparison fail.
        if (!QTest::qWaitFor([&] { return recorder.Paints > 0; }))
            return {};
        return OnScreen();
    }

    /// The columns where two pictures of the display differ.
    static QRegion Differences(const QImage &a, const QImage &b)
    {
        // Both pictures must have the same size, as the bounds come from the first alone. One
        // differing pixel marks its column over the full height.
        QRegion columns;
        for (int x = 0; x < a.width(); ++x)
            for (int y = 0; y < a.height(); ++y)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    columns += QRect(x, 0, 1, a.height());
                    break;
                }
        return columns;
    }

    /// A text set on the shown display: the screen before and after, and what
    /// was painted in between (Painted stays empty when nothing was).
    struct TChange {
        QImage Before;
        QImage After;
        QRegion Painted;
    };
    TChange SetText(const QString &text)
    {
        TChange change;
        // Has to be grabbed before setText, since the old picture is gone after the repaint.
        change.Before = OnScreen();
        TPaintRecorder recorder(m_display);
        m_display->setText(text);
        if (QTest::qWaitFor([&] { return recorder.Paints > 0; }))
            change.Painted = recorder.Painted;
        change.After = OnScreen();
        return change;
    }

    void Show(const QString &text, Qt::Alignment alignment, const QSize &windowSize)
    {
        m_display = new TLcdDisplay(text, 21, m_window.get());
        m_display->setAlignment(alignment);
        QPalette palette = m_display->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        m_display->setPalette(palette);
        (new QVBoxLayout(m_window.get()))->addWidget(m_display);
        m_window->resize(windowSize);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A window counted as exposed may not have its final picture yet. Waiting until the screen
        // equals a whole repaint gives SetText a settled "before", and keeps late first paints out
        // of its record.
        QTRY_COMPARE(OnScreen(), Repainted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The displays need the font from the assets folder. When this fails, Qt Test runs none of
        // the tests.
        QVERIFY(
            !RegisterLcdFont(ResolveAssetsDir(QCoreApplication::applicationDirPath())).isEmpty());
    }

    void init() { m_window = std::make_unique<QWidget>(); }
    void cleanup() { m_window.reset(); }

    // A new text repaints the columns of the characters that changed or moved
    // and no more; the screen then shows what a whole repaint would.
    void aNewTextRepaintsWhatChanged_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("whole");
        const int right = (Qt::AlignRight | Qt::AlignVCenter).toInt();
        const int centre = Qt::Alignment(Qt::AlignCenter).toInt();
        const int left = (Qt::AlignLeft | Qt::AlignVCenter).toInt();
        QTest::newRow("last digit")
            << QStringLiteral("000:00:08") << QStringLiteral("000:00:09") << right << false;
        QTest::newRow("two digits")
            << QStringLiteral("000:00:09") << QStringLiteral("000:00:10") << right << false;
        QTest::newRow("middle digit")
            << QStringLiteral("12:34:56") << QStringLiteral("12:44:56") << centre << false;
        QTest::newRow("left digit")
            << QStringLiteral("12:34:56") << QStringLiteral("22:34:56") << left << false;
        // One character more in a centred text moves all the others, so nothing can be kept.
        QTest::newRow("wider") << QStringLiteral("9:59") << QStringLiteral("10:00") << centre
                               << true;
        QTest::newRow("dashes") << QStringLiteral("--:--:--") << QStringLiteral("12:00:00")
                                << centre << true;
        QTest::newRow("emptied") << QStringLiteral("12:00:00") << QString() << centre << true;
    }

    void aNewTextRepaintsWhatChanged()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, alignment);
        QFETCH(bool, whole);
        Show(from, Qt::Alignment(alignment), QSize(260, 70));
        const TChange change = SetText(to);
        QCOMPARE(m_display->text(), to);
        QVERIFY(!change.Painted.isEmpty());
        // Digits left over from the old text, or cut at the edge of the painted part, would show
        // up here.
        QCOMPARE(change.After, Repainted());
        // Whatever changed was painted.
        QVERIFY(change.Painted.contains(Differences(change.Before, change.After).boundingRect()));
        if (whole) {
            QCOMPARE(change.Painted, QRegion(m_display->rect()));
            return;
        }
        // Little more than that: the columns beside the changes, by a digit's
        // width at most, stay as they were.
        const QRect changed = Differences(change.Before, change.After).boundingRect();
        const QRect bounds = change.Painted.boundingRect();
        // The allowance follows the painted font size: at 30 pixels it is 20, so a change in
        // columns 200 to 215 may paint from 180 to 235.
        const int digit = m_display->PaintedPixelSize() * 2 / 3;
        QVERIFY2(bounds.left() >= changed.left() - digit &&
                     bounds.right() <= changed.right() + digit,
                 qPrintable(QStringLiteral("painted %1-%2, changed %3-%4, digit %5")
                                .arg(bounds.left())
                                .arg(bounds.right())
                                .arg(changed.left())
                                .arg(changed.right())
                                .arg(digit)));
        // The allowance grows with the digits, so this second limit keeps the painted part under
        // half the display.
        QVERIFY(bounds.width() < m_display->width() / 2);
    }

    void theSameTextPaintsNothing()
    {
        Show(QStringLiteral("000:01:05"), Qt::AlignRight | Qt::AlignVCenter, QSize(260, 70));
        TPaintRecorder recorder(m_display);
        m_display->setText(QStringLiteral("000:01:05"));
        // SetText would wait for a paint until its timeout; here none is expected, and a short
        // wait is enough.
        QTest::qWait(50);
        QCOMPARE(recorder.Paints, 0);
    }

    // Grown with its window, the display's digits grow: a change then repaints
    // at their new places.
    void afterAResizeOnlyTheChangeRepaints()
    {
        Show(QStringLiteral("12:34:56"), Qt::AlignCenter, QSize(200, 50));
        const int small = m_display->PaintedPixelSize();
        m_window->resize(520, 150);
        // The layout passes the new size on through events, so the larger digits come some time
        // after resize().
        QTRY_VERIFY(m_display->PaintedPixelSize() > small);
        QTRY_COMPARE(OnScreen(), Repainted());
        const TChange change = SetText(QStringLiteral("12:34:57"));
        QVERIFY(!change.Painted.isEmpty());
        QCOMPARE(change.After, Repainted());
        QVERIFY(change.Painted.contains(Differences(change.Before, change.After).boundingRect()));
        // The last digit of a centred text lies in the right half. Painting at the places from
        // before the resize, or painting everything, would fail here.
        QVERIFY(change.Painted.boundingRect().left() > m_display->width() / 2);
    }
};

QTEST_MAIN(LcdDisplayTest)
#include "LcdDisplayTest.moc"
