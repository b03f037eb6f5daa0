/*
 * Declares a self-painting panel whose look can be set through Qt properties as well as setters,
 * and whose signals pass the sender, so one slot can serve several panels.
 */
#pragma once

#include <QColor>
#include <QWidget>

/// A plain painted container: filled with `Color`, or with `FillColor` inside
/// a one-pixel border when `ShowBorder` is on. Its children draw themselves.
class THeaderPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE SetShowBorder)
public:
    explicit THeaderPanel(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QColor FillColor() const { return m_fillColor; }
    void SetFillColor(const QColor &color);
    bool ShowBorder() const { return m_showBorder; }
    // Also sets the contents margins to 1 or 0, replacing any set before.
    void SetShowBorder(bool on);

    QSize sizeHint() const override { return {120, 40}; }

Q_SIGNALS:
    void MouseEnter(THeaderPanel *sender);
    void MouseLeave(THeaderPanel *sender);
    // Comes from the left button only. A left double click gives Clicked, DoubleClicked and
    // Clicked again, since each release counts.
    void Clicked(THeaderPanel *sender);
    void DoubleClicked(THeaderPanel *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    // Painted only while the border is on; otherwise m_color fills the panel.
    QColor m_fillColor = Qt::black;
    bool m_showBorder = false;
};
