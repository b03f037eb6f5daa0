/*
 * Draws the unlit segment pattern once into m_back, then paints each text over a copy of it. Both
 * use the same font and m_origin, which is what lands lit characters on their unlit segments.
 */
#include "stopwatch/LcdPainterU.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstring>

QString TLcdPainter::AllSegments()
{
    return QStringLiteral("88:88:88.88");
}

TLcdPainter::TLcdPainter(const QFont &font, const QColor &lit, const QColor &unlit)
    : m_font(font)
    , m_lit(lit)
    , m_back(BackSize, QImage::Format_RGB32)
{
    // Measured on the picture itself, so the metrics match the device that paints.
    m_back.fill(Qt::black);
    QPainter painter(&m_back);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    const QRectF ink = QFontMetricsF(painter.font()).tightBoundingRect(AllSegments());
    // Centres the ink rather than the text's advance box: ink 30 high with its top at -30 puts the
    // baseline at (46 - 30) / 2 + 30 = 38.
    m_origin = QPointF(std::round((BackSize.width() - ink.width()) / 2 - ink.left()),
                       std::round((VisibleHeight - ink.height()) / 2 - ink.top()));
    painter.setPen(unlit);
    painter.drawText(m_origin, AllSegments());
}

void TLcdPainter::Compose(const QString &text, QImage &frame) const
{
    // A frame that already matches keeps its memory.
    if (frame.size() != m_back.size() || frame.format() != m_back.format())
        frame = QImage(m_back.size(), m_back.format());
    std::memcpy(frame.bits(), m_back.constBits(), static_cast<size_t>(m_back.sizeInBytes()));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_lit);
    painter.drawText(m_origin, text);
}
