/*
 * Picks the setter that moves the real clock or one that only logs, the latter when either switch
 * asks.
 */
#include "timesync/ClockSetterU.h"

#include "timesync/SystemClockSetterU.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClockSetter, "brisken.clocksetter", QtWarningMsg)

QString TDryRunClockSetter::AdjustClock(std::int64_t deltaUs)
{
    // Hidden by default: the category starts at warnings.
    qCInfo(lcClockSetter) << "dry run: the clock would move by" << deltaUs << "us";
    return {};
}

std::unique_ptr<TClockSetter> CreateClockSetter(bool dryRun)
{
    if (dryRun || qEnvironmentVariable(ClockSetterEnvVar) == QLatin1String("fake"))
        return std::make_unique<TDryRunClockSetter>();
    return std::make_unique<TSystemClockSetter>();
}
