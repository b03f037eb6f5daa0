#pragma once

#include <QString>

class QWidget;

/// Shows the program's help topics. The shell's help window implements it and
/// hands it to every page and dialog that has a help button.
class THelpViewer {
public:
    virtual ~THelpViewer() = default;
    /// Opens `topic` (a file name such as "Alarms_Screen.htm") for the window `from`.
    virtual void ShowTopic(QWidget *from, const QString &topic) = 0;
};
