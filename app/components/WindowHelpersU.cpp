/*
 * Keeps the main window and the help handler in file-wide variables, so that dialogs are placed,
 * errors shown and help opened without knowing the main window's class. SetMainForm and
 * SetHelpHandler fill them; until then centring and help do nothing, and an error box has no
 * parent.
 */
#include "app/components/WindowHelpersU.h"

#include "app/PlacementU.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace {

// Turns null by itself when the form is destroyed, so MainForm() doesn't return a dangling
// pointer.
QPointer<QWidget> g_mainForm;
std::function<void(QWidget *, const QString &)> g_helpHandler;

} // namespace

QWidget *MainForm()
{
    return g_mainForm;
}

void SetMainForm(QWidget *form)
{
    g_mainForm = form;
}

QRect WorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, a fixed area still gives the placement code a rectangle to work with.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CenterOverMainForm(QWidget *dialog)
{
    const QWidget *main = MainForm();
    if (!main || !dialog)
        return;
    // The main window's last known place counts even while it hides in the tray.
    const QPoint at =
        CenterOverRect(main->frameGeometry(), dialog->frameGeometry().size(), WorkArea());
    dialog->move(at);
}

void ClampToWorkArea(QWidget *window)
{
    const QRect r = ClampRectToWorkArea(window->frameGeometry(), WorkArea());
    if (r.topLeft() != window->frameGeometry().topLeft())
        window->move(r.topLeft());
}

void ShowErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QObject::tr("Error"), text, QMessageBox::Ok, MainForm());
    box.exec();
}

void ShowHelpTopic(QWidget *owner, const QString &topic)
{
    if (g_helpHandler)
        g_helpHandler(owner, topic);
}

void SetHelpHandler(std::function<void(QWidget *, const QString &)> handler)
{
    g_helpHandler = std::move(handler);
}

void ShellOpen(const QString &address)
{
    // Text without a scheme is accepted too: a bare host name becomes a web address, an absolute
    // path a file address.
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
