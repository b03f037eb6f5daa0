// The running program's side of a shared folder: the watch that picks up the
// other computers' files as a syncer brings them, and tells of a folder gone
// and back; the Work Reports and Work Sessions windows with another
// computer's sessions beside this one's.

#include "WorkTimerUiTest.h"
#include "tests/support/ManualClock.h"

#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkReportsF.h"
#include "worktimer/WorkSessionsF.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <ctime>

namespace {

TDateTime At(int d, int h, int min = 0)
{
    return EncodeDateTime(QDate(2026, 3, d), QTime(h, min));
}

void AddSession(const IXMLProjectType &p, TDateTime started, TDateTime finished)
{
    const IXMLASessionType s = p->WorkSessions()->Add();
    s->SetStarted(started);
    s->SetFinished(finished);
}

class SharedSessionsUiTest : public QObject {
    Q_OBJECT
    TManualClock m_clock;
    IXMLConfigType m_doc;
    TTopicsAsked m_help;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString Shared() const { return m_folder->filePath(QStringLiteral("shared")); }
    struct TOtherSession {
        const char *Title;
        TDateTime From, To;
    };
    // Another computer's file, written by the program's own writer as that
    // computer would write it.
    void WriteOther(const QString &computer, std::initializer_list<TOtherSession> sessions)
    {
        const IXMLConfigType other = NewConfig();
        for (const TOtherSession &s : sessions) {
            IXMLProjectType p;
            for (int i = 0; i < other->WorkTime()->Count(); ++i)
                if (other->WorkTime()->Project(i)->Title() == QLatin1String(s.Title))
                    p = other->WorkTime()->Project(i);
            if (!p)
                p = AddTestProject(*other, QString::fromUtf8(s.Title), 0, 0, 0, 0);
            AddSession(p, s.From, s.To);
        }
        EnsureRecordIds(*other->WorkTime());
        QCOMPARE(WriteSharedSessions(Shared(), *other->WorkTime(), computer,
                                     computer + QStringLiteral("-installation")),
                 QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The installation mark is kept in the user's settings: a scratch home.
        QStandardPaths::setTestModeEnabled(true);
    }
    void init()
    {
        SetClock(&m_clock);
        // Wednesday 2026-03-25, 12:00 local.
        m_clock.SetUtcOffsetMinutes(60);
        m_clock.SetUtcMSecs(
            QDateTime(QDate(2026, 3, 25), QTime(11, 0), Qt::UTC).toMSecsSinceEpoch());
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("shared")));
        m_doc = NewConfig();
        const IXMLProjectType report =
            AddTestProject(*m_doc, QStringLiteral("Report"), 0, 0, 0, 3600);
        AddSession(report, At(23, 9), At(23, 10)); // Mon 1 h on this computer
    }
    void cleanup()
    {
        m_doc.reset();
        m_folder.reset();
        SetClock(nullptr);
    }

