// Work sessions shared through a folder: each computer writes its own file and
// reads the others', under what a syncer does to a folder (conflict copies,
// files cut short, a name used twice, a folder that cannot be written or is gone).
#include "tests/support/ManualClock.h"

#include "worktimer/SharedSessionsU.h"
#include "worktimer/WorkHistoryU.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TDateTime At(int day, int h, int m = 0)
{
    return EncodeDateTime(QDate(2026, 3, day), QTime(h, m));
}

class SharedSessionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        // Local time is UTC unless a test says otherwise, whatever TZ the run has.
        m_clock.SetTimeZone(QTimeZone::utc());
        m_clock.SetLocalZoneId(QStringLiteral("UTC"));
    }
    // A computer's document: "Report" with a session and an adjustment,
    // "Über \"Ideen\"" with one session.
    static IXMLConfigType Document()
    {
        IXMLConfigType doc = ParseConfig(
            "<Config><WorkTime>"
            "<Project><Title>Report</Title><WorkSessions>"
            "<ASession><Started>46099.375</Started><Finished>46099.5</Finished></ASession>"
            "<AAdjustment><At>46100.5</At><Seconds>-900</Seconds></AAdjustment>"
            "</WorkSessions></Project>"
            "<Project><Title>Über \"Ideen\"</Title><WorkSessions>"
            "<ASession><Started>46100.25</Started><Finished>46100.3125</Finished></ASession>"
            "</WorkSessions></Project>"
            "</WorkTime></Config>");
        return doc;
    }
    QString Write(TXMLConfigType &doc, const QString &computer, const QString &installation)
    {
        EnsureRecordIds(*doc.WorkTime());
        return WriteSharedSessions(m_folder.path(), *doc.WorkTime(), computer, installation);
    }
    QString FilePath(const QString &name) const { return QDir(m_folder.path()).filePath(name); }
    void Copy(const QString &from, const QString &to) const
    {
        ASSERT_TRUE(QFile::copy(FilePath(from), FilePath(to)));
    }

    QTemporaryDir m_folder;
    TManualClock m_clock;
    TClockOverride m_override{m_clock};
};

// The desktop writes in Berlin (UTC+1); the laptop reads in UTC: every
// session and adjustment, in the laptop's local time, with its title as typed.
TEST_F(SharedSessionsTest, AnotherComputersRecordsAreReadInThisComputersTime)
{
    const auto zone = [this](const char *id) {
        m_clock.SetTimeZone(QTimeZone(id));
        m_clock.SetLocalZoneId(QString::fromLatin1(id));
    };
    zone("Europe/Berlin");
    const IXMLConfigType desk = Document();
    ASSERT_EQ(Write(*desk, QStringLiteral("desk"), QStringLiteral("install-desk")), QString());
    zone("UTC");
    const TSharedFolder shared = ReadSharedFolder(m_folder.path(), QStringLiteral("laptop"),
                                                  QStringLiteral("install-laptop"));
    EXPECT_TRUE(shared.Problems.isEmpty()) << shared.Problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shared.Computers, QStringList{QStringLiteral("desk")});
    ASSERT_EQ(shared.Records.size(), 3u);
    int sessions = 0;
    for (const TSharedRecord &r : shared.Records) {
        EXPECT_EQ(r.Computer, QStringLiteral("desk"));
        if (r.Adjustment) {
            EXPECT_EQ(r.Timer, QStringLiteral("Report"));
            EXPECT_EQ(r.Seconds, -900);
            EXPECT_EQ(DateTimeToMSecs(r.Started), DateTimeToMSecs(At(19, 11)));
        } else if (r.Timer == QStringLiteral("Report")) {
            ++sessions;
            EXPECT_EQ(DateTimeToMSecs(r.Started), DateTimeToMSecs(At(18, 8)));
            EXPECT_EQ(DateTimeToMSecs(r.Finished), DateTimeToMSecs(At(18, 11)));
        } else {
            ++sessions;
            EXPECT_EQ(r.Timer, QStringLiteral("Über \"Ideen\""));
        }
    }
    EXPECT_EQ(sessions, 2);
    // Its own file is never read as another computer's.
    EXPECT_TRUE(
        ReadSharedFolder(m_folder.path(), QStringLiteral("desk"), QStringLiteral("install-desk"))
            .Records.empty());
}

