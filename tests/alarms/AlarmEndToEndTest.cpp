// An alarm due a few seconds from now rings on the real clock through the
// main tick, in a real ringing window with the real player: Snooze moves it
// five minutes, and Stop then removes the one-time alarm.
#include "alarms/AlarmF.h"
#include "alarms/AlarmListU.h"
#include "alarms/AlarmShownF.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmsPageF.h"
#include "app/MainTickU.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"
#include "sounds/ClockSoundsU.h"
#include "sounds/QtSoundBackendU.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class AlarmEndToEndTest : public QObject {
    Q_OBJECT

private:
    TAlarmShownForm *RingingWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TAlarmShownForm *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    /// Clicks like a user: through the X server, so that a window blocked by a
    /// modal dialog does not get the click (QTest's events would skip that check).
    void RealClick(QWidget *button)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        const QPoint at = button->mapToGlobal(button->rect().center());
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY(xdotool.waitForFinished(5000));
        QCOMPARE(xdotool.exitCode(), 0);
    }
    QTreeWidget *List()
    {
        return m_page->findChild<QTreeWidget *>(QStringLiteral("AlarmsListView"));
    }

    TDataPaths m_paths;
    IXMLConfigType m_doc;
    TStatusMessage m_status;
    TSoundPlayer m_player;
    std::unique_ptr<TQtSoundBackend> m_sound;
    std::unique_ptr<TAlarmsPage> m_page;
    std::unique_ptr<TAlarmList> m_ringing;
    std::unique_ptr<TClockSounds> m_clockSounds;
    TMainTick m_mainTick;
    QTimer m_ticker;

