#pragma once

#include "config/ConfigU.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimeZone>

#include <functional>
#include <map>

/// Exit statuses of brisken-cli.
enum TCliExit { CliOk = 0, CliFailed = 1, CliUsage = 2 };

/// The output format a command was asked for.
enum class TCliFormat { Text, Csv, Json };

/// What one command call gets: its own arguments, the streams, and the data
/// folder (from --data-dir, else the program's own).
struct TCliCall {
    QStringList Args;
    QString DataDir;
    QString ExeDir;
    QTextStream *Out = nullptr;
    QTextStream *Err = nullptr;
};

/// A wrong use of a command; its text goes to standard error with exit status 2.
struct TCliUsageError {
    QString Text;
};

/// Arguments of a command: flags, options with a value, and plain words.
class TCliArgs {
public:
    /// Parses `args`; `flags` and `options` list the names a command accepts
    /// ("--json"; "--project"). Raises TCliUsageError for anything else.
    TCliArgs(const QStringList &args, const QStringList &flags, const QStringList &options);

    bool Has(const QString &flag) const { return m_flags.contains(flag); }
    QString Value(const QString &option) const { return m_values.value(option); }
    bool HasValue(const QString &option) const { return m_values.contains(option); }
    const QStringList &Words() const { return m_words; }

    /// The format chosen by --json / --csv (raises when both are given).
    TCliFormat Format() const;

private:
    QStringList m_flags;
    QMap<QString, QString> m_values;
    QStringList m_words;
};

/// Reads the data document without ever writing it: Config.xml, else Backup.xml
/// as the program does. Raises EBriskenError with a one-line reason.
IXMLConfigType ReadDataDocument(const TCliCall &call);

/// Local times with the UTC offset in force at each. Offsets are looked up
/// once per local quarter hour: a long history has many sessions in few of them.
class TLocalTimes {
public:
    /// Converts in the computer's zone as the clock names it, read once: no
    /// look at the system's zone files for every row.
    TLocalTimes();

    int OffsetSecs(TDateTime local);
    /// "2026-03-29T03:30:00+02:00"
    QString Iso(TDateTime local);
    /// Real seconds between two local times: a session over a clock change
    /// lasts what the clock on the wall did not show.
    qint64 Seconds(TDateTime from, TDateTime to);

private:
    QTimeZone m_zone; // invalid: the C library's idea of local time
    // The last offset found, and the wall times (in DateTimeToMSecs' count)
    // it holds for.
    int m_offset = 0;
    qint64 m_validFrom = 0;
    qint64 m_validTo = 0;
};

/// RFC 4180 field: quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString &text);
