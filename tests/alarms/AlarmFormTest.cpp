/*
 * Drives a TAlarmForm through its child widgets, found by object name, and checks what it
 * proposes, loads, saves and refuses. The clock is a manual one and the sound is a file in a
 * temporary folder; both are set up once and shared by every test. Each test, and each data row,
 * gets a fresh configuration and a fresh form from init, so widget state never carries over. The
 * helpers turn the seven day boxes into a short string of x and dot that can be compared at a
 * glance.
 */
#include "alarms/AlarmF.h"
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/components/PageHeaderF.h"
#include "tests/support/ManualClock.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A moment in March 2026; the tests need to name just the day of the month and the time.
TDateTime At(int day, int h, int m, int s)
{
    return EncodeDateTime(QDate(2026, 3, day), QTime(h, m, s));
}

// Sunday first. The order must match the index order of TWeekdays, because Ticks, NewStoredAlarm
// and the saved days are all compared by position: "x.....x" is Sunday and Saturday.
const char *const Days[7] = {"SundayCheck",   "MondayCheck", "TuesdayCheck", "WednesdayCheck",
                             "ThursdayCheck", "FridayCheck", "SaturdayCheck"};

} // namespace

class AlarmFormTest : public QObject {
    Q_OBJECT

private:
    // Stops the whole run when the name is not found, so callers use the result without a null
    // check. Renaming a widget in the form therefore means renaming it here.
    template <class T> T *W(const char *name)
    {
        T *w = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    // One character per day in the order of Days, x for ticked: Monday to Friday reads ".xxxxx.".
    QString Ticks()
    {
        QString s;
        for (const char *d : Days)
            s += W<QCheckBox>(d)->isChecked() ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    }
    // True when all seven boxes can be used. Qt also reports a child as disabled when its group
    // box is, so this is false for a one-time alarm whatever the boxes' own setting.
    bool DaysEnabled()
    {
        for (const char *d : Days)
            if (!W<QCheckBox>(d)->isEnabled())
                return false;
        return true;
    }
    // Kind and days are stored independently, so a test can write a pair that does not agree. The
    // days string must have at least seven characters; any character but x leaves its day off.
    IXMLAlarmInfoType NewStoredAlarm(int kind, const char *days)
    {
        const IXMLAlarmInfoType a = m_doc->Alarm()->Add();
        a->SetTitle(QStringLiteral("Stored"));
        a->SetTime(At(20, 6, 15, 0));
        a->SetSound(m_sound);
        a->Occurence()->SetKind(kind);
        TWeekdays w{};
        for (size_t i = 0; i < 7; ++i)
            w[i] = days[i] == 'x';
        SetAlarmDays(*a, w);
        return a;
    }

    QTemporaryDir m_dir;
    QString m_sound;
    TDataPaths m_paths;
    IXMLConfigType m_doc;
    TManualClock m_clock;
    // Declared after the clock it is built on, so it is destroyed before it.
    std::unique_ptr<TClockOverride> m_override;
    std::unique_ptr<TAlarmForm> m_form;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Sound")));
        m_sound = m_dir.filePath(QStringLiteral("Sound/Alarm.wav"));
        QFile f(m_sound);
        // Opening for writing creates the file. It stays empty, which is enough here: the form has
        // to find it, not play it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The trailing slash matters, since asset paths are made by plain joining.
        m_paths.AssetsDir = m_dir.path() + QLatin1Char('/');
        m_override = std::make_unique<TClockOverride>(m_clock);
    }
    void init()
    {
        m_doc = ParseConfig("<Config><Alarm/></Config>");
        m_form = std::make_unique<TAlarmForm>(m_paths);
    }
    void cleanup()
    {
        // The form goes before the document whose alarms it may have loaded.
        m_form.reset();
        m_doc.reset();
    }

