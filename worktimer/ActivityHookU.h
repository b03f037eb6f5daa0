#pragma once

// The program's input activity watch: the main window names itself, starts the
// watch at creation and ends it first thing at exit. Reports reach the
// activity state on the main window's thread.

#include "worktimer/ActivitySourceU.h"
#include "worktimer/InputActivityU.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

/// The sources SetHook tries, best first.
using TActivitySources = std::vector<std::unique_ptr<TActivitySource>>;
using TActivitySourceFactory = std::function<TActivitySources()>;

/// Watches the user's input with the first source that works here and keeps
/// when each kind was last seen.
class TActivityHook : public QObject {
    Q_OBJECT
public:
    /// `candidates` makes the sources to try each time the watch starts.
    explicit TActivityHook(TActivitySourceFactory candidates, QObject *parent = nullptr);
    ~TActivityHook() override;

    /// The object in whose thread and lifetime the activity reports are handled.
    void SetMainWindow(QObject *mainWindow);
    /// Starts the first source that works here; false when none does.
    bool SetHook();
    /// Stops the reports.
    void UnsetHook();
    /// Lets a source that samples take its sample; the main tick calls it.
    void PollActivity();
    /// What watches the input now, or empty when nothing does.
    QString SourceDescription() const;

    /// When the user last used the mouse and the keyboard.
    const TInputActivity &Activity() const { return m_activity; }

    /// Replaces the sources tried from the next SetHook on (tests give a fake).
    void SetSourceFactory(TActivitySourceFactory candidates);

private:
    TActivitySourceFactory m_candidates;
    TInputActivity m_activity;
    QPointer<QObject> m_mainWindow;
    std::unique_ptr<TActivitySource> m_source;
};
