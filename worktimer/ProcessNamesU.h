#pragma once

// The names by which a user may mean a running process: the program's file, the
// name it was started by, and for an interpreter the script or jar it runs.

#include <QString>
#include <QStringList>

/// A program name: the file name without directory, cut before its first "."
/// ("/opt/my.tool.bin" gives "my"); a name that starts with "." stays whole,
/// since the cut would leave nothing.
QString ProgramNameOfFile(const QString &path);

/// True for a program name of an interpreter (python3, perl, bash, java, ...),
/// whose processes are known by the script or jar they run.
bool IsInterpreterName(const QString &programName);

/// The file an interpreter runs, given the interpreter's program name and its
/// arguments after argv[0]: the first argument that is no option (skipping the
/// values of options that take one), or for java the jar after "-jar". Empty
/// when it runs code given inline ("-c", "-e", "-m"), reads standard input or
/// runs nothing.
QString ScriptOfInterpreter(const QString &interpreter, const QStringList &args);

/// All names of one process, and the one the user knows it by.
struct TProcessNames {
    /// What the picker shows: the script for an interpreter, the name it was
    /// started by where that names this program, else the executable's name.
    QString shown;
    /// An interpreter that runs no script of its own name: offering its name
    /// would match every process of that interpreter.
    bool bareInterpreter = false;
    /// Every name that matches, without duplicates (by the ASCII case rule).
    QStringList names;
};

/// Builds the names from what the system tells of one process. `exePath`: the
/// target of its exe link (empty when unreadable); `comm`: the kernel's name;
/// `argv`: its command line (argv[0] first; only argv[0] is needed unless the
/// program is an interpreter).
TProcessNames NameProcess(const QString &exePath, const QString &comm, const QStringList &argv);

/// False for a name no user would pick from the running programs: a
/// number (a file descriptor run as a program), a kernel thread's "[name]",
/// an anonymous file ("memfd:..."), nothing at all.
bool IsPickableProgramName(const QString &name);

/// A-Z to a-z, nothing else changed.
QString FoldAsciiCase(const QString &text);
