#include "base/ClockU.h"

#include "base/LocalZoneU.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace {

TClock *g_clock = nullptr;

} // namespace

TClock &Clock()
{
    static TSystemClock system;
    return g_clock ? *g_clock : system;
}

void SetClock(TClock *clock)
{
    g_clock = clock;
}

TDateTime TSystemClock::Now() const
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

qint64 TSystemClock::UtcMSecs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::uint32_t TSystemClock::TickCount() const
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(MonotonicMSecs()) & 0xFFFFFFFFu);
}

qint64 TSystemClock::MonotonicMSecs() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

QString TSystemClock::LocalZoneId() const
{
    // Matching a copied /etc/localtime reads many files, and the system's
    // time service is a bus call: both only when what they depend on changed.
    const QString tz = qEnvironmentVariable("TZ");
    const QFileInfo localtime(QStringLiteral("/etc/localtime"));
    const QFileInfo zoneFile(QStringLiteral("/etc/timezone"));
    const QString key = tz + QLatin1Char('\n') + localtime.symLinkTarget() + QLatin1Char('\n') +
                        QString::number(localtime.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('/') + QString::number(localtime.size()) + QLatin1Char('\n') +
                        QString::number(zoneFile.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('\n') + qEnvironmentVariable("TZDIR");
    const std::lock_guard guard(m_zoneLock);
    if (m_zoneKnown && key == m_zoneKey)
        return m_zoneId;
    TLocalZoneSources sources;
    sources.TzVariable = tz;
    sources.ZoneInfoDir = ZoneInfoDir();
    sources.AskSystem = TimedatedTimezone;
    m_zoneId = FindLocalZoneId(sources);
    m_zoneKey = key;
    m_zoneKnown = true;
    return m_zoneId;
}
