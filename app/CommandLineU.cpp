/*
 * Turns the argument list into one TCommandLine in a single pass from left to right. Words set a
 * flag, the folder or the action, and problems go through one helper that keeps the first message.
 * Help outranks version and both outrank a refusal, so parsing goes on after a problem in case one
 * of them follows.
 */
#include "app/CommandLineU.h"

TCommandLine ParseCommandLine(const QStringList &args)
{
    TCommandLine line;
    const auto refuse = [&line](const QString &problem) {
        // Refuse replaces only Run, so a bad word after "--help" leaves Help standing.
        if (line.Action == TCommandLine::TAction::Run)
            line.Action = TCommandLine::TAction::Refuse;
        if (line.Problem.isEmpty())
            line.Problem = problem;
    };
    bool dataDirGiven = false;
    const auto setDataDir = [&](const QString &dir) {
        if (dataDirGiven)
            refuse(QStringLiteral("--data-dir is given twice"));
        else if (dir.isEmpty())
            refuse(QStringLiteral("--data-dir needs a folder"));
        // Set even for an empty folder, so a later "--data-dir" counts as the second.
        dataDirGiven = true;
        line.DataDir = dir;
    };
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.Action = TCommandLine::TAction::Help;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            if (line.Action != TCommandLine::TAction::Help)
                line.Action = TCommandLine::TAction::Version;
        } else if (arg == QLatin1String("minimize")) {
            line.Minimize = true;
        } else if (arg == QLatin1String("--hidden")) {
            line.Hidden = true;
        } else if (arg == QLatin1String("--data-dir")) {
            // The index moves on to the folder, so the loop does not read it as an argument of its
            // own.
            if (i + 1 < args.size())
                setDataDir(args.at(++i));
            else
                refuse(QStringLiteral("--data-dir needs a folder"));
        } else if (arg.startsWith(QLatin1String("--data-dir="))) {
            // 11 is the length of "--data-dir="; with nothing after it the folder is empty and
            // refused.
            setDataDir(arg.mid(11));
        } else {
            refuse(QStringLiteral("unknown argument \"%1\"").arg(arg));
        }
    }
    // Help and version are answered whatever else was given.
    if (line.Action != TCommandLine::TAction::Refuse)
        line.Problem.clear();
    return line;
}

QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage: brisken [minimize] [--hidden] [--data-dir DIR]\n"
        "       brisken --help | --version\n"
        "\n"
        "Work timers, alarms, world clocks, clock sounds and time synchronisation.\n"
        "\n"
        "  minimize        start in the notification area when \"Minimize on startup\" is on\n"
        "  --hidden        start in the notification area in any case\n"
        "  --data-dir DIR  keep the data in DIR instead of the usual folder\n"
        "  -h, --help      print this help and end\n"
        "  -v, --version   print the version and end\n"
        "\n"
        "A second start brings the running Brisken forward. Scripts use brisken-cli.\n");
}
