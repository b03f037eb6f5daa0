#pragma once

#include "base/PlacementU.h"

#include <QObject>
#include <QTimer>

class QWidget;

/// Makes its owner window snap to the edges of the work area while the user
/// drags it. X11 offers no hook into the window manager's move loop, so the
/// window is moved to the snapped place after each move event; a pause in the
/// moves ends the drag. With `CanResize` a frameless owner gets resize borders.
class TStickyForm : public QObject {
    Q_OBJECT
public:
    /// Pause after which a run of move events counts as a finished drag.
    static constexpr int DragEndMs = 400;

    /// Raises EBriskenError when `owner` is not a window or already has one.
    explicit TStickyForm(QWidget *owner);
    ~TStickyForm() override;

    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    int Threshold() const { return m_threshold; }
    void SetThreshold(int pixels) { m_threshold = pixels; }
    bool AllowToLeaveScreen() const { return m_allowToLeaveScreen; }
    void SetAllowToLeaveScreen(bool on) { m_allowToLeaveScreen = on; }
    bool CanResize() const { return m_canResize; }
    void SetCanResize(bool on);

    const TSnapOffsets &Offsets() const { return m_offsets; }

    /// The owner moved to `frame` (outer frame, screen pixels): snaps it when
    /// active. Returns the rectangle the owner was moved to.
    QRect OwnerMoved(const QRect &frame);
    /// The drag is over: the next one starts with both offsets 0.
    void DragEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_owner;
    bool m_active = true;
    int m_threshold = 30;
    bool m_allowToLeaveScreen = true;
    bool m_canResize = false;
    bool m_adjusting = false;
    TSnapOffsets m_offsets;
    QTimer m_dragEnd;
};
