/*
 * Runs ParseCommandLine over a table of argument lists and compares the action, the flags, the
 * data folder and whether a problem is reported. Each row is independent, and a failed check
 * prints the row's arguments and lets the remaining rows run.
 */
#include "app/CommandLineU.h"

#include <gtest/gtest.h>

namespace {

using TAction = TCommandLine::TAction;

TEST(CommandLineTest, WordsInAnyOrderAndEveryMistakeRefused)
{
    // The arguments without the program name, and what the parser must make of them.
    struct TCase {
        QStringList Args;
        TAction Action;
        bool Minimize;
        bool Hidden;
        const char *DataDir;
    };
    // The rows also fix which word wins: help beats --version and an unknown option, and flags
    // read beside it still count. The word after --data-dir is its value whatever it says, so
    // "minimize" there leaves Minimize false. Words are case-sensitive, and a missing, empty or
    // repeated folder is refused.
    const TCase cases[] = {
        {{}, TAction::Run, false, false, ""},
        {{QStringLiteral("minimize")}, TAction::Run, true, false, ""},
        {{QStringLiteral("--data-dir"), QStringLiteral("/d"), QStringLiteral("minimize")},
         TAction::Run,
         true,
         false,
         "/d"},
        {{QStringLiteral("minimize"), QStringLiteral("--data-dir=/d")},
         TAction::Run,
         true,
         false,
         "/d"},
        {{QStringLiteral("--hidden"), QStringLiteral("--data-dir"), QStringLiteral("minimize")},
         TAction::Run,
         false,
         true,
         "minimize"}, // a folder may have any name
        {{QStringLiteral("--help")}, TAction::Help, false, false, ""},
        {{QStringLiteral("minimize"), QStringLiteral("-h")}, TAction::Help, true, false, ""},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, TAction::Help, false, false, ""},
        {{QStringLiteral("-v")}, TAction::Version, false, false, ""},
        {{QStringLiteral("--bogus"), QStringLiteral("--help")}, TAction::Help, false, false, ""},
        {{QStringLiteral("--bogus")}, TAction::Refuse, false, false, ""},
        {{QStringLiteral("Minimize")}, TAction::Refuse, false, false, ""},
        {{QStringLiteral("--data-dir")}, TAction::Refuse, false, false, ""},
        {{QStringLiteral("--data-dir=")}, TAction::Refuse, false, false, ""},
        {{QStringLiteral("--data-dir=/a"), QStringLiteral("--data-dir=/b")},
         TAction::Refuse,
         false,
         false,
         "/b"},
    };
    for (const TCase &c : cases) {
        const QString text = c.Args.join(QLatin1Char(' '));
        // The program's name goes first, as in a real argument list.
        const TCommandLine line = ParseCommandLine(QStringList{QStringLiteral("brisken")} + c.Args);
        EXPECT_EQ(line.Action, c.Action) << text.toStdString();
        EXPECT_EQ(line.Minimize, c.Minimize) << text.toStdString();
        EXPECT_EQ(line.Hidden, c.Hidden) << text.toStdString();
        // The folder matters only when the program goes on to run; for the other actions the
        // table's value is not compared.
        if (c.Action == TAction::Run) {
            EXPECT_EQ(line.DataDir, QLatin1String(c.DataDir)) << text.toStdString();
        }
        // A problem text must be there exactly when the line is refused.
        EXPECT_EQ(line.Problem.isEmpty(), c.Action != TAction::Refuse) << text.toStdString();
    }
}

} // namespace
