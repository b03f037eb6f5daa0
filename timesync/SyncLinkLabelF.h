#pragma once

#include "base/components/LinkLabelF.h"

/// The page's link, blue as a web link.
class TSyncLinkLabel final : public TLinkLabel {
    Q_OBJECT
public:
    explicit TSyncLinkLabel(const QString &text, QWidget *parent = nullptr);
};
