#pragma once

// The document keeps local wall-clock times; lengths and exchange formats want
// real seconds and UTC offsets. This converts between them with the computer's zone.

#include "config/DateTimeU.h"

#include <QHash>
#include <QString>

/// Local times with the UTC offset in force at each. Offsets are looked up
/// once per local day, and on a day of a clock change once per quarter hour:
/// a long history has many sessions in few of them.
class TLocalTimes {
public:
    int OffsetSecs(TDateTime local);
    /// "2026-03-29T03:30:00+02:00"
    QString Iso(TDateTime local);
    /// "20260329T013000Z": the UTC moment in the basic form of iCalendar.
    QString UtcBasic(TDateTime local);
    /// Real seconds between two local times: a session over a clock change
    /// lasts what the clock on the wall did not show.
    qint64 Seconds(TDateTime from, TDateTime to);

private:
    static constexpr int NoSingleOffset = 1 << 30;
    QHash<qint64, int> m_days;    // day number: its one offset, or NoSingleOffset
    QHash<qint64, int> m_offsets; // quarter hours of the days of a clock change
};
