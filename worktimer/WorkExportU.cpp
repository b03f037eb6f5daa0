/*
 * Turns a report into CSV text and a list of sessions into iCalendar bytes, both built whole in
 * memory and returned. Project titles are looked up by index and come out empty when the index is
 * out of range. Free text has to be escaped before it is joined into a line: titles pass CsvField
 * in the timesheet and IcsText in the calendar. Calendar lines then go through AppendIcsLine,
 * which encodes, folds and ends them.
 */
#include "worktimer/WorkExportU.h"

#include "base/ClockU.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cstdlib>

namespace {

// Gives -1:02:05 for -3725. The sign is taken off first, since the remainder of a negative number
// is negative and would put a minus into each field. Hours are not wrapped into days.
QString ExactTime(qint64 seconds)
{
    const qint64 a = std::llabs(seconds);
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(a / 3600)
                             .arg(a % 3600 / 60, 2, 10, QLatin1Char('0'))
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    return seconds < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

// TEXT value escaping of RFC 5545 3.3.11.
QString IcsText(const QString &text)
{
    // One pass over the characters, so an added backslash is not escaped again. Carriage returns
    // are dropped, which makes CRLF a single \n.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

// A content line folded at 75 octets without splitting a UTF-8 sequence.
void AppendIcsLine(QByteArray &out, const QString &line)
{
    // Encoded before measuring, because the limit counts octets and not characters.
    const QByteArray utf8 = line.toUtf8();
    int taken = 0;
    int limit = 75;
    while (utf8.size() - taken > limit) {
        // A cut on a continuation byte moves back to the start of its character: with a two-octet
        // character at offsets 74 and 75 the cut goes from 75 to 74. A UTF-8 character has at most
        // four octets, so the cut stays beyond taken and the loop advances.
        int cut = taken + limit;
        while (cut > taken && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        out += utf8.mid(taken, cut - taken);
        out += "\r\n ";
        taken = cut;
        limit = 74; // the leading space counts
    }
    out += utf8.mid(taken);
    out += "\r\n";
}

QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added: a "b" becomes "a ""b""".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TimesheetCsv(const TReport &report, const QStringList &projects)
{
    const QString eol = QStringLiteral("\r\n");
    QString out = QStringLiteral("Project");
    for (const QDate &c : report.Columns)
        out += QLatin1Char(',') + c.toString(report.ByMonth ? QStringLiteral("yyyy-MM")
                                                            : QStringLiteral("yyyy-MM-dd"));
    out += QStringLiteral(",Adjustments,Total") + eol;
    // The cells follow the header's columns in order, so a row needs one cell per column to stay
    // aligned.
    for (const TReportRow &row : report.Rows) {
        out += CsvField(projects.value(row.Project));
        for (qint64 cell : row.Cells)
            out += QLatin1Char(',') + ExactTime(cell);
        out += QLatin1Char(',') + ExactTime(row.Adjustments) + QLatin1Char(',') +
               ExactTime(row.Total) + eol;
    }
    out += QStringLiteral("Total");
    for (qint64 cell : report.ColumnTotals)
        out += QLatin1Char(',') + ExactTime(cell);
    out += QLatin1Char(',') + ExactTime(report.AdjustmentTotal) + QLatin1Char(',') +
           ExactTime(report.Total) + eol;
    return out;
}

QByteArray SessionsICalendar(const std::vector<TWorkSession> &sessions, const QStringList &projects,
                             TLocalTimes &times)
{
    QByteArray out;
    AppendIcsLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    AppendIcsLine(out, QStringLiteral("VERSION:2.0"));
    AppendIcsLine(out, QStringLiteral("PRODID:-//Brisken//Work sessions//EN"));
    AppendIcsLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    // Read once, so that the events of one export carry the same stamp.
    const TDateTime now = Clock().Now();
    const QString stamp = times.UtcBasic(now);
    for (const TWorkSession &s : sessions) {
        const QString title = projects.value(s.Project);
        const QString start = times.UtcBasic(s.Started);
        // The same session gives the same UID in every export, so a calendar
        // updates an event it imported before instead of doubling it.
        const QByteArray key = (title + QLatin1Char('\n') + start).toUtf8();
        // The end is not part of the key, so a session whose end was changed keeps its UID, while
        // a renamed project or a moved start gives a new one. The 24 hex digits keep 96 bits of
        // the hash.
        const QString uid = QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(24));
        AppendIcsLine(out, QStringLiteral("BEGIN:VEVENT"));
        AppendIcsLine(out, QStringLiteral("UID:%1@brisken").arg(uid));
        AppendIcsLine(out, QStringLiteral("DTSTAMP:") + stamp);
        AppendIcsLine(out, QStringLiteral("DTSTART:") + start);
        AppendIcsLine(out, QStringLiteral("DTEND:") + times.UtcBasic(s.Finished));
        AppendIcsLine(out, QStringLiteral("SUMMARY:") + IcsText(title));
        AppendIcsLine(out, QStringLiteral("TRANSP:OPAQUE"));
        AppendIcsLine(out, QStringLiteral("END:VEVENT"));
    }
    AppendIcsLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}
