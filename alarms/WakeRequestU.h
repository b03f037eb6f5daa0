#pragma once

// What the wake helper accepts from its parent, one line each: "arm SECONDS"
// (the UTC moment, seconds since 1970, at which to wake the computer) or
// "clear". Plain C++: the helper runs with a capability and links no toolkit.

#include <cstdint>
#include <string_view>

enum class TWakeRequestKind { Invalid, Arm, Clear };

struct TWakeRequest {
    TWakeRequestKind Kind = TWakeRequestKind::Invalid;
    std::int64_t UtcSeconds = 0; ///< for Arm
};

/// The furthest ahead a wake-up may be set: a little over a year.
inline constexpr std::int64_t MaxWakeAheadSeconds = 400LL * 86400;

/// Reads one line (without its newline) given at `nowUtcSeconds`. A moment
/// must be plain decimal digits, in the future and at most
/// MaxWakeAheadSeconds ahead; anything else is Invalid.
TWakeRequest ParseWakeRequest(std::string_view line, std::int64_t nowUtcSeconds);
