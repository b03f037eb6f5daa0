#pragma once

#include "base/ClockU.h"
#include "base/components/HelpViewerF.h"
#include "config/ConfigU.h"

#include <QApplication>
#include <QStringList>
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

/// A project of `document` for the window tests.
inline IXMLProjectType AddTestProject(TXMLConfigType &document, const QString &title, int kind,
                                      int status, int worked, int total)
{
    IXMLProjectType p = document.WorkTime()->Add();
    p->SetTitle(title);
    p->SetKind(kind);
    p->SetMouseActivity(0);
    p->SetKeybActivity(0);
    p->SetStatus(status);
    p->SetTimeWorked(worked);
    p->SetTimeNow(total);
    return p;
}

/// Notes the topics asked for instead of showing them.
class TTopicsAsked : public THelpViewer {
public:
    void ShowTopic(QWidget *, const QString &topic) override { topics.append(topic); }
    QStringList topics;
};
