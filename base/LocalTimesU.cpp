#include "base/LocalTimesU.h"

#include <QDateTime>

#include <cmath>

int TLocalTimes::OffsetSecs(TDateTime local)
{
    // Most days keep one offset from start to end: one lookup per day serves
    // every time in it. Only a day of a clock change is looked up per quarter hour.
    const qint64 day = static_cast<qint64>(std::floor(local));
    auto d = m_days.find(day);
    if (d == m_days.end()) {
        const QDate date = DateOf(static_cast<TDateTime>(day));
        const int first = QDateTime(date, QTime(0, 0), Qt::LocalTime).offsetFromUtc();
        const int last = QDateTime(date, QTime(23, 59, 59), Qt::LocalTime).offsetFromUtc();
        d = m_days.insert(day, first == last ? first : NoSingleOffset);
    }
    if (d.value() != NoSingleOffset)
        return d.value();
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

QString TLocalTimes::UtcBasic(TDateTime local)
{
    const qint64 ms = DateTimeToMSecs(local) - qint64(OffsetSecs(local)) * 1000;
    const TDateTime utc = MSecsToDateTime(ms);
    return QDateTime(DateOf(utc), TimeOf(utc)).toString(QStringLiteral("yyyyMMddTHHmmss")) +
           QLatin1Char('Z');
}

qint64 TLocalTimes::Seconds(TDateTime from, TDateTime to)
{
    const qint64 local = std::llround((to - from) * SecsPerDay);
    return local - (OffsetSecs(to) - OffsetSecs(from));
}
