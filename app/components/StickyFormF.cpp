/*
 * Watches its owner window through an event filter and does two jobs there. Move events go to
 * OwnerMoved, which snaps the frame to the work area and restarts a timer; when that runs out,
 * DragEnded clears the offsets kept between the moves. A mouse press on the border of a resizable
 * owner is turned into a resize run by the window system.
 */
#include "app/components/StickyFormF.h"

#include "base/components/WindowHelpersF.h"
#include "config/ErrorsU.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

TStickyForm::TStickyForm(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    // This object is already a child of the owner here, and children are searched in the order
    // they were added, so finding another one means it was there first.
    if (owner && owner->findChild<TStickyForm *>(QString(), Qt::FindDirectChildrenOnly) != this)
        throw EBriskenError(tr("Only one instance allowed for TStickyForm!"));
    if (!owner || !owner->isWindow())
        throw EBriskenError(tr("Owner of TStickyForm component must be a form"));
    m_dragEnd.setSingleShot(true);
    m_dragEnd.setInterval(DragEndMs);
    connect(&m_dragEnd, &QTimer::timeout, this, &TStickyForm::DragEnded);
    owner->installEventFilter(this);
}

TStickyForm::~TStickyForm()
{
    if (m_owner)
        m_owner->removeEventFilter(this);
}

void TStickyForm::SetCanResize(bool on)
{
    m_canResize = on;
    m_owner->setMouseTracking(on || m_owner->hasMouseTracking());
}

QRect TStickyForm::OwnerMoved(const QRect &frame)
{
    if (!m_active || m_adjusting)
        return frame;
    // Each move starts the 400 ms anew: moves at 0, 300 and 600 ms are one drag, which ends at
    // 1000 ms.
    m_dragEnd.start();
    const QRect snapped = SnapRect(frame, WorkArea(), m_threshold, m_offsets);
    if (snapped.topLeft() != frame.topLeft()) {
        m_adjusting = true; // our own move must not be snapped again
        m_owner->move(snapped.topLeft());
        m_adjusting = false;
    }
    return snapped;
}

void TStickyForm::DragEnded()
{
    m_offsets = {};
}

bool TStickyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_owner)
        return false;
    switch (event->type()) {
    case QEvent::Move:
        // Moves of a hidden or maximized window don't count as a drag.
        if (m_owner->isVisible() && !(m_owner->windowState() & Qt::WindowMaximized))
            OwnerMoved(m_owner->frameGeometry());
        break;
    case QEvent::MouseButtonPress: {
        if (!m_canResize || (m_owner->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = m_owner->mapFromGlobal(mouse->globalPosition().toPoint());
        // The order must follow THitZone, whose value is the index used below.
        static const Qt::Edges edges[] = {
            {},
            Qt::TopEdge | Qt::LeftEdge,
            Qt::TopEdge | Qt::RightEdge,
            Qt::BottomEdge | Qt::RightEdge,
            Qt::BottomEdge | Qt::LeftEdge,
            Qt::LeftEdge,
            Qt::TopEdge,
            Qt::RightEdge,
            Qt::BottomEdge,
        };
        const THitZone zone = ResizeHitTest(at.x(), at.y(), m_owner->frameGeometry().width(),
                                            m_owner->frameGeometry().height());
        if (zone != THitZone::None && m_owner->windowHandle()) {
            m_owner->windowHandle()->startSystemResize(edges[static_cast<int>(zone)]);
            // The press is used up here, so the owner doesn't also handle it as a click.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
