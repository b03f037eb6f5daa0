#pragma once

#include <QLabel>

/// The page's link: a label that looks and acts like a web link: blue, underlined, hand cursor;
/// a click (or Enter/Space when focused) emits Clicked.
class TSyncLinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit TSyncLinkLabel(const QString &text, QWidget *parent = nullptr);

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
