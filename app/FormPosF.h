#pragma once

#include <QString>

class QWidget;

/// Keeps a window's size, position and maximised state between runs, in the
/// per-user settings store (QSettings) under the caller's key.
class TFormPos {
public:
    /// Restores the placement of `window` from `key`, then keeps it in the work area.
    static void LoadFormPos(const QString &key, QWidget *window);
    /// Stores the placement of `window` (its normal size when maximised).
    static void SaveFormPos(const QString &key, QWidget *window, bool savePosition);
};
