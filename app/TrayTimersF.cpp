#include "app/TrayTimersF.h"

#include "worktimer/TrayTimersU.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

#include <algorithm>

namespace {

// The sizes tray hosts ask for: their panels are 16 to 64 pixels high.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64};

} // namespace

TTrayTimers::TTrayTimers(QSystemTrayIcon &tray, QMenu &menu, QAction *before,
                         TXMLConfigType &document,
                         std::function<void(const IXMLProjectType &)> startStop)
    : QObject(&menu)
    , m_tray(tray)
    , m_menu(menu)
    , m_before(before)
    , m_document(document)
    , m_startStop(std::move(startStop))
    , m_plainIcon(tray.icon())
    , m_toolTip(tray.toolTip())
{
    connect(&m_menu, &QMenu::aboutToShow, this, &TTrayTimers::RebuildMenu);
    RebuildMenu();
    Refresh();
}

QIcon TTrayTimers::RunningIcon(const QIcon &plain)
{
    QIcon icon;
    for (const int size : IconSizes) {
        QPixmap pixmap = plain.pixmap(QSize(size, size));
        pixmap.setDevicePixelRatio(1.0);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A green disc with a white "play" triangle in the lower right corner,
        // large enough to be seen at 16 pixels.
        const qreal d = size * 0.55;
        const QRectF disc(size - d, size - d, d, d);
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 16.0)));
        painter.setBrush(QColor(0x1E, 0x9E, 0x3A));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        QPainterPath play;
        const QPointF c = disc.center();
        const qreal r = d * 0.24;
        play.moveTo(c.x() - r * 0.7, c.y() - r);
        play.lineTo(c.x() + r, c.y());
        play.lineTo(c.x() - r * 0.7, c.y() + r);
        play.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(play);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void TTrayTimers::RebuildMenu()
{
    for (QAction *a : m_actions)
        delete a;
    m_actions.clear();
    m_projects.clear();
    delete m_separator;
    m_separator = nullptr;
    const IXMLWorkTimeType workTime = m_document.WorkTime();
    for (const TTrayTimer &timer : RecentTimers(*workTime)) {
        auto *action = new QAction(timer.Record.Title, &m_menu);
        action->setObjectName(QStringLiteral("TrayTimerItem"));
        action->setCheckable(true);
        action->setChecked(timer.Record.Running());
        // An automatic timer follows its programs; the page has no button for it either.
        action->setEnabled(!timer.Record.Automatic());
        const IXMLProjectType project = timer.Project;
        connect(action, &QAction::triggered, this, [this, project] {
            if (!project->Detached())
                m_startStop(project);
            Refresh();
        });
        m_menu.insertAction(m_before, action);
        m_actions.append(action);
        m_projects.push_back(project);
    }
    if (!m_actions.isEmpty())
        m_separator = m_menu.insertSeparator(m_before);
}

void TTrayTimers::Refresh()
{
    const IXMLWorkTimeType workTime = m_document.WorkTime();
    const bool running = AnyTimerRunning(*workTime);
    if (running != m_showingRunning) {
        m_showingRunning = running;
        // Drawn at the first start: most runs never show it, and it renders
        // the picture at every tray size.
        if (running && m_runningIcon.isNull())
            m_runningIcon = RunningIcon(m_plainIcon);
        m_tray.setIcon(running ? m_runningIcon : m_plainIcon);
    }
    // Worked out only while a timer runs, and once more when the last one
    // stops; sent to the tray host only when it changed.
    const QString plain = tr("Brisken");
    if (running || m_toolTip != plain) {
        const QString toolTip = TrayToolTip(*workTime, plain);
        if (toolTip != m_toolTip) {
            m_toolTip = toolTip;
            m_tray.setToolTip(toolTip);
        }
    }
    if (!m_menu.isVisible())
        return;
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        const IXMLProjectType &project = m_projects[static_cast<size_t>(i)];
        if (!project->Detached())
            m_actions[i]->setChecked(ReadProject(*project).Running());
    }
}
