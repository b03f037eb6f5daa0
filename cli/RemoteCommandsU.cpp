/*
 * Turns each acting command into one call on the session bus, and that call's answer into an exit
 * status and printed lines. The Run functions check their arguments first and then go through
 * CallOnce, which reaches the program, sends the method and maps the reply with Outcome, so a
 * usage error is thrown before anything is started. The status command differs: it does not start
 * the program, and without --follow it falls back to the data file. Following keeps an event loop
 * alive that prints on a bus signal or a minute timer, both working from the last status read, and
 * ends when the service leaves the bus.
 */
#include "cli/RemoteCommandsU.h"

#include "base/LocalTimesU.h"
#include "cli/RemoteClientU.h"
#include "cli/StatusFormatU.h"
#include "remote/RemoteNamesU.h"
#include "remote/RemoteStatusU.h"

#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <limits>

namespace {

// The running program, started when it does not run; none (the reason told,
// the status to give back in `status`) when it cannot be reached.
std::optional<TRemoteClient> Reach(const TCliCall &call, int &status)
{
    TRemoteClient client;
    // No timeout is passed, so the default of 30000 ms bounds the wait for a program that has to
    // be started first.
    const QString problem = client.EnsureServing(call.ExeDir, call.DataDir);
    if (!problem.isEmpty()) {
        *call.Err << "brisken-cli: Brisken cannot be reached: " << problem << '\n';
        // The status is written on failure only, so a caller has to set it before the call.
        status = CliUnreachable;
        return std::nullopt;
    }
    return client;
}

// The call's outcome as the command's exit status: a refusal's message goes
// to standard error.
int Outcome(const TCliCall &call, const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return CliOk;
    // Reach succeeded a moment ago, but the program may have gone since, so an error is sorted
    // once more: CliFailed when the program itself said no, CliUnreachable when the call did not
    // get through. Scripts can tell the two apart by the exit status.
    if (TRemoteClient::IsRefusal(reply)) {
        *call.Err << "brisken-cli: " << reply.errorMessage() << '\n';
        return CliFailed;
    }
    *call.Err << "brisken-cli: Brisken cannot be reached: " << reply.errorMessage() << '\n';
    return CliUnreachable;
}

// A command of one call: `method` with `args`; the reply when it was done.
int CallOnce(const TCliCall &call, const QString &method, const QVariantList &args,
             QDBusMessage *reply = nullptr)
{
    int status = CliOk;
    std::optional<TRemoteClient> client = Reach(call, status);
    if (!client)
        return status;
    const QDBusMessage answer = client->Call(method, args);
    // The answer is handed over even when it is an error, and not touched when Reach failed. A
    // caller has to see CliOk before it reads the arguments.
    if (reply)
        *reply = answer;
    return Outcome(call, answer);
}

QString OneTitle(const TCliArgs &args)
{
    // Words are not joined: `start Write report` arrives as two words and is refused, where a
    // guess could act on the wrong timer.
    if (args.Words().size() != 1)
        throw TCliUsageError{args.Words().isEmpty()
                                 ? QStringLiteral("the timer's title is missing")
                                 : QStringLiteral("one title only (quote a title with spaces)")};
    return args.Words().first();
}

void PrintTitles(const TCliCall &call, const char *done, const QDBusMessage &reply)
{
    // A reply without arguments gives an invalid variant, which converts to an empty list, so
    // nothing is printed then.
    for (const QString &title : reply.arguments().value(0).toStringList())
        *call.Out << done << ": " << title << '\n';
}

TStatusForm FormOf(const TCliArgs &args)
{
    const QStringList forms{QStringLiteral("--json"), QStringLiteral("--waybar"),
                            QStringLiteral("--i3blocks")};
    // The forms are counted before one is chosen; otherwise the first match below would win
    // silently when two are given. --follow is no form and goes with each of them.
    int given = 0;
    for (const QString &form : forms)
        given += args.Has(form) ? 1 : 0;
    if (given > 1)
        throw TCliUsageError{QStringLiteral("--json, --waybar and --i3blocks exclude each other")};
    if (args.Has(forms[0]))
        return TStatusForm::Json;
    if (args.Has(forms[1]))
        return TStatusForm::Waybar;
    if (args.Has(forms[2]))
        return TStatusForm::I3blocks;
    return TStatusForm::Text;
}

// The status from the running program; none when it does not answer.
std::optional<QJsonObject> AskStatus(TRemoteClient &client)
{
    // Any error gives none, a refusal included. Text that does not parse gives an empty object
    // instead, which the formatter shows as a running program with nothing to tell.
    const QDBusMessage reply = client.Call(QStringLiteral("Status"));
    if (reply.type() == QDBusMessage::ErrorMessage)
        return std::nullopt;
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).object();
}

