// Publishing work sessions to a real CalDAV server: Radicale, started on
// loopback by the test, with and without a password; an event changed in the
// calendar meanwhile (412); a server that is down, then up; the command line
// with its password in a real Secret Service (gnome-keyring on the test's bus).

#include "tests/support/ManualClock.h"

#include "worktimer/CalendarPasswordU.h"
#include "worktimer/CalendarPublishingU.h"
#include "worktimer/SharedSessionsU.h"
#include "worktimer/WorkHistoryU.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// A Radicale server of the test's own, its collections in a scratch folder.
class TRadicale {
public:
    TRadicale(int port, bool withPassword)
        : m_port(port)
    {
        QString auth = QStringLiteral("type = none\n");
        QString rights = QStringLiteral("authenticated");
        if (withPassword) {
            QFile users(m_dir.filePath(QStringLiteral("users")));
            users.open(QIODevice::WriteOnly);
            users.write("bob:s3cret\n");
            auth = QStringLiteral("type = htpasswd\nhtpasswd_filename = %1\n"
                                  "htpasswd_encryption = plain\n")
                       .arg(users.fileName());
            rights = QStringLiteral("owner_only");
        }
        QFile config(m_dir.filePath(QStringLiteral("config")));
        config.open(QIODevice::WriteOnly);
        config.write(
            QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n[auth]\n%2[rights]\ntype = %3\n"
                           "[storage]\nfilesystem_folder = %4\n[logging]\nlevel = warning\n")
                .arg(port)
                .arg(auth, rights, m_dir.filePath(QStringLiteral("store")))
                .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("radicale"),
                        {QStringLiteral("--config"), config.fileName()});
    }
    ~TRadicale()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    /// Waits until it answers.
    bool Ready()
    {
        for (int i = 0; i < 300; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            if (socket.waitForConnected(100))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(100);
        }
        return false;
    }
    QString Url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
    }
    /// The events in a calendar, as files of the server.
    QStringList Events(const char *calendar) const
    {
        return QDir(m_dir.filePath(QStringLiteral("store/collection-root") +
                                   QLatin1String(calendar)))
            .entryList({QStringLiteral("*.ics")}, QDir::Files);
    }

private:
    int m_port;
    QTemporaryDir m_dir;
    QProcess m_process;
};

/// One HTTP request to the server, as another calendar program would send it.
struct THttpAnswer {
    int Status = 0;
    QByteArray Body;
    QByteArray ETag;
};
THttpAnswer Http(const QByteArray &verb, const QString &url, const QByteArray &body = {},
                 const QByteArray &user = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    if (!user.isEmpty())
        request.setRawHeader("Authorization", "Basic " + user.toBase64());
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar"));
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(30000);
    THttpAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                       reply->readAll(), reply->rawHeader("ETag")};
    delete reply;
    return answer;
}

/// A calendar at `url` (".../bob/work/"), its owner's collection made first.
int MakeCalendar(const QString &url, const QByteArray &user = {})
{
    Http("MKCOL", QUrl(url).resolved(QUrl(QStringLiteral(".."))).toString(), {}, user);
    return Http("MKCALENDAR", url, {}, user).Status;
}

TDateTime At(int day, int h, int m = 0)
{
    return EncodeDateTime(QDate(2026, 12, day), QTime(h, m));
}

void AddSession(const IXMLProjectType &p, TDateTime from, TDateTime to)
{
    const IXMLASessionType s = p->WorkSessions()->Add();
    s->SetStarted(from);
    s->SetFinished(to);
}

class CalendarPublishTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    IXMLConfigType m_doc;
    QTemporaryDir m_data;
    QTemporaryDir m_home;
    QProcess m_keyring;
    QProcessEnvironment m_env;

    // A document of two timers and three sessions, with their ids.
    void NewDocument()
    {
        m_doc = ParseConfig("<Config><WorkTime/></Config>");
        const IXMLProjectType report = m_doc->WorkTime()->Add();
        report->SetTitle(QStringLiteral("Report, \"final\""));
        AddSession(report, At(14, 9), At(14, 11));
        AddSession(report, At(15, 9), At(15, 10));
        const IXMLProjectType design = m_doc->WorkTime()->Add();
        design->SetTitle(QStringLiteral("Design"));
        AddSession(design, At(16, 13), At(16, 14));
        EnsureRecordIds(*m_doc->WorkTime());
    }
    static TPublishResult Round(TCalendarPublishing &publishing, TXMLWorkTimeType &workTime)
    {
        QSignalSpy finished(&publishing, &TCalendarPublishing::Finished);
        publishing.Publish(workTime);
        if (!finished.wait(30000))
            return {TPublishResult::Refused, 0, 0, 0, 0, 0, QStringLiteral("no answer")};
        return finished.first().first().value<TPublishResult>();
    }
    QString StatePath() const { return m_data.filePath(QStringLiteral("Calendar.json")); }

