#pragma once

// Work sessions shared between one person's computers through a folder that a
// syncer (Syncthing, Nextcloud, a network share) keeps the same everywhere.
// Each computer writes only its own file there and reads the others': one
// writer per file, so nothing is ever merged over.
//
// A computer's file, "<name>.brisken.jsonl", is JSON Lines: a header line
// {"brisken_sessions": 1, "computer", "installation"}, then one line
// per session {"id", "timer", "start", "end", "seconds"} and per adjustment
// {"id", "timer", "at", "adjustment"}, moments in ISO 8601 with their UTC
// offset. Ids are kept in the document (the `id` attribute of a session or
// an adjustment), so a record keeps its id through edits.

#include "config/ConfigU.h"

#include <QString>
#include <QStringList>

#include <vector>

/// A session or an adjustment of another computer, in this computer's local time.
struct TSharedRecord {
    QString Id;
    QString Computer;
    QString Timer; ///< the title, as the other computer shows it
    bool Adjustment = false;
    TDateTime Started = 0;  ///< a session's start, or an adjustment's moment
    TDateTime Finished = 0; ///< a session's end
    qint64 Seconds = 0;     ///< an adjustment's change
};

/// The shared folder as read: the other computers' records (each id once,
/// conflict copies merged; by computer, then in the order of time), their
/// names, and what could not be read.
struct TSharedFolder {
    std::vector<TSharedRecord> Records;
    QStringList Computers;
    /// One line each: a damaged file skipped, this computer's name used by
    /// another installation.
    QStringList Problems;
};

/// The file of `computer` in the shared folder.
QString SharedFileName(const QString &computer);

/// Why `name` cannot name a computer in the shared folder (empty, a path
/// separator, a control character, a leading dot, longer than 64); empty when it can.
QString ComputerNameProblem(const QString &name);

/// Gives every session and adjustment of `workTime` that has none a new id;
/// true when one was given (the document changed).
bool EnsureRecordIds(TXMLWorkTimeType &workTime);

/// A digest of every session and adjustment as the document holds them, and
/// of the zone they are read in: an equal digest means an equal file and equal
/// calendar events, found at a fraction of the cost of forming them (a
/// running timer saves every minute).
QByteArray WorkRecordsDigest(TXMLWorkTimeType &workTime);

/// This computer's file: every session and adjustment of every timer (give
/// them ids first, EnsureRecordIds).
QByteArray SharedSessionsBytes(TXMLWorkTimeType &workTime, const QString &computer,
                               const QString &installation);

/// Writes this computer's file into `folder` atomically, unless the file there
/// is another installation's (two computers of one name): then nothing is
/// written and the problem is returned. Empty when written.
QString WriteSharedSessions(const QString &folder, TXMLWorkTimeType &workTime,
                            const QString &computer, const QString &installation);

/// Reads the other computers' files of `folder`. This computer's own file and
/// its conflict copies are not read, but one written by another installation
/// under this computer's name is told as a problem (unless `installation` is
/// empty: not known to the caller).
TSharedFolder ReadSharedFolder(const QString &folder, const QString &computer,
                               const QString &installation);