// Read back in a zone with a change of the clock: a session across the
// change keeps its local start and end, and a day without one keeps its hours.
TEST_F(SharedSessionsTest, SessionsAcrossAClockChangeKeepTheirLocalTimes)
{
    m_clock.SetTimeZone(QTimeZone("Europe/Berlin"));
    m_clock.SetLocalZoneId(QStringLiteral("Europe/Berlin"));
    const IXMLConfigType doc = ParseConfig("<Config><WorkTime><Project><Title>Night</Title>"
                                           "<WorkSessions/></Project></WorkTime></Config>");
    const IXMLProjectType night = doc->WorkTime()->Project(0);
    // 01:30 to 03:30 on the night the clocks go forward: one real hour.
    ASSERT_TRUE(WriteSession(*night, -1, EncodeDateTime(QDate(2026, 3, 29), QTime(1, 30)),
                             EncodeDateTime(QDate(2026, 3, 29), QTime(3, 30)),
                             TTotalRule::FollowHistory));
    ASSERT_TRUE(WriteSession(*night, -1, At(30, 23),
                             EncodeDateTime(QDate(2026, 3, 31), QTime(1, 0)),
                             TTotalRule::FollowHistory));
    ASSERT_EQ(Write(*doc, QStringLiteral("desk"), QStringLiteral("i")), QString());
    const QByteArray bytes = [&] {
        QFile f(FilePath(SharedFileName(QStringLiteral("desk"))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(bytes.contains("\"start\":\"2026-03-29T01:30:00+01:00\",\"end\":\"2026-03-29T03:30:"
                               "00+02:00\",\"seconds\":3600"))
        << bytes.toStdString();
    const TSharedFolder shared =
        ReadSharedFolder(m_folder.path(), QStringLiteral("laptop"), QStringLiteral("j"));
    ASSERT_EQ(shared.Records.size(), 2u);
    EXPECT_EQ(DateTimeToMSecs(shared.Records[0].Started),
              DateTimeToMSecs(EncodeDateTime(QDate(2026, 3, 29), QTime(1, 30))));
    EXPECT_EQ(DateTimeToMSecs(shared.Records[0].Finished),
              DateTimeToMSecs(EncodeDateTime(QDate(2026, 3, 29), QTime(3, 30))));
    EXPECT_EQ(DateTimeToMSecs(shared.Records[1].Started), DateTimeToMSecs(At(30, 23)));
    EXPECT_EQ(DateTimeToMSecs(shared.Records[1].Finished),
              DateTimeToMSecs(EncodeDateTime(QDate(2026, 3, 31), QTime(1, 0))));
}

// An id is given once and kept in the document: an edited session keeps it,
// so the others see the edit in place of the old session, not beside it.
TEST_F(SharedSessionsTest, IdsAreGivenOnceAndKeptThroughEdits)
{
    const IXMLConfigType desk = Document();
    EXPECT_TRUE(EnsureRecordIds(*desk->WorkTime()));
    const QByteArray first = ConfigToFileBytes(*desk);
    EXPECT_FALSE(EnsureRecordIds(*desk->WorkTime()));
    EXPECT_EQ(ConfigToFileBytes(*desk), first);
    const IXMLProjectType report = desk->WorkTime()->Project(0);
    ASSERT_TRUE(WriteSession(*report, 0, At(18, 9), At(18, 11), TTotalRule::FollowHistory));
    ASSERT_EQ(WriteSharedSessions(m_folder.path(), *desk->WorkTime(), QStringLiteral("desk"),
                                  QStringLiteral("i")),
              QString());
    const TSharedFolder shared =
        ReadSharedFolder(m_folder.path(), QStringLiteral("laptop"), QStringLiteral("j"));
    ASSERT_EQ(shared.Records.size(), 3u);
    const auto edited =
        std::find_if(shared.Records.begin(), shared.Records.end(), [](const TSharedRecord &r) {
            return r.Timer == QStringLiteral("Report") && !r.Adjustment;
        });
    ASSERT_NE(edited, shared.Records.end());
    EXPECT_EQ(DateTimeToMSecs(edited->Started), DateTimeToMSecs(At(18, 9)));
    EXPECT_EQ(edited->Id,
              QString::fromLatin1(
                  report->WorkSessions()->ASession(0)->DOMNode().attribute("id").value()));
}

// What a syncer leaves behind: conflict copies (Syncthing's and Nextcloud's
// names) are merged by id, never counted twice; a file cut in the middle is
// told once and left out, the other computers' records still read; a file
// that is no computer's is passed over.
TEST_F(SharedSessionsTest, ConflictCopiesMergeAndDamagedFilesAreLeftOut)
{
    const IXMLConfigType desk = Document();
    ASSERT_EQ(Write(*desk, QStringLiteral("desk"), QStringLiteral("i1")), QString());
    Copy(QStringLiteral("desk.brisken.jsonl"),
         QStringLiteral("desk.brisken.sync-conflict-20260320-120000-ABCDEF1.jsonl"));
    // A later version with one session more, as the other copy of a conflict.
    ASSERT_TRUE(WriteSession(*desk->WorkTime()->Project(0), -1, At(20, 8), At(20, 9),
                             TTotalRule::FollowHistory));
    ASSERT_EQ(Write(*desk, QStringLiteral("desk"), QStringLiteral("i1")), QString());
    Copy(QStringLiteral("desk.brisken.jsonl"),
         QStringLiteral("desk.brisken (conflicted copy 2026-03-20 120000).jsonl"));
    const IXMLConfigType tablet = Document();
    ASSERT_EQ(Write(*tablet, QStringLiteral("tablet"), QStringLiteral("i2")), QString());
    // Cut in the middle of a line, as a syncer leaves a file it is still fetching.
    const IXMLConfigType phone = Document();
    ASSERT_EQ(Write(*phone, QStringLiteral("phone"), QStringLiteral("i3")), QString());
    QFile cut(FilePath(QStringLiteral("phone.brisken.jsonl")));
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(cut.size() - 30));
    cut.close();
    QFile other(FilePath(QStringLiteral("notes.jsonl")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not ours\n");
    other.close();

    const TSharedFolder shared =
        ReadSharedFolder(m_folder.path(), QStringLiteral("laptop"), QStringLiteral("i4"));
    int desks = 0, tablets = 0;
    for (const TSharedRecord &r : shared.Records) {
        desks += r.Computer == QStringLiteral("desk") ? 1 : 0;
        tablets += r.Computer == QStringLiteral("tablet") ? 1 : 0;
        EXPECT_NE(r.Computer, QStringLiteral("phone"));
    }
    EXPECT_EQ(desks, 4) << "three records and the later session, each once";
    EXPECT_EQ(tablets, 3);
    ASSERT_EQ(shared.Problems.size(), 1);
    EXPECT_TRUE(shared.Problems.first().contains(QStringLiteral("phone.brisken.jsonl")));
}

// Two computers of one name: the second never writes over the first's file,
// and both are told.
TEST_F(SharedSessionsTest, ANameUsedTwiceIsToldNotMergedOver)
{
    const IXMLConfigType first = Document();
    ASSERT_EQ(Write(*first, QStringLiteral("laptop"), QStringLiteral("install-1")), QString());
    const QByteArray written = [&] {
        QFile f(FilePath(QStringLiteral("laptop.brisken.jsonl")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const IXMLConfigType second = ParseConfig("<Config><WorkTime/></Config>");
    const QString problem = Write(*second, QStringLiteral("laptop"), QStringLiteral("install-2"));
    EXPECT_TRUE(problem.contains(QStringLiteral("another name"))) << problem.toStdString();
    QFile f(FilePath(QStringLiteral("laptop.brisken.jsonl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written);
    const TSharedFolder seen =
        ReadSharedFolder(m_folder.path(), QStringLiteral("laptop"), QStringLiteral("install-2"));
    EXPECT_EQ(seen.Problems.size(), 1);
    EXPECT_TRUE(seen.Records.empty());
}

// A folder that cannot be written, or is gone (unmounted): the write says why,
// the reading finds nothing, and neither raises.
TEST_F(SharedSessionsTest, AFolderThatCannotBeWrittenOrIsGone)
{
    const IXMLConfigType doc = Document();
    EnsureRecordIds(*doc->WorkTime());
    const QString gone = m_folder.filePath(QStringLiteral("unmounted"));
    EXPECT_FALSE(
        WriteSharedSessions(gone, *doc->WorkTime(), QStringLiteral("laptop"), QStringLiteral("i"))
            .isEmpty());
    EXPECT_TRUE(
        ReadSharedFolder(gone, QStringLiteral("laptop"), QStringLiteral("i")).Records.empty());
    // Something in the way of the file (root writes into any folder).
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("blocked/laptop.brisken.jsonl")));
    EXPECT_FALSE(WriteSharedSessions(m_folder.filePath(QStringLiteral("blocked")), *doc->WorkTime(),
                                     QStringLiteral("laptop"), QStringLiteral("i"))
                     .isEmpty());
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder.path()).constData(), 0500), 0);
        EXPECT_FALSE(WriteSharedSessions(m_folder.path(), *doc->WorkTime(),
                                         QStringLiteral("laptop"), QStringLiteral("i"))
                         .isEmpty());
        ::chmod(QFile::encodeName(m_folder.path()).constData(), 0700);
    }
}

TEST(SharedSessionNames, ComputerNames)
{
    const std::pair<const char *, bool> cases[] = {
        {"laptop", true},
        {"Desk PC 2", true},
        {"", false},
        {"  ", false},
        {"a/b", false},
        {".hidden", false},
        {"tab\t", false},
        {"x234567890123456789012345678901234567890123456789012345678901234", true},
        {"x2345678901234567890123456789012345678901234567890123456789012345", false},
    };
    for (const auto &[name, fine] : cases)
        EXPECT_EQ(ComputerNameProblem(QString::fromUtf8(name)).isEmpty(), fine) << name;
    EXPECT_EQ(SharedFileName(QStringLiteral("laptop")), QStringLiteral("laptop.brisken.jsonl"));
}

} // namespace
