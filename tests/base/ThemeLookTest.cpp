// The program's style: the pictures the toolkit would load at start are drawn
// without waking the image plugins, and look as the toolkit draws them.
#include "base/components/ThemeF.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QMainWindow>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool ImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class ThemeLookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First, while nothing else in the process has loaded a picture.
    void startingWindowsLoadNoImagePlugin()
    {
        QVERIFY(!ImagePluginLoaded());
        QVERIFY(ApplyThemeLook(0));
        QMainWindow window;
        auto *bar = new QToolBar(QStringLiteral("Bar"), &window);
        bar->addAction(QStringLiteral("One"));
        window.addToolBar(Qt::LeftToolBarArea, bar);
        auto *box = new QGroupBox(QStringLiteral("Frame"));
        box->setLayout(new QVBoxLayout);
        window.setCentralWidget(box);
        window.resize(300, 200);
        (void)window.grab(); // painted as on screen
        QVERIFY(!ImagePluginLoaded());
        QVERIFY(!QApplication::style()
                     ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                     .pixmap(16, 16)
                     .isNull());
        QVERIFY(!QApplication::style()
                     ->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)
                     .pixmap(16, 16)
                     .isNull());
    }

    // A navigation bar too short for its buttons shows the rest behind its
    // overflow button, in every look: the button must show its arrows.
    void overflowButtonIsSeenInEveryLook()
    {
        for (int theme = 0; theme < 4; ++theme) {
            QVERIFY(ApplyThemeLook(theme));
            QMainWindow window;
            auto *bar = new QToolBar(QStringLiteral("Bar"), &window);
            bar->setObjectName(QStringLiteral("TheTBXToolbar"));
            bar->setIconSize(QSize(32, 32));
            bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            for (int i = 0; i < 12; ++i)
                bar->addAction(QStringLiteral("Page %1").arg(i));
            window.addToolBar(Qt::LeftToolBarArea, bar);
            window.setCentralWidget(new QWidget);
            window.resize(400, 240);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY(overflow);
            QTRY_VERIFY(overflow->isVisible());
            const QImage face = overflow->grab().toImage();
            int dark = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    dark += qGray(face.pixel(x, y)) < 110 ? 1 : 0;
            QVERIFY2(dark >= 6, qPrintable(ThemeName(theme)));
        }
    }

    void groupBoxFramesAsTheToolkitDrawsThem_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkable");
        for (int theme : {0, 1, 3}) {
            const QByteArray name = ThemeName(theme).toLatin1();
            QTest::newRow(QByteArray(name + " titled").constData())
                << theme << QStringLiteral("Sound") << false;
            QTest::newRow(QByteArray(name + " untitled").constData())
                << theme << QString() << false;
            QTest::newRow(QByteArray(name + " checkable").constData())
                << theme << QStringLiteral("On") << true;
        }
    }

    void groupBoxFramesAsTheToolkitDrawsThem()
    {
        QFETCH(int, theme);
        QFETCH(QString, title);
        QFETCH(bool, checkable);
        QVERIFY(ApplyThemeLook(theme));
        QGroupBox box(title);
        box.setCheckable(checkable);
        box.resize(160, 90);
        const QImage ours = box.grab().toImage();
        // The same look with the toolkit's own Fusion style underneath.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage toolkit = box.grab().toImage();
        QVERIFY(ApplyThemeLook(2)); // so that the next row sets its look afresh
        QCOMPARE(ours, toolkit);
        // And a frame was drawn at all: its bottom edge differs from the window.
        const QColor window = box.palette().color(QPalette::Window);
        bool edge = false;
        for (int x = 10; x < 150 && !edge; ++x)
            edge = ours.pixelColor(x, ours.height() - 1) != window;
        QVERIFY(edge);
    }
};

QTEST_MAIN(ThemeLookTest)
#include "ThemeLookTest.moc"
