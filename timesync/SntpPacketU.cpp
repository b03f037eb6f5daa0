#include "timesync/SntpPacketU.h"

#include <algorithm>

namespace {

constexpr std::int64_t MicrosPerSec = 1'000'000;
constexpr std::int64_t EraSecs = std::int64_t{1} << 32;

std::uint64_t ReadU64(const QByteArray &bytes, int at)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

void WriteU64(QByteArray &bytes, int at, std::uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        bytes[at + i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

// Floor division, so instants before 1970 split into seconds and fraction right.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QByteArray BuildSntpRequest(std::uint64_t transmit)
{
    QByteArray packet(SntpPacketSize, '\0');
    packet[0] = static_cast<char>(SntpClientFirstByte);
    WriteU64(packet, 40, transmit);
    return packet;
}

TSntpReplyCheck ParseSntpReply(const QByteArray &datagram, std::uint64_t sentTransmit,
                               TSntpReply &reply)
{
    if (datagram.size() < SntpPacketSize)
        return TSntpReplyCheck::Short;
    const auto first = static_cast<std::uint8_t>(datagram[0]);
    reply.Leap = first >> 6;
    reply.Version = (first >> 3) & 0x07;
    reply.Mode = first & 0x07;
    reply.Stratum = static_cast<std::uint8_t>(datagram[1]);
    reply.Originate = ReadU64(datagram, 24);
    reply.Receive = ReadU64(datagram, 32);
    reply.Transmit = ReadU64(datagram, 40);

    if (reply.Mode != SntpModeServer || reply.Originate != sentTransmit)
        return TSntpReplyCheck::NotOurs;
    if (reply.Leap == 3)
        return TSntpReplyCheck::Unsynchronised;
    // Stratum 0 is also the kiss-o'-death: the server tells us to go away.
    if (reply.Stratum == 0 || reply.Stratum > 15)
        return TSntpReplyCheck::BadStratum;
    // The offset needs both server timestamps; a zero one is no time at all.
    if (reply.Transmit == 0 || reply.Receive == 0)
        return TSntpReplyCheck::ZeroTimestamp;
    return TSntpReplyCheck::Valid;
}

std::uint64_t UnixMicrosToNtp(std::int64_t unixUs)
{
    const std::int64_t secs = FloorDiv(unixUs, MicrosPerSec);
    const std::int64_t micros = unixUs - secs * MicrosPerSec;
    // Only the low 32 bits of the seconds go on the wire: the era is dropped.
    const auto ntpSecs = static_cast<std::uint64_t>(secs + NtpUnixEpochSecs) & 0xFFFFFFFFu;
    const auto fraction = (static_cast<std::uint64_t>(micros) << 32) / MicrosPerSec;
    return (ntpSecs << 32) | fraction;
}

std::int64_t NtpToUnixMicros(std::uint64_t ntp, std::int64_t referenceUnixUs)
{
    const auto wireSecs = static_cast<std::int64_t>(ntp >> 32);
    const auto fraction = ntp & 0xFFFFFFFFu;
    // Rounded, so a value written by UnixMicrosToNtp reads back unchanged.
    const auto micros =
        static_cast<std::int64_t>((fraction * MicrosPerSec + (std::uint64_t{1} << 31)) >> 32);

    // A reference beyond a thousand years is no clock reading; bounding it keeps
    // the arithmetic far from overflow.
    constexpr std::int64_t RefLimitUs = (std::int64_t{1} << 35) * MicrosPerSec;
    const std::int64_t ref = std::clamp(referenceUnixUs, -RefLimitUs, RefLimitUs);
    const std::int64_t refNtpSecs = FloorDiv(ref, MicrosPerSec) + NtpUnixEpochSecs;
    const std::int64_t refEra = FloorDiv(refNtpSecs, EraSecs);
    std::int64_t best = 0;
    std::int64_t bestDistance = -1;
    for (std::int64_t era = refEra - 1; era <= refEra + 1; ++era) {
        const std::int64_t ntpSecs = era * EraSecs + wireSecs;
        const std::int64_t distance =
            ntpSecs > refNtpSecs ? ntpSecs - refNtpSecs : refNtpSecs - ntpSecs;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = ntpSecs;
        }
    }
    return (best - NtpUnixEpochSecs) * MicrosPerSec + micros;
}
