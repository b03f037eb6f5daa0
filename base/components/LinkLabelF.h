#pragma once

#include <QLabel>

/// A text that acts like a web link: underlined, hand cursor, reached with Tab
/// and pressed with Enter or Space as well as a click, drawn with a focus
/// frame when it has the focus, and a link with a press action to a screen
/// reader.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString &text, QWidget *parent = nullptr);

    /// What a click does; a disabled link does nothing.
    void Press();

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
