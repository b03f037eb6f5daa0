#pragma once

#include "config/ConfigU.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QSystemTrayIcon;

/// The work timers in the tray: the icon's running mark, the tooltip with the
/// running timers' times, and the menu's timers to start and stop.
class TTrayTimers final : public QObject {
    Q_OBJECT
public:
    /// The timers go into `menu` before `before`; `startStop` starts or stops
    /// one as the page's button does.
    TTrayTimers(QSystemTrayIcon &tray, QMenu &menu, QAction *before, TXMLConfigType &document,
                std::function<void(const IXMLProjectType &)> startStop);

    /// Every second: the icon and the tooltip while a timer runs (and once when
    /// the last one stops), the menu's marks while it is open.
    void Refresh();
    /// The menu's timer items (the ten most recent), as they were last built.
    const QList<QAction *> &TimerActions() const { return m_actions; }

    /// The program's icon with the running mark drawn over its corner.
    static QIcon RunningIcon(const QIcon &plain);

private:
    void RebuildMenu();

    QSystemTrayIcon &m_tray;
    QMenu &m_menu;
    QAction *m_before;
    TXMLConfigType &m_document;
    std::function<void(const IXMLProjectType &)> m_startStop;
    QIcon m_plainIcon;
    QIcon m_runningIcon; ///< drawn at the first timer started
    QList<QAction *> m_actions;
    std::vector<IXMLProjectType> m_projects; ///< the timer of each action
    QAction *m_separator = nullptr;
    bool m_showingRunning = false;
    QString m_toolTip;
};
