/*
 * Paints clock text over a picture of unlit segments. The constructor centres and draws that
 * picture, tries to shape the pattern once, and then has MakeCells prepare ten lit pictures and
 * the columns to cut them into. Compose draws a whole text, swapping glyph indexes where it can
 * and falling back to drawText. FitsCells tells a caller whether DrawCell may be used instead, and
 * has to be asked first.
 */
#include "stopwatch/LcdPainterF.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <cstring>

namespace {

// The order matters: a character's place here is its slot in m_glyphOf, and for a digit also its
// value.
const QString GlyphChars = QStringLiteral("0123456789:.");

} // namespace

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
    const QRectF ink = QFontMetricsF(painter.font(), &m_back).tightBoundingRect(AllSegments());
    // The ink rectangle is relative to the baseline start, so its left and top are taken off. Ink
    // 200 wide starting at 2 gives (239 - 200) / 2 - 2 = 17.5, rounded to 18.
    m_origin = QPointF(std::round((BackSize.width() - ink.width()) / 2 - ink.left()),
                       std::round((VisibleHeight - ink.height()) / 2 - ink.top()));
    painter.setPen(unlit);
    painter.drawText(m_origin, AllSegments());

    QTextLayout layout(AllSegments(), painter.font(), &m_back);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // Accepted only as a single run with one glyph per character, so that glyph i belongs to
    // character i. Otherwise m_indexes stays empty, which turns off both glyph swapping and cells.
    if (runs.size() == 1 && runs.first().glyphIndexes().size() == AllSegments().size()) {
        const QList<quint32> glyphs = runs.first().rawFont().glyphIndexesForString(GlyphChars);
        // Index 0 is a font's missing glyph, so a face lacking one of the characters is turned
        // down too.
        if (glyphs.size() == GlyphChars.size() && !glyphs.contains(0u)) {
            m_run = runs.first();
            // The layout puts the baseline one ascent below its top; drawText's
            // origin is the baseline itself.
            QList<QPointF> positions = m_run.positions();
            for (QPointF &at : positions)
                at.ry() -= line.ascent();
            m_run.setPositions(positions);
            std::copy(glyphs.begin(), glyphs.end(), m_glyphOf.begin());
            m_indexes = m_run.glyphIndexes();
        }
    }
    // Painting on m_back must be over before MakeCells copies its pixels through Compose.
    painter.end();
    MakeCells();
}

// Fills m_cells only as its last step, so each early return leaves it empty and FitsCells answers
// no.
void TLcdPainter::MakeCells()
{
    if (m_indexes.isEmpty())
        return;
    // Only the digits change: the separators are lit alike in every picture,
    // and their ink may share columns with the digits beside them. A digit
    // position's ink is that of every digit, and the pixel that rounding the
    // glyph's position may move it by.
    const QRawFont font = m_run.rawFont();
    QRectF digitInk;
    for (qsizetype at = 0; at < 10; ++at)
        digitInk |= font.boundingRect(m_glyphOf[static_cast<size_t>(at)]);
    const QString pattern = AllSegments();
    const QList<QPointF> positions = m_run.positions();
    QList<QRect> cells(pattern.size());
    int from = 0;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!pattern.at(i).isDigit())
            continue;
        const QRectF ink = digitInk.translated(m_origin + positions.at(i));
        const int left = static_cast<int>(std::floor(ink.left())) - 1;
        if (last >= 0) {
            // Digits part halfway between their ink; touching ink cannot be parted.
            const int right = cells.at(last).right() + 1;
            if (right > left)
                return;
            // If one digit's cell would end before column 30 and the next one's ink may start at
            // 34, the middle is 32: the first cell ends at 31 and the next starts at 32, without
            // gap or overlap.
            const int middle = (right + left) / 2;
            cells[last].setRight(middle - 1);
            from = middle;
        }
        cells[i] =
            QRect(from, 0, static_cast<int>(std::ceil(ink.right())) + 1 - from, BackSize.height());
        last = i;
    }
    // The last cell is stretched to the right edge, so the cells cover the full width.
    cells[last].setRight(BackSize.width() - 1);
    for (size_t digit = 0; digit < m_litEverywhere.size(); ++digit) {
        QString text = pattern;
        for (QChar &c : text)
            if (c.isDigit())
                c = GlyphChars.at(static_cast<qsizetype>(digit));
        // Each picture shows one digit everywhere, such as "33:33:33.33", so a 3 can be cut from
        // it at any digit position.
        Compose(text, m_litEverywhere[digit]);
    }
    m_cells = cells;
}

bool TLcdPainter::FitsCells(const QString &text) const
{
    if (m_cells.isEmpty() || text.size() != m_cells.size())
        return false;
    const QString pattern = AllSegments();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (pattern.at(i).isDigit() ? !(c >= u'0' && c <= u'9') : c != pattern.at(i))
            return false;
    }
    return true;
}

void TLcdPainter::DrawCell(QPainter &painter, qsizetype position, QChar digit) const
{
    const QRect &cell = m_cells.at(position);
    // The same rectangle serves as source and target. The cut carries its own background, unlit
    // segments and nearby separator ink, so nothing has to be cleared first.
    painter.drawImage(cell.topLeft(), m_litEverywhere[static_cast<size_t>(digit.unicode() - u'0')],
                      cell);
}

// On false, m_indexes may be partly overwritten. That does no harm, as Compose uses it only after
// true, when each entry has been set anew.
bool TLcdPainter::FillGlyphs(const QString &text)
{
    if (m_indexes.isEmpty() || text.size() != m_indexes.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = GlyphChars.indexOf(text.at(i));
        if (at < 0)
            return false;
        m_indexes[i] = m_glyphOf[static_cast<size_t>(at)];
    }
    return true;
}

void TLcdPainter::Compose(const QString &text, QImage &frame)
{
    if (frame.size() != m_back.size() || frame.format() != m_back.format())
        frame = QImage(m_back.size(), m_back.format());
    // Equal size and format, ensured above, let the pixels be copied as one block.
    std::memcpy(frame.bits(), m_back.constBits(), static_cast<size_t>(m_back.sizeInBytes()));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_lit);
    if (FillGlyphs(text)) {
        QGlyphRun run = m_run;
        run.setGlyphIndexes(m_indexes);
        painter.drawGlyphRun(m_origin, run);
    } else {
        painter.setFont(m_font);
        painter.drawText(m_origin, text);
    }
}
