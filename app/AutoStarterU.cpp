/*
 * Writes and deletes the desktop file that has a session start the program at logon. SetAutoStart
 * finds the path, builds the complete text in memory and replaces the file only when its bytes
 * differ. The command passes two layers of escaping in a fixed order: QuoteArgument for the
 * program's path, then EscapeString for the whole value. RemoveAutoStart finds the file by name
 * and scope, so it must be given the same pair as the call that wrote it.
 */
#include "app/AutoStarterU.h"

#include "base/AtomicFileU.h"
#include "config/ErrorsU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// A quoted argument escapes '"', '`', '$' and '\' with a backslash; '%' is a
// field code and is doubled. The value is then a desktop-file string, whose
// own escape rule turns every '\' into "\\" and control characters into \n, \t, \r.
QString QuoteArgument(const QString &arg)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// Has to be the last step on a value. Without it a line break in a name would end the Name= line,
// and the rest would be read as a line of its own.
QString EscapeString(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString ConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is ignored like an unset one, as the XDG base directory rules ask.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString TAutoStarter::EntryPath(const QString &name, bool currentUserOnly)
{
    const QString dir = currentUserOnly ? ConfigHome() + QStringLiteral("/autostart")
                                        : QStringLiteral("/etc/xdg/autostart");
    return dir + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

// Quoting comes first because its backslashes must be doubled in their turn: /opt/a$b becomes
// "/opt/a\$b" and then "/opt/a\\$b". The arguments are appended as given, so the caller must
// already have quoted those that hold blanks or special characters.
QString TAutoStarter::ExecLine(const QString &exePath, const QString &arguments)
{
    QString line = QuoteArgument(exePath);
    if (!arguments.isEmpty())
        line += QLatin1Char(' ') + arguments;
    return EscapeString(line);
}

QByteArray TAutoStarter::EntryText(const QString &name, const QString &exePath,
                                   const QString &arguments)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n");
    text += QStringLiteral("Name=") + EscapeString(name) + QLatin1Char('\n');
    text += QStringLiteral("Comment=Work timers, alarms, world clocks and time synchronisation\n");
    text += QStringLiteral("Exec=") + ExecLine(exePath, arguments) + QLatin1Char('\n');
    text += QStringLiteral("Icon=brisken\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

void TAutoStarter::SetAutoStart(const QString &name, bool currentUserOnly, const QString &arguments,
                                const QString &exePath)
{
    const QString exe = exePath.isEmpty() ? QCoreApplication::applicationFilePath() : exePath;
    const QString path = EntryPath(name, currentUserOnly);
    try {
        // A new account may have no autostart directory yet.
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        const QByteArray text = EntryText(name, exe, arguments);
        QFile current(path);
        // Rewritten at every start: skip the write when nothing changed.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
            return;
        WriteFileAtomically(path, text);
    } catch (const EBriskenError &) {
        // Ignored: the program then just does not start at logon.
    }
}

void TAutoStarter::RemoveAutoStart(const QString &name, bool currentUserOnly)
{
    // The result is dropped, so a missing file and one that cannot be deleted look the same to the
    // caller.
    QFile::remove(EntryPath(name, currentUserOnly));
}
