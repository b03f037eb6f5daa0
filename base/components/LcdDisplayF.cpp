#include "base/components/LcdDisplayF.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

QList<qreal> TLcdDisplay::CharacterStarts(const QString &text, const QFontMetricsF &metrics) const
{
    // As QPainter::drawText places a single line in contentsRect().
    const QRectF room = contentsRect();
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = room.left();
    if (alignment() & Qt::AlignRight)
        x = room.right() + 1 - width;
    else if (alignment() & Qt::AlignHCenter)
        x = room.left() + (room.width() - width) / 2;
    QList<qreal> starts;
    for (qsizetype i = 0; i < text.size(); ++i)
        starts.append(x + metrics.horizontalAdvance(text.left(i)));
    return starts;
}

void TLcdDisplay::setText(const QString &shown)
{
    const QString old = text();
    if (shown == old)
        return;
    // Another pattern of digits may change the size and moves everything.
    if (old.isEmpty() || shown.isEmpty() || WidestDigits(shown) != WidestDigits(old)) {
        QLabel::setText(shown);
        return;
    }
    QFont sized = font();
    sized.setPixelSize(PaintedPixelSize());
    const QFontMetricsF metrics(sized, this);
    const QList<qreal> before = CharacterStarts(old, metrics);
    const QList<qreal> after = CharacterStarts(shown, metrics);
    // A character's column: its advance and all of its ink, and a pixel more
    // on each side for the antialiasing.
    const auto column = [&](qreal x, QChar c) {
        const QRectF ink = metrics.boundingRect(c);
        const qreal left = x + std::min<qreal>(0, ink.left()) - 1;
        const qreal right = x + std::max(metrics.horizontalAdvance(c), ink.right()) + 1;
        return QRect(static_cast<int>(std::floor(left)), 0,
                     static_cast<int>(std::ceil(right) - std::floor(left)), height());
    };
    QRegion changed;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown.at(i) != old.at(i) || before.at(i) != after.at(i))
            changed += column(before.at(i), old.at(i)) | column(after.at(i), shown.at(i));
    // QLabel would repaint all of itself for the new text; held back, only the
    // changed columns are.
    const bool held = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled);
    QLabel::setText(shown);
    setAttribute(Qt::WA_UpdatesDisabled, held);
    update(changed);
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
