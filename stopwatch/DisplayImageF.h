#pragma once

#include <QImage>
#include <QWidget>

/// A display surface that shows a finished frame at its natural size from the
/// top-left corner, clipped; whatever the frame does not cover stays black.
/// Frames are composed elsewhere and handed over whole, so the screen never
/// shows a half-drawn one.
class TDisplayImage : public QWidget {
    Q_OBJECT
public:
    explicit TDisplayImage(const QSize &size, QWidget *parent = nullptr);

    /// The frame to compose into; call Changed() when it is complete.
    QImage &Frame() { return m_frame; }
    const QImage &Frame() const { return m_frame; }
    void Changed() { update(); }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};
