/*
 * Checks how program names are found from files, command lines and desktop entries. The fixture
 * builds a small bin folder in a temporary directory, and the tests pass its paths and its search
 * path to the functions under test. Splitting a command line and parsing an entry are tested on
 * plain text first; the last test then runs the whole chain over two data folders, from entry
 * files to the names by which their programs are recognised.
 */
#include "worktimer/DesktopAppsU.h"
#include "worktimer/ProgramFileU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates missing parent folders first. A failed ASSERT leaves only this helper, not the calling
// test, which then goes on without the file.
void WriteFile(const QString &path, const QByteArray &text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A bin folder as Debian lays it out: a link to a versioned program, a chain
// of links through the alternatives, a Python script, and an interpreter.
class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The literal is split because E is a hex digit: written in one piece, the escape would
        // read on as \x7fE.
        WriteFile(Bin(QStringLiteral("gimp-2.10")),
                  "\x7f"
                  "ELF",
                  true);
        QFile::link(Bin(QStringLiteral("gimp-2.10")), Bin(QStringLiteral("gimp")));
        WriteFile(Bin(QStringLiteral("emacs-gtk")),
                  "\x7f"
                  "ELF",
                  true);
        // The middle link lies outside bin, so emacs reaches its program only when both links are
        // followed: bin/emacs, alt-emacs, bin/emacs-gtk.
        QFile::link(Bin(QStringLiteral("emacs-gtk")), m_dir.filePath(QStringLiteral("alt-emacs")));
        QFile::link(m_dir.filePath(QStringLiteral("alt-emacs")), Bin(QStringLiteral("emacs")));
        WriteFile(Bin(QStringLiteral("calibre")), "#!/usr/bin/python3\nimport sys\n", true);
        WriteFile(Bin(QStringLiteral("python3.11")),
                  "\x7f"
                  "ELF",
                  true);
        QFile::link(Bin(QStringLiteral("python3.11")), Bin(QStringLiteral("python3")));
        WriteFile(Bin(QStringLiteral("notes.txt")), "not a program");
    }
    QString Bin(const QString &name) const { return m_dir.filePath(QStringLiteral("bin/") + name); }
    // The first folder does not exist, so a search has to pass over it. Bin({}) ends in a slash,
    // which chopped(1) removes.
    QStringList Path() const
    {
        return {m_dir.filePath(QStringLiteral("nowhere")), Bin({}).chopped(1)};
    }

    QTemporaryDir m_dir;
};

