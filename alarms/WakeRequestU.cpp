/*
 * Matches a line strictly against the two accepted forms; whatever does not fit leaves as a
 * default-built request, whose kind is Invalid.
 */
#include "alarms/WakeRequestU.h"

TWakeRequest ParseWakeRequest(std::string_view line, std::int64_t nowUtcSeconds)
{
    if (line == "clear")
        return {TWakeRequestKind::Clear, 0};
    constexpr std::string_view Arm = "arm ";
    if (line.substr(0, Arm.size()) != Arm)
        return {};
    const std::string_view digits = line.substr(Arm.size());
    // Twelve digits reach far past any moment allowed, and cannot overflow.
    if (digits.empty() || digits.size() > 12)
        return {};
    std::int64_t seconds = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return {};
        seconds = seconds * 10 + (c - '0');
    }
    // The present second itself is already too late: at 1000, "arm 1000" is Invalid and "arm 1001"
    // is accepted.
    if (seconds <= nowUtcSeconds || seconds - nowUtcSeconds > MaxWakeAheadSeconds)
        return {};
    return {TWakeRequestKind::Arm, seconds};
}
