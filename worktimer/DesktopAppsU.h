#pragma once

// The applications installed on the desktop, read from the Desktop Entry files
// (".desktop") of the XDG data folders, with the program names their
// processes will carry.

#include <QString>
#include <QStringList>

#include <vector>

/// One application of the desktop's menu.
struct TDesktopApp {
    /// The name the menu shows, in the user's language where the entry has it.
    QString name;
    /// The entry's Icon: a theme icon name or an absolute file.
    QString icon;
    /// The program names to count it by (ProgramNamesOfCommand of its Exec).
    QStringList programNames;
};

/// The fields of a Desktop Entry file that matter here.
struct TDesktopEntry {
    QString type, name, icon, exec, tryExec;
    bool noDisplay = false;
    bool hidden = false;
};

/// Reads the "[Desktop Entry]" group of `text`; `locale` ("de_DE") picks the
/// translated Name ("Name[de_DE]", then "Name[de]"), else the plain one.
TDesktopEntry ParseDesktopEntry(const QString &text, const QString &locale);

/// Splits an Exec value into its arguments by the Desktop Entry quoting rules
/// and drops the field codes (%f, %U, ...) that stand for files the menu passes.
QStringList SplitExec(const QString &exec);

/// The XDG data folders, most important first: $XDG_DATA_HOME (or
/// ~/.local/share), then $XDG_DATA_DIRS (or /usr/local/share:/usr/share).
QStringList DesktopDataDirs();

/// The applications of the `applications` folders under `dataDirs` that a
/// user can start and a timer can recognise: shown in the menu, installed
/// (TryExec and Exec found in `pathDirs`) and not a bare interpreter. An entry
/// of a more important folder hides one of the same id in a later folder.
std::vector<TDesktopApp> ReadDesktopApps(const QStringList &dataDirs, const QStringList &pathDirs,
                                         const QString &locale);
