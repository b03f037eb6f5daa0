#pragma once

// The program names under which a program file, or a command that starts one,
// will be seen running.

#include <QString>
#include <QStringList>

/// The names a process started from the file `path` carries: the file's own
/// name (a script's name, not its interpreter's) and, for a link, also the
/// name of the file it finally points to, since the program may be started by
/// either. Empty for an empty path.
QStringList ProgramNamesOfFile(const QString &path);

/// The names the processes of a command line will carry (`args`: the program
/// first, as a desktop entry's Exec gives it). The program is looked up in
/// `pathDirs` unless it holds a "/"; "env" with its settings is passed over;
/// an interpreter gives the script it runs. Empty when the program is not
/// found or is an interpreter that runs no script of its own, whose name
/// would match unrelated processes.
QStringList ProgramNamesOfCommand(QStringList args, const QStringList &pathDirs);

/// The executable file `program` names: itself when it holds a "/", else the
/// first executable file of that name in `pathDirs`. Empty when there is none.
QString FindProgram(const QString &program, const QStringList &pathDirs);