    // A file brought by the syncer while the program runs is read without
    // being asked; a folder that goes away is told, and read again once back.
    void theWatchFollowsTheFolder()
    {
        TSharedSessionsWatch watch;
        watch.SetLookAgainInterval(200);
        QSignalSpy changed(&watch, &TSharedSessionsWatch::OthersChanged);
        QSignalSpy problems(&watch, &TSharedSessionsWatch::Problem);
        watch.SetFolder(Shared(), QStringLiteral("desk"));
        QVERIFY(watch.Others().Records.empty());
        EnsureRecordIds(*m_doc->WorkTime()); // as a save does before it writes
        watch.WriteOwn(*m_doc->WorkTime());
        const QString own = QDir(Shared()).filePath(SharedFileName(QStringLiteral("desk")));
        const auto ownBytes = [&own] {
            QFile f(own);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(ownBytes().contains("\"start\":\"2026-03-23T09:00:00+01:00\""));
        // A save that changed a session's end (and nothing else) rewrites it.
        m_doc->WorkTime()->Project(0)->WorkSessions()->ASession(0)->SetFinished(At(23, 10, 30));
        watch.WriteOwn(*m_doc->WorkTime());
        QVERIFY(ownBytes().contains("\"end\":\"2026-03-23T10:30:00+01:00\""));
        // Its own file does not count as another computer's.
        QTest::qWait(800);
        QVERIFY(watch.Others().Records.empty());

        WriteOther(QStringLiteral("laptop"), {{"Report", At(24, 14), At(24, 16)}});
        QTRY_COMPARE_WITH_TIMEOUT(watch.Others().Records.size(), size_t(1), 5000);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(watch.Others().Computers, QStringList{QStringLiteral("laptop")});

        // Unmounted: told once, however often it is looked for.
        const QString aside = m_folder->filePath(QStringLiteral("unmounted"));
        QVERIFY(QDir().rename(Shared(), aside));
        QTRY_VERIFY_WITH_TIMEOUT(!problems.isEmpty(), 5000);
        QVERIFY(problems.first().first().toString().contains(QStringLiteral("cannot be found")));
        QTest::qWait(700);
        QCOMPARE(problems.size(), 1);
        // What was read stays meanwhile: the reports do not lose the laptop's time.
        QCOMPARE(watch.Others().Records.size(), size_t(1));
        // Mounted again: watched again, so a file the syncer brings is read.
        QVERIFY(QDir().rename(aside, Shared()));
        WriteOther(QStringLiteral("tablet"), {{"Report", At(25, 8), At(25, 9)}});
        QTRY_COMPARE_WITH_TIMEOUT(watch.Others().Records.size(), size_t(2), 5000);
    }

    // The reports add the other computer's time and say how much is this one's.
    void reportsShowBothComputersAndSaySo()
    {
        WriteOther(QStringLiteral("laptop"),
                   {{"Report", At(24, 14), At(24, 16)}, {"Slides", At(25, 8), At(25, 8, 30)}});
        WriteOther(QStringLiteral("tablet"), {{"Slides", At(25, 9), At(25, 9, 30)}});
        TSharedSessionsWatch watch;
        watch.SetFolder(Shared(), QStringLiteral("desk"));
        TWorkReportsForm form(*m_doc, m_help);
        form.SetSharedSessions(&watch);
        form.Reload();
        QTableWidget *t = form.Timesheet();
        // Report and Slides (the timer only another computer has), then the total row.
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("Report"));
        QCOMPARE(t->item(1, 0)->text(), QStringLiteral("Slides"));
        const int total = t->columnCount() - 1;
        QCOMPARE(t->item(0, total)->text(), QStringLiteral("3:00"));
        QCOMPARE(t->item(2, total)->text(), QStringLiteral("4:00"));
        QVERIFY(!form.ComputersNote()->isHidden());
        QCOMPARE(form.ComputersNote()->text(),
                 QStringLiteral("With the sessions of laptop, tablet, shared through the folder. "
                                "Of the total, 1:00 was recorded on this computer (desk)."));
        // Without the folder, the window is this computer's alone again.
        watch.SetFolder(QString(), QStringLiteral("desk"));
        form.Reload();
        QCOMPARE(t->rowCount(), 2);
        QVERIFY(form.ComputersNote()->isHidden());
    }

    // Another computer's sessions are listed in their place in time, greyed,
    // with the computer's name; they can be neither edited nor deleted here,
    // and the timer's total stays this computer's.
    void sessionsListOtherComputersApart()
    {
        WriteOther(QStringLiteral("laptop"),
                   {{"Report", At(22, 14), At(22, 16)}, {"Other timer", At(24, 8), At(24, 9)}});
        TSharedSessionsWatch watch;
        watch.SetFolder(Shared(), QStringLiteral("desk"));
        TWorkSessionsForm form(m_help);
        form.SetSharedSessions(&watch);
        const IXMLProjectType report = m_doc->WorkTime()->Project(0);
        WhenModal([&](QWidget *) {
            QTreeWidget *list = form.SessionList();
            QCOMPARE(list->topLevelItemCount(), 2);
            QVERIFY(!list->isColumnHidden(3));
            QTreeWidgetItem *other = list->topLevelItem(0);
            QCOMPARE(other->text(3), QStringLiteral("laptop"));
            QCOMPARE(other->text(2), QStringLiteral("002:00:00"));
            QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("desk"));
            QVERIFY(other->foreground(0).color() != list->topLevelItem(1)->foreground(0).color());
            auto *edit = form.findChild<QPushButton *>(QStringLiteral("EditButton"));
            auto *remove = form.findChild<QPushButton *>(QStringLiteral("DeleteButton"));
            list->setCurrentItem(other);
            QVERIFY(!edit->isEnabled());
            QVERIFY(!remove->isEnabled());
            const QString totals = form.findChild<QLabel *>(QStringLiteral("TotalsLabel"))->text();
            QVERIFY2(totals.contains(QStringLiteral("in 1 entries; timer's total: 001:00:00")) ||
                         totals.contains(QStringLiteral("in 1 entry; timer's total: 001:00:00")),
                     qPrintable(totals));
            QVERIFY2(totals.contains(QStringLiteral("Other computers: 002:00:00 in 1 session")),
                     qPrintable(totals));
            // A session the laptop brings while the window is open joins the list.
            WriteOther(QStringLiteral("laptop"), {{"Report", At(22, 14), At(22, 17)}});
            QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(0)->text(2), QStringLiteral("003:00:00"),
                                      5000);
            form.findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        });
        form.ShowWorkSessions(report);
        QCOMPARE(report->WorkSessions()->Count(), 1);
        QCOMPARE(report->TimeNow(), 3600);
    }
};

} // namespace

QTEST_MAIN(SharedSessionsUiTest)
#include "SharedSessionsUiTest.moc"
