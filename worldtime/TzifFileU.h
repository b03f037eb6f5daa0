#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

/// One local time type of a TZif file.
struct TTzifType {
    std::int32_t UtOffset = 0; ///< seconds east of UTC
    bool IsDst = false;
    std::string Abbreviation;
};

/// The parts of a TZif file (RFC 8536) that the zone records need: the
/// transition table (64-bit data when the file has it) and the POSIX footer.
struct TTzifData {
    std::vector<std::int64_t> Times;     ///< transition moments, seconds since 1970 UTC, ascending
    std::vector<std::uint8_t> TypeIndex; ///< the type in force from each transition on
    std::vector<TTzifType> Types;
    QByteArray Footer; ///< the POSIX TZ string; empty when the file has none

    /// The type in force at a moment (type 0 before the first transition).
    const TTzifType &TypeAt(std::int64_t unixSecs) const;
};

/// Parses TZif bytes. False for anything that is not a complete, consistent
/// TZif file (truncated data, bad counts, indexes out of range).
bool ParseTzif(const QByteArray &bytes, TTzifData &data);
