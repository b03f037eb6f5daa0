#pragma once

#include "base/DataFileU.h"

#include <QPointer>

class QWidget;

/// The data file's message boxes. An autosave error shows without waiting, so
/// the tick goes on and Exit still works while the box is open; an error of
/// the save on Exit waits for OK; when a signal or the session's end asks the
/// program to go, nobody is there to answer, so the error goes to stderr.
class TDataFileBoxes : public TDataFileHost {
public:
    enum class TMode { Running, InteractiveExit, UnattendedExit };

    void ShowErrorBox(const QString &text) override;
    void ShowFatalError(const QString &text) override;

    void SetMode(TMode mode) { m_mode = mode; }
    TMode Mode() const { return m_mode; }
    /// The window the boxes belong to (the main window, once it exists).
    void SetParentWindow(QWidget *window) { m_parent = window; }

private:
    TMode m_mode = TMode::Running;
    QPointer<QWidget> m_parent;
};

/// The save of the exit steps, its error told as `interactive` says.
void SaveDataForExit(TDataFile &dataFile, TDataFileBoxes &boxes, bool interactive);
