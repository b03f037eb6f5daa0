#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

class QPainter;

/// Paints seven-segment text the way a real LCD looks: the unlit segments of
/// every position once into a background picture, the lit characters over it.
/// A display that changes a few digits at a time draws them cell by cell from
/// pictures made once; other text is composed whole over a copy of the background.
class TLcdPainter {
public:
    /// The background picture's size; only the top VisibleHeight rows are shown.
    static constexpr QSize BackSize{239, 54};
    static constexpr int VisibleHeight = 46;
    /// Every segment of every position: what the unlit picture shows.
    static QString AllSegments();

    TLcdPainter(const QFont &font, const QColor &lit, const QColor &unlit);

    /// The unlit segments, dark on black.
    const QImage &BackImage() const { return m_back; }
    /// Where the text's baseline starts, chosen so the pattern sits in the middle
    /// of the visible part whatever face the "LCD" name resolves to.
    QPointF Origin() const { return m_origin; }
    QColor LitColor() const { return m_lit; }
    const QFont &Font() const { return m_font; }

    /// Makes `frame` a copy of the background (reusing its memory) and draws
    /// `text` over it in the lit colour, leaving the unlit segments between the
    /// glyphs. Each character lands on its position of AllSegments(); text of
    /// another length or with other characters is laid out in full.
    void Compose(const QString &text, QImage &frame);

    /// The picture's columns, one per digit of AllSegments() (an empty
    /// rectangle at a separator), side by side over its whole width; each
    /// holds all the ink any digit can have at its position. Empty when the
    /// face could not be shaped or its digits come too close to part: then
    /// only Compose draws.
    const QList<QRect> &Cells() const { return m_cells; }
    /// Whether `text` can be drawn cell by cell: digits where the pattern has
    /// them, its separators where it has those.
    bool FitsCells(const QString &text) const;
    /// Draws the cell at `position` of a text that FitsCells, showing `digit`,
    /// at the cell's place in the picture.
    void DrawCell(QPainter &painter, qsizetype position, QChar digit) const;

private:
    bool FillGlyphs(const QString &text);
    void MakeCells();

    QFont m_font;
    QColor m_lit;
    QPointF m_origin;
    QImage m_back;
    // The pattern's shaped glyphs: a frame only swaps glyph indexes, so the
    // hundred frames a second skip text layout and shaping.
    QGlyphRun m_run;
    std::array<quint32, 12> m_glyphOf{}; // "0123456789:." in that order
    QList<quint32> m_indexes;
    QList<QRect> m_cells;
    // The pattern with every digit one and the same, 0 to 9: the cells' source.
    std::array<QImage, 10> m_litEverywhere;
};