    void defaultsProposeAOneTimeAlarmAnHourAhead()
    {
        m_clock.SetNow(At(14, 10, 23, 45));
        // Spoils one day first, so that seven ticks below prove SetDefaults sets the days again.
        W<QCheckBox>("FridayCheck")->setChecked(false);
        m_form->SetDefaults();
        QVERIFY(W<QRadioButton>("OnceRadio")->isChecked());
        // 10:23:45 plus one hour, with the seconds kept. Moments are compared in whole
        // milliseconds rather than as raw TDateTime values.
        QCOMPARE(DateTimeToMSecs(m_form->DateTime()), DateTimeToMSecs(At(14, 11, 23, 45)));
        QCOMPARE(W<QDateTimeEdit>("StartDTP")->time(), QTime(11, 23, 45));
        QCOMPARE(W<QDateTimeEdit>("DateDTP")->date(), QDate(2026, 3, 14));
        QVERIFY(W<QDateTimeEdit>("DateDTP")->isEnabled());
        QVERIFY(W<QRadioButton>("EveryDayRadio")->isChecked());
        // The every-day preset is already chosen although the group is locked, ready for a switch
        // to a regular alarm.
        QVERIFY(!W<QGroupBox>("OccurenceGB")->isEnabled());
        QCOMPARE(Ticks(), QStringLiteral("xxxxxxx"));
        QVERIFY(W<QLineEdit>("TitleEdit")->text().isEmpty());
        QCOMPARE(W<QLineEdit>("SoundEdit")->text(), m_sound);

        // With the default sound missing, the form must propose an empty path instead of one that
        // leads nowhere.
        QVERIFY(QFile::rename(m_sound, m_sound + QStringLiteral(".gone")));
        m_form->SetDefaults();
        QVERIFY(W<QLineEdit>("SoundEdit")->text().isEmpty());
        // Put back, because the folder is shared with the tests that follow.
        QVERIFY(QFile::rename(m_sound + QStringLiteral(".gone"), m_sound));
    }

    void presetsTickAndLockTheDays()
    {
        m_form->SetDefaults();
        W<QRadioButton>("RegularlyRadio")->click();
        QVERIFY(W<QGroupBox>("OccurenceGB")->isEnabled());
        QVERIFY(!W<QDateTimeEdit>("DateDTP")->isEnabled());
        W<QRadioButton>("WorkdaysRadio")->click();
        QCOMPARE(Ticks(), QStringLiteral(".xxxxx."));
        QVERIFY(!DaysEnabled());
        W<QRadioButton>("WeekendRadio")->click();
        QCOMPARE(Ticks(), QStringLiteral("x.....x"));
        // Custom unlocks the days but starts from those of the last preset, here the weekend.
        W<QRadioButton>("CustomRadio")->click();
        QCOMPARE(Ticks(), QStringLiteral("x.....x"));
        QVERIFY(DaysEnabled());
        // Wednesday is position 3, so "x.....x" becomes "x..x..x".
        W<QCheckBox>("WednesdayCheck")->click();
        QCOMPARE(Ticks(), QStringLiteral("x..x..x"));
        W<QRadioButton>("OnceRadio")->click();
        QVERIFY(!W<QGroupBox>("OccurenceGB")->isEnabled());
    }

    void theDaysStartOnTheLocalesFirstDay()
    {
        const std::pair<QLocale, const char *> cases[] = {
            {QLocale(QLocale::German, QLocale::Germany), "MondayCheck"},
            {QLocale(QLocale::English, QLocale::UnitedStates), "SundayCheck"},
            {QLocale(QLocale::Arabic, QLocale::Egypt), "SaturdayCheck"},
        };
        for (const auto &[locale, first] : cases) {
            QLocale::setDefault(locale);
            // A form of its own, built after the locale is set; the one from init was made before
            // that.
            TAlarmForm form(m_paths);
            auto *grid = qobject_cast<QGridLayout *>(
                form.findChild<QGroupBox *>(QStringLiteral("OccurenceGB"))->layout());
            QVERIFY(grid);
            QCOMPARE(grid->itemAtPosition(0, 1)->widget()->objectName(), QLatin1String(first));
            // Tab goes down the days in the same order.
            const QWidget *next = grid->itemAtPosition(0, 1)->widget()->nextInFocusChain();
            // Rows 0 and 1 of column 1 hold the first two days, and the focus chain must join them
            // directly.
            QCOMPARE(next, grid->itemAtPosition(1, 1)->widget());
        }
        // Keeps the last case's locale from reaching the later tests.
        QLocale::setDefault(QLocale::c());
    }

    void thePickersHoldOneDateTime()
    {
        m_clock.SetNow(At(14, 10, 0, 0));
        m_form->SetDefaults();
        W<QDateTimeEdit>("StartDTP")->setTime(QTime(7, 30, 15));
        // The whole value is compared, not just the date: a time set in one picker must reach the
        // other, and a date set there must come back without losing 07:30:15.
        QCOMPARE(W<QDateTimeEdit>("DateDTP")->dateTime(),
                 QDateTime(QDate(2026, 3, 14), QTime(7, 30, 15)));
        W<QDateTimeEdit>("DateDTP")->setDate(QDate(2026, 4, 2));
        QCOMPARE(W<QDateTimeEdit>("StartDTP")->dateTime(),
                 QDateTime(QDate(2026, 4, 2), QTime(7, 30, 15)));
        QCOMPARE(DateTimeToMSecs(m_form->DateTime()),
                 DateTimeToMSecs(EncodeDateTime(QDate(2026, 4, 2), QTime(7, 30, 15))));
    }

