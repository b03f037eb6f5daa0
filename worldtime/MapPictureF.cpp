/*
 * Turns mouse and keyboard input on a picture into signals and leaves their meaning to the owner.
 * Arrow keys do not move the marker here: the owner answers Stepped by calling SetMarker, and
 * Enter or Space then reports that point as a click. Focus frame and marker are painted over the
 * label's own picture.
 */
#include "worldtime/MapPictureF.h"

#include "base/components/WindowHelpersF.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TMapPicture::TMapPicture(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Keeps the picture's corner at the widget's corner, so reported positions are also picture
    // positions.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
}

void TMapPicture::SetMarker(QPoint position)
{
    if (position == m_marker)
        return;
    m_marker = position;
    update();
}

void TMapPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the picture before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(event->position().toPoint());
    QLabel::mouseReleaseEvent(event);
}

void TMapPicture::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT MouseMoved(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

void TMapPicture::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        Q_EMIT Stepped(-1, 0);
        return;
    case Qt::Key_Right:
        Q_EMIT Stepped(1, 0);
        return;
    case Qt::Key_Up:
        Q_EMIT Stepped(0, -1);
        return;
    case Qt::Key_Down:
        Q_EMIT Stepped(0, 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Not passed on, so Enter does not reach a dialog's default button. The initial marker
        // (-1, -1) lies outside the picture and gives the middle.
        Q_EMIT Clicked(rect().contains(m_marker) ? m_marker : rect().center());
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TMapPicture::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    DrawFocusFrame(painter, this, rect().adjusted(1, 1, -1, -1));
    if (!rect().contains(m_marker))
        return;
    // A cross in black on white, seen on every colour of the map.
    for (const auto &[colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(m_marker - QPoint(7, 0), m_marker + QPoint(7, 0));
        painter.drawLine(m_marker - QPoint(0, 7), m_marker + QPoint(0, 7));
    }
}
