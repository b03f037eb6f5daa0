#pragma once

#include "base/components/LinkLabelF.h"

#include <QColor>

/// The timing panel's link, in the colour of the timer's state.
class TProjectLink : public TLinkLabel {
    Q_OBJECT
public:
    explicit TProjectLink(const QString &text, QWidget *parent = nullptr);
    void SetColor(const QColor &color);
    QColor Color() const { return m_color; }

private:
    QColor m_color;
};