    // Stored days count only for kind 4. The other rows store days that differ from the expected
    // ticks, so a form that simply copied them would fail.
    void loadShowsTheStoredAlarm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<bool>("daysEnabled");
        QTest::addColumn<bool>("dateEnabled");
        QTest::newRow("once") << 0 << "x.x.x.x"
                              << "EveryDayRadio"
                              << "xxxxxxx" << false << true;
        QTest::newRow("every day") << 1 << "......."
                                   << "EveryDayRadio"
                                   << "xxxxxxx" << false << false;
        QTest::newRow("workdays, hand-edited days") << 2 << "xx....."
                                                    << "WorkdaysRadio"
                                                    << ".xxxxx." << false << false;
        QTest::newRow("weekend") << 3 << "xxxxxxx"
                                 << "WeekendRadio"
                                 << "x.....x" << false << false;
        QTest::newRow("custom") << 4 << ".x.x.x."
                                << "CustomRadio"
                                << ".x.x.x." << true << false;
    }
    void loadShowsTheStoredAlarm()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, radio);
        QFETCH(QString, ticks);
        QFETCH(bool, daysEnabled);
        QFETCH(bool, dateEnabled);
        // The temporary byte array lives until the end of the full statement, so the pointer is
        // valid throughout the call.
        const IXMLAlarmInfoType a = NewStoredAlarm(kind, stored.toLatin1().constData());
        m_form->LoadAlarm(*a);
        QVERIFY(W<QRadioButton>(radio.toLatin1().constData())->isChecked());
        QCOMPARE(Ticks(), ticks);
        QCOMPARE(DaysEnabled() && W<QGroupBox>("OccurenceGB")->isEnabled(), daysEnabled);
        QCOMPARE(W<QDateTimeEdit>("DateDTP")->isEnabled(), dateEnabled);
        QCOMPARE(W<QRadioButton>("OnceRadio")->isChecked(), kind == 0);
        QCOMPARE(W<QLineEdit>("TitleEdit")->text(), QStringLiteral("Stored"));
        QCOMPARE(W<QLineEdit>("SoundEdit")->text(), m_sound);

        // Saving unchanged writes the kind and the days shown.
        m_form->SaveAlarm(*a);
        QCOMPARE(a->Occurence()->Kind(), kind);
        // Monday and Sunday stand in for the week. In the workdays row Sunday was stored as ticked
        // and must be saved cleared, while Monday stays set.
        QCOMPARE(ReadAlarm(*a).Days[1], ticks[1] == QLatin1Char('x'));
        QCOMPARE(ReadAlarm(*a).Days[0], ticks[0] == QLatin1Char('x'));
        QCOMPARE(DateTimeToMSecs(a->Time()), DateTimeToMSecs(At(20, 6, 15, 0)));
    }

    void anUnknownKindLeavesThePresetsAsTheyWere()
    {
        // Loaded first to give the presets a known state that the odd alarm can leave alone.
        const IXMLAlarmInfoType weekend = NewStoredAlarm(3, "x.....x");
        m_form->LoadAlarm(*weekend);
        // All seven days are stored, so ticks that stay at "x.....x" show that these were not
        // taken over.
        const IXMLAlarmInfoType odd = NewStoredAlarm(99, "xxxxxxx");
        m_form->LoadAlarm(*odd);
        QVERIFY(W<QRadioButton>("RegularlyRadio")->isChecked());
        QVERIFY(W<QRadioButton>("WeekendRadio")->isChecked());
        QCOMPARE(Ticks(), QStringLiteral("x.....x"));
        m_form->SaveAlarm(*odd);
        // Saving writes the preset shown, so the 99 is replaced by 3.
        QCOMPARE(odd->Occurence()->Kind(), 3);
    }

    void unreadableFieldsGetAProposal_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<bool>("timeNow");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("ticks");
        // An unreadable time becomes the present moment, not the hour ahead that SetDefaults
        // proposes.
        QTest::newRow("time") << "<Time>soon</Time><Occurence><Kind>0</Kind></Occurence>" << true
                              << "OnceRadio"
                              << "xxxxxxx";
        QTest::newRow("kind: every day") << "<Time>46097.25</Time><Occurence><Kind>x</Kind>"
                                            "</Occurence>"
                                         << false << "EveryDayRadio"
                                         << "xxxxxxx";
        // Monday's value cannot be read as a flag, and no day at all is expected to be ticked,
        // Sunday included.
        QTest::newRow("days of a custom alarm: none")
            << "<Time>46097.25</Time><Occurence><Kind>4</Kind><Days Sunday=\"1\" "
               "Monday=\"abc\"/></Occurence>"
            << false << "CustomRadio"
            << ".......";
    }
    void unreadableFieldsGetAProposal()
    {
        QFETCH(QString, fields);
        QFETCH(bool, timeNow);
        QFETCH(QString, radio);
        QFETCH(QString, ticks);
        m_clock.SetNow(At(14, 10, 23, 45));
        // Written as raw XML because the typed setters used elsewhere cannot store a word as a
        // time or a kind.
        m_doc = ParseConfig((QStringLiteral("<Config><Alarm><AlarmInfo><Title>Odd</Title>") +
                             fields + QStringLiteral("</AlarmInfo></Alarm></Config>"))
                                .toUtf8());
        m_form->LoadAlarm(*m_doc->Alarm()->AlarmInfo(0));
        QCOMPARE(DateTimeToMSecs(m_form->DateTime()),
                 DateTimeToMSecs(timeNow ? At(14, 10, 23, 45) : 46097.25));
        QVERIFY(W<QRadioButton>(radio.toLatin1().constData())->isChecked());
        QCOMPARE(W<QRadioButton>("RegularlyRadio")->isChecked(),
                 radio != QLatin1String("OnceRadio"));
        QCOMPARE(Ticks(), ticks);
        QCOMPARE(W<QLineEdit>("TitleEdit")->text(), QStringLiteral("Odd"));
    }

    void okChecksTitleAndSound_data()
    {
        // The sound column is a key that the file chooser below turns into a path; an empty
        // message means that OK accepts the form.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty title") << ""
                                     << "alarm"
                                     << "You have to enter a title!";
        QTest::newRow("spaces are a title") << "   "
                                            << "alarm"
                                            << "";
        QTest::newRow("no sound") << "Tea"
                                  << ""
                                  << "You have to specify a sound to play when the alarm is due!";
        QTest::newRow("removed file") << "Tea"
                                      << "missing"
                                      << "The sound file you have entered does not exist!";
        // The path exists but is not a file, so it gets the same message as a missing one.
        QTest::newRow("a folder") << "Tea"
                                  << "folder"
                                  << "The sound file you have entered does not exist!";
    }
    void okChecksTitleAndSound()
    {
        QFETCH(QString, title);
        QFETCH(QString, sound);
        QFETCH(QString, message);
        m_form->SetDefaults();
        // Replaces the file dialog, so the Ring button returns at once. The lambda refers to this
        // function's locals and must not be called after it ends.
        m_form->SetFileChooser([&](QWidget *, const QString &) {
            if (sound == QLatin1String("alarm"))
                return m_sound;
            if (sound == QLatin1String("missing"))
                return m_dir.filePath(QStringLiteral("missing.wav"));
            if (sound == QLatin1String("folder"))
                return m_dir.filePath(QStringLiteral("Sound"));
            return QString();
        });
        // SetDefaults has filled in a sound that exists; left there, the row without a sound would
        // be accepted.
        W<QLineEdit>("SoundEdit")->clear();
        W<QPushButton>("RingButton")->click();
        W<QLineEdit>("TitleEdit")->setText(title);
        // Unlike exec, open returns at once, so the test can go on to press OK.
        m_form->open();
        W<QPushButton>("OkButton")->click();
        // The message box is looked up as a child of the form while still open, which requires
        // OkButton's handler to show it without waiting for an answer.
        auto *box = m_form->findChild<QMessageBox *>();
        if (message.isEmpty()) {
            QVERIFY(!box);
            QCOMPARE(m_form->result(), int(QDialog::Accepted));
            QVERIFY(!m_form->isVisible());
        } else {
            QVERIFY(box);
            QCOMPARE(box->text(), message);
            // A refused form stays open with the entered title untouched, so the user can correct
            // it.
            QVERIFY(m_form->isVisible());
            QCOMPARE(W<QLineEdit>("TitleEdit")->text(), title);
            box->accept();
        }
    }

    void showingStartsOnTheGeneralTab()
    {
        m_form->SetDefaults();
        // Leaves the first tab, so that index 0 below is the work of showing the form.
        W<QTabWidget>("ThePageControl")->setCurrentIndex(1);
        m_form->show();
        QCOMPARE(W<QTabWidget>("ThePageControl")->currentIndex(), 0);
        QVERIFY(m_form->width() >= 393 && m_form->height() >= 280);
        // isHidden is true for a widget hidden explicitly, so this does not depend on whether its
        // parents are visible.
        QVERIFY2(m_form->Header()->HelpImage()->isHidden(), "the dialog has no help topic");
        m_form->hide();
    }
};

// Supplies a main that creates the QApplication the widgets need and runs the private slots. The
// class has Q_OBJECT in a .cpp file, hence the .moc include after it.
QTEST_MAIN(AlarmFormTest)
#include "AlarmFormTest.moc"
