/*
 * Shows a small dialog built on the frame and checks when its help image appears, what the image
 * and F1 open, and where body and button lie under given margins and spacing. A recording viewer
 * takes the place of real help, so a test reads back the topic and the widget that asked for it.
 */
#include "base/components/DialogFrameF.h"
#include "base/components/HelpViewerF.h"
#include "base/components/PageHeaderF.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps the last request only. An empty Topic means that none came since the start or the last
// clear.
class TRecordingHelp final : public THelpViewer {
public:
    void ShowTopic(QWidget *from, const QString &topic) override
    {
        From = from;
        Topic = topic;
    }
    QWidget *From = nullptr;
    QString Topic;
};

/// A dialog with two lines of text and one button.
class TTwoLines final : public TDialogFrame {
public:
    TTwoLines(const QString &topic, THelpViewer *help)
        : TDialogFrame({QStringLiteral("Title"), QStringLiteral("Subtitle"), QIcon(), topic}, help,
                       nullptr)
    {
        First = new QLabel(QStringLiteral("first"), this);
        Second = new QLabel(QStringLiteral("second"), this);
        Body()->addWidget(First);
        Body()->addWidget(Second);
        Button = AddButton(QStringLiteral("OK"), QStringLiteral("OkButton"));
    }
    using TDialogFrame::SetBodyMargins;
    using TDialogFrame::SetBodySpacing;

    QLabel *First;
    QLabel *Second;
    QPushButton *Button;
};

} // namespace

class DialogFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theHelpImageShowsOnlyWithATopicToOpen_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("topic and viewer") << "Alarms_Screen.htm" << true << true;
        QTest::newRow("no topic") << "" << true << false;
        QTest::newRow("no viewer") << "Alarms_Screen.htm" << false << false;
    }
    void theHelpImageShowsOnlyWithATopicToOpen()
    {
        QFETCH(QString, topic);
        QFETCH(bool, viewer);
        QFETCH(bool, shown);
        TRecordingHelp help;
        // The viewer is declared before the dialog, so it outlives the dialog that was given its
        // address.
        TTwoLines dialog(topic, viewer ? &help : nullptr);
        dialog.show();
        QToolButton *image = dialog.Header()->HelpImage();
        QCOMPARE(image->isVisible(), shown);
        // F1 opens the same topic, and nothing where the image is hidden.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F1);
        QCOMPARE(help.Topic, shown ? topic : QString());
        if (!shown)
            return;
        // Without this the topic left by F1 would satisfy the check on the click.
        help.Topic.clear();
        image->click();
        // The request names the dialog, not the button that was clicked.
        QCOMPARE(help.From, &dialog);
        QCOMPARE(help.Topic, topic);
    }

    void aDialogMayKeepItsOwnMarginsAndSpacing()
    {
        TTwoLines dialog(QString(), nullptr);
        dialog.SetBodyMargins({3, 4, 5, 6});
        dialog.SetBodySpacing(7);
        // The fixed size gives the far edges known places: right at 300 - 1 - 5 = 294, bottom at
        // 200 - 1 - 6 = 193. The 1 is there because QRect's right() and bottom() are the last
        // pixel inside.
        dialog.setFixedSize(300, 200);
        dialog.show();
        QCOMPARE(dialog.First->x(), 3);
        QCOMPARE(dialog.First->y(), TPageHeader::HeaderHeight + 4);
        QCOMPARE(dialog.Second->y() - dialog.First->geometry().bottom() - 1, 7);
        QCOMPARE(dialog.Button->geometry().right(), 300 - 1 - 5);
        QCOMPARE(dialog.Button->geometry().bottom(), 200 - 1 - 6);
    }
};

QTEST_MAIN(DialogFrameTest)
#include "DialogFrameTest.moc"
