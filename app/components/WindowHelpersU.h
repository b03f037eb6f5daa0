#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QWidget;

/// Window helpers shared by the main window and every tool's windows.

/// The main window, once it exists (dialogs are placed over it).
QWidget *MainForm();
void SetMainForm(QWidget *form);

/// The primary screen's work area: the screen minus panels and docks.
QRect WorkArea();

/// Places `dialog` over the centre of the main window, inside the work area's
/// right and bottom edges. Every dialog and secondary window calls it each
/// time it is shown (from its showEvent).
void CenterOverMainForm(QWidget *dialog);

/// Moves `window` into the work area without changing its size.
void ClampToWorkArea(QWidget *window);

/// A modal box titled "Error" with an error icon and one OK button.
void ShowErrorBox(const QString &text);

/// Opens the help window on `topic` (a file name such as "Alarms_Screen.htm").
void ShowHelpTopic(QWidget *owner, const QString &topic);
/// Installed by the main window: what ShowHelpTopic does.
void SetHelpHandler(std::function<void(QWidget *, const QString &)> handler);

/// Hands a web address or a file to the desktop's default handler; failures stay silent.
void ShellOpen(const QString &address);
