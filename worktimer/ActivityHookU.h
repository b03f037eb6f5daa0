#pragma once

// The program's input activity watch: the main window names itself, starts the
// watch at creation and ends it first thing at exit. Reports reach the
// activity state on the main window's thread.

#include "worktimer/ActivitySourceU.h"
#include "worktimer/InputActivityU.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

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

    /// How long a watch that found no working source waits before it tries again:
    /// a session service may start after the program (early autostart).
    static constexpr std::uint32_t RetryIntervalMs = 30000;

    /// The object in whose thread and lifetime the activity reports are handled.
    void SetMainWindow(QObject *mainWindow);
    /// Starts the first source that works here; false when none does, and then
    /// RetryHook tries again every RetryIntervalMs until UnsetHook.
    bool SetHook();
    /// Stops the reports and the retries.
    void UnsetHook();
    /// Called by the main tick: while the watch is wanted and nothing watches,
    /// tries the sources again once RetryIntervalMs have passed since the last
    /// try. SourceChanged follows a success.
    void RetryHook();
    /// Lets a source that samples take its sample; the main tick calls it.
    void PollActivity();
    /// What watches the input now, or empty when nothing does.
    QString SourceDescription() const;
    /// False when what watches sees only idle time and cannot tell mouse from
    /// keyboard (or when nothing watches).
    bool TellsKindsApart() const;

    /// When the user last used the mouse and the keyboard.
    const TInputActivity &Activity() const { return m_activity; }
    /// After a sleep: input from before it is not recent.
    void ForgetActivity() { m_activity.ForgetActivity(); }

    /// Replaces the sources tried from the next SetHook on (tests give a fake).
    void SetSourceFactory(TActivitySourceFactory candidates);

Q_SIGNALS:
    /// A retry found a working source: what SourceDescription gives has changed.
    void SourceChanged();

private:
    bool StartFirstWorking();
    void StopSource();

    TActivitySourceFactory m_candidates;
    TInputActivity m_activity;
    QPointer<QObject> m_mainWindow;
    std::unique_ptr<TActivitySource> m_source;
    bool m_wanted = false;
    std::uint32_t m_lastTry = 0;
};
