#pragma once

#include "base/LocalTimesU.h"
#include "config/ConfigU.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

/// Exit statuses of brisken-cli.
/// For the commands that act: 1 the program refused, 3 it cannot be reached.
enum TCliExit { CliOk = 0, CliFailed = 1, CliUsage = 2, CliUnreachable = 3 };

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
