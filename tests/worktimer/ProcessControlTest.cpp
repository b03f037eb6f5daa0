/*
 * Checks process names at three levels: the name cut from a file path, the walk over a folder laid
 * out like /proc, and the cached lookup on top of it. TProcessControl takes either a root folder
 * or a function returning names, so a test can change what the next enumeration finds. Where the
 * cache matters, a manual clock replaces the real one through TClockOverride, and time passes only
 * when the test advances it.
 */
#include "FakeProcessTree.h"
#include "tests/support/ManualClock.h"

#include "base/ClockU.h"
#include "worktimer/ProcessControlU.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps the order of the walk and any duplicates, so tests that compare whole lists sort them
// first.
QStringList ShownNames(const std::vector<TProcessNames> &processes)
{
    QStringList names;
    for (const TProcessNames &p : processes)
        names.append(p.shown);
    return names;
}

// The cut is at the first dot, not the last: my.tool.bin gives my. A leading dot does not count,
// or .hidden would be left with no name at all.
TEST(ProgramNameOfFile, CutsDirectoryAndEverythingFromTheFirstDot)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/usr/bin/gedit", "gedit"},    {"/opt/my.tool.bin", "my"},
        {"notepad.exe", "notepad"},     {"/usr/bin/python3.11", "python3"},
        {"/home/u/.hidden", ".hidden"}, {"", ""},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(ProgramNameOfFile(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST(EnumerateProcesses, ReadsExeLinkElseCommAndSkipsWhatCannotBeRead)
{
    TFakeProcessTree tree;
    tree.AddProcess(1, QStringLiteral("/usr/lib/systemd/systemd"), QStringLiteral("systemd"));
    // Linux adds " (deleted)" to the link target once the file is gone, as after an upgrade of a
    // running program. The path still gives the name, so comm's x must not appear.
    tree.AddProcess(20, QStringLiteral("/usr/bin/my.tool (deleted)"), QStringLiteral("x"));
    // A comm text is not a path: cutting a directory off would leave x, whereas the expected name
    // is rsync.
    tree.AddProcess(300, {}, QStringLiteral("rsync.bin/x")); // no exe link readable
    tree.AddProcess(301, {}, QStringLiteral("kworker/0:1-events"), QByteArray()); // kernel thread
    // A program run from memory has no file to be named after, so comm supplies the name.
    tree.AddProcess(302, QStringLiteral("/memfd:sealed-1a2b (deleted)"), QStringLiteral("runner"));
    // The folder has a cmdline but neither exe nor comm, so there is nothing to take a name from.
    tree.AddProcess(4000, {}, {}); // vanished mid-walk: nothing left
    tree.AddProcess(5000, QStringLiteral("/usr/bin/gedit"), {});
    // Two processes of one program give two entries; the walk does not merge them.
    tree.AddProcess(5001, QStringLiteral("/usr/bin/gedit"), {});
    QDir(tree.Root()).mkdir(QStringLiteral("self-not-a-pid"));
    QDir(tree.Root()).mkdir(QStringLiteral("12a"));
    QStringList names = ShownNames(EnumerateProcesses(tree.Root()));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("gedit"), QStringLiteral("gedit"),
                                  QStringLiteral("my"), QStringLiteral("rsync"),
                                  QStringLiteral("runner"), QStringLiteral("systemd")}));
}

TEST(EnumerateProcesses, UndecodableNameReadsUnknown)
{
    TFakeProcessTree tree;
    tree.AddProcess(7,
                    QString::fromLatin1("/usr/bin/") + QChar(0xDC80)); // lone surrogate → bad UTF-8
    // Made by hand because AddProcess encodes its path as UTF-8 and could not write these invalid
    // bytes.
    const QString exe = tree.Root() + QStringLiteral("/8");
    QDir().mkpath(exe);
    ::symlink("/usr/bin/\xff\xfe", (exe + QStringLiteral("/exe")).toUtf8().constData());
    const QStringList names = ShownNames(EnumerateProcesses(tree.Root()));
    EXPECT_TRUE(names.contains(QStringLiteral("unknown")));
}

