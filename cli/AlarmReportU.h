#pragma once

#include "alarms/AlarmU.h"
#include "cli/CliCommonU.h"

#include <optional>

/// The next moment at or after `now` at which the alarm's due test holds: its
/// moment for a one-time alarm (none when past), else its time of day on the
/// next ticked weekday (none when no weekday is ticked).
std::optional<TDateTime> NextAlarmMoment(TAlarmKind kind, TDateTime time, const TWeekdays &days,
                                         TDateTime now);

/// `brisken-cli alarms`: each alarm with its recurrence, days and next ringing.
int RunAlarms(const TCliCall &call);
