#pragma once

#include <QString>

#include <functional>

/// The folder of the tz database, ending in '/': $TZDIR where the system sets
/// it (NixOS, Guix), else /usr/share/zoneinfo/.
QString ZoneInfoDir();

/// Where the computer's zone may be read from; tests point them elsewhere.
struct TLocalZoneSources {
    QString RootDir = QStringLiteral("/"); ///< holds etc/localtime and etc/timezone
    QString TzVariable;                    ///< the value of TZ
    QString ZoneInfoDir;                   ///< ends in '/'
    /// The system's time service's idea of the zone; may be empty.
    std::function<QString()> AskSystem;
};

/// The computer's zone, however the system names it, first found wins: TZ
/// (a zone id, a zone file or a POSIX rule), the /etc/localtime link, the
/// zone in /etc/timezone, a copied /etc/localtime matched against the zone
/// files, the system's time service. Empty when none names one.
QString FindLocalZoneId(const TLocalZoneSources &sources);

/// systemd-timedated's Timezone over the system bus; empty without an answer.
QString TimedatedTimezone();

/// Milliseconds from the UTC moment `utcMs` until the zone `zoneId` next
/// changes its offset (a daylight-saving change), -1 when it never does or the
/// zone is unknown.
qint64 MsUntilZoneChange(const QString &zoneId, qint64 utcMs);
