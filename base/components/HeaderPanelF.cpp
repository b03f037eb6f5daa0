/*
 * Paints a flat or bordered background and turns pointer events into signals that carry the panel
 * itself. The setters store a value and ask for a new painting; paintEvent alone decides which of
 * the two colours is used.
 */
#include "base/components/HeaderPanelF.h"

#include <QMouseEvent>
#include <QPainter>

THeaderPanel::THeaderPanel(QWidget *parent)
    : QWidget(parent)
{
    m_color = palette().color(QPalette::Window);
    resize(120, 40);
}

void THeaderPanel::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void THeaderPanel::SetFillColor(const QColor &color)
{
    m_fillColor = color;
    repaint();
}

void THeaderPanel::SetShowBorder(bool on)
{
    m_showBorder = on;
    const int border = on ? 1 : 0;
    // The margins keep a layout's children off the border line.
    setContentsMargins(border, border, border, border);
    update();
}

void THeaderPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all(0, 0, width(), height());
    if (m_showBorder) {
        // The border is what the second, smaller fill leaves uncovered: at 120 x 40 the inner part
        // is 118 x 38.
        painter.fillRect(all, palette().color(QPalette::Dark));
        painter.fillRect(all.adjusted(1, 1, -1, -1), m_fillColor);
    } else {
        painter.fillRect(all, m_color);
    }
}

void THeaderPanel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT MouseEnter(this);
}

void THeaderPanel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT MouseLeave(this);
}

void THeaderPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A button released outside the panel does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
}

void THeaderPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    Q_EMIT DoubleClicked(this);
}
