/*
 * Finds the names a program file or a command will carry as a running process, cut in the same way
 * as the names of the processes themselves. A command is first looked up as an executable file;
 * the file its links lead to then decides whether it is an interpreter, in which case the script
 * gives the names. The disk is asked at each call and nothing is kept.
 */
#include "worktimer/ProgramFileU.h"

#include "worktimer/ProcessNamesU.h"

#include <QFileInfo>

namespace {

void AddOnce(QStringList &names, const QString &name)
{
    if (name.isEmpty())
        return;
    for (const QString &known : std::as_const(names))
        if (FoldAsciiCase(known) == FoldAsciiCase(name))
            return;
    names.append(name);
}

bool IsExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QStringList ProgramNamesOfFile(const QString &path)
{
    QStringList names;
    if (path.isEmpty())
        return names;
    AddOnce(names, ProgramNameOfFile(path));
    const QFileInfo info(path);
    if (info.isSymLink())
        AddOnce(names, ProgramNameOfFile(info.canonicalFilePath()));
    return names;
}

QString FindProgram(const QString &program, const QStringList &pathDirs)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')))
        return IsExecutableFile(program) ? program : QString();
    // The earlier folder wins, and a file that is there but not executable is passed over.
    for (const QString &dir : pathDirs) {
        const QString candidate = dir + QLatin1Char('/') + program;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

QStringList ProgramNamesOfCommand(QStringList args, const QStringList &pathDirs)
{
    // "env A=1 prog" runs prog.
    if (!args.isEmpty() && ProgramNameOfFile(args.constFirst()) == QLatin1String("env")) {
        args.removeFirst();
        while (!args.isEmpty() && (args.constFirst().contains(QLatin1Char('=')) ||
                                   args.constFirst().startsWith(QLatin1Char('-'))))
            args.removeFirst();
    }
    if (args.isEmpty())
        return {};
    const QString program = FindProgram(args.constFirst(), pathDirs);
    if (program.isEmpty())
        return {};
    // Links are followed first, since an interpreter may be started under another name: a link
    // "sh" to "dash" is judged as "dash".
    const QString target = QFileInfo(program).canonicalFilePath();
    const QString interpreter = ProgramNameOfFile(target.isEmpty() ? program : target);
    if (!IsInterpreterName(interpreter))
        return ProgramNamesOfFile(program);
    const QString script = ScriptOfInterpreter(interpreter, args.mid(1));
    if (script.isEmpty())
        return {};
    // An interpreter needs no execute permission on its script, so one that FindProgram rejects
    // still gives its name: "tool.py" gives "tool".
    const QString scriptFile = FindProgram(script, pathDirs);
    return scriptFile.isEmpty() ? QStringList{ProgramNameOfFile(script)}
                                : ProgramNamesOfFile(scriptFile);
}
