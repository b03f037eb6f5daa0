#pragma once

#include <QFont>
#include <QLabel>
#include <QList>

class QFontMetricsF;

/// The largest pixel size from `low` to `high` at which `text` in `font` fits
/// into `room`, whole; `low` when even that is too large.
int FittingPixelSize(const QFont &font, const QString &text, const QSize &room, int low, int high);

/// A digital display in the "LCD" face whose digits grow and shrink with the
/// room its layout gives it: never clipped, never squeezed into each other.
/// It keeps QLabel's text, alignment and colour (the palette's WindowText).
class TLcdDisplay : public QLabel {
    Q_OBJECT
public:
    /// `pixelSize` is the size it asks for; it may shrink to half of it and
    /// grow to `maxFactor` times it.
    TLcdDisplay(const QString &text, int pixelSize, QWidget *parent = nullptr,
                double maxFactor = 3.0);

    /// The pixel size the digits are drawn at now.
    int PaintedPixelSize() const;

    /// Shows `text` as QLabel::setText does, but repaints only the characters
    /// that changed or moved; the same text again paints nothing. (Set through
    /// a QLabel pointer, a new text repaints the whole display.)
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize TextSize(int pixelSize) const;
    /// Where each character of `text` starts, painted in the font of `metrics`.
    QList<qreal> CharacterStarts(const QString &text, const QFontMetricsF &metrics) const;

    int m_pixelSize;
    int m_maxPixelSize;
};
