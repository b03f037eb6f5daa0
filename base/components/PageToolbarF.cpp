/*
 * Makes a tool button owned by `parent`, with `name` as its object name and `hint` as its tooltip;
 * placing it and connecting its click are left to the caller.
 */
#include "base/components/PageToolbarF.h"

#include <QIcon>
#include <QToolButton>

QToolButton *PageToolButton(QWidget *parent, const QString &name, const QString &caption,
                            const QString &icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}
