/*
 * Shared groundwork of the commands: it sorts their arguments, loads the data document, quotes CSV
 * fields and turns local times into ISO text or elapsed seconds. Misuse and unreadable data leave
 * here as exceptions, TCliUsageError and EBriskenError. TLocalTimes keeps the last UTC offset with
 * the range of wall times it holds for, and both Iso and Seconds go through that range.
 */
#include "cli/CliCommonU.h"

#include "base/ClockU.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <limits>

TCliArgs::TCliArgs(const QStringList &args, const QStringList &flags, const QStringList &options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (flags.contains(a)) {
            m_flags << a;
        } else if (options.contains(a)) {
            if (i + 1 >= args.size())
                throw TCliUsageError{QStringLiteral("option %1 needs a value").arg(a)};
            // The next argument is the value whatever it looks like, so --project --json takes
            // --json as the title. A repeated option keeps its last value.
            m_values.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--"))) {
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            // Split at the first equals sign: --project=A=B gives A=B. A flag written with a value
            // ends as unknown.
            if (eq > 0 && options.contains(a.left(eq)))
                m_values.insert(a.left(eq), a.mid(eq + 1));
            else
                throw TCliUsageError{QStringLiteral("unknown option %1").arg(a)};
        } else {
            // A single dash does not make an option, so an amount such as -15m arrives as a word.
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

TLocalTimes::TLocalTimes()
    : m_zone(Clock().LocalZoneId().toUtf8())
{}

int TLocalTimes::OffsetSecs(TDateTime local)
{
    const qint64 msecs = DateTimeToMSecs(local);
    // The range includes m_validFrom but not m_validTo.
    if (msecs >= m_validFrom && msecs < m_validTo)
        return m_offset;
    constexpr qint64 quarterMs = 900'000;
    constexpr qint64 dayMs = 86'400'000;
    if (!m_zone.isValid()) {
        m_offset = QDateTime(DateOf(local), TimeOf(local), Qt::LocalTime).offsetFromUtc();
        m_validFrom = msecs - msecs % quarterMs;
        m_validTo = m_validFrom + quarterMs;
        return m_offset;
    }
    const QDateTime at(DateOf(local), TimeOf(local), m_zone);
    m_offset = at.offsetFromUtc();
    // The offset holds until the zone's next change; a day's margin on each
    // side keeps the wall times that a change skips or repeats out of it.
    const QTimeZone::OffsetData before = m_zone.previousTransition(at);
    const QTimeZone::OffsetData after = m_zone.nextTransition(at);
    // Wall time counted from 1899-12-30, as DateTimeToMSecs counts.
    const qint64 toWallMs = qint64(m_offset) * 1000 + 25'569 * dayMs;
    // A change at UTC epoch 0 in a zone at +02:00 lies at wall time 2,209,168,800,000 ms, and the
    // range opens a day later. With no earlier change it has no lower limit.
    m_validFrom = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() + toWallMs + dayMs
                                         : std::numeric_limits<qint64>::min();
    m_validTo = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() + toWallMs - dayMs
                                      : std::numeric_limits<qint64>::max();
    // Near a change: this wall time alone.
    if (msecs < m_validFrom || msecs >= m_validTo) {
        // One millisecond wide, so that a different wall time is worked out afresh and cannot get
        // an offset from the other side of the change.
        m_validFrom = msecs;
        m_validTo = msecs + 1;
    }
    return m_offset;
}

QString TLocalTimes::Iso(TDateTime local)
{
    const int offset = OffsetSecs(local);
    // The sign is written on its own, so the digits come from the absolute value: for -12600,
    // 12600 / 3600 = 3 and 1800 / 60 = 30, thus -03:30.
    const int abs = offset < 0 ? -offset : offset;
    int year = 0, month = 0, day = 0;
    DateOf(local).getDate(&year, &month, &day);
    const QTime time = TimeOf(local);
    // Written digit by digit: a report writes two of these per row.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year,
                                month, day, time.hour(), time.minute(), time.second(),
                                offset < 0 ? '-' : '+', abs / 3600, abs % 3600 / 60);
    return QString::fromLatin1(text, n);
}

qint64 TLocalTimes::Seconds(TDateTime from, TDateTime to)
{
    // Wall-clock difference less the change of offset: from 01:00 at +01:00 to 04:00 at +02:00 the
    // clock moves 10800 s, the offset grows by 3600 s, and 7200 s have passed.
    const qint64 local = std::llround((to - from) * SecsPerDay);
    return local - (OffsetSecs(to) - OffsetSecs(from));
}
