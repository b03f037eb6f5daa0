#include "base/components/LcdDisplayF.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

QSize TextExtent(const QFont &font, const QString &text, int pixelSize)
{
    QFont sized = font;
    sized.setPixelSize(std::max(1, pixelSize));
    const QFontMetrics metrics(sized);
    // A little room on each side: a face's glyphs may reach past their advance
    // and to the very top and bottom of the line.
    return {metrics.horizontalAdvance(text) + metrics.averageCharWidth() / 2,
            metrics.height() + 2 + pixelSize / 8};
}

// The text with every digit an 8, the widest of a seven-segment face: the
// display keeps its size as the digits change.
QString WidestDigits(const QString &text)
{
    QString widest = text.isEmpty() ? QStringLiteral("88:88:88") : text;
    for (QChar &c : widest)
        if (c.isDigit())
            c = QLatin1Char('8');
    return widest;
}

} // namespace

int FittingPixelSize(const QFont &font, const QString &text, const QSize &room, int low, int high)
{
    const auto fits = [&](int px) {
        const QSize extent = TextExtent(font, text, px);
        return extent.width() <= room.width() && extent.height() <= room.height();
    };
    if (high < low || !fits(low))
        return low;
    // The widths grow with the size: the largest fitting one by halving.
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

TLcdDisplay::TLcdDisplay(const QString &text, int pixelSize, QWidget *parent, double maxFactor)
    : QLabel(text, parent)
    , m_pixelSize(pixelSize)
    , m_maxPixelSize(static_cast<int>(pixelSize * maxFactor))
{
    QFont lcd(QStringLiteral("LCD"));
    lcd.setPixelSize(pixelSize);
    setFont(lcd);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TLcdDisplay::TextSize(int pixelSize) const
{
    return TextExtent(font(), WidestDigits(text()), pixelSize);
}

QSize TLcdDisplay::sizeHint() const
{
    return TextSize(m_pixelSize) + QSize(contentsMargins().left() + contentsMargins().right(),
                                         contentsMargins().top() + contentsMargins().bottom());
}

QSize TLcdDisplay::minimumSizeHint() const
{
    return TextSize(std::max(6, m_pixelSize / 2)) +
           QSize(contentsMargins().left() + contentsMargins().right(),
                 contentsMargins().top() + contentsMargins().bottom());
}

int TLcdDisplay::PaintedPixelSize() const
{
    return FittingPixelSize(font(), WidestDigits(text()), contentsRect().size(),
                            std::max(1, m_pixelSize / 4), m_maxPixelSize);
}

void TLcdDisplay::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    QFont sized = font();
    sized.setPixelSize(PaintedPixelSize());
    painter.setFont(sized);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
