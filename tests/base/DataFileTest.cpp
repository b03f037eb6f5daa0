/*
 * Exercises how a data file is loaded, saved and autosaved, and how the folders for it are chosen,
 * with real files in temporary folders. Most tests write Config.xml or Backup.xml as raw bytes,
 * let a TDataFile load them, change the document or the disk, and then compare the bytes left
 * behind. Messages to the user are collected by a recording host and a status object, and time
 * moves only when a test advances the manual clock. LoadData has to succeed before a test touches
 * the document or saves it. The last test needs no data file object: it steers the folder choice
 * through environment variables and files placed on disk.
 */
#include "base/ClockU.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/StatusU.h"
#include "tests/support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Keeps the texts in lists instead of showing them, so a test can check both how many messages
// came and what they said. Errors and fatal errors stay apart because a failed save is expected in
// the first list and a failed load in the second.
class TRecordingHost : public TDataFileHost {
public:
    void ShowErrorBox(const QString &text) override { Errors << text; }
    void ShowFatalError(const QString &text) override { Fatal << text; }
    QStringList Errors;
    QStringList Fatal;
};

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// the same to the caller.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion inside ends only this helper, not the calling test, and it is why the function has
// to return void.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Written without a line break at the end, while a saved file ends with one. A backup equal to
// these bytes is therefore a copy of the earlier file and not the document written out anew.
const QByteArray Good = QByteArrayLiteral(
    "<Config><Configuration><Autosave>1</Autosave></Configuration><WorkTime/></Config>");

// Gives each test its own folder and a TDataFile that has loaded nothing yet. Neither file exists
// at that point, so a test has to write what it wants found.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.filePath(QStringLiteral("Config.xml"));
        m_backup = m_dir.filePath(QStringLiteral("Backup.xml"));
        m_file = std::make_unique<TDataFile>(m_config, m_backup, m_host, m_status);
    }
    // Dereferences without a check, and the document is null after a failed load, so call it only
    // once LoadData has returned true.
    TXMLConfigType &Document() { return *m_file->Document(); }

    TManualClock m_clock;
    // Built from m_clock, so it must stay declared after it. Members are destroyed in reverse
    // order, which ends the override while the clock still exists.
    TClockOverride m_override{m_clock};
    QTemporaryDir m_dir;
    QString m_config, m_backup;
    TRecordingHost m_host;
    TStatusMessage m_status;
    // Declared last so that it is destroyed first, before the host and the status it was built
    // with.
    std::unique_ptr<TDataFile> m_file;
};

