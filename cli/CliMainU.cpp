#include "cli/CliMainU.h"

#include "cli/CliCommonU.h"
#include "cli/WorkReportsU.h"

#include <QCoreApplication>

#include <functional>

namespace {

struct TCommand {
    const char *Name;
    int (*Run)(const TCliCall &);
    const char *Usage;
    const char *Help;
};

const TCommand Commands[] = {
    {"timers", RunTimers, "timers [--json]",
     "Every work timer: title, manual or automatic, running or stopped, this session's\n"
     "time and the total (hhh:mm:ss; in JSON also as seconds).\n"
     "JSON: {\"timers\": [{\"title\", \"kind\": \"manual\"|\"automatic\", \"running\",\n"
     "       \"session_seconds\", \"session\", \"total_seconds\", \"total\"}]}\n"},
    {"sessions", RunSessions,
     "sessions [--project TITLE] [--from DATE] [--to DATE] [--summary day|week|month] "
     "[--csv|--json]",
     "The recorded work sessions: project, start and end (ISO 8601 local time with the\n"
     "UTC offset) and length in seconds. DATE is YYYY-MM-DD; --from and --to keep the\n"
     "sessions that overlap those days. --summary gives the total per project and day,\n"
     "ISO week or month instead; a session that crosses midnight counts in both days.\n"
     "CSV (RFC 4180): project,start,end,seconds or project,period,seconds.\n"
     "JSON: {\"sessions\": [{\"project\", \"start\", \"end\", \"seconds\"}]} or\n"
     "      {\"period\", \"totals\": [{\"project\", \"period\", \"seconds\"}]}\n"},
};

const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &c : Commands)
        if (name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

void GeneralHelp(QTextStream &out)
{
    out << "Usage: brisken-cli [--data-dir DIR] COMMAND [OPTIONS]\n\n"
           "Reads Brisken's data (never writes it) and reports on it.\n\nCommands:\n";
    for (const TCommand &c : Commands)
        out << "  " << c.Usage << '\n';
    out << "\n  brisken-cli COMMAND --help   explains a command\n"
           "  brisken-cli --version\n\n"
           "Exit status: 0 success, 1 the data cannot be read or the server does not answer,\n"
           "2 wrong usage.\n";
}

} // namespace

int RunCli(const QStringList &argsIn, const QString &exeDir, QTextStream &out, QTextStream &err)
{
    QStringList args = argsIn;
    TCliCall call;
    call.ExeDir = exeDir;
    call.Out = &out;
    call.Err = &err;
    // --data-dir may stand anywhere.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data-dir")) {
            if (i + 1 >= args.size()) {
                err << "brisken-cli: --data-dir needs a folder\n";
                return CliUsage;
            }
            call.DataDir = args[i + 1];
            args.remove(i, 2);
            break;
        }
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("help")) {
        if (args.size() > 1) {
            if (const TCommand *c = FindCommand(args[1])) {
                out << "Usage: brisken-cli " << c->Usage << "\n\n" << c->Help;
                return CliOk;
            }
        }
        GeneralHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? CliUsage : CliOk;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "brisken-cli " << QCoreApplication::applicationVersion() << '\n';
        return CliOk;
    }
    const TCommand *command = FindCommand(args.first());
    if (!command) {
        err << "brisken-cli: unknown command '" << args.first() << "' (see brisken-cli --help)\n";
        return CliUsage;
    }
    call.Args = args.mid(1);
    if (call.Args.contains(QStringLiteral("--help"))) {
        out << "Usage: brisken-cli " << command->Usage << "\n\n" << command->Help;
        return CliOk;
    }
    try {
        return command->Run(call);
    } catch (const TCliUsageError &e) {
        err << "brisken-cli " << command->Name << ": " << e.Text << "\nUsage: brisken-cli "
            << command->Usage << '\n';
        return CliUsage;
    } catch (const EBriskenError &e) {
        err << "brisken-cli " << command->Name << ": " << e.Message() << '\n';
        return CliFailed;
    }
}
