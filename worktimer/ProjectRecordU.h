#pragma once

// A work timer's fields and its recorded sessions as typed records. Reading
// never raises: a hand-edited or damaged file must not stop the counting.

#include "config/ConfigU.h"

#include <QString>

#include <optional>

/// How a work timer starts and stops. Stored as 0 or 1; any other number
/// counts as automatic, as the file has always been read.
enum class TProjectKind { Manual = 0, Automatic = 1 };
/// Whether a work timer counts now. Stored as 0 or 1; any other number counts
/// as running.
enum class TProjectStatus { Stopped = 0, Running = 1 };

TProjectKind ProjectKindOf(int stored);
TProjectStatus ProjectStatusOf(int stored);

/// The fields of a `Project` element.
struct TProjectRecord {
    QString Title;
    TProjectKind Kind = TProjectKind::Manual;
    bool MouseActivity = false;
    bool KeybActivity = false;
    TProjectStatus Status = TProjectStatus::Stopped;
    int TimeWorked = 0; // seconds of the current session
    int TimeNow = 0;    // seconds in all
    bool Automatic() const { return Kind == TProjectKind::Automatic; }
    bool Running() const { return Status == TProjectStatus::Running; }
    bool operator==(const TProjectRecord &) const = default;
};

/// Reads a project. A missing, empty or non-numeric value reads as its
/// field's default above (manual, off, stopped, 0); the first such failure's
/// message goes to `firstError`.
TProjectRecord ReadProject(TXMLProjectType &project, QString *firstError = nullptr);

void WriteProjectKind(TXMLProjectType &project, TProjectKind kind);
void WriteProjectStatus(TXMLProjectType &project, TProjectStatus status);

/// A recorded work session; a time that cannot be read is left empty.
struct TSessionRecord {
    std::optional<TDateTime> Started;
    std::optional<TDateTime> Finished;
};

/// Reads a session; the first unreadable time's message goes to `firstError`.
TSessionRecord ReadSession(TXMLASessionType &session, QString *firstError = nullptr);