// The name of the link comes first, then that of its final target, each cut at the first dot. So
// gimp, linked to gimp-2.10, gives gimp and gimp-2, while python3, linked to python3.11, gives
// python3 twice and is listed once.
TEST_F(ProgramFiles, BrowsedFileGivesItsNameAndItsLinksTarget)
{
    const struct {
        const char *file, *names;
    } cases[] = {
        {"gimp", "gimp gimp-2"}, {"gimp-2.10", "gimp-2"}, {"emacs", "emacs emacs-gtk"},
        {"calibre", "calibre"},  {"python3", "python3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramNamesOfFile(Bin(QString::fromUtf8(c.file))),
                  QString::fromUtf8(c.names).split(QLatin1Char(' ')))
            << c.file;
    EXPECT_TRUE(ProgramNamesOfFile(QString()).isEmpty());
}

// Wrappers are looked through: env and its assignment are passed over to reach emacs, and for an
// interpreter the script counts, so python3 -u /opt/meld/meld.py gives meld. The calibre file is
// itself a Python script but is started by its own name, which it keeps.
TEST_F(ProgramFiles, CommandLineGivesTheNamesItsProcessesCarry)
{
    const struct {
        const char *exec, *names;
    } cases[] = {
        {"gimp %U", "gimp gimp-2"},
        {"env GDK_BACKEND=x11 emacs %F", "emacs emacs-gtk"},
        {"calibre --detach %U", "calibre"},
        {"python3 -u /opt/meld/meld.py", "meld"},
        {"python3", ""},              // a bare interpreter
        {"sh -c \"gimp; true\"", ""}, // inline code: nothing to recognise
        {"missing-program %U", ""},   // not installed
        {"notes.txt", ""},            // not executable
    };
    for (const auto &c : cases) {
        // Without SkipEmptyParts an empty string would split into one empty name instead of an
        // empty list.
        const QStringList expected =
            QString::fromUtf8(c.names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_EQ(ProgramNamesOfCommand(SplitExec(QString::fromUtf8(c.exec)), Path()), expected)
            << c.exec;
    }
}

TEST(DesktopEntries, ExecQuotingAndFieldCodes)
{
    const struct {
        const char *exec, *args;
    } cases[] = {
        {"gimp-2.10 %U", "gimp-2.10"},
        {"\"/opt/My App/run\" --open %f", "/opt/My App/run|--open"},
        {"sh -c \"echo \\\"a b\\\" \\\\\\$HOME\"", "sh|-c|echo \"a b\" \\$HOME"},
        {"app --percent=100%% %i %c", "app|--percent=100%"},
        {"  spaced   out  ", "spaced|out"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitExec(QString::fromUtf8(c.exec)),
                  QString::fromUtf8(c.args).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            << c.exec;
}

TEST(DesktopEntries, ParsesTheEntryGroupAndTheUsersLanguage)
{
    const QString text = QStringLiteral(
        "# comment\n[Desktop Entry]\nType=Application\nName=Image Editor\n"
        "Name[de]=Bildbearbeitung\nName[fr_FR]=\\sÉditeur\nIcon=gimp\nExec=gimp-2.10 %U\n"
        "TryExec=gimp-2.10\nNoDisplay=false\n[Desktop Action new]\nName=New Window\n"
        "Exec=other\n");
    // There is no Name[de_AT], so the lookup falls back to the bare language, Name[de].
    const TDesktopEntry de = ParseDesktopEntry(text, QStringLiteral("de_AT"));
    EXPECT_EQ(de.name, QStringLiteral("Bildbearbeitung"));
    // The command is kept raw, field code included, and the Exec of the later action group must
    // not replace it.
    EXPECT_EQ(de.exec, QStringLiteral("gimp-2.10 %U"));
    EXPECT_EQ(de.icon, QStringLiteral("gimp"));
    EXPECT_EQ(de.tryExec, QStringLiteral("gimp-2.10"));
    EXPECT_FALSE(de.noDisplay);
    // The full locale matches here, and the \s escape in the value becomes the leading space.
    EXPECT_EQ(ParseDesktopEntry(text, QStringLiteral("fr_FR")).name, QStringLiteral(" Éditeur"));
    EXPECT_EQ(ParseDesktopEntry(text, QStringLiteral("C")).name, QStringLiteral("Image Editor"));
}

TEST_F(ProgramFiles, DesktopAppsOfTheDataFolders)
{
    const QString user = m_dir.filePath(QStringLiteral("home-share"));
    const QString system = m_dir.filePath(QStringLiteral("usr-share"));
    // Builds a minimal application entry; extra adds whole lines to the same group, each with its
    // own newline.
    const auto entry = [](const char *name, const char *exec,
                          const char *extra = "") -> QByteArray {
        return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nIcon=icon-" +
               name + "\nExec=" + exec + "\n" + extra;
    };
    WriteFile(system + QStringLiteral("/applications/gimp.desktop"),
              entry("GNU Image Manipulation Program", "gimp-2.10 %U", "TryExec=gimp-2.10\n"));
    WriteFile(system + QStringLiteral("/applications/calibre-gui.desktop"),
              entry("calibre", "calibre %F"));
    // Entries in subfolders of applications count too.
    WriteFile(system + QStringLiteral("/applications/kde/emacs.desktop"),
              entry("Emacs", "emacs %F"));
    // Hidden by the user's own entry of the same id.
    WriteFile(system + QStringLiteral("/applications/notes.desktop"), entry("Old Notes", "gimp"));
    WriteFile(user + QStringLiteral("/applications/notes.desktop"), entry("Notes", "calibre"));
    // Left out: not shown in menus, hidden, not installed, a bare interpreter, no application.
    WriteFile(system + QStringLiteral("/applications/a.desktop"),
              entry("A", "gimp", "NoDisplay=true\n"));
    WriteFile(system + QStringLiteral("/applications/b.desktop"),
              entry("B", "gimp", "Hidden=true\n"));
    WriteFile(system + QStringLiteral("/applications/c.desktop"),
              entry("C", "gimp", "TryExec=nothere\n"));
    WriteFile(system + QStringLiteral("/applications/d.desktop"), entry("D", "python3 -m idlelib"));
    WriteFile(system + QStringLiteral("/applications/e.desktop"),
              QByteArray("[Desktop Entry]\nType=Link\nName=E\nURL=https://example.org\n"));

    // The user's folder is listed first, which gives its notes.desktop precedence over the
    // system's.
    std::vector<TDesktopApp> apps =
        ReadDesktopApps({user, system}, Path(), QStringLiteral("en_GB"));
    // Sorted so that the checks do not depend on the order in which folders are read. The
    // comparison is by character code, which puts the lower-case calibre after the capitals.
    std::sort(apps.begin(), apps.end(),
              [](const auto &a, const auto &b) { return a.name < b.name; });
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(apps.size(), 4u);
    EXPECT_EQ(apps[0].name, QStringLiteral("Emacs"));
    EXPECT_EQ(apps[0].programNames,
              (QStringList{QStringLiteral("emacs"), QStringLiteral("emacs-gtk")}));
    EXPECT_EQ(apps[1].name, QStringLiteral("GNU Image Manipulation Program"));
    EXPECT_EQ(apps[1].icon, QStringLiteral("icon-GNU Image Manipulation Program"));
    // This entry runs gimp-2.10 directly, not through the gimp link, so the link's name is not
    // among its names.
    EXPECT_EQ(apps[1].programNames, QStringList{QStringLiteral("gimp-2")});
    EXPECT_EQ(apps[2].name, QStringLiteral("Notes"));
    EXPECT_EQ(apps[3].name, QStringLiteral("calibre"));
    EXPECT_EQ(apps[3].programNames, QStringList{QStringLiteral("calibre")});
}

} // namespace
