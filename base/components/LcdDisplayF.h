#pragma once

#include <QFont>
#include <QLabel>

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize TextSize(int pixelSize) const;

    int m_pixelSize;
    int m_maxPixelSize;
};
