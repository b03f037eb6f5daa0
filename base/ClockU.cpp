#include "base/ClockU.h"

#include "base/LocalZoneU.h"

#include <QDateTime>

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace {

TClock *g_clock = nullptr;

// What the computer's zone is read from, as it stands: a relinked or copied
// /etc/localtime, an edited /etc/timezone or another TZ or TZDIR changes it.
// Plain stat calls: every conversion asks.
QString ZoneSourcesStamp(const QString &tz)
{
    struct stat localtime {};
    struct stat zoneFile {};
    const bool hasLocaltime = ::lstat("/etc/localtime", &localtime) == 0;
    const bool hasZoneFile = ::stat("/etc/timezone", &zoneFile) == 0;
    char stamp[160];
    std::snprintf(stamp, sizeof stamp, "%d:%lld.%ld:%lld:%llu|%d:%lld.%ld",
                  static_cast<int>(hasLocaltime), static_cast<long long>(localtime.st_mtim.tv_sec),
                  static_cast<long>(localtime.st_mtim.tv_nsec),
                  static_cast<long long>(localtime.st_size),
                  static_cast<unsigned long long>(localtime.st_ino), static_cast<int>(hasZoneFile),
                  static_cast<long long>(zoneFile.st_mtim.tv_sec),
                  static_cast<long>(zoneFile.st_mtim.tv_nsec));
    return tz + QLatin1Char('\n') + QLatin1String(stamp) + QLatin1Char('\n') +
           qEnvironmentVariable("TZDIR");
}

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

qint64 TSystemClock::SuspendAwareMSecs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

TDateTime TSystemClock::LocalTimeOf(qint64 utcMs) const
{
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime());
}

QString TSystemClock::LocalZoneId() const
{
    // Matching a copied /etc/localtime reads many files, and the system's
    // time service is a bus call: both only when what they depend on changed.
    const QString tz = qEnvironmentVariable("TZ");
    const QString key = ZoneSourcesStamp(tz);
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
