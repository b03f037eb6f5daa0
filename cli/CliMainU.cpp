/*
 * Turns a command line into one call of a command's function and an exit status. A table ties each
 * command name to its function and help texts, and lookup, help and error messages are all driven
 * by it. RunCli first takes the data folder out of the arguments, then answers requests for help
 * or the version, and then looks up the command and runs it with the arguments that are left.
 * Commands report trouble by throwing, and RunCli turns the two expected exception types into a
 * line on the error stream and a status.
 */
#include "cli/CliMainU.h"

#include "cli/AlarmReportU.h"
#include "cli/CliCommonU.h"
#include "cli/PublishU.h"
#include "cli/RemoteCommandsU.h"
#include "cli/TimeQueryU.h"
#include "cli/WorkReportsU.h"
#include "cli/ZoneReportU.h"

#include <QCoreApplication>

#include <functional>

namespace {

// A row of the command table. The strings are literals and the function is a plain pointer, so a
// row owns nothing and needs no clean-up.
struct TCommand {
    // Compared exactly, case included, with what the user typed, and printed in front of the
    // command's error messages.
    const char *Name;
    // Gives the exit status, which RunCli passes on unchanged. It may throw TCliUsageError or
    // EBriskenError instead of printing the message itself.
    int (*Run)(const TCliCall &);
    // Printed straight after the program's name, so it has to begin with the command's own name.
    // It serves the general list, the command's help and the message after a wrong use.
    const char *Usage;
    // Printed as it stands after a blank line. Nothing is added behind it, so the text must bring
    // its own last line break.
    const char *Help;
};

// A new row is enough to make a command callable and listed, and the order here is the order of
// the general help. Names must differ, since the first match wins. The texts promise output
// formats that the functions produce, such as the null that alarms writes for next in JSON, so a
// change to a function's output or options belongs here too.
const TCommand Commands[] = {
    {"timers", RunTimers, "timers [--json]",
     "Every work timer under a header line: running or stopped, manual or automatic,\n"
     "the session's time (the running one's, or the last one's while a manual timer is\n"
     "stopped), the total (hhh:mm:ss; in JSON also as seconds) and the title.\n"
     "JSON: {\"timers\": [{\"title\", \"kind\": \"manual\"|\"automatic\", \"running\",\n"
     "       \"session_seconds\", \"session\", \"total_seconds\", \"total\"}]}\n"},
    {"sessions", RunSessions,
     "sessions [PERIOD] [--project TITLE] [--from DATE] [--to DATE] "
     "[--computer NAME|--this-computer] [--summary day|week|month] [--csv|--json|--ics]",
     "The recorded work sessions: project, start and end (ISO 8601 local time with the\n"
     "UTC offset) and length in seconds. DATE is YYYY-MM-DD or one of today, yesterday,\n"
     "this-week, last-week, this-month, last-month; --from and --to keep the sessions\n"
     "that overlap those days; PERIOD, one of those words, sets both. --summary gives\n"
     "the total per project and day, ISO week or month instead, then a total row; a\n"
     "session that crosses midnight counts in both days, and changes of a total by\n"
     "hand count in a column of their own (period, sessions, adjustments, total).\n"
     "--ics writes the sessions as iCalendar events (RFC 5545).\n"
     "When the work sessions are shared through a folder, the other computers' sessions\n"
     "are listed too (timers matched by title), each with the computer that recorded it:\n"
     "a computer column in CSV, a computer key in JSON, [NAME] before the project in text;\n"
     "--computer NAME keeps one computer's, --this-computer this computer's own.\n"
     "CSV (RFC 4180): project,start,end,seconds or\n"
     "project,period,seconds,adjustment_seconds,total_seconds.\n"
     "JSON: {\"sessions\": [{\"project\", \"start\", \"end\", \"seconds\"[, \"computer\"]}]} or\n"
     "      {\"period\", \"totals\": [{\"project\", \"period\", \"seconds\",\n"
     "       \"adjustment_seconds\", \"total_seconds\"}], \"total\": {...}}\n"},
    {"alarms", RunAlarms, "alarms [--json]",
     "Each alarm: the next moment it will ring (ISO 8601 local time with the UTC offset;\n"
     "none for a one-time alarm in the past or a recurring one without days, off for an\n"
     "alarm switched off), its recurrence, its days and its title.\n"
     "JSON: {\"alarms\": [{\"title\", \"recurrence\", \"kind\", \"days\": [\"Monday\", ...],\n"
     "       \"enabled\", \"next\": \"...\"|null}]}\n"},
    {"zones", RunZones, "zones [--json]",
     "The time zone table as Brisken builds it from the system's zone database, one zone\n"
     "a line: key name, display name, standard and daylight names, the three biases in\n"
     "minutes (UTC = local time + bias) and both yearly rules as\n"
     "month/occurrence/weekday/hour:minute:second (occurrence 5 = last, weekday 0 = Sunday).\n"
     "JSON: {\"zones\": [{\"key\", \"display_name\", \"standard_name\", \"daylight_name\",\n"
     "       \"bias\", \"standard_bias\", \"daylight_bias\", \"standard_date\", "
     "\"daylight_date\":\n"
     "       {\"month\", \"occurrence\", \"weekday\", \"hour\", \"minute\", \"second\"}}]}\n"},
    {"zone-time", RunZoneTime, "zone-time KEY|CLOCK|CITY [--utc ISO8601] [--json]",
     "The local time and UTC offset of the zone KEY (a key name of `zones`, or a Windows\n"
     "zone name), of the zone of the world clock named CLOCK (its City/Person name, any\n"
     "case), or of the one zone a CITY names (\"Mumbai\", \"Tokio\"), at the UTC moment\n"
     "given (default now), by Brisken's own conversion.\n"
     "JSON: {\"key\", \"utc\", \"local\", \"utc_offset\"}, \"clock\" or \"city\" when one was given\n"},
    {"time-query", RunTimeQuery, "time-query [HOST[:PORT]] [--json]",
     "One SNTP exchange with the time server set in Brisken, or the one given: the\n"
     "server's time, this computer's offset from it (computer minus server), the\n"
     "round-trip delay and the server's stratum. It never sets the clock.\n"
     "JSON: {\"server\", \"server_time\", \"offset_seconds\", \"delay_seconds\", \"stratum\"}\n"},
    {"status", RunStatus, "status [--json|--waybar|--i3blocks] [--follow]",
     "What runs (each timer's title, its session and its total), what rings, and the\n"
     "next alarm, from the running program; when it does not run, from the data file,\n"
     "as it says. --follow prints a new status at every change the program tells (and\n"
     "at each new minute of a running session, which the panel forms show), until the\n"
     "program ends.\n"
     "JSON: {\"program_running\", \"running\": [{\"title\", \"session_seconds\",\n"
     "       \"total_seconds\", \"started\"}], \"ringing\": [{\"title\"}],\n"
     "       \"next_alarm\": {\"title\", \"at\"}|null}\n"
     "--waybar: one line {\"text\", \"tooltip\", \"class\", \"alt\"} for a Waybar custom\n"
     "module; class and alt are running, ringing, idle or stopped (Brisken does not run).\n"
     "--i3blocks: the same text alone, one line each (interval=persist with --follow).\n"},
    {"start", RunStart, "start TITLE",
     "Starts the work timer TITLE (as the window shows it), as its Start button does.\n"
     "A timer that runs already goes on; an automatic timer cannot be started by hand.\n"},
    {"stop", RunStop, "stop [TITLE]",
     "Stops the work timer TITLE, recording its session; without a title every timer\n"
     "started by hand (automatic ones follow their programs), each stopped one named.\n"},
    {"toggle", RunToggle, "toggle TITLE",
     "Starts the work timer TITLE when it is stopped, else stops it; says which.\n"},
    {"book", RunBook, "book TITLE +1h30m|-15m",
     "Adds time to the total of the work timer TITLE, or takes it off (-), as Adjust\n"
     "Timer does: the change is recorded as an adjustment. The amount is hours (h),\n"
     "minutes (m) and seconds (s), such as 2h, 90m, +1h30m or -15m.\n"},
    {"add-alarm", RunAddAlarm,
     "add-alarm HH:MM [--title T] [--repeat once|daily|workdays|weekend|mon,tue,...] "
     "[--sound FILE]",
     "Adds an alarm at the next HH:MM (24-hour): once (the default), every day, on\n"
     "workdays, at the weekend or on the days named. The title defaults to \"Alarm\",\n"
     "the sound to Brisken's own.\n"},
    {"publish", RunPublish, "publish URL [--user NAME]",
     "Publishes this computer's finished work sessions to the CalDAV calendar at URL,\n"
     "one event each (its UID kept through edits), as the program does when a calendar\n"
     "is set in its options. Run again, it changes only what changed; an event changed\n"
     "in the calendar is read back and written over. The password comes from the\n"
     "desktop's Secret Service (where the options keep it), else it is asked on the\n"
     "terminal. Exit status 1 when the calendar refuses, 3 when it cannot be reached.\n"},
    {"snooze", RunSnooze, "snooze", "Snoozes every alarm that rings, as its Snooze button does.\n"},
    {"dismiss", RunDismiss, "dismiss", "Stops every alarm that rings, as its Stop button does.\n"},
};

// Searches the table from the top and gives a pointer into it, valid as long as the program runs,
// or null for an unknown name. Callers must test for null: one answers with the general help, the
// other with an error.
const TCommand *FindCommand(const QString &name)
{
    for (const TCommand &c : Commands)
        if (name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

// The caller picks the stream, because the same text is an answer when help was asked for and an
// error message when the command is missing.
void GeneralHelp(QTextStream &out)
{
    out << "Usage: brisken-cli [--data-dir DIR] COMMAND [OPTIONS]\n\n"
           "Reports on Brisken's data (never writing it), and drives the running program:\n"
           "start, stop, toggle, book, add-alarm, snooze and dismiss act through it on the\n"
           "session bus, starting it hidden when it does not run.\n\nCommands:\n";
    for (const TCommand &c : Commands)
        out << "  " << c.Usage << '\n';
    // The numbers repeat TCliExit in words and have to change together with it.
    out << "\n  brisken-cli COMMAND --help   explains a command\n"
           "  brisken-cli --version\n\n"
           "Exit status: 0 success, 1 the data cannot be read, the server does not answer\n"
           "or Brisken refused (why goes to standard error), 2 wrong usage, 3 Brisken cannot\n"
           "be reached.\n";
}

} // namespace

// The order of the checks matters: the data folder is cut out first so that the command is then
// the first argument, and help is answered before a command runs, so it needs neither valid
// options nor readable data.
int RunCli(const QStringList &argsIn, const QString &exeDir, QTextStream &out, QTextStream &err)
{
    // A copy, because the data folder is removed from it below.
    QStringList args = argsIn;
    TCliCall call;
    call.ExeDir = exeDir;
    call.Out = &out;
    call.Err = &err;
    // --data-dir may stand anywhere.
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Matches the form with a separate folder argument. It is taken out here because the
        // commands' own parsers raise an error for an option they do not list.
        if (args[i] == QLatin1String("--data-dir")) {
            if (i + 1 >= args.size()) {
                err << "brisken-cli: --data-dir needs a folder\n";
                return CliUsage;
            }
            call.DataDir = args[i + 1];
            // Removes the option and its folder together: alarms --data-dir /tmp/d --json becomes
            // alarms --json. The loop ends at this first occurrence, so a second one stays among
            // the arguments.
            args.remove(i, 2);
            break;
        }
    }
    // Tested after the removal, so a call with nothing but a data folder also counts as having no
    // command.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("help")) {
        // Both help alarms and --help alarms explain that one command. An unknown name falls
        // through to the general help, still with status 0.
        if (args.size() > 1) {
            if (const TCommand *c = FindCommand(args[1])) {
                out << "Usage: brisken-cli " << c->Usage << "\n\n" << c->Help;
                return CliOk;
            }
        }
        // Without a command the help goes to the error stream with status 2, which keeps standard
        // output empty for a script that reads it.
        GeneralHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? CliUsage : CliOk;
    }
    // Recognised in first place only; after a command's name it is left to that command's parser.
    if (args.first() == QLatin1String("--version")) {
        out << "brisken-cli " << QCoreApplication::applicationVersion() << '\n';
        return CliOk;
    }
    const TCommand *command = FindCommand(args.first());
    if (!command) {
        err << "brisken-cli: unknown command '" << args.first() << "' (see brisken-cli --help)\n";
        return CliUsage;
    }
    // The command's name is dropped, so the function sees just its own options and words.
    call.Args = args.mid(1);
    // Looked for anywhere among the arguments and before the function is called, so start TITLE
    // --help explains the command and starts no timer.
    if (call.Args.contains(QStringLiteral("--help"))) {
        out << "Usage: brisken-cli " << command->Usage << "\n\n" << command->Help;
        return CliOk;
    }
    // Two exception types are expected. Another type would pass through to the caller of RunCli.
    try {
        return command->Run(call);
    } catch (const TCliUsageError &e) {
        // The call was wrong, so the usage line follows the reason.
        err << "brisken-cli " << command->Name << ": " << e.Text << "\nUsage: brisken-cli "
            << command->Usage << '\n';
        return CliUsage;
    } catch (const EBriskenError &e) {
        // The call was right but could not be carried out, so the reason stands alone, without the
        // usage line.
        err << "brisken-cli " << command->Name << ": " << e.Message() << '\n';
        return CliFailed;
    }
}