private Q_SLOTS:
    void initTestCase()
    {
        m_paths.AssetsDir = qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/');
        m_doc = ParseConfig("<Config><Alarm/><Sounds><TickEverySecond>0</TickEverySecond>"
                            "<SoundEveryHour><Kind>0</Kind><FilePath/></SoundEveryHour>"
                            "</Sounds></Config>");
        m_sound = std::make_unique<TQtSoundBackend>();
        m_player.SetBackend(m_sound.get());
        m_page = std::make_unique<TAlarmsPage>(*m_doc, m_paths);
        m_page->show();
        m_ringing = std::make_unique<TAlarmList>(*m_doc, m_paths, m_status, m_player);
        m_ringing->SetViewFactory(AlarmShownFormFactory(*m_ringing, m_player, m_page.get()));
        connect(m_ringing.get(), &TAlarmList::AlarmsChanged, m_page.get(),
                &TAlarmsPage::FillAlarmList);
        m_clockSounds = std::make_unique<TClockSounds>(*m_doc, m_paths, m_status, m_player);
        m_mainTick.SetStep(TMainTickStep::PlayClockTick,
                           [this] { m_clockSounds->PlayClockTick(); });
        m_mainTick.SetStep(TMainTickStep::CheckAlarms, [this] { CheckAlarms(*m_doc, *m_ringing); });
        m_ticker.setInterval(1000);
        connect(&m_ticker, &QTimer::timeout, this, [this] { m_mainTick.Run(); });
        m_ticker.start();
    }
    void cleanupTestCase()
    {
        m_ticker.stop();
        m_ringing.reset();
        m_clockSounds.reset();
        m_player.SetBackend(nullptr);
        m_page.reset();
        m_doc.reset();
    }

    void ringSnoozeThenStop()
    {
        const TDateTime due = Clock().Now() + 3 * OneSecond;
        const IXMLAlarmInfoType alarm = m_doc->Alarm()->Add();
        alarm->SetTitle(QStringLiteral("Stretch your legs"));
        alarm->SetTime(due);
        alarm->SetSound(m_paths.AssetsDir + QStringLiteral("Sound/Alarm.wav"));
        alarm->Occurence()->SetKind(0);
        SetAlarmDays(*alarm, WeekdayPreset(TAlarmKind::EveryDay));
        m_page->FillAlarmList();

        QTRY_VERIFY_WITH_TIMEOUT(RingingWindow(), 8000);
        TAlarmShownForm *window = RingingWindow();
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("StatusLabel"))->text(),
                 QStringLiteral("Stretch your legs"));
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("CrTimeLabel"))->text() !=
                QStringLiteral("00:00:00"));
        QCOMPARE(m_status.Text(), QStringLiteral("Alarm activated..."));
        QCOMPARE(m_player.HeldFile(), alarm->Sound());
        // Still due on the next main tick: it keeps its one window.
        QTest::qWait(1200);
        QCOMPARE(m_ringing->Count(), 1);

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("SnoozeButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_ringing->Count(), 0);
        QTRY_VERIFY(!RingingWindow());
        QCOMPARE(DateTimeToMSecs(alarm->Time()), DateTimeToMSecs(due + SnoozeInterval));
        QCOMPARE(List()->topLevelItem(0)->text(1), AlarmTimeText(due + SnoozeInterval));

        // Five minutes later (brought forward for the test) it rings again, this
        // time while the alarm dialog and its file picker are open; Stop still
        // works and removes it.
        m_page->NewAlarm();
        QVERIFY(m_page->AlarmForm()->isModal());
        bool stopped = false;
        QTimer::singleShot(500, this, [&] {
            // Inside the file picker's own loop.
            QWidget *picker = QApplication::activeModalWidget();
            QVERIFY(picker && picker != m_page->AlarmForm());
            QCOMPARE(picker->windowModality(), Qt::WindowModal);
            alarm->SetTime(Clock().Now() + 2 * OneSecond);
            QTRY_VERIFY_WITH_TIMEOUT(RingingWindow(), 8000);
            QTest::qWait(300); // mapped and placed
            RealClick(RingingWindow()->findChild<QPushButton *>(QStringLiteral("StopButton")));
            QTRY_COMPARE(m_doc->Alarm()->Count(), 0);
            stopped = true;
            picker->close();
        });
        m_page->AlarmForm()->RingButtonClick();
        QVERIFY(stopped);
        QCOMPARE(List()->topLevelItemCount(), 0);
        m_page->AlarmForm()->reject();
        QVERIFY(!RingingWindow());
        QCOMPARE(m_ringing->Count(), 0);
    }

    // A file that exists but does not decode: the stand-in keeps the window sounding.
    void aDamagedFileKeepsSoundingWithTheStandIn()
    {
        QTemporaryDir dir;
        const QString damaged = dir.filePath(QStringLiteral("damaged.wav"));
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QSignalSpy failed(&m_player, &TSoundPlayer::SoundFailed);
        QSignalSpy problems(&m_player, &TSoundPlayer::ProblemReported);
        const IXMLAlarmInfoType alarm = m_doc->Alarm()->Add();
        alarm->SetTitle(QStringLiteral("Damaged"));
        alarm->SetTime(Clock().Now() + 2 * OneSecond);
        alarm->SetSound(damaged);
        alarm->Occurence()->SetKind(0);
        SetAlarmDays(*alarm, WeekdayPreset(TAlarmKind::EveryDay));
        QTRY_VERIFY_WITH_TIMEOUT(RingingWindow(), 8000);
        const QString standIn = m_paths.AssetsDir + QStringLiteral("Sound/Alarm.wav");
        // Two passes of the stand-in, one after the other. The end of a pass
        // is counted, not looked for: the window starts the next pass within
        // 100 ms, and a look every 50 ms can miss that gap pass after pass.
        QTRY_VERIFY_WITH_TIMEOUT(m_player.IsPlaying() && m_player.HeldFile() == standIn, 8000);
        QSignalSpy ended(m_sound.get(), &TSoundBackend::Ended);
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.IsPlaying() && m_player.HeldFile() == standIn, 2000);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(problems.size(), 1);
        QTest::mouseClick(RingingWindow()->findChild<QPushButton *>(QStringLiteral("StopButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_ringing->Count(), 0);
    }
};

BRISKEN_QTEST_MAIN_NEEDING(AlarmEndToEndTest, TTestNeed::Display, TTestNeed::SoundServer)
#include "AlarmEndToEndTest.moc"
