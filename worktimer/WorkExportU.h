#pragma once

// The exchange forms of recorded work: the timesheet as CSV (RFC 4180) and the
// sessions as iCalendar events (RFC 5545), for spreadsheets and calendars.

#include "worktimer/WorkReportU.h"

#include <QByteArray>
#include <QString>

/// An iCalendar TEXT value (RFC 5545 3.3.11): backslash, semicolon, comma
/// and line breaks escaped.
QString IcsText(const QString &text);
/// Appends a content line, CRLF-ended and folded at 75 octets without
/// splitting a UTF-8 sequence.
void AppendIcsLine(QByteArray &out, const QString &line);

/// RFC 4180 field: quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString &text);

/// The timesheet: a header (Project, each column's ISO date or yyyy-MM,
/// Adjustments, Total), a row per project and a Total row, times as h:mm:ss
/// so that the sums stay exact; lines end in CRLF.
QString TimesheetCsv(const TReport &report, const QStringList &projects);

/// A VCALENDAR with one VEVENT per session: the project as SUMMARY, start and
/// end as UTC times, a stable UID; CRLF lines folded at 75 octets.
QByteArray SessionsICalendar(const std::vector<TWorkSession> &sessions, const QStringList &projects,
                             TLocalTimes &times);
