#pragma once

#include "config/ConfigU.h"
#include "worldtime/TimeZonesU.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

/// The world clocks' rules without widgets: rows are tied to clocks by
/// caption, clocks to zones by key name.

/// The first clock of `worldTime`, in document order, whose Caption equals
/// `caption` exactly; null when none.
IXMLClockType ClockByCaption(TXMLWorldTimeType &worldTime, const QString &caption);

/// The zone of the first clock with `caption`; null when there is no such
/// clock, its TimeZone is empty or the list lacks that zone.
const TRegistryTimeZone *ZoneOfClockCaption(TXMLWorldTimeType &worldTime,
                                            const TRegistryTimeZones &zones,
                                            const QString &caption);

/// ZoneOfClockCaption for many captions with one pass over the clocks.
std::vector<const TRegistryTimeZone *> ZonesOfClockCaptions(TXMLWorldTimeType &worldTime,
                                                            const TRegistryTimeZones &zones,
                                                            const QStringList &captions);

/// The zone's local time now: the computer's local time read afresh, turned
/// into UTC with the computer's zone record, then into the zone's time.
TDateTime ZoneTimeNow(const TRegistryTimeZone &zone);

/// How a clock stands to the computer's own time: its day where that is not
/// today here, and the difference ("Tomorrow, +8 h", "-5:30 h", "Same time").
/// `zoneTime` and `hereTime` are the same moment read in the two zones.
QString ClockDifferenceText(TDateTime zoneTime, TDateTime hereTime, const QLocale &locale);

/// A zone's name for people: "Central European Time (Europe/Berlin)" in the
/// language of `locale`, or the place alone ("America/Sao Paulo") where no
/// long name is known, never an abbreviation such as "CET" or "-03".
QString ReadableZoneName(const QString &keyName, const QLocale &locale);

/// The user's long time format without a time zone field (a clock shows
/// another zone's time than the computer's).
QString LongTimeFormat();
/// A time format with its zone field ("t") taken out; "HH:mm:ss" when nothing is left.
QString TimeFormatWithoutZone(const QString &format);

/// The zones ordered for the dialog's lists: the exchange sort by Bias, from
/// the largest (UTC-12) to the smallest, leaving equal biases as it does.
std::vector<const TRegistryTimeZone *> ZonesByBias(const TRegistryTimeZones &zones);
