#include "config/ConfigU.h"
#include "sounds/SoundsPageF.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class SoundsPageTest : public QObject {
    Q_OBJECT

private:
    template <class T> T *W(const char *name)
    {
        T *w = m_page->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    void Load(int tick, int kind, const char *path)
    {
        ConfigRoot =
            ParseConfig(QStringLiteral("<Config><Sounds><TickEverySecond>%1</TickEverySecond>"
                                       "<SoundEveryHour><Kind>%2</Kind><FilePath>%3</FilePath>"
                                       "</SoundEveryHour></Sounds></Config>")
                            .arg(tick)
                            .arg(kind)
                            .arg(QString::fromLatin1(path))
                            .toUtf8());
    }
    std::unique_ptr<TSoundsPage> m_page;

private Q_SLOTS:
    void init() { m_page = std::make_unique<TSoundsPage>(); }
    void cleanup()
    {
        m_page.reset();
        ConfigRoot.reset();
    }

    void applySettingsShowsTheDocument_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("bell");
        QTest::addColumn<int>("kindAfter");
        QTest::newRow("none") << 0 << 0 << "NoneSoundRadio"
                              << ""
                              << "" << 0;
        QTest::newRow("ring") << 1 << 1 << "RingSoundRadio"
                              << "/s/r.wav"
                              << "" << 1;
        QTest::newRow("bell") << 0 << 2 << "BellSoundRadio"
                              << ""
                              << "/s/r.wav" << 2;
        QTest::newRow("unknown kind becomes none") << 1 << 7 << "NoneSoundRadio"
                                                   << ""
                                                   << "" << 0;
    }
    void applySettingsShowsTheDocument()
    {
        QFETCH(int, tick);
        QFETCH(int, kind);
        QFETCH(QString, radio);
        QFETCH(QString, ring);
        QFETCH(QString, bell);
        QFETCH(int, kindAfter);
        Load(tick, kind, "/s/r.wav");
        m_page->ApplySettings();
        QCOMPARE(W<QCheckBox>("TickEverySecondCB")->isChecked(), tick != 0);
        QVERIFY(W<QRadioButton>(radio.toLatin1().constData())->isChecked());
        QCOMPARE(W<QLineEdit>("RingEdit")->text(), ring);
        QCOMPARE(W<QLineEdit>("BellEdit")->text(), bell);
        QCOMPARE(W<QPushButton>("RingButton")->isEnabled(), kind == 1);
        QCOMPARE(W<QPushButton>("BellButton")->isEnabled(), kind == 2);
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->Kind(), kindAfter);
    }

    void anEmptyPathStillShowsTheChosenKind()
    {
        Load(0, 1, "");
        m_page->ApplySettings();
        QVERIFY(W<QRadioButton>("RingSoundRadio")->isChecked());
        QVERIFY(W<QLineEdit>("RingEdit")->text().isEmpty());
    }

    void controlsWriteTheDocumentAtOnce()
    {
        Load(0, 0, "");
        m_page->ApplySettings();
        W<QCheckBox>("TickEverySecondCB")->click();
        QCOMPARE(ConfigRoot->Sounds()->TickEverySecond(), 1);
        W<QRadioButton>("BellSoundRadio")->click();
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->Kind(), 2);
        QVERIFY(W<QPushButton>("BellButton")->isEnabled());
        QVERIFY(!W<QPushButton>("RingButton")->isEnabled());
        QVERIFY(W<QLineEdit>("RingEdit")->palette().color(QPalette::Base) !=
                W<QLineEdit>("BellEdit")->palette().color(QPalette::Base));
        W<QRadioButton>("NoneSoundRadio")->click();
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->Kind(), 0);
    }

    void ringAndBellShareOneFile()
    {
        Load(0, 1, "/old.wav");
        m_page->ApplySettings();
        QString startedIn;
        m_page->SetFileChooser([&](QWidget *, const QString &folder) {
            startedIn = folder;
            return QStringLiteral("/sounds/new.wav");
        });
        W<QPushButton>("RingButton")->click();
        QVERIFY(startedIn.endsWith(QStringLiteral("Sound")));
        QCOMPARE(W<QLineEdit>("RingEdit")->text(), QStringLiteral("/sounds/new.wav"));
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->FilePath(),
                 QStringLiteral("/sounds/new.wav"));
        // Switching to the bell moves no file name, but the bell plays the same file.
        W<QRadioButton>("BellSoundRadio")->click();
        QVERIFY(W<QLineEdit>("BellEdit")->text().isEmpty());
        QCOMPARE(W<QLineEdit>("BellEdit")->placeholderText(), QStringLiteral("/sounds/new.wav"));
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->FilePath(),
                 QStringLiteral("/sounds/new.wav"));
        // Cancelling the file dialog changes nothing.
        m_page->SetFileChooser([](QWidget *, const QString &) { return QString(); });
        W<QPushButton>("BellButton")->click();
        QCOMPARE(ConfigRoot->Sounds()->SoundEveryHour()->FilePath(),
                 QStringLiteral("/sounds/new.wav"));
    }
};

QTEST_MAIN(SoundsPageTest)
#include "SoundsPageTest.moc"
