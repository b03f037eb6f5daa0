#pragma once

#include <QLabel>

/// A picture that acts as a link: hand cursor, reports clicks and, when
/// tracking is on, the pointer's position.
class TMapPicture : public QLabel {
    Q_OBJECT
public:
    explicit TMapPicture(QWidget *parent = nullptr);

Q_SIGNALS:
    void Clicked(QPoint position);
    void MouseMoved(QPoint position);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
