// Feeds arbitrary datagrams to the SNTP reply parser and, when one passes,
// to the offset and delay formulas; also reads the bytes as a server setting.
// Nothing may crash, overflow or hang.
#include "timesync/SntpClientU.h"
#include "timesync/SntpPacketU.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Half the time, "send" the timestamp the datagram echoes, so the checks
    // after the originate match are reached too.
    std::uint64_t sent = 0x1234'5678'9ABC'DEF0ull;
    if (size >= 32 && (data[size - 1] & 1)) {
        sent = 0;
        for (int i = 24; i < 32; ++i)
            sent = (sent << 8) | data[i];
    }
    TSntpReply reply;
    if (ParseSntpReply(datagram, sent, reply) == TSntpReplyCheck::Valid) {
        // Our clock anywhere within about a thousand years, the reply within a minute.
        std::int64_t t1 = 0;
        std::memcpy(&t1, data + 8, sizeof t1);
        t1 %= std::int64_t{30'000'000'000'000'000};
        const std::int64_t t4 = t1 + static_cast<std::int64_t>(data[4]) * 200'000;
        const TSntpMeasurement m = MeasureReply(t1, t4, reply);
        if (m.DelayUs < 0)
            __builtin_trap();
    }

    try {
        (void)ParseSntpServer(QString::fromUtf8(datagram));
    } catch (const EBriskenError &) {
    }
    return 0;
}