TEST(EnumerateProcesses, MissingOrUnreadableRootGivesEmptyList)
{
    EXPECT_TRUE(EnumerateProcesses(QStringLiteral("/nonexistent/proc")).empty());
    TFakeProcessTree tree;
    // Without an exe link the name can come only from comm, which the next step makes unreadable.
    tree.AddProcess(9, {}, QStringLiteral("sleep"));
    ::chmod((tree.Root() + QStringLiteral("/9/comm")).toUtf8().constData(), 0);
    // Root reads anyway; as another user the entry is left out. Either way nothing breaks.
    const QStringList names = ShownNames(EnumerateProcesses(tree.Root()));
    EXPECT_LE(names.size(), 1);
}

TEST(EnumerateProcesses, FindsThisProcessInTheRealProc)
{
    const QStringList names = ShownNames(EnumerateProcesses(QStringLiteral("/proc")));
    // Derived from the running executable's own link, so the test holds whatever the test program
    // is called.
    const QString self =
        ProgramNameOfFile(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    ASSERT_FALSE(self.isEmpty());
    EXPECT_TRUE(names.contains(self));
}

// What changes between walks: a program started in an old pid, a new
// executable, a script run by the same interpreter, a process that renames
// itself, one that ends.
TEST(ProcessWalker, KeepsNamesOfUnchangedProcessesAndSeesEveryChange)
{
    TFakeProcessTree tree;
    // QByteArrayLiteral keeps embedded NUL bytes, which end each argument in a real cmdline file.
    // The expected name is gimp, not the gimp-2 that the executable's path alone would give.
    tree.AddProcess(10, QStringLiteral("/usr/bin/gimp-2.10"), QStringLiteral("gimp"),
                    QByteArrayLiteral("gimp\0"));
    tree.AddProcess(11, QStringLiteral("/usr/bin/python3.11"), QStringLiteral("python3"),
                    QByteArrayLiteral("python3\0/usr/bin/meld\0"));
    tree.AddProcess(12, QStringLiteral("/usr/bin/bash"), QStringLiteral("bash"),
                    QByteArrayLiteral("bash\0"));
    tree.AddProcess(13, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"),
                    QStringLiteral("firefox-esr"), QByteArrayLiteral("firefox-esr\0"));
    // One walker serves the whole test, because what it remembers from earlier walks is under
    // test.
    TProcessWalker walker(tree.Root());
    auto shown = [&walker] {
        QStringList names;
        for (const TProcessNames &p : walker.Walk())
            names.append(p.shown);
        names.sort();
        return names;
    };
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("bash"), QStringLiteral("firefox-esr"),
                                    QStringLiteral("gimp"), QStringLiteral("meld")}));

    // Read again at once: a new executable in an old pid, another script of
    // the same interpreter, a fork turned into a script.
    tree.RemoveProcess(10);
    tree.AddProcess(10, QStringLiteral("/usr/bin/gedit"), QStringLiteral("gedit"),
                    QByteArrayLiteral("gedit\0"));
    tree.RemoveProcess(11);
    tree.AddProcess(11, QStringLiteral("/usr/bin/python3.11"), QStringLiteral("python3"),
                    QByteArrayLiteral("python3\0/usr/bin/calibre\0"));
    // The executable stays bash; only comm and the command line tell that it now runs a script,
    // whose name is shown instead.
    tree.RemoveProcess(12);
    tree.AddProcess(12, QStringLiteral("/usr/bin/bash"), QStringLiteral("backup.sh"),
                    QByteArrayLiteral("/bin/bash\0/home/u/backup.sh\0"));
    // Again the same executable with a new comm, but this is no script, so the next walk still
    // shows firefox-esr.
    tree.RemoveProcess(13);
    tree.AddProcess(13, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"),
                    QStringLiteral("Isolated Web Co"),
                    QByteArrayLiteral("/usr/lib/firefox-esr/firefox-esr\0-contentproc\0"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("backup"), QStringLiteral("calibre"),
                                    QStringLiteral("firefox-esr"), QStringLiteral("gedit")}));

    // A rename without a new executable shows within the refresh period.
    TProcessControl control([&walker] { return walker.Walk(); });
    TManualClock clock;
    TClockOverride over(clock);
    bool renamedSeen = false;
    for (unsigned i = 0; i < TProcessWalker::RefreshWalks && !renamedSeen; ++i) {
        // Each round advances by a full cache lifetime, so each lookup makes a fresh walk instead
        // of answering from the cache. The new name therefore has RefreshWalks walks to appear.
        clock.Advance(TProcessControl::CacheLifetimeMs);
        renamedSeen = control.IsProgramRunning(QStringLiteral("Isolated Web Co"));
    }
    EXPECT_TRUE(renamedSeen);

    tree.RemoveProcess(13);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("backup"), QStringLiteral("calibre"),
                                    QStringLiteral("gedit")}));
}

