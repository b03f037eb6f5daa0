#pragma once

#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRect>
#include <QString>

class QDialog;
class QPainter;
class QWidget;

/// Window helpers shared by the main window and every tool's windows.

/// The primary screen's work area: the screen minus panels and docks.
QRect WorkArea();

/// Places `dialog` over the centre of `window`, inside the work area's right
/// and bottom edges. Every dialog and secondary window is placed so each time
/// it is shown (TDialogFrame does it for the dialogs).
void CenterOver(QWidget *dialog, const QWidget *window);

/// Moves `window` into the work area without changing its size.
void ClampToWorkArea(QWidget *window);

/// Gives the keyboard focus to the first control in `area` that Tab reaches
/// (shown and enabled), so that a keyboard user starts there and sees it.
void FocusFirstControl(QWidget *area);

/// Draws the style's focus frame around `rect` with `painter`, which paints
/// `widget` (a control that draws itself shows its focus so).
void DrawFocusFrame(QPainter &painter, const QWidget *widget, const QRect &rect);

/// Restores the placement of `window` kept under `key` in the per-user
/// settings store (size, position, maximised), then keeps it in the work area.
void LoadFormPos(const QString &key, QWidget *window);
/// Stores the placement of `window` under `key` (its normal size when maximised).
void SaveFormPos(const QString &key, QWidget *window, bool savePosition);

/// Runs `dialog` modal to its own window only (its parent's), never to the
/// whole program: windows of their own, such as a ringing alarm or the help,
/// stay usable while it is open. Returns the dialog's result.
int ExecModalToOwner(QDialog &dialog);
/// An open-file dialog modal to `owner`'s window only; the chosen file's full
/// path, or empty when the user cancels.
QString ChooseOpenFile(QWidget *owner, const QString &caption, const QString &folder,
                       const QString &filter);
/// A folder dialog modal to `owner`'s window only, starting at `folder`; the
/// chosen folder, or empty when the user cancels.
QString ChooseFolder(QWidget *owner, const QString &caption, const QString &folder);
/// A save-file dialog modal to `owner`'s window only, starting at `path`; it
/// asks before replacing a file. The chosen path, or empty when the user cancels.
QString ChooseSaveFile(QWidget *owner, const QString &caption, const QString &path,
                       const QString &filter);

/// A message box modal to `parent`'s window only; the button pressed.
QMessageBox::StandardButton
MessageModalToOwner(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                    const QString &text, QMessageBox::StandardButtons buttons,
                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

/// A box over `parent` titled "Error" with an error icon and one OK button,
/// modal to `parent`'s window only.
void ShowErrorBox(QWidget *parent, const QString &text);

/// Reads one of the program's own PNG pictures. The toolkit's plain loader
/// first asks every image plugin whether it wants the file, loading them all
/// (and their libraries); the program's pictures are all PNG, which the
/// toolkit reads itself. A null image when the file is missing or damaged.
/// With a device pixel ratio above 1 (a screen scaled to 150 or 200 %) the
/// picture drawn at twice the size ("name@2x.png") is taken where there is
/// one, with its ratio set, so that it is shown sharp at the same size.
QImage ReadPngImage(const QString &path, qreal devicePixelRatio = 1.0);
QPixmap ReadPngPixmap(const QString &path, qreal devicePixelRatio = 1.0);

/// Hands a web address or a file to the desktop's default handler; failures stay silent.
void ShellOpen(const QString &address);
