/*
 * Decodes one uploaded IR record into its wire slot, name and samples, together with two checks
 * the caller can act on: whether every sample word's top byte repeats the sign of its 24-bit
 * sample, and whether the record's trailing CRC matches one computed over the nibbles of the bytes
 * before it. A record of any other size yields no result.
 */
#include "simunit/IRUploadDecoder.h"

#include <zlib.h>

namespace simunit
{
std::optional<DecodedIRUpload> decodeIRUpload (const ByteVector& record)
{
    // 2 slot bytes + 32 name bytes + 2048 × 4 sample bytes + 4 CRC bytes = 8230.
    constexpr std::size_t nameBytes = 32, samples = 2048, recordBytes = 2 + nameBytes + samples * 4 + 4;
    if (record.size() != recordBytes)
        return std::nullopt;

    DecodedIRUpload out;
    // For example, slot bytes 0x01, 0x02 give 258.
    out.wireSlot = (record[0] << 8) | record[1];
    out.name.assign (record.begin() + 2, record.begin() + 2 + (long)nameBytes);
    std::size_t used = 0;
    for (std::size_t i = 0; i < samples; ++i)
    {
        const auto* w = record.data() + 2 + nameBytes + 4 * i;
        // For example, bytes 10 00 F0 FF give 0xFFF00010, a negative value.
        auto value = (std::int32_t) ((std::uint32_t)w[0] | ((std::uint32_t)w[1] << 8) | ((std::uint32_t)w[2] << 16) |
                                     ((std::uint32_t)w[3] << 24));
        // A mismatch clears signsHold for the whole record, but the sample is still kept as read.
        const bool negative = (w[2] & 0x80) != 0;
        if (w[3] != (negative ? 0xFF : 0x00))
            out.signsHold = false;
        out.samples.push_back (value);
        // used ends one past the last non-zero sample, so trailing zeros are dropped and an
        // all-zero record keeps no samples.
        if (value != 0)
            used = i + 1;
    }
    out.samples.resize (used);

    std::vector<std::uint8_t> nibbles;
    nibbles.reserve ((recordBytes - 4) * 2);
    // Covers the first 8226 bytes, high nibble first, which makes 16452 nibbles.
    for (std::size_t k = 0; k + 4 < recordBytes; ++k)
    {
        nibbles.push_back (record[k] >> 4);
        nibbles.push_back (record[k] & 0x0F);
    }
    const auto crc = (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), nibbles.data(), (uInt)nibbles.size());
    const auto* tail = record.data() + recordBytes - 4;
    // Unlike the samples, the CRC is stored high byte first.
    out.crcHolds = (((std::uint32_t)tail[0] << 24) | ((std::uint32_t)tail[1] << 16) | ((std::uint32_t)tail[2] << 8) |
                    (std::uint32_t)tail[3]) == crc;
    return out;
}
} // namespace simunit
