#include "timesync/SystemClockSetterU.h"

#include <ctime>

QString TSystemClockSetter::AdjustClock(std::int64_t deltaUs)
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) == 0) {
        const std::int64_t ns =
            static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec + deltaUs * 1000;
        timespec target{};
        target.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        target.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (target.tv_nsec < 0) {
            target.tv_nsec += 1'000'000'000;
            target.tv_sec -= 1;
        }
        if (clock_settime(CLOCK_REALTIME, &target) == 0)
            return {};
    }
    // Without the right to set the clock ourselves, the system's time service
    // asks the user for it.
    return m_timedated.AdjustClock(deltaUs);
}
