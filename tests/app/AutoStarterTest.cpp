/*
 * Checks that the Exec= line TAutoStarter builds gives back the same program path and argument
 * once a desktop has read it, and that the entry file is written and removed where expected. The
 * quoting is tested twice: against fixed strings, and by a round trip through ParseExec over the
 * awkward paths in Paths. The tests that touch files run on a fixture that points XDG_CONFIG_HOME
 * at a temporary folder, so the user's own autostart entries stay untouched.
 */
#include "app/AutoStarterU.h"
#include "tests/support/TestNeeds.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// How a desktop reads Exec=: string escapes first, then the quoting rule,
// then "%%" as a literal '%'. Returns the program and its arguments.
QStringList ParseExec(const QString &value)
{
    // This pass must come before the quoting one: in the file a quote inside a path stands as two
    // backslashes and a quote. Here the pair becomes one backslash, which then escapes the quote
    // below.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            unescaped += n == QLatin1Char('s')   ? QStringLiteral(" ")
                         : n == QLatin1Char('n') ? QStringLiteral("\n")
                         : n == QLatin1Char('t') ? QStringLiteral("\t")
                         : n == QLatin1Char('r') ? QStringLiteral("\r")
                                                 : QString(n);
        } else {
            // A backslash at the very end has nothing to escape and is kept.
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    // `any` tells an argument that is empty but quoted from no argument at all, so "" counts as
    // one while a run of spaces adds none.
    bool inQuotes = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            inQuotes = any = true;
        } else if (c == QLatin1Char(' ')) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    // Done after the splitting, on finished arguments; a single '%' is left as it stands, so a
    // path holding %f that was not doubled would still pass here.
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Each path holds something the quoting has to handle: a space, a quote, '$', '%', a backslash, a
// backtick or a semicolon, besides one plain path.
const char *const Paths[] = {
    "/usr/bin/brisken",         "/opt/My Apps/brisken",         "/home/o'neil/bin/brisken",
    "/opt/a\"b/brisken",        "/opt/$HOME/brisken",           "/opt/100%/brisken %f",
    "/opt/back\\slash/brisken", "/opt/`tick`;rm -rf ~/brisken",
};

TEST(AutoStarterTest, ExecLineQuoting)
{
    EXPECT_EQ(
        TAutoStarter::ExecLine(QStringLiteral("/usr/bin/brisken"), QStringLiteral("minimize")),
        QStringLiteral("\"/usr/bin/brisken\" minimize"));
    EXPECT_EQ(TAutoStarter::ExecLine(QStringLiteral("/opt/My Apps/brisken"), QString()),
              QStringLiteral("\"/opt/My Apps/brisken\""));
    // The literals are escaped once more for C++: the file holds two backslashes before the quote,
    // and four for the single backslash of the last case.
    EXPECT_EQ(TAutoStarter::ExecLine(QStringLiteral("/opt/a\"b/x"), QStringLiteral("minimize")),
              QStringLiteral("\"/opt/a\\\\\"b/x\" minimize"));
    EXPECT_EQ(TAutoStarter::ExecLine(QStringLiteral("/opt/$x/100%"), QString()),
              QStringLiteral("\"/opt/\\\\$x/100%%\""));
    EXPECT_EQ(TAutoStarter::ExecLine(QStringLiteral("/a\\b"), QString()),
              QStringLiteral("\"/a\\\\\\\\b\""));
}

TEST(AutoStarterTest, EveryPathSurvivesTheDesktopsParsing)
{
    for (const char *path : Paths) {
        const QString exe = QString::fromUtf8(path);
        const QStringList args = ParseExec(TAutoStarter::ExecLine(exe, QStringLiteral("minimize")));
        // Comparing whole lists also catches a path split at its space or an argument too many.
        EXPECT_EQ(args, QStringList({exe, QStringLiteral("minimize")})) << path;
    }
}

// Gives each test its own empty configuration folder; the old value of the variable is kept in
// m_old for TearDown to put back.
class AutoStartFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_old); }

    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST_F(AutoStartFileTest, WritesAndRemovesTheUsersEntry)
{
    const QString entry = m_dir.path() + QStringLiteral("/autostart/Brisken.desktop");
    EXPECT_EQ(TAutoStarter::EntryPath(QStringLiteral("Brisken"), true), entry);
    TAutoStarter::SetAutoStart(QStringLiteral("Brisken"), true, QStringLiteral("minimize"),
                               QStringLiteral("/opt/My Apps/brisken"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The newlines on both sides pin the whole line, so nothing may stand before Exec= or after
    // the argument.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/My Apps/brisken\" minimize\n")));
    file.close();
    TAutoStarter::RemoveAutoStart(QStringLiteral("Brisken"), true);
    EXPECT_FALSE(QFile::exists(entry));
    // Removing a missing entry is no error.
    TAutoStarter::RemoveAutoStart(QStringLiteral("Brisken"), true);
}

TEST_F(AutoStartFileTest, TheEntryIsAValidDesktopFileForEveryPath)
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        BRISKEN_GTEST_SKIP_NEED("desktop-file-validate is not installed");
    for (const char *path : Paths) {
        // The name is the same in each round, so the validator is given the same entry path each
        // time.
        TAutoStarter::SetAutoStart(QStringLiteral("Brisken"), true, QStringLiteral("minimize"),
                                   QString::fromUtf8(path));
        QProcess p;
        p.start(validator, {TAutoStarter::EntryPath(QStringLiteral("Brisken"), true)});
        // The exit code means something only once the process has ended, so a validator that fails
        // to start or runs over ten seconds ends the test here.
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << path << ": " << p.readAllStandardOutput().toStdString();
    }
}

} // namespace
