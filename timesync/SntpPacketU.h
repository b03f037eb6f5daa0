#pragma once

#include <QByteArray>

#include <cstdint>

/// The SNTP datagram (RFC 4330): a 48-byte header, timestamps as 64-bit NTP
/// values (32 bits of seconds since 1900-01-01 UTC, 32 bits of fraction).
inline constexpr int SntpPacketSize = 48;
/// First byte of a request: leap indicator 0, version 3, mode 3 (client).
inline constexpr std::uint8_t SntpClientFirstByte = 0x1B;
inline constexpr int SntpModeServer = 4;
/// Seconds from 1900-01-01 (NTP era 0) to 1970-01-01.
inline constexpr std::int64_t NtpUnixEpochSecs = 2'208'988'800LL;

/// The fields of a reply that the client looks at.
struct TSntpReply {
    int Leap = 0;
    int Version = 0;
    int Mode = 0;
    int Stratum = 0;
    std::uint64_t Originate = 0;
    std::uint64_t Receive = 0;
    std::uint64_t Transmit = 0;
};

/// What a received datagram is to the client waiting for its reply.
enum class TSntpReplyCheck {
    Valid,
    /// Not the answer to our request (other originate timestamp, not server mode):
    /// the client keeps waiting.
    NotOurs,
    Short,
    Unsynchronised,
    BadStratum,
    /// A zero transmit (or receive) timestamp: the reply carries no time.
    ZeroTimestamp
};

/// The 48-byte client request carrying `transmit` as its transmit timestamp.
QByteArray BuildSntpRequest(std::uint64_t transmit);

/// Checks `datagram` as the reply to the request sent with `sentTransmit`;
/// fills `reply` whenever the datagram is at least 48 bytes long.
TSntpReplyCheck ParseSntpReply(const QByteArray &datagram, std::uint64_t sentTransmit,
                               TSntpReply &reply);

/// An NTP timestamp of the instant `unixUs` microseconds after 1970-01-01 UTC.
/// Instants from 2036-02-07 on fall into NTP era 1 and wrap to small values.
std::uint64_t UnixMicrosToNtp(std::int64_t unixUs);

/// Microseconds since 1970-01-01 UTC of an NTP timestamp. The timestamp holds
/// no era, so the era is the one that puts the instant nearest `referenceUnixUs`
/// (the client's own clock), which is right while the clock is within 68 years.
std::int64_t NtpToUnixMicros(std::uint64_t ntp, std::int64_t referenceUnixUs);
