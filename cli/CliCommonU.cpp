#include "cli/CliCommonU.h"

#include "base/DataFileU.h"
#include "base/DataPathsU.h"

#include <QDateTime>

#include <cmath>

TCliArgs::TCliArgs(const QStringList &args, const QStringList &flags, const QStringList &options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (flags.contains(a)) {
            m_flags << a;
        } else if (options.contains(a)) {
            if (i + 1 >= args.size())
                throw TCliUsageError{QStringLiteral("option %1 needs a value").arg(a)};
            m_values.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--"))) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            if (eq > 0 && options.contains(a.left(eq)))
                m_values.insert(a.left(eq), a.mid(eq + 1));
            else
                throw TCliUsageError{QStringLiteral("unknown option %1").arg(a)};
        } else {
            m_words << a;
        }
    }
}

TCliFormat TCliArgs::Format() const
{
    if (Has(QStringLiteral("--json")) && Has(QStringLiteral("--csv")))
        throw TCliUsageError{QStringLiteral("--json and --csv exclude each other")};
    if (Has(QStringLiteral("--json")))
        return TCliFormat::Json;
    if (Has(QStringLiteral("--csv")))
        return TCliFormat::Csv;
    return TCliFormat::Text;
}

IXMLConfigType ReadDataDocument(const TCliCall &call)
{
    const TDataPaths paths = ResolveDataPaths(call.DataDir, call.ExeDir);
    const TLoadedDocument loaded = LoadDocument(paths.ConfigPath, paths.BackupPath);
    if (!loaded.Document)
        throw EBriskenError(QStringLiteral("cannot read the data: %1; %2")
                                .arg(loaded.ConfigError, loaded.BackupError));
    return loaded.Document;
}