// Prints the status at every change the program tells, and at each new minute
// of a running session that a panel shows, until the program goes away.
int FollowStatus(const TCliCall &call, TRemoteClient &client, TStatusForm form)
{
    QEventLoop loop;
    // The status as last read and the time since that reading belong together: the minute timer
    // adds the one to the other, so they must be renewed together, as refresh does.
    QJsonObject shown;
    QElapsedTimer since;
    QTimer minute;
    minute.setSingleShot(true);
    // A coarse timer may be off by 5 percent, up to 3 seconds in a minute's wait, and would show
    // the new minute visibly early or late.
    minute.setTimerType(Qt::PreciseTimer);
    const auto print = [&](const QJsonObject &status) {
        *call.Out << FormatStatus(status, form);
        // A panel reads this through a pipe, where an unflushed line would wait until the buffer
        // fills.
        call.Out->flush();
        // JSON readers count on from "started"; a panel's text shows minutes.
        const qint64 next = form == TStatusForm::Json ? -1 : MsUntilShownChange(status);
        // A negative wait means that nothing counts on. The timer must then be stopped, since one
        // left pending by an earlier status would print a needless line. The longest wait for a
        // session is a minute, well within an int.
        if (next >= 0)
            minute.start(static_cast<int>(next));
        else
            minute.stop();
    };
    const auto refresh = [&] {
        const std::optional<QJsonObject> status = AskStatus(client);
        if (!status) {
            loop.exit(CliUnreachable);
            return;
        }
        shown = *status;
        since.start();
        print(shown);
    };
    // The stored status is not advanced, only a copy of it, because the elapsed time runs from the
    // reading and would otherwise be added twice. A session read at 100 s waits 20000 ms, prints
    // as 120 s, and then waits 60000 ms for the next minute.
    QObject::connect(&minute, &QTimer::timeout, &loop,
                     [&] { print(StatusLater(shown, since.elapsed())); });
    // The bus drops a name when its owner disconnects, a crash included, so this ends the loop
    // even when the program could send no last signal.
    QDBusServiceWatcher gone(QLatin1String(RemoteService), client.Bus(),
                             QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop,
                     [&loop] { loop.exit(CliUnreachable); });
    // The program's changes arrive as it sends them: nothing asks in between.
    TChangeListener changes;
    QObject::connect(&changes, &TChangeListener::Changed, &loop, refresh);
    // Listening begins before the first reading, so a change that falls between the two still
    // brings a fresh status.
    if (!changes.Listen(client)) {
        *call.Err << "brisken-cli: Brisken cannot be reached: cannot listen on the session bus\n";
        return CliUnreachable;
    }
    refresh();
    const int status = loop.exec();
    *call.Err << "brisken-cli: Brisken has ended\n";
    return status;
}

// Snooze or Dismiss: each alarm it ended is named.
int EndWhatRings(const TCliCall &call, const QString &method, const char *done)
{
    const TCliArgs args(call.Args, {}, {});
    // The bus method takes no title, so one given here would be dropped silently; it is refused
    // instead.
    if (!args.Words().isEmpty())
        throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(args.Words().first())};
    QDBusMessage reply;
    const int status = CallOnce(call, method, {}, &reply);
    // After a failure the reply is unset or an error, whose first argument is the message and
    // would be printed as if it were a title.
    if (status == CliOk)
        PrintTitles(call, done, reply);
    return status;
}

} // namespace