TEST_F(DataFileTest, LoadsConfigAndSavesWithBackupOfThePreviousFile)
{
    WriteAll(m_config, Good);
    ASSERT_TRUE(m_file->LoadData());
    EXPECT_FALSE(m_file->LoadedFromBackup());

    Document().WorkTime()->Add()->SetTitle(QStringLiteral("first"));
    ASSERT_TRUE(m_file->SaveData());
    EXPECT_EQ(ReadAll(m_backup), Good);
    const QByteArray first = ReadAll(m_config);
    EXPECT_TRUE(first.contains("<Title>first</Title>"));
    EXPECT_TRUE(first.endsWith("\r\n"));
    EXPECT_EQ(m_status.Text(), QStringLiteral("Configuration saved"));

    Document().WorkTime()->Add()->SetTitle(QStringLiteral("second"));
    ASSERT_TRUE(m_file->SaveData());
    EXPECT_EQ(ReadAll(m_backup), first);
    EXPECT_TRUE(m_host.Errors.isEmpty());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(DataFileTest, FallsBackToBackupAndNeverCopiesTheBadFileOverIt)
{
    WriteAll(m_config, QByteArrayLiteral("<Config><WorkTime>"));
    WriteAll(m_backup, Good);
    ASSERT_TRUE(m_file->LoadData());
    EXPECT_TRUE(m_file->LoadedFromBackup());
    EXPECT_TRUE(m_host.Fatal.isEmpty());

    // The damaged Config.xml is replaced by this save, but the backup, the one readable copy until
    // then, must come through unchanged.
    ASSERT_TRUE(m_file->SaveData());
    EXPECT_EQ(ReadAll(m_backup), Good);
    EXPECT_TRUE(ReadAll(m_config).startsWith("<Config><Configuration>"));
    // From now on Config.xml is good and becomes the backup as usual.
    ASSERT_TRUE(m_file->SaveData());
    // The document did not change between the two saves, so the previous file, now the backup, has
    // the same bytes as the new one.
    EXPECT_EQ(ReadAll(m_backup), ReadAll(m_config));
}

// The first save puts a good backup in place. The damage comes after the load, so the state of the
// file has to be judged at the time of saving and not remembered from loading.
TEST_F(DataFileTest, ConfigDamagedWhileRunningIsNotCopiedOverTheBackup)
{
    WriteAll(m_config, Good);
    ASSERT_TRUE(m_file->LoadData());
    ASSERT_TRUE(m_file->SaveData());
    const QByteArray backup = ReadAll(m_backup);
    WriteAll(m_config, QByteArrayLiteral("garbage"));
    ASSERT_TRUE(m_file->SaveData());
    EXPECT_EQ(ReadAll(m_backup), backup);
}

// A null config means that no file is written at all, which is how the "missing" case differs from
// the ones with unusable content.
struct UnreadableCase {
    const char *name;
    QByteArray config;
};

class Unreadable : public DataFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

// The backup is not written in any of the cases, so the fallback fails too. One message must name
// both paths, and no document may remain.
TEST_P(Unreadable, BothFilesUnreadableGiveTheFatalMessage)
{
    if (!GetParam().config.isNull())
        WriteAll(m_config, GetParam().config);
    EXPECT_FALSE(m_file->LoadData());
    ASSERT_EQ(m_host.Fatal.size(), 1);
    const QString text = m_host.Fatal.first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error reading data!\n\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(m_config));
    EXPECT_TRUE(text.contains(m_backup));
    EXPECT_FALSE(m_file->Document());
}

QByteArray Huge()
{
    QByteArray b = "<Config><WorkTime><Project><Title>";
    b += QByteArray(100 * 1024 * 1024, 'a');
    return b; // never closed
}

