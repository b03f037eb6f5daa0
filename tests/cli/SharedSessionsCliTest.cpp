// `sessions` over two computers that share their work sessions through a
// folder: each has its own data folder; the desk's file is written by the
// program's own writer, then read by the laptop's command line.
#include "tests/cli/CliRun.h"
#include "tests/support/ManualClock.h"

#include "worktimer/SharedSessionsU.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Seventeen significant digits bring a double back unchanged, so a session read from the XML
// starts and ends on the full hour and the expected seconds come out whole.
QString Moment(int day, int hour)
{
    return QString::number(EncodeDateTime(QDate(2026, 12, day), QTime(hour, 0)), 'g', 17);
}

// Both ends lie on the same day of December 2026, so `to` must be greater than `from` and at most
// 23.
QString Session(int day, int from, int to)
{
    return QStringLiteral("<ASession><Started>%1</Started><Finished>%2</Finished></ASession>")
        .arg(Moment(day, from), Moment(day, to));
}

// Builds the same starting point for each test under one temporary folder. The desk exists only as
// a document in memory and as the file it leaves in "shared"; the laptop gets a real data folder,
// whose configuration names that shared folder. The tests then work from the laptop's side.
class SharedSessionsCli : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The expected texts show +01:00, Berlin's
    // offset in December.
    static void SetUpTestSuite()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Sixty minutes is Berlin's winter offset, so the manual clock and TZ agree.
        m_clock.SetUtcOffsetMinutes(60);
        // Later than every session below, so none of them lies in the future.
        m_clock.SetNow(EncodeDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("shared")));
        // The desk: "Report" 2 h on the 14th, "Design" (a timer only it has) 1 h on the 15th.
        const IXMLConfigType desk = Document(
            QStringLiteral("desk"),
            QStringLiteral("<Project><Title>Report</Title><WorkSessions>") + Session(14, 9, 11) +
                QStringLiteral("</WorkSessions></Project>"
                               "<Project><Title>Design</Title><WorkSessions>") +
                Session(15, 14, 15) + QStringLiteral("</WorkSessions></Project>"));
        // The hand-made XML gives the sessions no ids, so they are added before the records go
        // into the shared file.
        EnsureRecordIds(*desk->WorkTime());
        // An empty text means success; otherwise the failed comparison prints the returned
        // message.
        ASSERT_EQ(WriteSharedSessions(Shared(), *desk->WorkTime(), QStringLiteral("desk"),
                                      QStringLiteral("desk-installation")),
                  QString());
        // The laptop: "Report" 1 h on the 16th.
        WriteDataFolder(QStringLiteral("laptop"),
                        *Document(QStringLiteral("laptop"),
                                  QStringLiteral("<Project><Title>Report</Title><WorkSessions>") +
                                      Session(16, 8, 9) +
                                      QStringLiteral("</WorkSessions></Project>")));
    }
    // The projects go in as raw XML, so a title with & or < would have to be escaped by the
    // caller. The arg() call with three values fills all places in one pass, so a percent sign in
    // a path is not taken for another place.
    IXMLConfigType Document(const QString &computer, const QString &projects) const
    {
        return ParseConfig(QStringLiteral("<Config><Configuration><SharedFolder>%1</SharedFolder>"
                                          "<ComputerName>%2</ComputerName></Configuration>"
                                          "<WorkTime>%3</WorkTime></Config>")
                               .arg(Shared(), computer, projects)
                               .toUtf8());
    }
    // Returns void because the ASSERT macros need that. They leave only this function, not SetUp.
    // The file is closed when it goes out of scope, before a test runs the command line.
    void WriteDataFolder(const QString &name, TXMLConfigType &doc) const
    {
        const QString dir = QDir(m_root.path()).filePath(name);
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile file(QDir(dir).filePath(QStringLiteral("Config.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ConfigToFileBytes(doc));
    }
    QString Shared() const { return QDir(m_root.path()).filePath(QStringLiteral("shared")); }
    // Takes the arguments by value, so putting the command in front changes only this copy.
    TCliResult Laptop(QStringList args) const
    {
        args.prepend(QStringLiteral("sessions"));
        return RunCliOn(QDir(m_root.path()).filePath(QStringLiteral("laptop")), args);
    }

    QTemporaryDir m_root;
    TManualClock m_clock;
    // Needs m_clock to be built before it and destroyed after it, hence the order.
    TClockOverride m_override{m_clock};
};

// The laptop's own sessions come first although they are later than the desk's, so the rows are
// not in order of date across computers.
TEST_F(SharedSessionsCli, EveryComputersSessionsInEveryFormat)
{
    const TCliResult csv = Laptop({QStringLiteral("--csv")});
    ASSERT_EQ(csv.Status, 0) << csv.Err.toStdString();
    EXPECT_EQ(csv.Out.toStdString(),
              "project,start,end,seconds,computer\r\n"
              "Report,2026-12-16T08:00:00+01:00,2026-12-16T09:00:00+01:00,3600,laptop\r\n"
              "Report,2026-12-14T09:00:00+01:00,2026-12-14T11:00:00+01:00,7200,desk\r\n"
              "Design,2026-12-15T14:00:00+01:00,2026-12-15T15:00:00+01:00,3600,desk\r\n");
    EXPECT_TRUE(csv.Err.isEmpty()) << csv.Err.toStdString();

    // Only the desk has a "Design" timer, so a single row shows both that shared sessions reach
    // the JSON and that the title filter leaves out the two "Report" sessions.
    const TCliResult json =
        Laptop({QStringLiteral("--json"), QStringLiteral("--project"), QStringLiteral("Design")});
    const QJsonArray rows =
        QJsonDocument::fromJson(json.Out.toUtf8()).object()[QStringLiteral("sessions")].toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][QStringLiteral("computer")].toString(), QStringLiteral("desk"));

    const TCliResult text = Laptop({QStringLiteral("--computer"), QStringLiteral("desk")});
    EXPECT_EQ(text.Out.toStdString(),
              "2026-12-14T09:00:00+01:00 2026-12-14T11:00:00+01:00 002:00:00 [desk] Report\n"
              "2026-12-15T14:00:00+01:00 2026-12-15T15:00:00+01:00 001:00:00 [desk] Design\n");

    const TCliResult own = Laptop({QStringLiteral("--this-computer"), QStringLiteral("--csv")});
    EXPECT_EQ(own.Out.toStdString(),
              "project,start,end,seconds,computer\r\n"
              "Report,2026-12-16T08:00:00+01:00,2026-12-16T09:00:00+01:00,3600,laptop\r\n");

    // The two options contradict each other, so the command is refused with status 2 instead of
    // one of them winning.
    const TCliResult both = Laptop(
        {QStringLiteral("--this-computer"), QStringLiteral("--computer"), QStringLiteral("desk")});
    EXPECT_EQ(both.Status, 2);
}

