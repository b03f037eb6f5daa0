/*
 * Builds a time zone file in memory: a header with counts, then transition times, type indices,
 * types and abbreviations. TzifBytes writes that block with 32-bit times and, unless the version
 * is 1, again with 64-bit times, followed by the footer between newlines. The Put helpers write
 * numbers most significant byte first.
 */
#pragma once

// Writes small TZif files for tests: version 2 with both data blocks and a footer.
#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

struct TTestType {
    std::int32_t UtOffset;
    bool IsDst;
    std::string Abbreviation;
};

inline void PutU32(QByteArray &b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(static_cast<char>((v >> shift) & 0xFF));
}

inline void PutI64(QByteArray &b, std::int64_t v)
{
    PutU32(b, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    PutU32(b, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu));
}

// index needs one entry per time, each a position in types; the header counts only the times. The
// number 1, not the character '1', selects the short form.
inline QByteArray TzifBytes(const std::vector<std::int64_t> &times,
                            const std::vector<std::uint8_t> &index,
                            const std::vector<TTestType> &types, const QByteArray &footer,
                            char version = '2')
{
    std::string chars;
    std::vector<std::uint8_t> abbrAt;
    for (const TTestType &t : types) {
        // "EST" and "EDT" would start at 0 and 4, as each ends in a zero byte. The offset is
        // stored in one byte, so it must stay below 256.
        abbrAt.push_back(static_cast<std::uint8_t>(chars.size()));
        chars += t.Abbreviation;
        chars.push_back('\0');
    }
    const auto block = [&](bool wide) {
        QByteArray b("TZif");
        b.append(version == 1 ? '\0' : version);
        b.append(QByteArray(15, '\0'));
        PutU32(b, 0); // isutcnt
        PutU32(b, 0); // isstdcnt
        PutU32(b, 0); // leapcnt
        PutU32(b, static_cast<std::uint32_t>(times.size()));
        PutU32(b, static_cast<std::uint32_t>(types.size()));
        PutU32(b, static_cast<std::uint32_t>(chars.size()));
        for (const std::int64_t t : times) {
            // The narrow block keeps only the low 32 bits of a time.
            if (wide)
                PutI64(b, t);
            else
                PutU32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(t)));
        }
        for (const std::uint8_t i : index)
            b.append(static_cast<char>(i));
        for (size_t i = 0; i < types.size(); ++i) {
            PutU32(b, static_cast<std::uint32_t>(types[i].UtOffset));
            b.append(types[i].IsDst ? '\1' : '\0');
            b.append(static_cast<char>(abbrAt[i]));
        }
        // The length is passed because the text contains zero bytes.
        b.append(chars.data(), static_cast<qsizetype>(chars.size()));
        return b;
    };
    QByteArray bytes = block(false);
    if (version == 1)
        return bytes;
    bytes += block(true);
    bytes.append('\n').append(footer).append('\n');
    return bytes;
}