TEST(ProcessControl, CaseRuleIsAsciiOnlyAndWholeName)
{
    TManualClock clock;
    TClockOverride over(clock);
    TProcessControl control([] {
        return QStringList{QStringLiteral("Notepad"), QStringLiteral("\u00c9diteur")};
    });
    const std::pair<const char16_t *, bool> cases[] = {
        {u"notepad", true},      {u"NOTEPAD", true},       {u"NotePad", true},
        {u"notepad.exe", false}, {u"note", false},         {u"", false},
        {u"\u00c9diteur", true}, {u"\u00e9diteur", false}, {u"\u00c9DITEUR", true},
    };
    for (const auto &[name, running] : cases)
        EXPECT_EQ(control.IsProgramRunning(QString::fromUtf16(name)), running)
            << QString::fromUtf16(name).toStdString();
}

TEST(ProcessControl, CacheLastsFiveHundredMilliseconds)
{
    TManualClock clock;
    TClockOverride over(clock);
    // The tick count wraps 256 ms after this start. At 499 ms it reads 243, so the age comes out
    // right only as an unsigned difference.
    clock.SetTickCount(0xFFFFFF00u); // across the wrap
    QStringList live{QStringLiteral("a")};
    // Captured by reference, so a name appended later is seen by the next enumeration.
    TProcessControl control([&live] { return live; });
    QStringList names;
    control.GetProcessNames(names);
    live.append(QStringLiteral("b"));
    clock.Advance(100);
    control.GetProcessNames(names);
    // The list passed in already held a from the first call; it is replaced, not added to.
    EXPECT_EQ(names, QStringList{QStringLiteral("a")});
    EXPECT_FALSE(control.IsProgramRunning(QStringLiteral("b")));
    clock.Advance(399);
    EXPECT_FALSE(control.IsProgramRunning(QStringLiteral("b")));
    EXPECT_EQ(control.EnumerationCount(), 1);
    // The age is now 100 + 399 + 1 = 500 ms, the first moment at which the cache no longer counts
    // as fresh.
    clock.Advance(1);
    EXPECT_TRUE(control.IsProgramRunning(QStringLiteral("b")));
    EXPECT_EQ(control.EnumerationCount(), 2);
}

// At tick 0 a zero time stamp meaning "not yet enumerated" would pass for a fresh, empty cache.
TEST(ProcessControl, FirstCallEnumeratesEvenRightAfterSystemStart)
{
    TManualClock clock;
    TClockOverride over(clock);
    clock.SetTickCount(0);
    TProcessControl control([] { return QStringList{QStringLiteral("init")}; });
    EXPECT_TRUE(control.IsProgramRunning(QStringLiteral("init")));
}

TEST(ProcessControl, ProcessesVanishingBetweenEnumerations)
{
    TManualClock clock;
    TClockOverride over(clock);
    TFakeProcessTree tree;
    tree.AddProcess(100, QStringLiteral("/usr/bin/gimp"));
    TProcessControl control(tree.Root());
    EXPECT_TRUE(control.IsProgramRunning(QStringLiteral("GIMP")));
    tree.RemoveProcess(100);
    // Well past the cache lifetime; otherwise the second lookup would be answered from the first
    // walk and still find the program.
    clock.Advance(1000);
    EXPECT_FALSE(control.IsProgramRunning(QStringLiteral("gimp")));
}

} // namespace
