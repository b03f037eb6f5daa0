#pragma once

#include <QLabel>

/// A picture that acts as a link: hand cursor, reports clicks and, when
/// tracking is on, the pointer's position. From the keyboard it is reached
/// with Tab: the arrow keys ask the owner to step (Stepped), Enter or Space
/// click at the marker the owner set, or at the middle without one.
class TMapPicture : public QLabel {
    Q_OBJECT
public:
    explicit TMapPicture(QWidget *parent = nullptr);

    /// The point the keyboard acts on, drawn as a cross while the picture has
    /// the focus.
    void SetMarker(QPoint position);
    QPoint Marker() const { return m_marker; }

Q_SIGNALS:
    void Clicked(QPoint position);
    void MouseMoved(QPoint position);
    /// An arrow key: -1, 0 or 1 along each axis.
    void Stepped(int dx, int dy);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_marker{-1, -1};
};