std::optional<qint64> ParseBookedTime(const QString &text)
{
    // The parts come in the order h, m, s and each may be left out. The digit limits keep the
    // largest sum at 1959996339 seconds, which fits an int.
    static const QRegularExpression amount(
        QStringLiteral("^([+-]?)(?:(\\d{1,5})h)?(?:(\\d{1,7})m)?(?:(\\d{1,9})s)?$"));
    const QRegularExpressionMatch m = amount.match(text.trimmed());
    // With all parts optional the pattern also matches an empty text or a lone sign, so at least
    // one number is asked for here.
    if (!m.hasMatch() ||
        (m.captured(2).isEmpty() && m.captured(3).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    // A part left out is captured as empty and converts to 0. "+1h30m" gives 3600 + 1800 = 5400,
    // as does "90m", since minutes may exceed 59; "-15m" gives 900, negated below.
    const qint64 seconds = m.captured(2).toLongLong() * 3600 + m.captured(3).toLongLong() * 60 +
                           m.captured(4).toLongLong();
    if (seconds > std::numeric_limits<int>::max())
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

int RunStart(const TCliCall &call)
{
    const TCliArgs args(call.Args, {}, {});
    return CallOnce(call, QStringLiteral("StartTimer"), {OneTitle(args)});
}

// Without a title all timers are stopped and the reply's titles are printed; with one, only that
// timer is stopped and success prints nothing.
int RunStop(const TCliCall &call)
{
    const TCliArgs args(call.Args, {}, {});
    if (args.Words().isEmpty()) {
        QDBusMessage reply;
        const int status = CallOnce(call, QStringLiteral("StopAllTimers"), {}, &reply);
        if (status == CliOk)
            PrintTitles(call, "Stopped", reply);
        return status;
    }
    return CallOnce(call, QStringLiteral("StopTimer"), {OneTitle(args)});
}

int RunToggle(const TCliCall &call)
{
    const TCliArgs args(call.Args, {}, {});
    QDBusMessage reply;
    const int status = CallOnce(call, QStringLiteral("ToggleTimer"), {OneTitle(args)}, &reply);
    // The reply's boolean is the state after the toggle. The title can be taken without a check,
    // as OneTitle has already made sure there is exactly one.
    if (status == CliOk)
        *call.Out << (reply.arguments().value(0).toBool() ? "Started: " : "Stopped: ")
                  << args.Words().first() << '\n';
    return status;
}

int RunBook(const TCliCall &call)
{
    const TCliArgs args(call.Args, {}, {});
    if (args.Words().size() != 2)
        throw TCliUsageError{QStringLiteral("a title and an amount of time are needed")};
    const std::optional<qint64> seconds = ParseBookedTime(args.Words()[1]);
    if (!seconds)
        throw TCliUsageError{
            QStringLiteral("'%1' is no amount of time (+1h30m, -15m, 45s)").arg(args.Words()[1])};
    // The variant's type decides the D-Bus type that is sent, so the seconds are wrapped
    // explicitly as a 64-bit integer.
    return CallOnce(call, QStringLiteral("BookTime"),
                    {args.Words()[0], QVariant::fromValue<qlonglong>(*seconds)});
}

int RunAddAlarm(const TCliCall &call)
{
    const TCliArgs args(
        call.Args, {},
        {QStringLiteral("--title"), QStringLiteral("--repeat"), QStringLiteral("--sound")});
    if (args.Words().size() != 1)
        throw TCliUsageError{QStringLiteral("the time (HH:MM) is needed, once")};
    const QString title = args.HasValue(QStringLiteral("--title"))
                              ? args.Value(QStringLiteral("--title"))
                              : QStringLiteral("Alarm");
    // The program runs elsewhere: a sound is named by its full path.
    QString sound = args.Value(QStringLiteral("--sound"));
    // A relative path is resolved against this command's working directory, which the program need
    // not share: "bell.wav" typed in /home/me is sent as /home/me/bell.wav. No sound stays an
    // empty text.
    if (!sound.isEmpty())
        sound = QFileInfo(sound).absoluteFilePath();
    // The time and the repeat text are passed on as typed, without a check of their form here.
    return CallOnce(call, QStringLiteral("AddAlarm"),
                    {args.Words().first(), title, args.Value(QStringLiteral("--repeat")), sound});
}

int RunSnooze(const TCliCall &call)
{
    return EndWhatRings(call, QStringLiteral("Snooze"), "Snoozed");
}

int RunDismiss(const TCliCall &call)
{
    return EndWhatRings(call, QStringLiteral("Dismiss"), "Stopped");
}

int RunStatus(const TCliCall &call)
{
    const TCliArgs args(call.Args,
                        {QStringLiteral("--json"), QStringLiteral("--waybar"),
                         QStringLiteral("--i3blocks"), QStringLiteral("--follow")},
                        {});
    if (!args.Words().isEmpty())
        throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(args.Words().first())};
    const TStatusForm form = FormOf(args);
    TRemoteClient client;
    // Serving only looks; EnsureServing is left out on purpose, so that asking for the status does
    // not start the program.
    if (client.Serving()) {
        if (args.Has(QStringLiteral("--follow")))
            return FollowStatus(call, client, form);
        // A program that goes away between the two calls, or answers with an error, leads on to
        // the data file below.
        if (const std::optional<QJsonObject> status = AskStatus(client)) {
            *call.Out << FormatStatus(*status, form);
            return CliOk;
        }
    }
    // Following lives on the program's signals, which a file cannot give, so there is no fallback
    // for it.
    if (args.Has(QStringLiteral("--follow"))) {
        *call.Err << "brisken-cli: Brisken cannot be reached: it does not run\n";
        return CliUnreachable;
    }
    // Not running: what the file holds, and that it is the file.
    const IXMLConfigType document = ReadDataDocument(call);
    TLocalTimes times;
    *call.Out << FormatStatus(StatusToJson(ReadStatus(*document, {}, false), times), form);
    return CliOk;
}
