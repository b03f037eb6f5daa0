#include "app/FormPosF.h"

#include "app/FormPosU.h"
#include "app/components/WindowHelpersU.h"

#include <QSettings>
#include <QWidget>

void TFormPos::LoadFormPos(const QString &key, QWidget *window)
{
    QSettings settings(FormPosOrganisation(key), FormPosApplication(key));
    const TFormPlacement p = ReadFormPlacement(settings);
    if (p.HasSize) {
        window->resize(p.Normal.size());
        if (p.HasPosition)
            window->move(p.Normal.topLeft());
        if (p.Maximized)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    ClampToWorkArea(window);
}

void TFormPos::SaveFormPos(const QString &key, QWidget *window, bool savePosition)
{
    QSettings settings(FormPosOrganisation(key), FormPosApplication(key));
    TFormPlacement p;
    p.Maximized = window->isMaximized();
    // Left and Top are the frame's corner, as move() takes it; Width and Height
    // the client size, as resize() takes it. normalGeometry() is the normal
    // state's place even while maximised, so the window need not be restored first.
    const QPoint frameOffset = window->geometry().topLeft() - window->pos();
    if (p.Maximized) {
        const QRect normal = window->normalGeometry();
        p.Normal = QRect(normal.topLeft() - frameOffset, normal.size());
    } else {
        p.Normal = QRect(window->pos(), window->size());
    }
    WriteFormPlacement(settings, p, savePosition);
}
