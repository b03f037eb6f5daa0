#pragma once

#include <QColor>
#include <QLabel>

/// An underlined text that acts like a web link: hand cursor, a click signal.
class TProjectLink : public QLabel {
    Q_OBJECT
public:
    explicit TProjectLink(const QString &text, QWidget *parent = nullptr);
    void SetColor(const QColor &color);
    QColor Color() const { return m_color; }

Q_SIGNALS:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
};
