/*
 * Checks which names a running process is known by, and which of them the user is offered. A table
 * of process forms is put, row by row, into a fake process tree and read back through
 * EnumerateProcesses and TProcessControl, while a second table feeds argument lists straight to
 * ScriptOfInterpreter. Another test starts real programs and looks them up by name, and the last
 * covers what the picker leaves out. The tests that query a TProcessControl replace the clock
 * first, so its cache ages only when a test advances the time.
 */
#include "FakeProcessTree.h"
#include "tests/support/ManualClock.h"

#include "base/ClockU.h"
#include "worktimer/ProcessControlU.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Ends each argument with a NUL, the last one too, as /proc/<pid>/cmdline does: {"python3", "-u"}
// gives 7 + 1 + 2 + 1 = 11 bytes.
QByteArray CommandLine(std::initializer_list<const char *> args)
{
    QByteArray bytes;
    for (const char *arg : args)
        bytes += QByteArray(arg) + '\0';
    return bytes;
}

// Skipping empty parts makes "" an empty list, not a list of one empty name. Rows with nothing to
// test, and interpreters without arguments, rely on that.
QStringList Split(const char *names)
{
    return QString::fromUtf8(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The forms processes really take on Debian, each with the names a user may
// type for it and names that must not match it.
struct TProcessCase {
    const char *what;
    // Target of the exe link; empty stands for a link that cannot be read.
    const char *exe;
    // The kernel keeps at most 15 bytes here, so "my-long-script-" is already cut.
    const char *comm;
    QByteArray cmdline;
    // Names are separated by spaces, so one that contains a space cannot be listed: "import time"
    // is checked as two names.
    const char *matches;
    const char *shown;
    // True for an interpreter with no script to name it by. It still matches its own name but is
    // not among RunningPrograms.
    bool bare;
    const char *notMatches;
};

// Must equal the number of rows: more rows do not compile, fewer leave entries with null pointers
// at the end.
constexpr int CaseCount = 11;

// The table is built on the first call and lives until exit, so the reference stays valid. The
// index is not checked; it must be from 0 to CaseCount - 1.
const TProcessCase &Case(int i)
{
    // The rows expect the ending after the last dot to be dropped: gimp-2.10 is known as gimp-2,
    // python3.11 as python3, run.py as run. Values of options must not become names, so "-cp
    // lib/x.jar" gives neither x nor lib.
    static const TProcessCase cases[CaseCount] = {
        {"started through a link to a versioned file", "/usr/bin/gimp-2.10", "gimp",
         CommandLine({"gimp"}), "gimp GIMP gimp-2", "gimp", false, "gimp-2.10 gim"},
        {"the versioned file started itself", "/usr/bin/gimp-2.10", "gimp-2.10",
         CommandLine({"/usr/bin/gimp-2.10"}), "gimp-2", "gimp-2", false, "gimp"},
        {"a Python script through its shebang", "/usr/bin/python3.11", "calibre",
         CommandLine({"/usr/bin/python3", "/usr/bin/calibre", "--detach"}), "calibre python3",
         "calibre", false, "detach"},
        {"a long script name the kernel cuts", "/usr/bin/python3.11", "my-long-script-",
         CommandLine({"python3", "/home/u/bin/my-long-script-name.py"}),
         "my-long-script-name my-long-script-", "my-long-script-name", false, "my"},
        {"an interpreter with options before the script", "/usr/bin/python3.11", "python3",
         CommandLine({"python3", "-u", "-W", "ignore", "-X", "dev", "/opt/tool/run.py", "x.txt"}),
         "run python3", "run", false, "ignore dev x"},
        {"java -jar", "/usr/lib/jvm/java-17-openjdk-amd64/bin/java", "java",
         CommandLine({"java", "-Xmx1g", "-cp", "lib/x.jar", "-jar", "/opt/app/ProjectLibre.jar"}),
         "projectlibre java", "ProjectLibre", false, "x lib"},
        {"a shell script run by the shell", "/usr/bin/dash", "backup-all.sh",
         CommandLine({"/bin/sh", "-e", "/home/u/backup-all.sh"}), "backup-all dash sh",
         "backup-all", false, ""},
        {"an interpreter running inline code", "/usr/bin/python3.11", "python3",
         CommandLine({"python3", "-c", "import time; time.sleep(9)"}), "python3", "python3", true,
         "import time"},
        {"a deleted executable", "/opt/app/editor (deleted)", "editor",
         CommandLine({"/opt/app/editor"}), "editor", "editor", false, "deleted"},
        {"another user's process (no exe link)", "", "gnome-system-mo",
         CommandLine({"/usr/bin/gnome-system-monitor"}), "gnome-system-monitor gnome-system-mo",
         "gnome-system-monitor", false, "gnome"},
        {"a process that renamed itself", "/usr/lib/firefox-esr/firefox-esr", "Isolated Web Co",
         CommandLine({"/usr/lib/firefox-esr/firefox-esr", "-contentproc"}), "firefox-esr",
         "firefox-esr", false, "contentproc Isolated"},
    };
    return cases[i];
}

TEST(ProcessNames, RealFormsOnAFakeProc)
{
    TManualClock clock;
    TClockOverride over(clock);
    for (int i = 0; i < CaseCount; ++i) {
        const TProcessCase &c = Case(i);
        SCOPED_TRACE(c.what);
        TFakeProcessTree tree;
        tree.AddProcess(100 + i, QString::fromUtf8(c.exe), QString::fromUtf8(c.comm), c.cmdline);
        // It has neither an exe link nor a command line, so it must not be listed; the size of 1
        // below depends on that.
        tree.AddProcess(2, {}, QStringLiteral("kthreadd"), QByteArray()); // a kernel thread
        const std::vector<TProcessNames> found = EnumerateProcesses(tree.Root());
        // Stops here on a wrong count, since front() on an empty vector is undefined.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(found.front().bareInterpreter, c.bare);
        TProcessControl control(tree.Root());
        for (const QString &name : Split(c.matches))
            EXPECT_TRUE(control.IsProgramRunning(name)) << name.toStdString();
        // Adding kthreadd gives even a row with an empty notMatches one name to refuse.
        for (const QString &name : Split(c.notMatches) + QStringList{QStringLiteral("kthreadd")})
            EXPECT_FALSE(control.IsProgramRunning(name)) << name.toStdString();
        EXPECT_EQ(control.RunningPrograms(),
                  c.bare ? QStringList() : QStringList{QString::fromUtf8(c.shown)});
    }
}

// The arguments are those after the interpreter's own name, and an empty result means no script.
// In "-I lib bin/rails server" the option takes lib, so bin/rails is the script and server is its
// argument. After "--" even -odd-name.py is a script. For java only the file after -jar counts,
// and gedit is no interpreter, so its file is not a script.
TEST(ProcessNames, ScriptOfInterpreter)
{
    const struct {
        const char *interpreter, *args, *script;
    } cases[] = {
        {"python3", "/usr/bin/meld", "/usr/bin/meld"},
        {"python3", "-m http.server", ""},
        {"python3", "-", ""},
        {"python3", "-- -odd-name.py", "-odd-name.py"},
        {"perl", "-w -I/usr/share/perl5 /usr/bin/shutter", "/usr/bin/shutter"},
        {"perl", "-e print", ""},
        {"ruby3", "-I lib bin/rails server", "bin/rails"},
        {"node", "--require ts-node/register app.ts", "app.ts"},
        {"node", "-e 1", ""},
        {"bash", "-o pipefail ./build.sh", "./build.sh"},
        {"bash", "-c exec", ""},
        {"bash", "", ""},
        {"java", "-cp a.jar org.Main", ""},
        {"java", "-jar", ""},
        {"gedit", "notes.txt", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScriptOfInterpreter(QString::fromUtf8(c.interpreter), Split(c.args)),
                  QString::fromUtf8(c.script))
            << c.interpreter << " " << c.args;
    for (const char *name : {"python3", "python", "perl5", "sh", "java", "node", "lua5"})
        EXPECT_TRUE(IsInterpreterName(QString::fromUtf8(name))) << name;
    // A known name at the start is not enough: python3 may add a version digit, but pythonista is
    // another program.
    for (const char *name : {"pythonista", "shotwell", "nodejs-tool", "bashtop", "javaws", ""})
        EXPECT_FALSE(IsInterpreterName(QString::fromUtf8(name))) << name;
}

// The real /proc: a program started through a link and scripts started through
// their interpreter are found by the names a user would type.
TEST(ProcessNames, RealProcFindsLinkAndScriptStartedPrograms)
{
    TManualClock clock;
    TClockOverride over(clock);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("brisken-linked"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), link));
    // Longer than the 15 bytes the kernel keeps, so the full name can only come from the command
    // line.
    const QString script = dir.filePath(QStringLiteral("brisken-long-script-name.sh"));
    {
        // The block closes the file before it is run: the text must be flushed, and Linux refuses
        // to execute a file still open for writing.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nwhile :; do sleep 1; done\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // Declared after the directory, so they are destroyed before it is removed; a QProcess kills a
    // child still running, which covers an early return from a failed ASSERT.
    QProcess linked, viaShell, viaShebang;
    linked.start(link, {QStringLiteral("30")});
    viaShell.start(QStringLiteral("/bin/sh"), {script});
    viaShebang.start(script, {});
    for (QProcess *p : {&linked, &viaShell, &viaShebang})
        ASSERT_TRUE(p->waitForStarted());
    // A started process shows its new names only once its exec is done.
    TProcessControl control;
    bool found = false;
    for (int i = 0; i < 50 && !found; ++i) {
        // The manual clock does not move during msleep, so the cache has to be aged by hand or
        // each try would see the first listing. 50 tries 20 ms apart allow about a second.
        clock.Advance(TProcessControl::CacheLifetimeMs);
        found = control.IsProgramRunning(QStringLiteral("brisken-linked")) &&
                control.IsProgramRunning(QStringLiteral("BRISKEN-LONG-SCRIPT-NAME"));
        if (!found)
            QThread::msleep(20);
    }
    // Not an ASSERT, so that the processes below are still killed after a failure.
    EXPECT_TRUE(found);
    const QStringList offered = control.RunningPrograms();
    EXPECT_TRUE(offered.contains(QStringLiteral("brisken-linked")));
    EXPECT_TRUE(offered.contains(QStringLiteral("brisken-long-script-name")));
    for (QProcess *p : {&linked, &viaShell, &viaShebang}) {
        p->kill();
        p->waitForFinished();
    }
}

} // namespace

// What the running-programs picker leaves out: names no user would pick.
TEST(ProcessNames, ThePickerOffersNoAnonymousNames)
{
    // Digits alone are refused, but a leading digit is not: "12345" is out, "7zip" is in.
    for (const char *name : {"3", "12345", "[kworker/0:1]", "memfd:wine-preloader", ""})
        EXPECT_FALSE(IsPickableProgramName(QString::fromUtf8(name))) << name;
    for (const char *name : {"gedit", "7zip", "x264", "firefox-esr", "backup-all"})
        EXPECT_TRUE(IsPickableProgramName(QString::fromUtf8(name))) << name;

    TManualClock clock;
    TClockOverride over(clock);
    TFakeProcessTree tree;
    tree.AddProcess(100, QStringLiteral("/usr/bin/gedit"), QStringLiteral("gedit"),
                    CommandLine({"gedit"}));
    // Puts a refused name into the tree, to show that RunningPrograms itself applies the filter.
    tree.AddProcess(102, {}, QStringLiteral("3"), CommandLine({"3"}));
    TProcessControl control(tree.Root());
    EXPECT_EQ(control.RunningPrograms(), QStringList{QStringLiteral("gedit")});
}
