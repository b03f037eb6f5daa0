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

QString CsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int TLocalTimes::OffsetSecs(TDateTime local)
{
    const qint64 quarter = DateTimeToMSecs(local) / 900'000;
    auto it = m_offsets.find(quarter);
    if (it == m_offsets.end())
        it = m_offsets.insert(
            quarter, QDateTime(DateOf(local), TimeOf(local), Qt::LocalTime).offsetFromUtc());
    return it.value();
}

QString TLocalTimes::Iso(TDateTime local)
{
    const int offset = OffsetSecs(local);
    const int abs = offset < 0 ? -offset : offset;
    return QDateTime(DateOf(local), TimeOf(local)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(abs / 3600, 2, 10, QLatin1Char('0'))
               .arg(abs % 3600 / 60, 2, 10, QLatin1Char('0'));
}

qint64 TLocalTimes::Seconds(TDateTime from, TDateTime to)
{
    const qint64 local = std::llround((to - from) * SecsPerDay);
    return local - (OffsetSecs(to) - OffsetSecs(from));
}
