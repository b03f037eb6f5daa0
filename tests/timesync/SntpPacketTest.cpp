/*
 * Checks the SNTP client's calculations without a network: timestamp conversion, the request's
 * bytes, the checks on a reply, the offset and delay, server names and the errors that mean
 * offline. Replies are built byte by byte here, not with the code under test, so a mistake in the
 * layout cannot cancel itself out. NTP seconds have 32 bits and wrap in 2036, so conversions back
 * to Unix time need a nearby reference, and several tests work on both sides of that wrap.
 */
#include "timesync/SntpClientU.h"
#include "timesync/SntpPacketU.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>

namespace {

constexpr std::int64_t Us = 1'000'000;
// 2026-01-01 00:00 UTC, a reference in era 0.
constexpr std::int64_t Ref2026 = 1'767'225'600 * Us;

QByteArray Reply(int leap, int mode, int stratum, std::uint64_t originate, std::uint64_t receive,
                 std::uint64_t transmit)
{
    QByteArray bytes(SntpPacketSize, '\0');
    // Packs leap, version 3 and mode into one byte; the valid case gives 0x1C.
    bytes[0] = static_cast<char>((leap << 6) | (3 << 3) | mode);
    bytes[1] = static_cast<char>(stratum);
    auto put = [&bytes](int at, std::uint64_t v) {
        // The shift runs after each byte is stored, so the lowest byte lands at the highest
        // offset, in network order.
        for (int i = 7; i >= 0; --i, v >>= 8)
            bytes[at + i] = static_cast<char>(v & 0xFF);
    };
    put(24, originate);
    put(32, receive);
    put(40, transmit);
    return bytes;
}

TEST(SntpTimestamp, KnownInstants)
{
    // 1970-01-01 is 2208988800 s after 1900-01-01; half a second is fraction 2^31.
    EXPECT_EQ(UnixMicrosToNtp(0), std::uint64_t{2'208'988'800} << 32);
    EXPECT_EQ(UnixMicrosToNtp(Us / 2), (std::uint64_t{2'208'988'800} << 32) | 0x80000000u);
    // 2036-02-07 06:28:16 UTC starts era 1: the seconds wrap to zero.
    const std::int64_t era1Start = (std::int64_t{1} << 32) - NtpUnixEpochSecs;
    // 4,294,967,296 - 2,208,988,800 = 2,085,978,496 s after 1970, where the 32-bit seconds are
    // zero again.
    EXPECT_EQ(UnixMicrosToNtp(era1Start * Us), 0u);
    EXPECT_EQ(UnixMicrosToNtp((era1Start + 10) * Us), std::uint64_t{10} << 32);
}

TEST(SntpTimestamp, RoundTripsNearReferenceAcrossEras)
{
    const std::int64_t era1Start = ((std::int64_t{1} << 32) - NtpUnixEpochSecs) * Us;
    // Includes the last microsecond before the wrap, the wrap itself, a time before 1970 and one
    // far into era 1. Results must match to the microsecond, which the format allows: one
    // microsecond is about 4295 units of the fraction.
    const std::int64_t cases[] = {Ref2026,           Ref2026 + 123'456,     era1Start - 1,
                                  era1Start,         era1Start + 1'500'000, era1Start + 86'400 * Us,
                                  -Us * 86400 * 365, 4'000'000'000 * Us};
    for (const std::int64_t instant : cases) {
        SCOPED_TRACE(instant);
        // The reference a few minutes off, on either side, finds the same era.
        EXPECT_EQ(NtpToUnixMicros(UnixMicrosToNtp(instant), instant), instant);
        // The timestamp does not say which era it belongs to, so the reference has to decide. Near
        // the wrap, these 300 s put it in the other era than the instant.
        EXPECT_EQ(NtpToUnixMicros(UnixMicrosToNtp(instant), instant - 300 * Us), instant);
        EXPECT_EQ(NtpToUnixMicros(UnixMicrosToNtp(instant), instant + 300 * Us), instant);
    }
    // A server just past the wrap while our clock is just before it, and the reverse.
    EXPECT_EQ(NtpToUnixMicros(UnixMicrosToNtp(era1Start + 2 * Us), era1Start - 2 * Us),
              era1Start + 2 * Us);
    EXPECT_EQ(NtpToUnixMicros(UnixMicrosToNtp(era1Start - 2 * Us), era1Start + 2 * Us),
              era1Start - 2 * Us);
}

TEST(SntpRequest, IsFortyEightBytesClientModeWithTransmitTimestamp)
{
    const QByteArray packet = BuildSntpRequest(0x0123456789ABCDEFull);
    ASSERT_EQ(packet.size(), 48);
    // Leap 0, version 3 and mode 3: (3 << 3) | 3 = 27.
    EXPECT_EQ(static_cast<std::uint8_t>(packet[0]), 0x1B);
    for (int i = 1; i < 40; ++i)
        EXPECT_EQ(packet[i], 0) << i;
    // First and last byte of a value whose bytes all differ, which shows the order: highest byte
    // first.
    EXPECT_EQ(static_cast<std::uint8_t>(packet[40]), 0x01);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[47]), 0xEF);
}

struct ReplyCase {
    const char *name;
    QByteArray datagram;
    TSntpReplyCheck expected;
};

TEST(SntpReply, ChecksEveryRule)
{
    const std::uint64_t sent = UnixMicrosToNtp(Ref2026);
    const std::uint64_t t = UnixMicrosToNtp(Ref2026 + 5 * Us);
    // The faulty rows of full length change one field of the valid reply, so each result points to
    // one rule. One unit in the originate time is enough for a reply to count as another's.
    // Stratum 15 and 16 lie on the two sides of the upper limit, as 47 and 48 bytes do for the
    // length. Bytes after the 48th are ignored.
    const ReplyCase cases[] = {
        {"valid", Reply(0, 4, 2, sent, t, t), TSntpReplyCheck::Valid},
        {"leap 1 is still synchronised", Reply(1, 4, 1, sent, t, t), TSntpReplyCheck::Valid},
        {"stratum 15", Reply(0, 4, 15, sent, t, t), TSntpReplyCheck::Valid},
        {"longer than 48 bytes", Reply(0, 4, 2, sent, t, t) + QByteArray(20, 'x'),
         TSntpReplyCheck::Valid},
        {"other originate", Reply(0, 4, 2, sent + 1, t, t), TSntpReplyCheck::NotOurs},
        {"client mode", Reply(0, 3, 2, sent, t, t), TSntpReplyCheck::NotOurs},
        {"broadcast mode", Reply(0, 5, 2, sent, t, t), TSntpReplyCheck::NotOurs},
        {"leap 3", Reply(3, 4, 2, sent, t, t), TSntpReplyCheck::Unsynchronised},
        {"stratum 0 (kiss-o'-death)", Reply(0, 4, 0, sent, t, t), TSntpReplyCheck::BadStratum},
        {"stratum 16", Reply(0, 4, 16, sent, t, t), TSntpReplyCheck::BadStratum},
        {"stratum 255", Reply(0, 4, 255, sent, t, t), TSntpReplyCheck::BadStratum},
        {"zero transmit", Reply(0, 4, 2, sent, t, 0), TSntpReplyCheck::ZeroTimestamp},
        {"zero receive", Reply(0, 4, 2, sent, 0, t), TSntpReplyCheck::ZeroTimestamp},
        {"20 bytes", Reply(0, 4, 2, sent, t, t).left(20), TSntpReplyCheck::Short},
        {"47 bytes", Reply(0, 4, 2, sent, t, t).left(47), TSntpReplyCheck::Short},
        {"empty", QByteArray(), TSntpReplyCheck::Short},
    };
    for (const ReplyCase &c : cases) {
        TSntpReply reply;
        EXPECT_EQ(ParseSntpReply(c.datagram, sent, reply), c.expected) << c.name;
    }
    TSntpReply reply;
    // Receive and transmit differ by one unit, so fields that were swapped or rounded would show.
    ASSERT_EQ(ParseSntpReply(Reply(0, 4, 7, sent, t, t + 1), sent, reply), TSntpReplyCheck::Valid);
    EXPECT_EQ(reply.Stratum, 7);
    EXPECT_EQ(reply.Receive, t);
    EXPECT_EQ(reply.Transmit, t + 1);
}

TEST(SntpMeasure, OffsetAndDelayByTheStandardFormula)
{
    const std::int64_t era1Start = ((std::int64_t{1} << 32) - NtpUnixEpochSecs) * Us;
    // Our clock 1 s behind the server; 100 ms each way, 100 ms in the server.
    // Once in era 0 and once with the server's stamps past the era wrap.
    for (const std::int64_t t1 : {Ref2026, era1Start - Us / 2}) {
        SCOPED_TRACE(t1);
        TSntpReply reply;
        reply.Stratum = 3;
        reply.Receive = UnixMicrosToNtp(t1 + 1'100'000);
        reply.Transmit = UnixMicrosToNtp(t1 + 1'200'000);
        // With times from t1 in seconds, the stamps are 0, 1.1, 1.2 and 0.3. The offset is ((1.1 -
        // 0) + (1.2 - 0.3)) / 2 = 1 and the delay (0.3 - 0) - (1.2 - 1.1) = 0.2, so the server's
        // own 100 ms do not count as travel time.
        const TSntpMeasurement m = MeasureReply(t1, t1 + 300'000, reply);
        EXPECT_EQ(m.OffsetUs, 1'000'000);
        EXPECT_EQ(m.DelayUs, 200'000);
        EXPECT_EQ(m.Stratum, 3);
    }
    // A server behind us gives a negative offset; a delay below zero (clock
    // noise) is shown as none.
    TSntpReply reply;
    reply.Receive = UnixMicrosToNtp(Ref2026 - 30 * Us);
    reply.Transmit = UnixMicrosToNtp(Ref2026 - 29 * Us);
    // The client sees 10 us pass while the server claims a whole second, so the raw delay is 10 -
    // 1,000,000 = -999,990 us and is raised to 0. The offset is not touched by that: (-30,000,000
    // - 29,000,010) / 2 = -29,500,005 us.
    const TSntpMeasurement m = MeasureReply(Ref2026, Ref2026 + 10, reply);
    EXPECT_EQ(m.OffsetUs, (-30 * Us + (-29 * Us - 10)) / 2);
    EXPECT_EQ(m.DelayUs, 0);
}

struct ServerCase {
    const char *text;
    const char *host;
    int port; // 0: raises
};

TEST(SntpServer, ParsesHostAndPort)
{
    // An IPv6 address has colons of its own, so a port can follow it only after brackets; a bare
    // ::1 is taken whole as the host, with port 123. An empty port, port 0 and text after the
    // digits are errors and do not fall back to 123.
    const ServerCase cases[] = {
        {"time.example.org", "time.example.org", 123},
        {"time.example.org:1123", "time.example.org", 1123},
        {" 127.0.0.1:65535 ", "127.0.0.1", 65535},
        {"[::1]:4123", "::1", 4123},
        {"[::1]", "::1", 123},
        {"::1", "::1", 123},
        {"", nullptr, 0},
        {"   ", nullptr, 0},
        {"host:99999", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:", nullptr, 0},
        {"host:12x", nullptr, 0},
        {":123", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[::1]x", nullptr, 0},
        {"bad host", nullptr, 0},
    };
    for (const ServerCase &c : cases) {
        SCOPED_TRACE(c.text);
        // The failing rows have a null host, so they must leave the loop before the comparison
        // below.
        if (c.port == 0) {
            EXPECT_THROW(ParseSntpServer(QString::fromUtf8(c.text)), EBriskenError);
            continue;
        }
        const TSntpServer server = ParseSntpServer(QString::fromUtf8(c.text));
        EXPECT_EQ(server.Host.toStdString(), c.host);
        EXPECT_EQ(server.Port, c.port);
    }
    // The characters are all allowed in a name, so the length alone is the reason for the refusal.
    EXPECT_THROW(ParseSntpServer(QString(1000, QLatin1Char('a'))), EBriskenError);
}

} // namespace

namespace {

// Only a lookup that reached no name server, or a route that does not exist,
// says the computer is offline; a server that is down or unknown does not.
TEST(MeansNoNetwork, Cases)
{
    // The lookup field is a getaddrinfo result and the error field an errno value. The errno
    // matters when the lookup gave EAI_SYSTEM or succeeded with 0.
    struct TCase {
        int lookup;
        int error;
        bool offline;
    };
    // EAI_SYSTEM by itself proves nothing, as the row with EACCES shows. An unreachable network
    // counts as offline, but an unreachable host does not, since the fault may lie with that one
    // host.
    const TCase cases[] = {
        {EAI_AGAIN, 0, true},        {EAI_NONAME, 0, false},   {EAI_SYSTEM, ENETUNREACH, true},
        {EAI_SYSTEM, EACCES, false}, {0, ENETUNREACH, true},   {0, ENETDOWN, true},
        {0, EADDRNOTAVAIL, true},    {0, ECONNREFUSED, false}, {0, EHOSTUNREACH, false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(MeansNoNetwork(c.lookup, c.error), c.offline) << c.lookup << ' ' << c.error;
}

} // namespace
