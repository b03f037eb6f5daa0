/*
 * Drives the sounds page through its own widgets and checks both what it shows and what it writes
 * to the configuration document. Load parses a document and builds a page on it; a test then calls
 * ApplySettings to fill the controls, clicks them and reads the document back. A function given to
 * SetFileChooser answers in place of the file dialog, and a fake device records the sounds
 * started. The paths, document and page are shared members, which cleanup puts back after each
 * test.
 */
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/components/SoundPlayButtonF.h"
#include "config/ConfigU.h"
#include "sounds/SoundsPageF.h"
#include "tests/support/FakeSoundBackend.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class SoundsPageTest : public QObject {
    Q_OBJECT

private:
    // Finds a child of the page by object name and type. A wrong name or type ends the whole test
    // program with a message, so callers need no null check.
    template <class T> T *W(const char *name)
    {
        T *w = m_page->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    /// The document with these Sounds values, and the page on it.
    void Load(const QString &tick, const QString &kind, const char *path)
    {
        // The old page goes first, because it was built on the document that the next statement
        // replaces.
        m_page.reset();
        // The values go in as raw text, so a row can hold an empty or non-numeric one. The
        // three-argument arg fills the markers in one pass, so a percent sign in a value is not
        // taken for a marker.
        m_doc = ParseConfig(QStringLiteral("<Config><Sounds><TickEverySecond>%1</TickEverySecond>"
                                           "<SoundEveryHour><Kind>%2</Kind><FilePath>%3</FilePath>"
                                           "</SoundEveryHour></Sounds></Config>")
                                .arg(tick, kind, QString::fromLatin1(path))
                                .toUtf8());
        m_page = std::make_unique<TSoundsPage>(*m_doc, m_paths);
    }
    void Load(int tick, int kind, const char *path)
    {
        Load(QString::number(tick), QString::number(kind), path);
    }
    IXMLSoundEveryHourType Hourly() { return m_doc->Sounds()->SoundEveryHour(); }

    // The order of these members matters: they are destroyed in reverse, so the page goes before
    // the document and the paths it was built on.
    TDataPaths m_paths{QStringLiteral("/assets/"), {}, {}, {}, false};
    IXMLConfigType m_doc;
    std::unique_ptr<TSoundsPage> m_page;

private Q_SLOTS:
    // Runs after each test and each data row. AssetsDir is set back because one test points it at
    // a temporary folder that no longer exists by then.
    void cleanup()
    {
        m_page.reset();
        m_doc.reset();
        m_paths.AssetsDir = QStringLiteral("/assets/");
    }

    // Each row gives the raw tick and kind, then what the controls must show, the kind left in the
    // document and the error returned. The path is /s/r.wav in each row, so empty ring and bell
    // columns mean that the page shows the file in neither field.
    void applySettingsShowsTheDocument_data()
    {
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("bell");
        QTest::addColumn<int>("kindAfter");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << "0"
                              << "0" << false << "NoneSoundRadio"
                              << ""
                              << "" << 0 << "";
        QTest::newRow("ring") << "1"
                              << "1" << true << "RingSoundRadio"
                              << "/s/r.wav"
                              << "" << 1 << "";
        QTest::newRow("bell") << "0"
                              << "2" << false << "BellSoundRadio"
                              << ""
                              << "/s/r.wav" << 2 << "";
        QTest::newRow("unknown kind becomes none") << "1"
                                                   << "7" << true << "NoneSoundRadio"
                                                   << ""
                                                   << "" << 0 << "";
        // Unreadable values show as off and None, and the first one is told.
        QTest::newRow("unreadable tick") << "often"
                                         << "1" << false << "RingSoundRadio"
                                         << "/s/r.wav"
                                         << "" << 1 << ConversionErrorText("String", "Integer");
        QTest::newRow("unreadable kind") << "1"
                                         << "" << true << "NoneSoundRadio"
                                         << ""
                                         << "" << 0 << ConversionErrorText("Null", "Integer");
    }
    void applySettingsShowsTheDocument()
    {
        QFETCH(QString, tick);
        QFETCH(QString, kind);
        QFETCH(bool, ticked);
        QFETCH(QString, radio);
        QFETCH(QString, ring);
        QFETCH(QString, bell);
        QFETCH(int, kindAfter);
        QFETCH(QString, error);
        Load(tick, kind, "/s/r.wav");
        QCOMPARE(m_page->ApplySettings(), error);
        QCOMPARE(W<QCheckBox>("TickEverySecondCB")->isChecked(), ticked);
        // The column holds an object name, so this one line checks a different radio button from
        // row to row.
        QVERIFY(W<QRadioButton>(radio.toLatin1().constData())->isChecked());
        QCOMPARE(W<QLineEdit>("RingEdit")->text(), ring);
        QCOMPARE(W<QLineEdit>("BellEdit")->text(), bell);
        // Only the button of the kind in force is enabled; with kind 0 both are off.
        QCOMPARE(W<QPushButton>("RingButton")->isEnabled(), kindAfter == 1);
        QCOMPARE(W<QPushButton>("BellButton")->isEnabled(), kindAfter == 2);
        // ApplySettings also corrects the document: a kind loaded as 7, or as empty text, reads 0
        // afterwards.
        QCOMPARE(Hourly()->Kind(), kindAfter);
    }

    // The radio button must follow the kind alone, whether or not a file is set.
    void anEmptyPathStillShowsTheChosenKind()
    {
        Load(0, 1, "");
        m_page->ApplySettings();
        QVERIFY(W<QRadioButton>("RingSoundRadio")->isChecked());
        QVERIFY(W<QLineEdit>("RingEdit")->text().isEmpty());
    }

    // Each click must reach the document without a separate saving step, so the values are read
    // right after it.
    void controlsWriteTheDocumentAtOnce()
    {
        Load(0, 0, "");
        m_page->ApplySettings();
        W<QCheckBox>("TickEverySecondCB")->click();
        QCOMPARE(m_doc->Sounds()->TickEverySecond(), 1);
        W<QRadioButton>("BellSoundRadio")->click();
        QCOMPARE(Hourly()->Kind(), 2);
        QVERIFY(W<QPushButton>("BellButton")->isEnabled());
        QVERIFY(!W<QPushButton>("RingButton")->isEnabled());
        // The background colour tells the field in use from the other. Only a difference is
        // required, not particular colours.
        QVERIFY(W<QLineEdit>("RingEdit")->palette().color(QPalette::Base) !=
                W<QLineEdit>("BellEdit")->palette().color(QPalette::Base));
        W<QRadioButton>("NoneSoundRadio")->click();
        QCOMPARE(Hourly()->Kind(), 0);
    }

    // The document has a single FilePath for both kinds. The field that was in use shows it as
    // text, and the bell's field, once chosen, shows it only as a placeholder.
    void ringAndBellShareOneFile()
    {
        Load(0, 1, "/old.wav");
        m_page->ApplySettings();
        QString startedIn;
        // Notes the folder the dialog would open in and answers at once, as if the user had picked
        // a file.
        m_page->SetFileChooser([&](QWidget *, const QString &folder) {
            startedIn = folder;
            return QStringLiteral("/sounds/new.wav");
        });
        W<QPushButton>("RingButton")->click();
        // The folder is Sound under AssetsDir, although the current file, /old.wav, lies
        // elsewhere.
        QCOMPARE(startedIn, QStringLiteral("/assets/Sound"));
        QCOMPARE(W<QLineEdit>("RingEdit")->text(), QStringLiteral("/sounds/new.wav"));
        QCOMPARE(Hourly()->FilePath(), QStringLiteral("/sounds/new.wav"));
        // Switching to the bell moves no file name, but the bell plays the same file.
        W<QRadioButton>("BellSoundRadio")->click();
        QVERIFY(W<QLineEdit>("BellEdit")->text().isEmpty());
        QCOMPARE(W<QLineEdit>("BellEdit")->placeholderText(), QStringLiteral("/sounds/new.wav"));
        QCOMPARE(Hourly()->FilePath(), QStringLiteral("/sounds/new.wav"));
        // Cancelling the file dialog changes nothing.
        m_page->SetFileChooser([](QWidget *, const QString &) { return QString(); });
        // The chooser's empty answer must not overwrite the path in the document.
        W<QPushButton>("BellButton")->click();
        QCOMPARE(Hourly()->FilePath(), QStringLiteral("/sounds/new.wav"));
    }

    // Takes the play buttons through the conditions that decide whether they work: no player, a
    // player with an existing file, and a file that does not exist.
    void playButtonsPlayTheChosenFileOnce()
    {
        // The document names the file relative to the assets folder, as the shipped one does.
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("Chime.wav"));
        // The file only has to exist. It stays empty, and the button is enabled for it all the
        // same.
        QFile file(wav);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Must be set before Load builds the page. The relative name Chime.wav then resolves to
        // the full path that the device is expected to receive.
        m_paths.AssetsDir = dir.path() + QLatin1Char('/');
        Load(0, 1, "Chime.wav");
        m_page->ApplySettings();
        auto *ringPlay = W<TSoundPlayButton>("RingPlayButton");
        auto *bellPlay = W<TSoundPlayButton>("BellPlayButton");
        // Without a player nothing can be heard.
        QVERIFY(!ringPlay->isEnabled());
        TFakeSoundBackend device;
        // Declared after the device it uses, so that it is destroyed before it.
        TSoundPlayer player;
        player.SetBackend(&device);
        m_page->SetSoundPlayer(&player);
        QVERIFY(ringPlay->isEnabled());
        ringPlay->click();
        QCOMPARE(device.Started, QStringList{wav});
        // The bell's empty field stands for the same file.
        device.End();
        bellPlay->click();
        // Started gains one entry for each start, so two equal entries mean that the ring and the
        // bell each started the shared file once.
        QCOMPARE(device.Started, (QStringList{wav, wav}));
        // A file that is gone, or not a sound, cannot be played.
        device.End();
        m_page->SetFileChooser([&dir](QWidget *, const QString &) {
            return dir.filePath(QStringLiteral("Gone.wav"));
        });
        W<QPushButton>("RingButton")->click();
        QVERIFY(!ringPlay->isEnabled());
        // A click on a disabled button does nothing, so Play is called directly: the count staying
        // at 2 shows that Play itself refuses the missing file.
        ringPlay->Play();
        QCOMPARE(device.Started.size(), 2);
        m_page->SetFileChooser([&dir](QWidget *, const QString &) {
            return dir.filePath(QStringLiteral("notes.txt"));
        });
        W<QPushButton>("RingButton")->click();
        QVERIFY(!ringPlay->isEnabled());
    }
};

QTEST_MAIN(SoundsPageTest)
#include "SoundsPageTest.moc"
