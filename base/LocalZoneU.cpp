#include "base/LocalZoneU.h"

#include <QDateTime>
#include <QTimeZone>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Zone files are a few kilobytes; anything far larger is not one.
constexpr qint64 MaxZoneFileSize = 1 << 20;

// A zone id below the zone folder: neither absolute nor escaping it.
bool IsZoneId(const QString &id)
{
    return !id.isEmpty() && id.size() < 256 && !id.startsWith(QLatin1Char('/')) &&
           !id.contains(QLatin1String("..")) && !id.contains(QLatin1Char('\0'));
}

// "posix/Europe/Berlin" and "right/Europe/Berlin" are the zone Europe/Berlin.
QString WithoutVariant(QString id)
{
    for (const QLatin1String variant : {QLatin1String("posix/"), QLatin1String("right/")})
        if (id.startsWith(variant))
            id.remove(0, variant.size());
    return id;
}

// The zone a path into a zone folder names: after `zoneInfoDir` or after the
// last "zoneinfo/" (a link may point into another copy of the database).
QString ZoneOfPath(const QString &path, const QString &zoneInfoDir)
{
    QString id;
    if (path.startsWith(zoneInfoDir)) {
        id = path.mid(zoneInfoDir.size());
    } else {
        const qsizetype at = path.lastIndexOf(QLatin1String("zoneinfo/"));
        if (at < 0)
            return {};
        id = path.mid(at + 9);
    }
    id = WithoutVariant(id);
    return IsZoneId(id) ? id : QString();
}

// The zone ids of tzdata.zi, zones before links, so a copied file is named
// by its zone rather than by one of the old names linked to it.
QStringList ZoneIds(const QString &zoneInfoDir)
{
    QStringList zones;
    QStringList links;
    QFile index(zoneInfoDir + QStringLiteral("tzdata.zi"));
    if (!index.open(QIODevice::ReadOnly))
        return zones;
    while (!index.atEnd()) {
        const QByteArray line = index.readLine();
        if (line.size() < 3 || line.at(1) != ' ')
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.at(0) == 'Z' && fields.size() >= 2)
            zones << QString::fromUtf8(fields.at(1));
        else if (line.at(0) == 'L' && fields.size() >= 3)
            links << QString::fromUtf8(fields.at(2));
    }
    return zones + links;
}

QString MatchCopiedFile(const QString &path, const QString &zoneInfoDir)
{
    QFile copy(path);
    if (!copy.open(QIODevice::ReadOnly) || copy.size() > MaxZoneFileSize)
        return {};
    const QByteArray bytes = copy.readAll();
    for (const QString &id : ZoneIds(zoneInfoDir)) {
        if (!IsZoneId(id) || id == QLatin1String("Factory"))
            continue;
        QFile candidate(zoneInfoDir + id);
        // Sizes first: only a file of the same size can be the copy.
        if (candidate.size() != bytes.size() || !candidate.open(QIODevice::ReadOnly))
            continue;
        if (candidate.readAll() == bytes)
            return id;
    }
    return {};
}

} // namespace

QString ZoneInfoDir()
{
    QString dir = qEnvironmentVariable("TZDIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QStringLiteral("/usr/share/zoneinfo/");
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString FindLocalZoneId(const TLocalZoneSources &sources)
{
    QString tz = sources.TzVariable;
    if (tz.startsWith(QLatin1Char(':')))
        tz.remove(0, 1);
    if (tz.startsWith(QLatin1Char('/'))) {
        // A zone file named by its path.
        const QString id = ZoneOfPath(QFileInfo(tz).canonicalFilePath(), sources.ZoneInfoDir);
        if (!id.isEmpty())
            return id;
    } else if (!tz.isEmpty()) {
        return tz; // a zone id or a POSIX rule
    }

    const QString localtime = sources.RootDir + QStringLiteral("etc/localtime");
    const QFileInfo link(localtime);
    if (link.isSymLink()) {
        const QString id = ZoneOfPath(link.symLinkTarget(), sources.ZoneInfoDir);
        if (!id.isEmpty())
            return id;
    }
    QFile zoneFile(sources.RootDir + QStringLiteral("etc/timezone"));
    if (zoneFile.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromUtf8(zoneFile.readLine(256)).trimmed();
        if (IsZoneId(id))
            return id;
    }
    if (link.exists() && !link.isSymLink()) {
        const QString id = MatchCopiedFile(localtime, sources.ZoneInfoDir);
        if (!id.isEmpty())
            return id;
    }
    if (sources.AskSystem) {
        const QString id = sources.AskSystem();
        if (IsZoneId(id))
            return id;
    }
    return {};
}

QString TimedatedTimezone()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.timedate1") << QStringLiteral("Timezone");
    // Asked once, and only when the files name no zone: a short wait is enough.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toString();
}

qint64 MsUntilZoneChange(const QString &zoneId, qint64 utcMs)
{
    if (zoneId.isEmpty())
        return -1;
    // Reading a zone's rules costs a file; the computer's zone rarely changes.
    static QString cachedId;
    static QTimeZone cachedZone;
    if (zoneId != cachedId) {
        cachedZone = QTimeZone(zoneId.toUtf8());
        cachedId = zoneId;
    }
    if (!cachedZone.isValid())
        return -1;
    const QTimeZone::OffsetData next =
        cachedZone.nextTransition(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    if (!next.atUtc.isValid())
        return -1;
    return std::max<qint64>(0, next.atUtc.toMSecsSinceEpoch() - utcMs);
}
