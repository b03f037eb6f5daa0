#include "app/HelpF.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {

struct TTopic {
    const char *File;
    const char *Title;
};

const TTopic TopicList[] = {
    {"What_is_Brisken.htm", QT_TRANSLATE_NOOP("THelpForm", "What is Brisken?")},
    {"Work_Timer_Screen.htm", QT_TRANSLATE_NOOP("THelpForm", "Work Timer")},
    {"Alarms_Screen.htm", QT_TRANSLATE_NOOP("THelpForm", "Alarms")},
    {"World_Time_Screen.htm", QT_TRANSLATE_NOOP("THelpForm", "World Time")},
    {"Sounds_Screen.htm", QT_TRANSLATE_NOOP("THelpForm", "Classic Sounds")},
    {"Time_Sync_Screen.htm", QT_TRANSLATE_NOOP("THelpForm", "Time Synchronization")},
    {"Config.htm", QT_TRANSLATE_NOOP("THelpForm", "Configuration")},
    {"Several_Computers.htm", QT_TRANSLATE_NOOP("THelpForm", "Several Computers")},
    {"Your_Desktop.htm", QT_TRANSLATE_NOOP("THelpForm", "Your Desktop")},
};

// Said above the topics where the windows speak another language than the help.
const char LanguageNote[] = QT_TRANSLATE_NOOP(
    "THelpForm", "The help is not yet translated into your language: its topics are in English.");

} // namespace

const QStringList &THelpForm::Topics()
{
    static const QStringList topics = [] {
        QStringList t;
        for (const TTopic &topic : TopicList)
            t << QLatin1String(topic.File);
        return t;
    }();
    return topics;
}

THelpForm::THelpForm(QString helpDir, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_helpDir(std::move(helpDir))
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(tr("Brisken Help"));
    setWindowIcon(QIcon(QStringLiteral(":/brisken/help.svg")));
    resize(900, 640);
}

void THelpForm::MakeContent()
{
    // Made when first shown: most runs never open the help.
    if (m_browser)
        return;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("HelpTopics"));
    m_list->setAccessibleName(tr("Topics"));
    for (const TTopic &topic : TopicList) {
        auto *item = new QListWidgetItem(tr(topic.Title), m_list);
        item->setData(Qt::UserRole, QLatin1String(topic.File));
    }
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({m_helpDir});
    // A translated program whose help is English says so instead of switching
    // language unannounced.
    auto *note = new QLabel(tr(LanguageNote), this);
    note->setObjectName(QStringLiteral("HelpLanguageNote"));
    note->setWordWrap(true);
    note->setMargin(6);
    note->setVisible(note->text() != QLatin1String(LanguageNote));
    auto *page = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(note);
    pageLayout->addWidget(m_browser, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(page);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 700});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_browser->setSource(QUrl::fromLocalFile(m_helpDir + item->data(Qt::UserRole).toString()));
    });
    // Links between topics keep the list in step with the page shown.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        const QString file = QFileInfo(url.toLocalFile()).fileName();
        for (int i = 0; i < m_list->count(); ++i)
            if (m_list->item(i)->data(Qt::UserRole).toString() == file)
                m_list->setCurrentRow(i);
    });
}

void THelpForm::ShowTopic(const QString &topic)
{
    const QString path = m_helpDir + topic;
    if (!QFileInfo(path).isFile())
        return;
    MakeContent();
    m_browser->setSource(QUrl::fromLocalFile(path));
    showMaximized();
    raise();
    activateWindow();
}

void THelpForm::keyPressEvent(QKeyEvent *event)
{
    // A help window is read and put away: Escape closes it as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString THelpForm::CurrentTopic() const
{
    return m_browser ? QFileInfo(m_browser->source().toLocalFile()).fileName() : QString();
}

void THelpForm::ShowTopic(QWidget *from, const QString &topic)
{
    // The help belongs to the window that asked for it: a dialog modal to its
    // parent then does not block it, and the window manager keeps the two
    // together. Only the native window gets the owner, so a dialog that goes
    // does not take the help window with it.
    QWidget *owner = from ? from->window() : nullptr;
    if (owner && owner != this && owner->windowHandle()) {
        winId();
        if (windowHandle()->transientParent() != owner->windowHandle()) {
            hide(); // the window manager reads the owner when the window is mapped
            windowHandle()->setTransientParent(owner->windowHandle());
        }
    }
    ShowTopic(topic);
}
