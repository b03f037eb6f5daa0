#pragma once

#include <QString>

class QToolButton;
class QWidget;

/// A button of a page's toolbar, alike on every page: its picture (":/brisken/new.svg")
/// and its caption side by side, flat until the pointer is over it.
QToolButton *PageToolButton(QWidget *parent, const QString &name, const QString &caption,
                            const QString &icon, const QString &hint);
