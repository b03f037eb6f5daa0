/*
 * Gathers what windows and dialogs share: placing them on the screen, running them modally,
 * keeping their placement between runs and reading PNG pictures. The placing functions measure
 * with the window frame and take their limits from WorkArea. The file choosers and message boxes
 * run through ExecModalToOwner, which sets how much of the program they block. LoadFormPos and
 * SaveFormPos are a pair that must agree on the settings key and on what the stored rectangle
 * means.
 */
#include "base/components/WindowHelpersF.h"

#include "base/FormPosU.h"
#include "base/PlacementU.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <QWidget>

QRect WorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a fixed size stands in, so callers can calculate with a rectangle that is
    // not empty.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CenterOver(QWidget *dialog, const QWidget *window)
{
    if (!window || !dialog || window == dialog)
        return;
    // The window's last known place counts even while it hides in the tray.
    const QPoint at =
        CenterOverRect(window->frameGeometry(), dialog->frameGeometry().size(), WorkArea());
    // move() positions the frame's corner, which is why the frame's size, title bar included, went
    // into the calculation.
    dialog->move(at);
}

void ClampToWorkArea(QWidget *window)
{
    const QRect r = ClampRectToWorkArea(window->frameGeometry(), WorkArea());
    // Just the corner is taken from the result, so the size stays as it is, and a window already
    // inside is not moved.
    if (r.topLeft() != window->frameGeometry().topLeft())
        window->move(r.topLeft());
}

void FocusFirstControl(QWidget *area)
{
    // The focus chain is a ring through the entire window, so the walk ends on coming back to
    // `area`, and widgets outside it have to be skipped.
    for (QWidget *w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        // isVisibleTo() also accepts controls of an area that is not on screen yet. The bit test
        // accepts StrongFocus, which includes TabFocus, but not ClickFocus. If nothing fits, the
        // focus stays where it was.
        if (area->isAncestorOf(w) && w->isVisibleTo(area) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DrawFocusFrame(QPainter &painter, const QWidget *widget, const QRect &rect)
{
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    // Set after initFrom(), which fills in the widget's full rectangle.
    option.rect = rect;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
}

int ExecModalToOwner(QDialog &dialog)
{
    // Must come before exec(), which would otherwise make the dialog block the whole application.
    // exec() runs its own event loop, so other code can run before this function returns.
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &folder,
                       const QString &filter)
{
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The second test guards constFirst(), which needs a list that is not empty.
    if (ExecModalToOwner(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString ChooseFolder(QWidget *owner, const QString &caption, const QString &folder)
{
    QFileDialog dialog(owner, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (ExecModalToOwner(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &path,
                       const QString &filter)
{
    QFileDialog dialog(owner, caption, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // `path` names a file, so this puts its name in the dialog as the suggestion.
    dialog.selectFile(path);
    if (ExecModalToOwner(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QMessageBox::StandardButton MessageModalToOwner(QWidget *parent, QMessageBox::Icon icon,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    ExecModalToOwner(box);
    // Reads the button from the box itself. Closing it with Escape counts as its escape button
    // where it has one.
    return box.standardButton(box.clickedButton());
}

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QObject::tr("Error"), text, QMessageBox::Ok, parent);
    ExecModalToOwner(box);
}

void ShellOpen(const QString &address)
{
    // Accepts loose input: an absolute path becomes a file URL and a bare host name gets a web
    // scheme. Empty text gives an invalid URL and nothing is opened.
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void LoadFormPos(const QString &key, QWidget *window)
{
    QSettings settings(FormPosOrganisation(key), FormPosApplication(key));
    const TFormPlacement p = ReadFormPlacement(settings);
    // A stored position counts only together with a size. The normal rectangle is set before
    // maximising, so that leaving the maximised state returns to it.
    if (p.HasSize) {
        window->resize(p.Normal.size());
        if (p.HasPosition)
            window->move(p.Normal.topLeft());
        if (p.Maximized)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    ClampToWorkArea(window);
}

void SaveFormPos(const QString &key, QWidget *window, bool savePosition)
{
    QSettings settings(FormPosOrganisation(key), FormPosApplication(key));
    TFormPlacement p;
    p.Maximized = window->isMaximized();
    // Left and Top are the frame's corner, as move() takes it; Width and Height
    // the client size, as resize() takes it. normalGeometry() is the normal
    // state's place even while maximised, so the window need not be restored first.
    const QPoint frameOffset = window->geometry().topLeft() - window->pos();
    // normalGeometry() excludes the frame, so the offset is taken off its corner. With a client
    // area at (104, 130) and a frame at (100, 100) the offset is (4, 30), and a normal corner of
    // (204, 230) is stored as (200, 200).
    if (p.Maximized) {
        const QRect normal = window->normalGeometry();
        p.Normal = QRect(normal.topLeft() - frameOffset, normal.size());
    } else {
        p.Normal = QRect(window->pos(), window->size());
    }
    WriteFormPlacement(settings, p, savePosition);
}

QImage ReadPngImage(const QString &path, qreal devicePixelRatio)
{
    const auto read = [](const QString &file) {
        QImageReader reader(file, "png");
        // Naming the format is not enough: with detection left on, the reader may still try other
        // handlers.
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    };
    if (devicePixelRatio > 1.0 && path.endsWith(QLatin1String(".png"))) {
        QImage doubled = read(path.chopped(4) + QStringLiteral("@2x.png"));
        if (!doubled.isNull()) {
            // The ratio is 2 even on a screen scaled to 150 %, since it describes the picture: 64
            // pixels show as 32 units.
            doubled.setDevicePixelRatio(2.0);
            return doubled;
        }
    }
    return read(path);
}

QPixmap ReadPngPixmap(const QString &path, qreal devicePixelRatio)
{
    // Pixmaps need a running GUI application; a null image gives a null pixmap.
    return QPixmap::fromImage(ReadPngImage(path, devicePixelRatio));
}
