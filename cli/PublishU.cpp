/*
 * Sends this computer's work sessions to a calendar once and waits for the outcome. RunPublish
 * settles the address, user and password first, then reads the document, makes the events and
 * hands them to the publisher. The publisher reports through a signal, so a local event loop turns
 * its work into a blocking call whose result becomes the exit status.
 */
#include "cli/PublishU.h"

#include "base/SettingsU.h"
#include "worktimer/CalendarPasswordU.h"
#include "worktimer/CalendarPublishU.h"
#include "worktimer/SharedSessionsU.h"

#include <QEventLoop>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Asks on the terminal with the typing hidden; empty when there is no terminal.
QString AskPassword(const TCliCall &call, const QString &user, const QString &url)
{
    // With input from a pipe or file there is nobody to ask, so the call goes on without a
    // password.
    if (!isatty(STDIN_FILENO))
        return {};
    *call.Err << QStringLiteral("Password of %1 at %2: ").arg(user, url);
    // The stream is buffered; without the flush the prompt could appear after the wait for input.
    call.Err->flush();
    termios saved{};
    const bool hidden = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hidden) {
        termios quiet = saved;
        // Clears the echo alone, so the terminal still edits and delivers whole lines.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    // Restored only if the settings were read, as saved holds nothing usable otherwise.
    if (hidden)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    *call.Err << '\n';
    call.Err->flush();
    return QString::fromStdString(line);
}

} // namespace

int RunPublish(const TCliCall &call)
{
    const TCliArgs args(call.Args, {}, {QStringLiteral("--user")});
    if (args.Words().size() != 1)
        throw TCliUsageError{QStringLiteral("publish wants the calendar's address")};
    const QString url = args.Words().first();
    const QString user = args.Value(QStringLiteral("--user"));
    QString password;
    // Without a user no password is looked up or asked for.
    if (!user.isEmpty()) {
        QString problem;
        password = ReadCalendarPasswordNow(url, user, &problem);
        if (password.isEmpty())
            password = AskPassword(call, user, url);
    }
    // Comes after the password because the check depends on whether there is one.
    if (const QString problem = CalendarUrlProblem(QUrl(url), !password.isEmpty());
        !problem.isEmpty())
        throw TCliUsageError{problem};

    const IXMLConfigType root = ReadDataDocument(call);
    // In memory only: the ids the program gives these sessions at its next save.
    EnsureRecordIds(*root->WorkTime());
    const TSettings settings = ReadSettings(*root);
    TCalendarPublisher publisher;
    TPublishResult result;
    QEventLoop loop;
    // Connected before Publish, so that a Finished sent during that call is caught too.
    QObject::connect(&publisher, &TCalendarPublisher::Finished, &loop,
                     [&](const TPublishResult &r) {
                         result = r;
                         loop.quit();
                     });
    // Without what an earlier run sent: each event already there is read back
    // and left alone when it is as this computer has it.
    publisher.Publish(QUrl(url), user, password,
                      SessionEvents(*root->WorkTime(), EffectiveComputerName(settings)), {}, false);
    // Quitting a loop that has not started has no effect, so entering it after the work has ended
    // would wait forever.
    if (publisher.Busy())
        loop.exec();
    if (result.Kind != TPublishResult::Done) {
        *call.Err << "brisken-cli: " << result.Error << '\n';
        return result.Kind == TPublishResult::Unreachable ? CliUnreachable : CliFailed;
    }
    *call.Out << QStringLiteral("%1 new, %2 changed, %3 as they were\n")
                     .arg(result.Created)
                     .arg(result.Updated)
                     .arg(result.Unchanged);
    return CliOk;
}