private Q_SLOTS:
    void initTestCase()
    {
        // A keyring of the test's own on the test's session bus, there before
        // anything asks for a password: asked first, the bus would start
        // another one, which asks the user for a password of its own.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_keyring.setProcessEnvironment(m_env);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        QVERIFY2(m_keyring.waitForStarted(), "gnome-keyring-daemon is needed");
        m_keyring.write("keyring-password\n");
        m_keyring.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.secrets")),
                                 30000);
        qRegisterMetaType<TPublishResult>();
        qputenv("TZ", "UTC");
        m_clock.SetTimeZone(QTimeZone::utc());
        m_clock.SetLocalZoneId(QStringLiteral("UTC"));
        SetClock(&m_clock);
    }
    void init()
    {
        NewDocument();
        QFile::remove(StatePath());
    }
    void cleanupTestCase()
    {
        SetClock(nullptr);
        m_keyring.terminate();
        m_keyring.waitForFinished(3000);
    }

    // Sessions become events; an edit updates its event in place, a deletion
    // removes it; an event changed in the calendar meanwhile is read back
    // (412) and the session as recorded written over it; a second program
    // started on the same data sends nothing again.
    void eventsFollowTheSessions()
    {
        TRadicale server(FreePort(), false);
        QVERIFY(server.Ready());
        QCOMPARE(MakeCalendar(server.Url("/bob/work/")), 201);
        TCalendarPublishing publishing(StatePath());
        publishing.SetCalendar(server.Url("/bob/work/"), {}, QStringLiteral("desk"));
        TPublishResult r = Round(publishing, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Done);
        QCOMPARE(r.Created, 3);
        QCOMPARE(server.Events("/bob/work").size(), 3);
        const IXMLProjectType report = m_doc->WorkTime()->Project(0);
        const QString editedId = QString::fromLatin1(
            report->WorkSessions()->ASession(0)->DOMNode().attribute("id").value());
        const QString eventUrl = server.Url("/bob/work/") + editedId + QStringLiteral(".ics");
        const THttpAnswer first = Http("GET", eventUrl);
        QVERIFY(first.Body.contains("SUMMARY:Report\\, \"final\""));
        QVERIFY(first.Body.contains("DTSTART:20261214T090000Z"));
        QVERIFY(first.Body.contains(QByteArray("UID:" + editedId.toLatin1() + "@brisken")));

        WriteSession(*report, 0, At(14, 8), At(14, 11), TTotalRule::FollowHistory);
        DeleteSession(*report, 1, TTotalRule::FollowHistory);
        r = Round(publishing, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Done);
        QCOMPARE(r.Updated, 1);
        QCOMPARE(r.Deleted, 1);
        QCOMPARE(r.Created, 0);
        QCOMPARE(server.Events("/bob/work").size(), 2);
        QVERIFY(Http("GET", eventUrl).Body.contains("DTSTART:20261214T080000Z"));

        // Someone changes the event in a calendar program; then the session is edited.
        const THttpAnswer changed =
            Http("PUT", eventUrl,
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:" +
                     editedId.toLatin1() +
                     "@brisken\r\nDTSTAMP:20261214T000000Z\r\nDTSTART:20261214T070000Z\r\n"
                     "DTEND:20261214T071500Z\r\nSUMMARY:Moved elsewhere\r\nEND:VEVENT\r\n"
                     "END:VCALENDAR\r\n");
        QVERIFY(changed.Status == 201 || changed.Status == 204);
        WriteSession(*report, 0, At(14, 8), At(14, 12), TTotalRule::FollowHistory);
        r = Round(publishing, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Done);
        QCOMPARE(r.Updated, 1);
        const QByteArray now = Http("GET", eventUrl).Body;
        QVERIFY(now.contains("DTEND:20261214T120000Z"));
        QVERIFY(!now.contains("Moved elsewhere"));

        // Another run of the program on the same data: nothing to send.
        TCalendarPublishing again(StatePath());
        again.SetCalendar(server.Url("/bob/work/"), {}, QStringLiteral("desk"));
        QSignalSpy finished(&again, &TCalendarPublishing::Finished);
        again.Publish(*m_doc->WorkTime());
        QVERIFY(!again.Busy());
        QVERIFY(!finished.wait(300));
        // Its state lost: every event is read back and found as it is.
        QVERIFY(QFile::remove(StatePath()));
        TCalendarPublishing lost(StatePath());
        lost.SetCalendar(server.Url("/bob/work/"), {}, QStringLiteral("desk"));
        r = Round(lost, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Done);
        QCOMPARE(r.Unchanged, 2);
        QCOMPARE(r.Created + r.Updated, 0);
        QCOMPARE(server.Events("/bob/work").size(), 2);
    }

    // Down: told once, nothing lost, tried again later (ever longer waits);
    // up: everything waiting is sent.
    void anOfflineCalendarGetsTheSessionsLater()
    {
        const int port = FreePort();
        TCalendarPublishing publishing(StatePath());
        publishing.SetFirstRetryDelay(500);
        QSignalSpy problems(&publishing, &TCalendarPublishing::Problem);
        publishing.SetCalendar(QStringLiteral("http://127.0.0.1:%1/bob/work/").arg(port), {},
                               QStringLiteral("desk"));
        const TPublishResult r = Round(publishing, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Unreachable);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().first().toString().contains(QStringLiteral("cannot be reached")));
        QCOMPARE(publishing.RetryDelay(), 500);
        // The next failure waits twice as long, and is not told again.
        QSignalSpy finished(&publishing, &TCalendarPublishing::Finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(publishing.RetryDelay(), 1000);
        QCOMPARE(problems.size(), 1);

        TRadicale server(port, false);
        QVERIFY(server.Ready());
        QCOMPARE(MakeCalendar(QStringLiteral("http://127.0.0.1:%1/bob/work/").arg(port)), 201);
        QTRY_COMPARE_WITH_TIMEOUT(server.Events("/bob/work").size(), 3, 60000);
        QTRY_VERIFY(publishing.StatusText().startsWith(QStringLiteral("Published: 3 new")));
    }

    // With basic authentication: a wrong password and a calendar that is not
    // there are told in plain words; the right password publishes.
    void aPasswordAndTheCalendarsAnswers()
    {
        TRadicale server(FreePort(), true);
        QVERIFY(server.Ready());
        QCOMPARE(MakeCalendar(server.Url("/bob/work/"), "bob:s3cret"), 201);
        TCalendarPublishing publishing(StatePath());
        publishing.SetCalendar(server.Url("/bob/work/"), QStringLiteral("bob"),
                               QStringLiteral("desk"));
        publishing.SetPassword(QStringLiteral("wrong"));
        TPublishResult r = Round(publishing, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Refused);
        QCOMPARE(r.Status, 401);
        QCOMPARE(publishing.StatusText(),
                 QStringLiteral("The calendar at %1 did not accept the user name or password.")
                     .arg(server.Url("/bob/work/")));
        QSignalSpy finished(&publishing, &TCalendarPublishing::Finished);
        publishing.SetPassword(QStringLiteral("s3cret"));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().value<TPublishResult>().Created, 3);
        QCOMPARE(server.Events("/bob/work").size(), 3);

        TCalendarPublishing elsewhere(m_data.filePath(QStringLiteral("Other.json")));
        elsewhere.SetCalendar(server.Url("/bob/nothere/"), QStringLiteral("bob"),
                              QStringLiteral("desk"));
        elsewhere.SetPassword(QStringLiteral("s3cret"));
        r = Round(elsewhere, *m_doc->WorkTime());
        QCOMPARE(r.Kind, TPublishResult::Refused);
        QCOMPARE(elsewhere.StatusText(),
                 QStringLiteral("There is no calendar at %1.").arg(server.Url("/bob/nothere/")));
    }

    // A password sent in the clear to another computer is refused before anything is sent.
    void aPasswordGoesOnlyEncryptedToAnotherComputer()
    {
        QVERIFY(
            !CalendarUrlProblem(QUrl(QStringLiteral("http://cal.example.org/x/")), true).isEmpty());
        QVERIFY(
            CalendarUrlProblem(QUrl(QStringLiteral("https://cal.example.org/x/")), true).isEmpty());
        QVERIFY(
            CalendarUrlProblem(QUrl(QStringLiteral("http://cal.example.org/x/")), false).isEmpty());
        QVERIFY(
            CalendarUrlProblem(QUrl(QStringLiteral("http://127.0.0.1:5232/x/")), true).isEmpty());
        QVERIFY(CalendarUrlProblem(QUrl(QStringLiteral("http://[::1]/x/")), true).isEmpty());
        QVERIFY(
            !CalendarUrlProblem(QUrl(QStringLiteral("ftp://cal.example.org/x/")), false).isEmpty());
    }

    // The command line, its password from the desktop's Secret Service: the
    // first run sends everything, the second nothing.
    void theCommandLinePublishesOnce()
    {
        TRadicale server(FreePort(), true);
        QVERIFY(server.Ready());
        QCOMPARE(MakeCalendar(server.Url("/bob/work/"), "bob:s3cret"), 201);
        QObject context;
        QString stored = QStringLiteral("no answer");
        StoreCalendarPassword(server.Url("/bob/work/"), QStringLiteral("bob"),
                              QStringLiteral("s3cret"), &context,
                              [&](const QString &error) { stored = error; });
        QTRY_VERIFY_WITH_TIMEOUT(stored != QStringLiteral("no answer"), 30000);
        QVERIFY2(stored.isEmpty(), qPrintable(stored));

        QFile data(m_data.filePath(QStringLiteral("Config.xml")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Sessions without ids yet, as the program leaves them when it never published.
        data.write(
            "<Config><Configuration><ComputerName>desk</ComputerName></Configuration><WorkTime>"
            "<Project><Title>Report</Title><WorkSessions>"
            "<ASession><Started>46370.375</Started><Finished>46370.5</Finished></ASession>"
            "<ASession><Started>46371.375</Started><Finished>46371.5</Finished></ASession>"
            "</WorkSessions></Project></WorkTime></Config>");
        data.close();
        const auto publish = [&] {
            QProcess cli;
            cli.setProcessEnvironment(m_env);
            cli.start(QStringLiteral(BRISKEN_CLI),
                      {QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("publish"),
                       server.Url("/bob/work/"), QStringLiteral("--user"), QStringLiteral("bob")});
            cli.closeWriteChannel();
            cli.waitForFinished(60000);
            return std::make_pair(cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput() +
                                                                    cli.readAllStandardError()));
        };
        auto [status, text] = publish();
        QCOMPARE(status, 0);
        QCOMPARE(text, QStringLiteral("2 new, 0 changed, 0 as they were\n"));
        std::tie(status, text) = publish();
        QCOMPARE(status, 0);
        QCOMPARE(text, QStringLiteral("0 new, 0 changed, 2 as they were\n"));
        QCOMPARE(server.Events("/bob/work").size(), 2);
        // The program's ids are the command line's: it finds its events there.
        const IXMLConfigType doc = ParseConfig([&] {
            QFile f(data.fileName());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        EnsureRecordIds(*doc->WorkTime());
        TCalendarPublishing program(StatePath());
        program.SetCalendar(server.Url("/bob/work/"), QStringLiteral("bob"),
                            QStringLiteral("desk"));
        program.SetPassword(QStringLiteral("s3cret"));
        const TPublishResult r = Round(program, *doc->WorkTime());
        QCOMPARE(r.Unchanged, 2);
        QCOMPARE(server.Events("/bob/work").size(), 2);
    }
};

} // namespace

QTEST_GUILESS_MAIN(CalendarPublishTest)
#include "CalendarPublishTest.moc"
