#include "worldtime/MapPictureF.h"

#include <QMouseEvent>

TMapPicture::TMapPicture(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TMapPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(event->position().toPoint());
    QLabel::mouseReleaseEvent(event);
}

void TMapPicture::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT MouseMoved(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}
