#include "stopwatch/DisplayImageF.h"

#include <QPaintEvent>
#include <QPainter>

TDisplayImage::TDisplayImage(const QSize &size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size);
    // Every pixel is painted below, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDisplayImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, m_frame);
    for (const QRect &r : QRegion(rect()).subtracted(QRect(QPoint(0, 0), m_frame.size())))
        painter.fillRect(r, Qt::black);
}
