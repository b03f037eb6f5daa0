#pragma once

#include "base/DataFileU.h"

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

private:
    TMode m_mode = TMode::Running;
};

/// The boxes of this run.
TDataFileBoxes &DataFileBoxes();

/// The save of the exit steps.
void SaveDataForExit(bool interactive);
