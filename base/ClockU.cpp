#include "base/ClockU.h"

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
    QString tz = qEnvironmentVariable("TZ");
    if (tz.startsWith(QLatin1Char(':')))
        tz.remove(0, 1);
    if (!tz.isEmpty())
        return tz;
    // /etc/localtime is a link into the zone database: its target names the zone.
    const QString target = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
    if (at >= 0)
        return target.mid(at + 9);
    // A copied /etc/localtime does not name its zone; Debian writes it to /etc/timezone.
    QFile zoneFile(QStringLiteral("/etc/timezone"));
    if (zoneFile.open(QIODevice::ReadOnly))
        return QString::fromUtf8(zoneFile.readLine(256)).trimmed();
    return {};
}
