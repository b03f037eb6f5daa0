#pragma once

#include <QString>

class QAbstractItemView;
class QLabel;

/// Writes `text` in the middle of `view` while its list has no rows: what to do
/// first, where a new user would otherwise see only white. Returns the label
/// (named "EmptyListHint"), owned by the view.
QLabel *SetEmptyListHint(QAbstractItemView *view, const QString &text);
