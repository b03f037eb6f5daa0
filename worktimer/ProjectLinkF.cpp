/*
 * Colours a link label through its palette, with the same colour enabled or disabled, starting out
 * grey.
 */
#include "worktimer/ProjectLinkF.h"

TProjectLink::TProjectLink(const QString &text, QWidget *parent)
    : TLinkLabel(text, parent)
{
    SetColor(QColor(0x80, 0x80, 0x80));
}

void TProjectLink::SetColor(const QColor &color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Disabled, QPalette::WindowText, color);
    setPalette(p);
}
