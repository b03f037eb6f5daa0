/*
 * Shows one line of text through a TLcdPainter, repainting as little as it can. SetText chooses
 * between two modes: text that fits the painter's cells is drawn from them, and other text is
 * composed into m_frame. It records the choice in m_byCells, which paintEvent follows. A factory
 * installed with the first display lets screen readers ask for the current text.
 */
#include "stopwatch/DisplayImageF.h"

#include "stopwatch/LcdPainterF.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

/// The display as a label whose name is the text painted.
class TAccessibleDisplay : public QAccessibleWidget {
public:
    explicit TAccessibleDisplay(TDisplayImage *display)
        : QAccessibleWidget(display, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TDisplayImage *>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *DisplayFactory(const QString &, QObject *object)
{
    // Qt offers objects of other classes too; null leaves them to the other factories.
    if (auto *display = qobject_cast<TDisplayImage *>(object))
        return new TAccessibleDisplay(display);
    return nullptr;
}

} // namespace

TDisplayImage::TDisplayImage(const QSize &size, std::unique_ptr<TLcdPainter> lcd, QWidget *parent)
    : QWidget(parent)
    , m_lcd(std::move(lcd))
{
    // The static's initialiser runs once, however many displays are made.
    static const bool installed = [] {
        QAccessible::installFactory(DisplayFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setFixedSize(size);
    // Every pixel is painted below, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TDisplayImage::~TDisplayImage() = default;

void TDisplayImage::SetText(const QString &text)
{
    // Before the first call neither mode has a picture, so even an empty first text gets through.
    const bool shown = m_byCells || !m_frame.isNull();
    if (shown && text == m_text)
        return;
    const bool byCells = m_lcd->FitsCells(text);
    // Old and new text both fit the cells here, so they have equal length and m_text.at(i) is
    // valid. Going from "00:00:01.09" to "00:00:01.10" repaints positions 9 and 10.
    if (byCells && m_byCells) {
        QRegion changed;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) != m_text.at(i))
                changed |= m_lcd->Cells().at(i);
        // Set before repaint, which runs paintEvent within the call.
        m_text = text;
        // Painted at once, from the frame timer's own wake-up: an update
        // would wake the event loop a second time for each frame.
        repaint(changed);
        return;
    }
    if (byCells)
        m_frame = QImage();
    else
        m_lcd->Compose(text, m_frame);
    m_byCells = byCells;
    m_text = text;
    update();
}

void TDisplayImage::Announce()
{
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TDisplayImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &region = event->region();
    QRect picture;
    if (m_byCells) {
        const QList<QRect> &cells = m_lcd->Cells();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Separators have empty cells and must be skipped: DrawCell takes digits only, and ':'
            // would index past its ten pictures.
            if (!cells.at(i).isEmpty() && region.intersects(cells.at(i)))
                m_lcd->DrawCell(painter, i, m_text.at(i));
            picture |= cells.at(i);
        }
    } else {
        painter.drawImage(0, 0, m_frame);
        picture = m_frame.rect();
    }
    for (const QRect &r : region.subtracted(picture))
        painter.fillRect(r, Qt::black);
}
