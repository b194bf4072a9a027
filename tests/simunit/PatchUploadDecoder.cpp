/*
 * Reads an uploaded patch stream back into the unit's model. The stream is a run of records, each
 * a 16-bit length, a 32-bit code and a fixed-size payload, followed by a 4-byte big-endian CRC.
 * decodePatchUpload walks the records with Reader and checks each length against payloadSizeOf. It
 * stores each payload into the matching UnitPatch fields and returns empty on anything it cannot
 * place. Afterwards it computes a CRC-32 over the record bytes split into nibbles and only notes
 * whether the trailing value matches.
 */
#include "simunit/PatchUploadDecoder.h"

#include <zlib.h>

namespace simunit
{
namespace
{
// Big-endian cursor over a byte range; its reads do not check bounds, so callers test has() first.
struct Reader
{
    const std::uint8_t* p;
    std::size_t size, at = 0;

    bool has (std::size_t n) const { return at + n <= size; }
    std::uint16_t u16()
    {
        // E.g. bytes 0x01 0x2C give 300.
        const auto v = (std::uint16_t) ((p[at] << 8) | p[at + 1]);
        at += 2;
        return v;
    }
    std::uint32_t u32()
    {
        const auto v = ((std::uint32_t)p[at] << 24) | ((std::uint32_t)p[at + 1] << 16) |
                       ((std::uint32_t)p[at + 2] << 8) | (std::uint32_t)p[at + 3];
        at += 4;
        return v;
    }
    Text text (std::size_t n)
    {
        Text t (p + at, p + at + n);
        at += n;
        return t;
    }
    template <std::size_t N>
    void block (std::array<std::uint32_t, N>& out)
    {
        for (auto& v : out)
            v = u32();
    }
};

// The payload size of each record code, index included.
std::size_t payloadSizeOf (std::uint32_t code)
{
    // The size excludes the 6-byte header; 0 marks a code with no entry. E.g. module parameters
    // 0x02000800: 2-byte index + 25 × 4 bytes = 102.
    switch (code)
    {
    case 0x00002500:
    case 0x00002600:
    case 0x00002900:
    case 0x00002B00:
    case 0x00002700:
    case 0x00002800:
    case 0x00005100:
    case 0x00003C00:
        return 2;
    // 2-byte index + 16 name bytes.
    case 0x02000400:
        return 18;
    case 0x01000600:
        return 4;
    // Twelve 16-bit chain entries, no index.
    case 0x02000F00:
        return 24;
    // Index, type, 32-bit algorithm, on flag: 2+2+4+2.
    case 0x03000100:
        return 10;
    // Index, module, type, 32-bit algorithm, parameter: 2+2+2+4+2.
    case 0x03000000:
    case 0x03000200:
        return 12;
    case 0x02000800:
    case 0x02000A00:
    case 0x02000B00:
        return 102;
    case 0x01000D00:
    case 0x01000F00:
    case 0x01001700:
    case 0x01001800:
    case 0x01001900:
        return 6;
    case 0x02000C00:
    case 0x02000D00:
        return 100;
    // A 16-bit count followed by twelve 16-bit flags.
    case 0x02000500:
        return 26;
    case 0x02001000:
        return 20;
    case 0x02001100:
        return 50;
    case 0x00003700:
        return 4;
    default:
        return 0;
    }
}
} // namespace

std::optional<DecodedPatchUpload> decodePatchUpload (const ByteVector& stream)
{
    if (stream.size() < 4)
        return std::nullopt;
    DecodedPatchUpload out;
    auto& u = out.patch;
    // The records stop four bytes before the end; those four are the CRC.
    const auto recordBytes = stream.size() - 4;

    Reader r{stream.data(), recordBytes};
    while (r.at < recordBytes)
    {
        if (!r.has (6))
            return std::nullopt;
        const auto length = r.u16();
        const auto code = r.u32();
        const auto size = payloadSizeOf (code);
        // The length counts the code and payload but not itself, e.g. 106 = 4 + 102 for module
        // parameters. has(size) keeps the payload clear of the CRC, and each case below reads
        // exactly `size` bytes, so the cursor lands on the next header.
        if (size == 0 || length != size + 4 || !r.has (size))
            return std::nullopt;
        ++out.records;

        // Indexed records name their entry first; an index past the table
        // makes the stream unreadable.
        auto index = [&r] (int limit) -> int
        {
            // Read as signed, so 0xFFFF becomes -1 and is rejected with any other value outside
            // 0..limit-1.
            const int i = (std::int16_t)r.u16();
            return i >= 0 && i < limit ? i : -1;
        };
        auto s16 = [&r] { return (std::int16_t)r.u16(); };
        int i = 0;
        switch (code)
        {
        case 0x00002500:
            u.volume = s16();
            break;
        case 0x00002600:
            u.tempo = s16();
            break;
        case 0x00002900:
            u.value2900 = s16();
            break;
        case 0x00002B00:
            u.value2B00 = s16();
            break;
        case 0x00002700:
            u.splitPosition = s16();
            break;
        case 0x00002800:
            u.mixerPosition = s16();
            break;
        case 0x00005100:
            u.splitMode = s16();
            break;
        case 0x00003C00:
            u.value3C00 = s16();
            break;
        case 0x02000400:
            // Kept as read, without a range check; the style record's index is kept the same way.
            out.nameRecordIndex = r.u16();
            u.name = r.text (16);
            break;
        case 0x01000600:
            if ((i = index (3)) < 0)
                return std::nullopt;
            u.assignSwitch[(size_t)i] = s16();
            break;
        case 0x02000F00:
            for (auto& v : u.chainOrder)
                v = s16();
            break;
        case 0x03000100:
            if ((i = index (12)) < 0)
                return std::nullopt;
            u.moduleType[(size_t)i] = s16();
            u.algorithm[(size_t)i] = r.u32();
            u.moduleOn[(size_t)i] = s16();
            break;
        case 0x03000000:
            if ((i = index (3)) < 0)
                return std::nullopt;
            u.assignModule[(size_t)i] = s16();
            u.assignModuleType[(size_t)i] = s16();
            u.assignAlgorithm[(size_t)i] = r.u32();
            u.assignParam[(size_t)i] = s16();
            break;
        case 0x02000800:
            if ((i = index (12)) < 0)
                return std::nullopt;
            r.block (u.moduleParams[(size_t)i]);
            break;
        case 0x01000D00:
            if ((i = index (2)) < 0)
                return std::nullopt;
            u.inputSource[(size_t)i] = r.u32();
            break;
        case 0x02000A00:
            // Fills the set of whatever source the patch holds when this record arrives, so the
            // channel's source record must come first. A source above 6 ends the decode.
            if ((i = index (2)) < 0 || u.inputSource[(size_t)i] > 6)
                return std::nullopt;
            r.block (u.inputParams[(size_t)i][u.inputSource[(size_t)i]]);
            break;
        case 0x01000F00:
            if ((i = index (2)) < 0)
                return std::nullopt;
            u.outputTarget[(size_t)i] = r.u32();
            break;
        case 0x02000B00:
            if ((i = index (2)) < 0 || u.outputTarget[(size_t)i] > 2)
                return std::nullopt;
            r.block (u.outputParams[(size_t)i][u.outputTarget[(size_t)i]]);
            break;
        case 0x02000C00:
            r.block (u.splitParams);
            break;
        case 0x02000D00:
            r.block (u.mixerParams);
            break;
        case 0x03000200:
            if ((i = index (4)) < 0)
                return std::nullopt;
            u.expModule[(size_t)i] = s16();
            u.expModuleType[(size_t)i] = s16();
            u.expAlgorithm[(size_t)i] = r.u32();
            u.expParam[(size_t)i] = s16();
            break;
        case 0x01001700:
            if ((i = index (4)) < 0)
                return std::nullopt;
            u.expMin[(size_t)i] = r.u32();
            break;
        case 0x01001800:
            if ((i = index (4)) < 0)
                return std::nullopt;
            u.expMax[(size_t)i] = r.u32();
            break;
        case 0x01001900:
            if ((i = index (4)) < 0)
                return std::nullopt;
            u.expCurve[(size_t)i] = r.u32();
            break;
        case 0x02000500:
            // The leading count must be 12, the number of switch-target flags that follow.
            if (r.u16() != 12)
                return std::nullopt;
            for (auto& v : u.switchTargets)
                v = s16();
            break;
        case 0x02001000:
            u.author = r.text (20);
            break;
        case 0x02001100:
            u.note = r.text (50);
            break;
        case 0x00003700:
            out.styleRecordIndex = r.u16();
            u.style = s16();
            break;
        default:
            return std::nullopt;
        }
    }

    // Each record byte becomes two values 0..15, high nibble first, e.g. 0xA5 becomes 0x0A, 0x05,
    // so the checksummed input is twice the record length.
    std::vector<std::uint8_t> nibbles;
    nibbles.reserve (recordBytes * 2);
    for (std::size_t k = 0; k < recordBytes; ++k)
    {
        nibbles.push_back (stream[k] >> 4);
        nibbles.push_back (stream[k] & 0x0F);
    }
    // zlib's crc32, seeded with its own initial value from crc32(0, Z_NULL, 0).
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), nibbles.data(), (uInt)nibbles.size());
    // Starts at recordBytes to read the last four bytes as a big-endian value. A mismatch only
    // clears crcHolds, and the decoded patch is still returned.
    Reader tail{stream.data(), stream.size(), recordBytes};
    out.crcHolds = tail.u32() == crc;
    return out;
}
} // namespace simunit
