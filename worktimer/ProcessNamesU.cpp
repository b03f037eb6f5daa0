#include "worktimer/ProcessNamesU.h"

namespace {

// How an interpreter's command line names the file it runs. Options that take
// their value as the next argument must be skipped with it; options that run
// inline code or a module mean there is no file. Options are listed between
// spaces.
struct TInterpreterRule {
    const char *family;
    const char *valueOptions;
    const char *inlineOptions;
};

constexpr TInterpreterRule Rules[] = {
    {"python", " -W -X -Q ", " -c -m "},
    {"pypy", " -W -X ", " -c -m "},
    {"perl", " ", " -e -E "},
    {"ruby", " -I -r -C -E ", " -e "},
    {"node", " -r --require --import --loader ", " -e --eval -p --print "},
    {"nodejs", " -r --require ", " -e --eval -p --print "},
    {"bash", " -o -O +o +O ", " -c -s "},
    {"sh", " -o +o ", " -c -s "},
    {"dash", " -o +o ", " -c -s "},
    {"zsh", " -o +o ", " -c -s "},
    {"lua", " -l ", " -e "},
    {"php", " -d -c ", " -r "},
    {"tclsh", " ", " "},
};

// "python3", "perl5" and "lua5" are the family with a version digit left by the cut.
bool OfFamily(const QString &name, const char *familyText)
{
    const QLatin1StringView family(familyText);
    if (!name.startsWith(family))
        return false;
    for (qsizetype i = family.size(); i < name.size(); ++i)
        if (!name.at(i).isDigit())
            return false;
    return true;
}

const TInterpreterRule *RuleOf(const QString &programName)
{
    for (const TInterpreterRule &rule : Rules)
        if (OfFamily(programName, rule.family))
            return &rule;
    return nullptr;
}

bool OneOf(const QString &arg, const char *options)
{
    return !arg.isEmpty() && !arg.contains(QLatin1Char(' ')) &&
           QLatin1StringView(options).contains(QString(QLatin1Char(' ') + arg + QLatin1Char(' ')));
}

QString JarOf(const QStringList &args)
{
    const qsizetype jar = args.indexOf(QLatin1String("-jar"));
    return jar >= 0 && jar + 1 < args.size() ? args.at(jar + 1) : QString();
}

void AddName(QStringList &names, QStringList &folded, const QString &name)
{
    if (name.isEmpty())
        return;
    const QString key = FoldAsciiCase(name);
    if (folded.contains(key))
        return;
    folded.append(key);
    names.append(name);
}

QString CutAtDot(QString name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

constexpr qsizetype MaxCommLength = 15;

} // namespace

QString ProgramNameOfFile(const QString &path)
{
    return CutAtDot(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

bool IsPickableProgramName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('[')) ||
        name.startsWith(QLatin1String("memfd:")))
        return false;
    bool number = false;
    name.toULongLong(&number);
    return !number;
}

bool IsInterpreterName(const QString &programName)
{
    return programName == QLatin1String("java") || RuleOf(programName) != nullptr;
}

QString ScriptOfInterpreter(const QString &interpreter, const QStringList &args)
{
    if (interpreter == QLatin1String("java"))
        return JarOf(args);
    const TInterpreterRule *rule = RuleOf(interpreter);
    if (!rule)
        return {};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--"))
            return i + 1 < args.size() ? args.at(i + 1) : QString();
        if (arg == QLatin1String("-") || OneOf(arg, rule->inlineOptions))
            return {};
        if (OneOf(arg, rule->valueOptions)) {
            ++i;
            continue;
        }
        if (!arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QLatin1Char('+')))
            return arg;
    }
    return {};
}

TProcessNames NameProcess(const QString &exePath, const QString &comm, const QStringList &argv)
{
    const QString exeName = ProgramNameOfFile(exePath);
    // The kernel's name is no path: only the cut before the first "." applies.
    const QString commName = CutAtDot(comm);
    // A login shell's argv[0] is its name behind a "-".
    QString argv0Name = argv.isEmpty() ? QString() : ProgramNameOfFile(argv.constFirst());
    if (argv0Name.startsWith(QLatin1Char('-')))
        argv0Name.remove(0, 1);
    // Another user's process has no readable exe link; its command line still tells.
    const QString program = !exeName.isEmpty() ? exeName : argv0Name;

    TProcessNames result;
    QStringList folded;
    if (IsInterpreterName(program)) {
        const QString script = ProgramNameOfFile(ScriptOfInterpreter(program, argv.mid(1)));
        result.shown = script.isEmpty() ? program : script;
        result.bareInterpreter = script.isEmpty();
        AddName(result.names, folded, script);
    } else {
        // The name it was started by ("gimp" for gimp-2.10), where it names this
        // program; a process that renamed itself shows its executable.
        const QString argv0Key = FoldAsciiCase(argv0Name);
        // The kernel cuts comm to 15 characters.
        const QString commKey = FoldAsciiCase(commName);
        const bool startedBy = !argv0Name.isEmpty() &&
                               (argv0Key == commKey || argv0Key == FoldAsciiCase(exeName) ||
                                (commKey.size() == MaxCommLength && argv0Key.startsWith(commKey)));
        result.shown = startedBy ? argv0Name : !exeName.isEmpty() ? exeName : commName;
    }
    AddName(result.names, folded, exeName);
    AddName(result.names, folded, commName);
    AddName(result.names, folded, argv0Name);
    return result;
}

QString FoldAsciiCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}
