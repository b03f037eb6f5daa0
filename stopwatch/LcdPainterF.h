#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>

/// Paints seven-segment text the way a real LCD looks: the unlit segments of
/// every position once into a background picture, then for each frame the lit
/// characters over a fresh copy of it.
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

private:
    bool FillGlyphs(const QString &text);

    QFont m_font;
    QColor m_lit;
    QPointF m_origin;
    QImage m_back;
    // The pattern's shaped glyphs: a frame only swaps glyph indexes, so the
    // hundred frames a second skip text layout and shaping.
    QGlyphRun m_run;
    std::array<quint32, 12> m_glyphOf{}; // "0123456789:." in that order
    QList<quint32> m_indexes;
};
