#pragma once

// The document keeps local wall-clock times; lengths and exchange formats want
// real seconds and UTC offsets. This converts between them with the computer's zone.

#include "config/DateTimeU.h"

#include <QString>
#include <QTimeZone>

/// Local times with the UTC offset in force at each, in the computer's zone
/// as the clock names it, read once: no look at the system's zone files for
/// every row. An offset found holds until the zone's next change, so a long
/// history costs a lookup per change, not per session.
class TLocalTimes {
public:
    TLocalTimes();

    int OffsetSecs(TDateTime local);
    /// "2026-03-29T03:30:00+02:00"
    QString Iso(TDateTime local);
    /// "20260329T013000Z": the UTC moment in the basic form of iCalendar.
    QString UtcBasic(TDateTime local);
    /// Real seconds between two local times: a session over a clock change
    /// lasts what the clock on the wall did not show.
    qint64 Seconds(TDateTime from, TDateTime to);

private:
    QTimeZone m_zone; // invalid: the C library's idea of local time
    // The last offset found, and the wall times (in DateTimeToMSecs' count)
    // it holds for.
    int m_offset = 0;
    qint64 m_validFrom = 0;
    qint64 m_validTo = 0;
};

/// A time format without its seconds and zone ("HH:mm:ss t" -> "HH:mm").
QString TimeFormatWithoutSeconds(QString format);
/// The user's short time format without its seconds.
QString ShortTimeFormatWithoutSeconds();
