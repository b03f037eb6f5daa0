#pragma once

#include <QObject>

#include <optional>

/// Whether the desktop shows a notification area (system tray) now, and when
/// that changes: an X11 tray host that starts or ends, a StatusNotifier host
/// that appears or goes on the session bus. Without one, the window is the
/// only way back to the program.
class TTrayWatch : public QObject {
    Q_OBJECT
public:
    explicit TTrayWatch(QObject *parent = nullptr);

    bool Available() const { return m_available; }

    /// Tests: what the desktop is said to answer (std::nullopt: its real
    /// answer), for the watches made from now on and at their next Recheck.
    static void SetOverride(std::optional<bool> available);

public Q_SLOTS:
    /// Looks again; Changed follows a change.
    void Recheck();

Q_SIGNALS:
    void Changed(bool available);

private Q_SLOTS:
    /// Each change notice only says "look again": the answer is the toolkit's,
    /// which updates its own view first, so the look waits for the event loop.
    void RecheckLater();

private:
    static bool AskDesktop();

    bool m_available = false;
};
