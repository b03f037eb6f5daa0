#pragma once

#include "base/ProcessEndU.h"

#include <QString>

#include <initializer_list>

/// What a test program needs from the machine it runs on. The test command
/// provides all of them; `ctest` run by hand in a build tree may not.
enum class TTestNeed { Display, SoundServer, SessionBus };

/// CTest's skip code (SKIP_RETURN_CODE of every test).
constexpr int SkipExitCode = 77;

/// Why the test program cannot run here, or an empty text when it can.
QString MissingTestNeed(std::initializer_list<TTestNeed> needs);

/// True in the run of the test command (BRISKEN_TEST_NEEDS=required), which
/// starts everything the tests need: there a need that is missing is a fault
/// of the run, and fails the test with its reason instead of skipping it.
bool TestNeedsRequired();

/// Says why on standard error and returns true when something is missing;
/// the program's main then returns SkipExitCode. Where the needs are
/// required, it ends the program as failed instead.
bool SkipForMissingNeeds(std::initializer_list<TTestNeed> needs);

/// Skips the Qt test function for a missing need `why`, or fails it where
/// the needs are required.
#define BRISKEN_QSKIP_NEED(why)                                                                    \
    do {                                                                                           \
        if (TestNeedsRequired())                                                                   \
            QFAIL(why);                                                                            \
        QSKIP(why);                                                                                \
    } while (false)

/// The same for a GoogleTest test.
#define BRISKEN_GTEST_SKIP_NEED(why)                                                               \
    do {                                                                                           \
        if (TestNeedsRequired())                                                                   \
            FAIL() << (why);                                                                       \
        GTEST_SKIP() << (why);                                                                     \
    } while (false)

/// A QTest main that skips the whole program, with its reason, when what it
/// needs is missing, before a QApplication could abort on a missing display.
/// It ends as the program does (EndProcess), past the libraries' teardown.
#define BRISKEN_QTEST_MAIN_NEEDING(TestObject, ...)                                                \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (SkipForMissingNeeds({__VA_ARGS__}))                                                    \
            return SkipExitCode;                                                                   \
        int status = 0;                                                                            \
        {                                                                                          \
            QApplication app(argc, argv);                                                          \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            TestObject tc;                                                                         \
            status = QTest::qExec(&tc, argc, argv);                                                \
        }                                                                                          \
        EndProcess(status);                                                                        \
    }

/// The same for a test program without widgets.
#define BRISKEN_QTEST_GUILESS_MAIN_NEEDING(TestObject, ...)                                        \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (SkipForMissingNeeds({__VA_ARGS__}))                                                    \
            return SkipExitCode;                                                                   \
        int status = 0;                                                                            \
        {                                                                                          \
            QCoreApplication app(argc, argv);                                                      \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            TestObject tc;                                                                         \
            status = QTest::qExec(&tc, argc, argv);                                                \
        }                                                                                          \
        EndProcess(status);                                                                        \
    }
