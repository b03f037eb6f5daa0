#pragma once

// What a screen reader would find missing in a window: controls it can reach
// but cannot name, and tables whose columns it cannot announce.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>

/// The roles a user acts on; each must have a name to be told apart.
inline bool IsInteractiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::Dial:
        return true;
    default:
        return false;
    }
}

/// "Role Class 'objectName' in 'parent' in …", for a failure message.
inline QString DescribeAccessible(QAccessibleInterface *ai)
{
    QString text = QString::number(ai->role(), 16);
    QObject *object = ai->object();
    if (object) {
        text += QLatin1Char(' ') + QLatin1String(object->metaObject()->className()) +
                QStringLiteral(" '") + object->objectName() + QLatin1Char('\'');
        for (QObject *p = object->parent(); p; p = p->parent())
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
                text += QStringLiteral(" in '") + p->objectName() + QLatin1Char('\'');
    }
    return text;
}

namespace AccessibleNamesDetail {
inline void Walk(QAccessibleInterface *ai, int depth, QStringList &found)
{
    if (!ai || !ai->isValid() || depth > 60 || ai->state().invisible)
        return;
    const QAccessible::Role role = ai->role();
    if (IsInteractiveRole(role) && ai->text(QAccessible::Name).trimmed().isEmpty())
        found << DescribeAccessible(ai);
    if (QAccessibleTableInterface *table = ai->tableInterface()) {
        // A column a reader reaches must say what it holds; the cells are data.
        if (role == QAccessible::Table || table->columnCount() > 1)
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->columnDescription(c).trimmed().isEmpty())
                    found << DescribeAccessible(ai) + QStringLiteral(" column %1").arg(c);
        return;
    }
    if (role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < ai->childCount(); ++i)
        Walk(ai->child(i), depth + 1, found);
}
} // namespace AccessibleNamesDetail

/// The controls of `window` on screen that have no accessible name, and the
/// table columns without a header, each described for a failure message.
inline QStringList UnnamedControls(QWidget *window)
{
    QStringList found;
    AccessibleNamesDetail::Walk(QAccessible::queryAccessibleInterface(window), 0, found);
    return found;
}
