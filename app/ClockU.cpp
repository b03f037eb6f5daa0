/*
 * Supplies the time through one replaceable clock. Callers of Clock() get the object last given to
 * SetClock, or a system clock when none is set. The system clock asks the operating system on each
 * call, while the manual one computes Now() from stored values.
 */
#include "app/ClockU.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace {

TClock *g_clock = nullptr;

constexpr qint64 UnixEpochAsDateTimeMs =
    25569LL * 86400000LL; // 1970-01-01 in days since 1899-12-30

} // namespace

TClock &Clock()
{
    static TSystemClock system;
    return g_clock ? *g_clock : system;
}

void SetClock(TClock *clock)
{
    // Not owned: the object must stay alive while it is set here; null brings the system clock
    // back.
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
    QString tz = qEnvironmentVariable("TZ");
    if (tz.startsWith(QLatin1Char(':')))
        tz.remove(0, 1);
    if (!tz.isEmpty())
        return tz;
    // /etc/localtime is a link into the zone database: its target names the zone.
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    // The 9 skipped below is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Berlin" gives
    // "Europe/Berlin".
    const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
    if (at >= 0)
        return target.mid(at + 9);
    // A copied /etc/localtime does not name its zone; Debian writes it to /etc/timezone.
    QFile zoneFile(QStringLiteral("/etc/timezone"));
    if (zoneFile.open(QIODevice::ReadOnly))
        return QString::fromUtf8(zoneFile.readLine(256)).trimmed();
    return {};
}

TDateTime TManualClock::Now() const
{
    return MSecsToDateTime(m_utcMs + UnixEpochAsDateTimeMs + m_offsetMin * 60'000LL);
}

void TManualClock::Advance(qint64 ms)
{
    m_utcMs += ms;
    m_monotonicMs += ms;
    // Wraps modulo 2^32 as the system's count does: 4294967290 advanced by 10 gives 4.
    m_tick = static_cast<std::uint32_t>(m_tick + static_cast<std::uint64_t>(ms));
}

void TManualClock::SetNow(TDateTime local)
{
    // The inverse of Now(): with an offset of 60, 01:00 on 1970-01-01 stores 0. The monotonic time
    // and the tick stay put, so measured intervals do not jump.
    m_utcMs = DateTimeToMSecs(local) - UnixEpochAsDateTimeMs - m_offsetMin * 60'000LL;
}
