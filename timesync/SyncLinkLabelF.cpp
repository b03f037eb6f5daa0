/*
 * Colours the link text blue and keeps layouts from stretching or shrinking the label.
 */
#include "timesync/SyncLinkLabelF.h"

TSyncLinkLabel::TSyncLinkLabel(const QString &text, QWidget *parent)
    : TLinkLabel(text, parent)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