// A syncer's conflict copy adds nothing twice; a file cut in the middle is
// told on standard error and the others still count.
TEST_F(SharedSessionsCli, ConflictCopiesAndDamagedFilesInTheSummary)
{
    // The copy has the same content as the desk's file under another name with the same ending.
    // Counted twice, "Report" would come to 18000 s and "Design" to 7200 s.
    const QDir shared(Shared());
    ASSERT_TRUE(QFile::copy(shared.filePath(SharedFileName(QStringLiteral("desk"))),
                            shared.filePath(QStringLiteral(
                                "desk.sync-conflict-20261216-101010-ABCDEFG.brisken.jsonl"))));
    QFile cut(shared.filePath(SharedFileName(QStringLiteral("tablet"))));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The header line is whole, but the record stops inside its start date, so it is no valid
    // JSON.
    cut.write("{\"brisken_sessions\":1,\"computer\":\"tablet\",\"installation\":\"t\"}\n"
              "{\"id\":\"x\",\"timer\":\"Report\",\"start\":\"2026-12-1");
    cut.close();

    const TCliResult r =
        Laptop({QStringLiteral("--summary"), QStringLiteral("week"), QStringLiteral("--csv")});
    // A damaged file does not make the command fail; only the message on standard error tells of
    // it.
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    // 14 to 16 December 2026 all lie in ISO week 51. "Report" is 3600 s from the laptop plus 7200
    // s from the desk, 10800 in all; with the 3600 s of "Design" the total is 14400.
    EXPECT_EQ(r.Out.toStdString(), "project,period,seconds,adjustment_seconds,total_seconds\r\n"
                                   "Report,2026-W51,10800,0,10800\r\n"
                                   "Design,2026-W51,3600,0,3600\r\n"
                                   ",total,14400,0,14400\r\n");
    EXPECT_TRUE(r.Err.contains(QStringLiteral("tablet.brisken.jsonl cannot be read")))
        << r.Err.toStdString();
}

} // namespace
