#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

/// A watcher of the user's mouse and keyboard input in the whole session. It
/// reports activity with its kind (1 mouse, 2 keyboard); how often it reports
/// during continuous input is its own choice, as long as a report follows an
/// input within about a second. A source that samples reports input at its
/// moment, `agoMs` before the report: polls may be far apart, and input found
/// after a pause is not fresh.
class TActivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Starts watching; false when the facility is not available here.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    /// What the source watches, for the user ("X11 input events").
    virtual QString Description() const = 0;
    /// Called when the watch wants a sample (every second while automatic
    /// timers run, else seldom): sources that sample rather than listen check here.
    virtual void Poll() {}
    /// False for a source that sees only the session's idle time and so
    /// reports every input as both kinds.
    virtual bool TellsKindsApart() const { return true; }

Q_SIGNALS:
    void Activity(int kind, std::uint32_t agoMs = 0);
    /// There has been no input of any kind for `idleMs` up to now. Corrects an
    /// earlier report that could only say "recently" (an event-only source that
    /// learns the exact moment when the user stops).
    void Idle(std::uint32_t idleMs);
};
