/*
 * Builds the list of startable desktop applications from the `applications` folders.
 * ReadDesktopApps walks the folders in the order given, parses each file with ParseDesktopEntry,
 * filters the result, and sends its Exec value through SplitExec to ProgramNamesOfCommand, whose
 * names go into the list. Escapes are undone in two layers, first those of the file's string
 * values, then the quoting inside Exec. Nothing is cached, so each ReadDesktopApps call reads the
 * disk again.
 */
#include "worktimer/DesktopAppsU.h"

#include "worktimer/ProgramFileU.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {

// The escapes of a Desktop Entry string value.
QString Unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and stays in the text.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        default:
            // Other escapes lose only their backslash, so a doubled one becomes single. An Exec
            // text of \\" therefore leaves here as \" and SplitExec, inside quotes, turns that
            // into a plain quote.
            out.append(next);
            break;
        }
    }
    return out;
}

bool IsTrue(const QString &value)
{
    return value.trimmed() == QLatin1String("true");
}

// Removes "%" together with the character after it: "--name=%c" becomes "--name=". "%%" gives one
// "%", and a lone "%" at the end stays.
QString DropFieldCodes(const QString &arg)
{
    QString out;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg.at(i) == QLatin1Char('%') && i + 1 < arg.size()) {
            if (arg.at(++i) == QLatin1Char('%'))
                out.append(QLatin1Char('%'));
            continue;
        }
        out.append(arg.at(i));
    }
    return out;
}

} // namespace

TDesktopEntry ParseDesktopEntry(const QString &text, const QString &locale)
{
    TDesktopEntry entry;
    // "de_DE" gives "de". A locale without "_" is its own language; the full-locale test comes
    // first below, so localName takes the value.
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    QString localName, languageName;
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, which keeps the Name and Exec of an action group
            // from overwriting the application's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed().toString();
        // Trimmed before unescaping, so a space written as "\s" at either end of the value
        // survives.
        const QString value = Unescape(line.mid(eq + 1).trimmed().toString());
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (!locale.isEmpty() && key == QLatin1String("Name[") + locale + QLatin1Char(']'))
            localName = value;
        else if (!language.isEmpty() && key == QLatin1String("Name[") + language + QLatin1Char(']'))
            languageName = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = IsTrue(value);
        else if (key == QLatin1String("Hidden"))
            entry.hidden = IsTrue(value);
    }
    // Decided after the loop because a translation may stand before or after the plain Name. An
    // empty translation counts as absent.
    if (!localName.isEmpty())
        entry.name = localName;
    else if (!languageName.isEmpty())
        entry.name = languageName;
    return entry;
}

QStringList SplitExec(const QString &exec)
{
    QStringList args;
    QString current;
    // `started` tells an empty quoted argument from no argument: "" between spaces yields an empty
    // string, two spaces in a row yield nothing.
    bool quoted = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current.append(exec.at(++i));
            else
                current.append(c);
        } else if (c == QLatin1Char('"')) {
            quoted = started = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started)
                args.append(current);
            current.clear();
            started = false;
        } else {
            current.append(c);
            started = true;
        }
    }
    // The last argument has no blank after it; an unclosed quote also ends here, with the rest of
    // the text as one argument.
    if (started)
        args.append(current);
    // A field code stands for files or the entry's own data, never for the program.
    QStringList result;
    for (const QString &arg : std::as_const(args)) {
        const QString kept = DropFieldCodes(arg);
        // Drops an argument that began with a field code and has nothing left, such as "%U". An
        // empty quoted argument stays, so the later ones keep their places.
        if (!kept.isEmpty() || !arg.startsWith(QLatin1Char('%')))
            result.append(kept);
    }
    return result;
}

QStringList DesktopDataDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    QStringList dirs{home};
    dirs.append(system.split(QLatin1Char(':'), Qt::SkipEmptyParts));
    return dirs;
}

std::vector<TDesktopApp> ReadDesktopApps(const QStringList &dataDirs, const QStringList &pathDirs,
                                         const QString &locale)
{
    std::vector<TDesktopApp> apps;
    QSet<QString> seenIds;
    for (const QString &dataDir : dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The desktop file id: the path below applications/ with "/" as "-".
            const QString id =
                path.mid(root.size() + 1).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            // Noted before the file is opened or judged: a Hidden or NoDisplay entry in the user's
            // folder, or even an unreadable one, thereby suppresses the system entry of the same
            // id.
            seenIds.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const TDesktopEntry entry =
                ParseDesktopEntry(QString::fromUtf8(file.readAll()), locale);
            if (entry.type != QLatin1String("Application") || entry.noDisplay || entry.hidden ||
                entry.name.isEmpty())
                continue;
            if (!entry.tryExec.isEmpty() && FindProgram(entry.tryExec, pathDirs).isEmpty())
                continue;
            TDesktopApp app{entry.name, entry.icon,
                            ProgramNamesOfCommand(SplitExec(entry.exec), pathDirs)};
            if (!app.programNames.isEmpty())
                apps.push_back(std::move(app));
        }
    }
    return apps;
}
