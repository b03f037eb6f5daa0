// An alarm due a few seconds from now rings on the real clock through the
// main tick, in a real ringing window with the real player: Snooze moves it
// five minutes, and Stop then removes the one-time alarm.
#include "alarms/AlarmF.h"
#include "alarms/AlarmListU.h"
#include "alarms/AlarmShownF.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmsPageF.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "app/MainTickU.h"
#include "base/StatusU.h"
#include "sounds/ClockSoundsU.h"
#include "sounds/QtSoundBackendU.h"
#include "base/SoundPlayerU.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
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

    std::unique_ptr<TQtSoundBackend> m_sound;
    std::unique_ptr<TAlarmsPage> m_page;
    TMainTick m_mainTick;
    QTimer m_ticker;

private Q_SLOTS:
    void initTestCase()
    {
        TDataPaths paths;
        paths.AssetsDir = qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/');
        SetDataPaths(paths);
        ConfigRoot = ParseConfig("<Config><Alarm/><Sounds><TickEverySecond>0</TickEverySecond>"
                                 "<SoundEveryHour><Kind>0</Kind><FilePath/></SoundEveryHour>"
                                 "</Sounds></Config>");
        m_sound = std::make_unique<TQtSoundBackend>();
        SoundPlayer().SetBackend(m_sound.get());
        m_page = std::make_unique<TAlarmsPage>();
        m_page->show();
        AlarmList().SetViewFactory(AlarmShownFormFactory());
        connect(&AlarmList(), &TAlarmList::AlarmsChanged, m_page.get(),
                &TAlarmsPage::FillAlarmList);
        m_mainTick.SetStep(TMainTickStep::PlayClockTick, [] { ClockSounds().PlayClockTick(); });
        m_mainTick.SetStep(TMainTickStep::CheckAlarms, [] { CheckAlarms(); });
        m_ticker.setInterval(1000);
        connect(&m_ticker, &QTimer::timeout, this, [this] { m_mainTick.Run(); });
        m_ticker.start();
    }
    void cleanupTestCase()
    {
        m_ticker.stop();
        AlarmList().Clear();
        AlarmList().SetViewFactory({});
        SoundPlayer().SetBackend(nullptr);
        m_page.reset();
        ConfigRoot.reset();
    }

    void ringSnoozeThenStop()
    {
        const TDateTime due = Clock().Now() + 3 * OneSecond;
        const IXMLAlarmInfoType alarm = ConfigRoot->Alarm()->Add();
        alarm->SetTitle(QStringLiteral("Stretch your legs"));
        alarm->SetTime(due);
        alarm->SetSound(DataPaths().AssetsDir + QStringLiteral("Sound/Alarm.wav"));
        alarm->Occurence()->SetKind(0);
        SetAlarmDays(*alarm, WeekdayPreset(1));
        m_page->FillAlarmList();

        QTRY_VERIFY_WITH_TIMEOUT(RingingWindow(), 8000);
        TAlarmShownForm *window = RingingWindow();
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("StatusLabel"))->text(),
                 QStringLiteral("Stretch your legs"));
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("CrTimeLabel"))->text() !=
                QStringLiteral("00:00:00"));
        QCOMPARE(StatusMessage().Text(), QStringLiteral("Alarm activated..."));
        QCOMPARE(SoundPlayer().HeldFile(), alarm->Sound());
        // Still due on the next main tick: it keeps its one window.
        QTest::qWait(1200);
        QCOMPARE(AlarmList().Count(), 1);

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("SnoozeButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(AlarmList().Count(), 0);
        QTRY_VERIFY(!RingingWindow());
        QCOMPARE(DateTimeToMSecs(alarm->Time()), DateTimeToMSecs(due + SnoozeInterval));
        QCOMPARE(List()->topLevelItem(0)->text(1), AlarmTimeText(due + SnoozeInterval));

        // Five minutes later (brought forward for the test) it rings again, this
        // time while the alarm dialog is open; Stop still works and removes it.
        m_page->NewAlarm();
        QVERIFY(m_page->AlarmForm()->isModal());
        alarm->SetTime(Clock().Now() + 2 * OneSecond);
        QTRY_VERIFY_WITH_TIMEOUT(RingingWindow(), 8000);
        QTest::qWait(300); // mapped and placed
        RealClick(RingingWindow()->findChild<QPushButton *>(QStringLiteral("StopButton")));
        QTRY_COMPARE(ConfigRoot->Alarm()->Count(), 0);
        QCOMPARE(List()->topLevelItemCount(), 0);
        m_page->AlarmForm()->reject();
        QVERIFY(!RingingWindow());
        QCOMPARE(AlarmList().Count(), 0);
    }
};

BRISKEN_QTEST_MAIN_NEEDING(AlarmEndToEndTest, TTestNeed::Display, TTestNeed::SoundServer)
#include "AlarmEndToEndTest.moc"