// The "binary" case passes its length explicitly because its first byte is zero, which would
// otherwise end the text at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unreadable,
    ::testing::Values(UnreadableCase{"missing", QByteArray()},
                      UnreadableCase{"malformed", QByteArrayLiteral("<Config><a></b></Config>")},
                      UnreadableCase{"otherRoot", QByteArrayLiteral("<Settings/>")},
                      UnreadableCase{"binary", QByteArray("\x00\x01\xff\xfe\x00", 5)},
                      UnreadableCase{"huge", Huge()}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(DataFileTest, FailedWriteIsReportedAndLeavesTheOldFileWhole)
{
    WriteAll(m_config, Good);
    ASSERT_TRUE(m_file->LoadData());
    // 4096 characters make the document larger than the 1024 bytes allowed below, so the write is
    // sure to hit the limit.
    Document().WorkTime()->Add()->SetTitle(QString(4096, QLatin1Char('x')));

    // A file size limit stands in for a full disk: the write fails part-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = m_file->SaveData();
    // Put back before the checks, since the limit holds for the whole process and would also hit
    // later writes.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    ASSERT_EQ(m_host.Errors.size(), 1);
    EXPECT_TRUE(m_host.Errors.first().contains(m_config)) << m_host.Errors.first().toStdString();
    EXPECT_NE(m_status.Text(), QStringLiteral("Configuration saved"));
    EXPECT_EQ(ReadAll(m_config), Good);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
}

TEST_F(DataFileTest, MissingFolderIsReported)
{
    // The data folder is removed while the program runs.
    const QString folder = m_dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteAll(folder + QStringLiteral("/Config.xml"), Good);
    TDataFile elsewhere(folder + QStringLiteral("/Config.xml"),
                        folder + QStringLiteral("/Backup.xml"), m_host, m_status);
    ASSERT_TRUE(elsewhere.LoadData());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(elsewhere.SaveData());
    ASSERT_EQ(m_host.Errors.size(), 1);
    EXPECT_TRUE(m_host.Errors.first().contains(QStringLiteral("No such file or directory")));
}

// One run of one-second ticks. The counter starts again at a save: with setting 1, 185 ticks save
// at 60, 120 and 180 and leave 5. The setting is not a number of minutes: 2 saves at tick 180, and
// 9 at tick 3600. With autosave off the counter simply keeps growing.
struct AutosaveCase {
    const char *setting;
    int ticks;    // ticks to run
    int expected; // saves expected
    int counter;  // the counter afterwards
};

class Autosave : public DataFileTest, public ::testing::WithParamInterface<AutosaveCase> {};

TEST_P(Autosave, SavesAtTheChosenInterval)
{
    WriteAll(m_config, QByteArrayLiteral("<Config><Configuration><Autosave>") + GetParam().setting +
                           "</Autosave></Configuration></Config>");
    ASSERT_TRUE(m_file->LoadData());
    // A running timer changes the document every second: each autosave has work.
    const IXMLProjectType timer = Document().WorkTime()->Add();
    int saves = 0;
    for (int i = 0; i < GetParam().ticks; ++i) {
        timer->SetTimeWorked(i);
        m_clock.Advance(1000);
        // Cleared before every tick, or the text of an earlier save would be counted again.
        m_status.Show(QString());
        m_file->AutosaveTick();
        if (m_status.Text() == QStringLiteral("Configuration saved"))
            ++saves;
    }
    EXPECT_EQ(saves, GetParam().expected);
    EXPECT_EQ(m_file->AutosaveCounter(), GetParam().counter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Autosave,
    ::testing::Values(AutosaveCase{"1", 59, 0, 59}, AutosaveCase{"1", 60, 1, 0},
                      AutosaveCase{"1", 185, 3, 5}, AutosaveCase{"2", 180, 1, 0},
                      AutosaveCase{"0", 7200, 0, 7200}, AutosaveCase{"-3", 7200, 0, 7200},
                      AutosaveCase{"9", 3601, 1, 1},
                      // A value that is no number: never saved, the counter
                      // still counts.
                      AutosaveCase{"x", 120, 0, 120}));

TEST_F(DataFileTest, CounterRunsWhileOffAndTheFirstSaveMayComeAtOnce)
{
    WriteAll(m_config,
             QByteArrayLiteral(
                 "<Config><Configuration><Autosave>0</Autosave></Configuration></Config>"));
    ASSERT_TRUE(m_file->LoadData());
    for (int i = 0; i < 100; ++i) {
        m_clock.Advance(1000);
        m_file->AutosaveTick();
    }
    EXPECT_EQ(m_file->AutosaveCounter(), 100);
    Document().Configuration()->SetAutosave(1);
    // The clock is not advanced here. The 100 seconds already counted exceed the 60 of setting 1,
    // so the save is due at once.
    m_file->AutosaveTick();
    EXPECT_EQ(m_file->AutosaveCounter(), 0);
    EXPECT_EQ(m_status.Text(), QStringLiteral("Configuration saved"));
}

// A sleeping tick wakes in the second the save falls in, up to a second
// before its millisecond: that tick saves, or the save would cost a second wake.
TEST_F(DataFileTest, AutosaveDueWithinTheSecondSavesAtThatTick)
{
    WriteAll(m_config, "<Config><Configuration><Autosave>1</Autosave></Configuration></Config>");
    ASSERT_TRUE(m_file->LoadData());
    // 58,999 ms leave 1001 ms to go, just over a second, so nothing is saved yet. Two more leave
    // 999 ms, and that tick saves.
    m_clock.Advance(58'999);
    m_file->AutosaveTick();
    EXPECT_NE(m_status.Text(), QStringLiteral("Configuration saved"));
    EXPECT_EQ(m_file->MsUntilAutosave(), 1001);
    m_clock.Advance(2);
    m_file->AutosaveTick();
    EXPECT_EQ(m_status.Text(), QStringLiteral("Configuration saved"));
    // The next interval runs from the tick that saved, not from the exact due moment, which would
    // give 60,999.
    EXPECT_EQ(m_file->MsUntilAutosave(), 60'000);
}

TEST_F(DataFileTest, AutosaveLeavesAFileThatHoldsTheDocumentAlone)
{
    WriteAll(m_config, "<Config><Configuration><Autosave>1</Autosave></Configuration></Config>");
    ASSERT_TRUE(m_file->LoadData());
    // Runs one full autosave interval and tells whether a save took place in it.
    const auto minute = [this] {
        m_status.Show(QString());
        for (int i = 0; i < 60; ++i) {
            m_clock.Advance(1000);
            m_file->AutosaveTick();
        }
        return m_status.Text() == QStringLiteral("Configuration saved");
    };
    // The file as another program wrote it differs from this program's form.
    EXPECT_TRUE(minute());
    const TFileStamp written = StampOf(m_config);
    const QByteArray backup = ReadAll(m_backup);
    EXPECT_FALSE(minute());
    EXPECT_EQ(StampOf(m_config), written);
    EXPECT_EQ(ReadAll(m_backup), backup);
    // A change is saved.
    Document().WorkTime()->Add()->SetTitle(QStringLiteral("New"));
    EXPECT_TRUE(minute());
    EXPECT_TRUE(ReadAll(m_config).contains("<Title>New</Title>"));
    EXPECT_FALSE(minute());
    // The file changed behind the program's back, or cut short: saved again.
    const QByteArray bytes = ReadAll(m_config);
    QByteArray edited = bytes;
    // Both words have the same length, so the file keeps its size and a comparison of sizes alone
    // would miss the edit.
    edited.replace("New", "Old");
    WriteAll(m_config, edited);
    EXPECT_TRUE(minute());
    EXPECT_EQ(ReadAll(m_config), bytes);
    QFile cut(m_config);
    // ReadWrite opens the file without emptying it, so the resize leaves a genuine first half.
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(bytes.size() / 2));
    cut.close();
    EXPECT_FALSE(m_file->FileHoldsDocument());
    EXPECT_TRUE(minute());
    EXPECT_EQ(ReadAll(m_config), bytes);
}

TEST(DataPaths, OptionPortableAndPerUserFolders)
{
    QTemporaryDir dir;
    const QString exeDir = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(exeDir);
    QDir().mkpath(dir.filePath(QStringLiteral("share/brisken")));
    WriteAll(dir.filePath(QStringLiteral("share/brisken/Config.xml")), Good);
    // Keeps the per-user folder inside the temporary one, away from the real settings of whoever
    // runs the test.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
    // Without this variable the assets have to be found from the program's folder, here in
    // share/brisken beside bin.
    qunsetenv("BRISKEN_ASSETS_DIR");

    TDataPaths p = ResolveDataPaths(QString(), exeDir);
    EXPECT_EQ(p.AssetsDir, dir.filePath(QStringLiteral("share/brisken/")));
    EXPECT_EQ(p.ConfigPath, dir.filePath(QStringLiteral("xdg/Brisken/Config.xml")));
    EXPECT_FALSE(p.Portable);
    EXPECT_EQ(PrepareDataDir(p), QString());
    EXPECT_EQ(ReadAll(p.ConfigPath), Good);
    EXPECT_TRUE(QFileInfo(p.ConfigPath).isWritable());

    // An existing backup alone is not overwritten by a fresh copy: the load falls back to it.
    QFile::remove(p.ConfigPath);
    WriteAll(p.BackupPath, QByteArrayLiteral("<Config/>"));
    EXPECT_EQ(PrepareDataDir(p), QString());
    EXPECT_FALSE(QFile::exists(p.ConfigPath));

    // A Config.xml next to the program takes precedence over the per-user folder.
    WriteAll(exeDir + QStringLiteral("/Config.xml"), Good);
    p = ResolveDataPaths(QString(), exeDir);
    EXPECT_TRUE(p.Portable);
    EXPECT_EQ(p.ConfigPath, exeDir + QStringLiteral("/Config.xml"));

    // That file is still there, so this shows that an explicitly given folder wins over the
    // portable one as well.
    p = ResolveDataPaths(dir.filePath(QStringLiteral("other")), exeDir);
    EXPECT_EQ(p.BackupPath, dir.filePath(QStringLiteral("other/Backup.xml")));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
