/*
 * Turns the bytes of a TZif file into a transition table, local time types and the POSIX footer.
 * ParseTzif() reads the first header and, unless it says version 1, uses its counts just to step
 * over the 32-bit block to the second header and its 64-bit data. ReadHeader() has to accept a
 * header before DataSize() and ReadData() may rely on its counts. Bad input ends in false,
 * possibly with the output half filled, so the result means something only after true.
 */
#include "worldtime/TzifFileU.h"

#include <algorithm>

namespace {

struct THeader {
    char Version = 0;
    std::uint32_t IsUtCnt = 0;
    std::uint32_t IsStdCnt = 0;
    std::uint32_t LeapCnt = 0;
    std::uint32_t TimeCnt = 0;
    std::uint32_t TypeCnt = 0;
    std::uint32_t CharCnt = 0;
};

constexpr qsizetype HeaderSize = 44;

std::uint32_t ReadU32(const char *p)
{
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: FF FF F1 F0
    // gives 0xFFFFF1F0, which a cast to a signed 32-bit value turns into -3600.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) |
           std::uint32_t{u[3]};
}

std::int64_t ReadI64(const char *p)
{
    const std::uint64_t hi = ReadU32(p);
    const std::uint64_t lo = ReadU32(p + 4);
    return static_cast<std::int64_t>((hi << 32) | lo);
}

bool ReadHeader(const QByteArray &bytes, qsizetype at, THeader &h)
{
    // `at` may lie past the end, since the second header's place is computed from counts; the
    // difference is then negative and the header is refused.
    if (bytes.size() - at < HeaderSize || bytes.mid(at, 4) != "TZif")
        return false;
    const char *p = bytes.constData() + at;
    h.Version = p[4];
    h.IsUtCnt = ReadU32(p + 20);
    h.IsStdCnt = ReadU32(p + 24);
    h.LeapCnt = ReadU32(p + 28);
    h.TimeCnt = ReadU32(p + 32);
    h.TypeCnt = ReadU32(p + 36);
    h.CharCnt = ReadU32(p + 40);
    // Limits far above any real zone keep the size arithmetic below from overflowing.
    constexpr std::uint32_t Limit = 1u << 20;
    return h.TypeCnt >= 1 && h.TypeCnt <= 256 && h.TimeCnt < Limit && h.LeapCnt < Limit &&
           h.CharCnt < Limit && (h.IsUtCnt == 0 || h.IsUtCnt == h.TypeCnt) &&
           (h.IsStdCnt == 0 || h.IsStdCnt == h.TypeCnt);
}

// Bytes in the block after a header. With 4-byte times a transition takes 4 + 1 bytes and a leap
// record 8; with 8-byte times they take 8 + 1 and 12.
qsizetype DataSize(const THeader &h, qsizetype timeSize)
{
    return static_cast<qsizetype>(h.TimeCnt) * timeSize + h.TimeCnt + h.TypeCnt * 6 + h.CharCnt +
           static_cast<qsizetype>(h.LeapCnt) * (timeSize + 4) + h.IsStdCnt + h.IsUtCnt;
}

bool ReadData(const QByteArray &bytes, qsizetype at, const THeader &h, qsizetype timeSize,
              TTzifData &data)
{
    if (bytes.size() - at < DataSize(h, timeSize))
        return false;
    const char *p = bytes.constData() + at;
    data.Times.resize(h.TimeCnt);
    for (std::uint32_t i = 0; i < h.TimeCnt; ++i, p += timeSize)
        data.Times[i] = timeSize == 8 ? ReadI64(p) : static_cast<std::int32_t>(ReadU32(p));
    // TypeAt() searches by bisection and needs ascending times; equal neighbours pass.
    if (!std::is_sorted(data.Times.begin(), data.Times.end()))
        return false;
    data.TypeIndex.resize(h.TimeCnt);
    for (std::uint32_t i = 0; i < h.TimeCnt; ++i, ++p) {
        data.TypeIndex[i] = static_cast<std::uint8_t>(*p);
        if (data.TypeIndex[i] >= h.TypeCnt)
            return false;
    }
    // Taken before p walks through the type records, because the abbreviations start right after
    // the last of them.
    const char *chars = p + h.TypeCnt * 6;
    data.Types.resize(h.TypeCnt);
    for (std::uint32_t i = 0; i < h.TypeCnt; ++i, p += 6) {
        TTzifType &t = data.Types[i];
        t.UtOffset = static_cast<std::int32_t>(ReadU32(p));
        t.IsDst = p[4] != 0;
        const auto abbr = static_cast<unsigned char>(p[5]);
        if (abbr >= h.CharCnt)
            return false;
        const char *s = chars + abbr;
        const char *end = chars + h.CharCnt;
        // The search stops at the end of the table, so an abbreviation without a terminator cannot
        // run into the following data.
        const char *nul = std::find(s, end, '\0');
        t.Abbreviation.assign(s, nul);
        // Offsets beyond a day are not a real zone; they would only poison the arithmetic.
        if (t.UtOffset <= -25 * 3600 || t.UtOffset >= 26 * 3600)
            return false;
    }
    return true;
}

} // namespace

const TTzifType &TTzifData::TypeAt(std::int64_t unixSecs) const
{
    // A transition's own second already belongs to the new type. With Times {100, 200}, 150 gives
    // entry 0, 200 gives entry 1 and 50 falls to type 0.
    const auto it = std::upper_bound(Times.begin(), Times.end(), unixSecs);
    if (it == Times.begin())
        return Types.front();
    return Types[TypeIndex[static_cast<size_t>(it - Times.begin() - 1)]];
}

bool ParseTzif(const QByteArray &bytes, TTzifData &data)
{
    data = TTzifData{};
    THeader h1;
    if (!ReadHeader(bytes, 0, h1))
        return false;
    if (h1.Version == 0) {
        // Version 1: 32-bit data and no footer.
        return ReadData(bytes, HeaderSize, h1, 4, data);
    }
    const qsizetype second = HeaderSize + DataSize(h1, 4);
    THeader h2;
    if (!ReadHeader(bytes, second, h2))
        return false;
    const qsizetype dataAt = second + HeaderSize;
    if (!ReadData(bytes, dataAt, h2, 8, data))
        return false;
    const qsizetype footerAt = dataAt + DataSize(h2, 8);
    // The footer is a POSIX TZ string between two newlines.
    if (footerAt < bytes.size() && bytes.at(footerAt) == '\n') {
        // Without a closing newline this is -1: Footer stays empty and the parse still succeeds.
        const qsizetype end = bytes.indexOf('\n', footerAt + 1);
        if (end > footerAt)
            data.Footer = bytes.mid(footerAt + 1, end - footerAt - 1);
    }
    return true;
}
