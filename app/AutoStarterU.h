#pragma once

#include <QString>

/// The logon start entry: an XDG autostart file,
/// $XDG_CONFIG_HOME/autostart/<name>.desktop for the current user, or
/// /etc/xdg/autostart/<name>.desktop for everyone. Failures are ignored:
/// without the entry the program simply does not start at logon.
class TAutoStarter {
public:
    /// Writes the entry that starts `exePath` (default: this program) with `arguments`.
    static void SetAutoStart(const QString &name, bool currentUserOnly, const QString &arguments,
                             const QString &exePath = QString());
    /// Deletes the entry; a missing entry is no error.
    static void RemoveAutoStart(const QString &name, bool currentUserOnly);

    /// Where the entry of `name` lives.
    static QString EntryPath(const QString &name, bool currentUserOnly);
    /// The Exec= value: the program quoted as the Desktop Entry rules require
    /// (so blanks, quotes, '$', '%' and '\' in the path survive), then `arguments`.
    static QString ExecLine(const QString &exePath, const QString &arguments);
    /// The whole file.
    static QByteArray EntryText(const QString &name, const QString &exePath,
                                const QString &arguments);
};
