/*
 * Turns the raw bytes into physical lines, joins the folded ones, then walks the result to note
 * component borders and fill one map per event. Breaks of the line form are collected in Errors
 * and parsing goes on, so one run can report several of them.
 */
#pragma once

// Reads an iCalendar text back the way a calendar program does, checking the
// line form on the way: CRLF endings, at most 75 octets a line, folds undone.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

struct TParsedICalendar {
    QStringList Errors;                         ///< each break of the line form found
    QStringList Components;                     ///< BEGIN/END names in order
    std::vector<QMap<QString, QString>> Events; ///< each VEVENT's properties, values unescaped
};

inline QString UnescapeICalendarText(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash gives way to the character after it: \n and \N become a line break, while \,
        // becomes a plain comma. A backslash at the very end has nothing to escape and is kept.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar c = value[++i];
            out += c == QLatin1Char('n') || c == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : c;
        } else {
            out += value[i];
        }
    }
    return out;
}

inline TParsedICalendar ParseICalendar(const QByteArray &text)
{
    TParsedICalendar parsed;
    if (!text.endsWith("\r\n"))
        parsed.Errors << QStringLiteral("does not end in CRLF");
    // Splitting after the final LF leaves an empty last piece, which is dropped so that it isn't
    // taken for a line.
    QList<QByteArray> raw = text.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QList<QByteArray> lines;
    for (QByteArray line : raw) {
        if (!line.endsWith('\r'))
            parsed.Errors << QStringLiteral("a line without CR");
        line.chop(1);
        // Measured without the line ending and in bytes, not characters: 75 passes, 76 is
        // reported.
        if (line.size() > 75)
            parsed.Errors << QStringLiteral("a line of %1 octets").arg(line.size());
        // Folds are undone on bytes, before decoding, so a UTF-8 character split by a fold becomes
        // whole again. "SUMMARY:ab" followed by " cd" gives "SUMMARY:abcd"; only the one leading
        // space goes.
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines << line;
    }
    QMap<QString, QString> *event = nullptr;
    for (const QByteArray &utf8 : lines) {
        const QString line = QString::fromUtf8(utf8);
        // The first colon divides the line, so later ones stay in the value and any parameters
        // stay in the name, as in "DTSTART;VALUE=DATE".
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            parsed.Errors << QStringLiteral("no colon: ") + line;
            continue;
        }
        const QString name = line.left(colon);
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN") || name == QLatin1String("END")) {
            parsed.Components << name + QLatin1Char(':') + value;
            if (name == QLatin1String("BEGIN") && value == QLatin1String("VEVENT")) {
                parsed.Events.emplace_back();
                // Growing the vector may move the maps, so the pointer is taken afresh after each
                // new event.
                event = &parsed.Events.back();
            } else if (value == QLatin1String("VEVENT")) {
                event = nullptr;
            }
        } else if (event) {
            (*event)[name] = UnescapeICalendarText(value);
        }
    }
    return parsed;
}
