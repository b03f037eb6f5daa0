#pragma once

#include "base/ClockU.h"
#include "config/ConfigU.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `action` on the modal window once it is open (exec() blocks the test).
inline void WhenModal(std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModal(action);
            return;
        }
        action(modal);
    });
}

/// A document with projects for the window tests.
inline IXMLProjectType AddTestProject(const QString &title, int kind, int status, int worked,
                                      int total)
{
    IXMLProjectType p = ConfigRoot->WorkTime()->Add();
    p->SetTitle(title);
    p->SetKind(kind);
    p->SetMouseActivity(0);
    p->SetKeybActivity(0);
    p->SetStatus(status);
    p->SetTimeWorked(worked);
    p->SetTimeNow(total);
    return p;
}
