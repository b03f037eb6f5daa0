#pragma once

// The live status as panels and people read it, from its JSON form (the one
// of `brisken-cli status --json`, which the program gives over the bus).

#include <QJsonObject>
#include <QString>

/// The forms of `brisken-cli status`.
enum class TStatusForm { Text, Json, Waybar, I3blocks };

/// "1:05:09": hours, minutes and seconds of a count of seconds.
QString ShortDuration(qint64 seconds);

/// The status with the running sessions `elapsedMs` later than it was read
/// (a follower counts on without asking again).
QJsonObject StatusLater(const QJsonObject &status, qint64 elapsedMs);

/// One status in `form`, ending with a line break:
/// - Text: a line per running timer, ringing alarm and the next alarm, or
///   "Nothing runs."; read from the file, it says so first.
/// - Json: the status on one line.
/// - Waybar: {"text", "tooltip", "class", "alt"} on one line; the class (and
///   alt) is "ringing", "running", "idle" or "stopped" (Brisken does not run).
/// - I3blocks: the Waybar text alone.
QString FormatStatus(const QJsonObject &status, TStatusForm form);

/// Milliseconds until what a panel shows of `status` next changes by itself
/// (a running session's next full minute), -1 when nothing runs.
qint64 MsUntilShownChange(const QJsonObject &status);
