#pragma once

// The live status that panels and keys show: what runs, what rings, the next
// alarm. The running program gives it over the bus; brisken-cli reads it from
// the file when the program does not run. Its JSON form is the one of
// `brisken-cli status --json`.

#include "config/ConfigU.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TLocalTimes;

struct TStatusTimer {
    QString Title;
    qint64 SessionSeconds = 0;
    qint64 TotalSeconds = 0;
    /// When the session began (UTC milliseconds since 1970): a client counts
    /// on from there without asking again.
    qint64 StartedUtcMs = 0;
};

struct TStatusAlarm {
    QString Title;
    TDateTime At = 0; ///< local time
};

struct TRemoteStatus {
    /// False when the status was read from the file: nothing runs or rings then.
    bool ProgramRunning = true;
    std::vector<TStatusTimer> Running;
    QStringList Ringing;
    std::optional<TStatusAlarm> NextAlarm;
};

/// The status of `document` now, with the titles of the alarms ringing.
/// Read from a file (`programRunning` false) timers that the file says run
/// are listed as the program last saved them.
TRemoteStatus ReadStatus(TXMLConfigType &document, const QStringList &ringing,
                         bool programRunning = true);

/// {"program_running", "running": [{"title", "session_seconds", "total_seconds",
/// "started"}], "ringing": [{"title"}], "next_alarm": {"title", "at"}|null}; the
/// moments in ISO 8601 local time with their offset.
QJsonObject StatusToJson(const TRemoteStatus &status, TLocalTimes &times);
