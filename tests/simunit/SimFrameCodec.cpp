/*
 * Encodes and decodes the unit's framed messages: a fixed 8-byte header, a format byte, a 4-byte
 * big-endian command, the payload, a checksum split into two nibbles and F7. In NIBBLE format,
 * each payload byte travels as two wire bytes of 0 to 15; in RAW format, the payload is sent
 * unchanged. Decoding rejects any frame whose header, end byte, checksum, format or nibble values
 * do not fit.
 */
#include "simunit/SimFrameCodec.h"

namespace simunit
{
namespace
{
const std::uint8_t header[] = {0xF0, 0x21, 0x25, 0x7F, 0x4B, 0x52, 0x02, 0x58};
constexpr int headerSize = 8;
// This is the smallest possible frame: 8 header bytes, 1 format byte, 4 command bytes, 2 checksum
// nibbles and 1 end byte.
constexpr int minimumSize = 16;

// Adds each byte plus one, modulo 256; for example, {0x02, 0x00} gives 3, then 4.
std::uint8_t checksumOf (const std::uint8_t* begin, const std::uint8_t* end)
{
    int sum = 0;
    for (auto* p = begin; p != end; ++p)
        sum = (sum + *p + 1) % 256;
    return (std::uint8_t)sum;
}
} // namespace

ByteVector SimFrameCodec::encodeWire (std::uint8_t format, std::uint32_t command, const ByteVector& wirePayload)
{
    ByteVector out (header, header + headerSize);
    out.push_back (format);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((std::uint8_t) ((command >> shift) & 0xFF));
    out.insert (out.end(), wirePayload.begin(), wirePayload.end());
    // The checksum skips the leading F0 and covers the rest of the header, the format, the command
    // and the payload.
    const auto sum = checksumOf (out.data() + 1, out.data() + out.size());
    out.push_back ((std::uint8_t) (sum / 16));
    out.push_back ((std::uint8_t) (sum % 16));
    out.push_back (0xF7);
    return out;
}

ByteVector SimFrameCodec::encode (std::uint8_t format, std::uint32_t command, const ByteVector& payload)
{
    if (format != formatNibble)
        return encodeWire (format, command, payload);
    ByteVector wire;
    for (auto b : payload)
    {
        wire.push_back ((std::uint8_t) (b / 16));
        wire.push_back ((std::uint8_t) (b % 16));
    }
    return encodeWire (format, command, wire);
}

std::optional<SimFrame> SimFrameCodec::decode (const std::uint8_t* bytes, int size)
{
    // Any frame too short or not ending in F7 is refused before any index is read.
    if (size < minimumSize || bytes[size - 1] != 0xF7)
        return std::nullopt;
    for (int i = 0; i < headerSize; ++i)
        if (bytes[i] != header[i])
            return std::nullopt;

    const auto sum = checksumOf (bytes + 1, bytes + size - 3);
    if (bytes[size - 3] != sum / 16 || bytes[size - 2] != sum % 16)
        return std::nullopt;

    SimFrame frame;
    frame.bytes.assign (bytes, bytes + size);
    frame.format = bytes[8];
    frame.command = ((std::uint32_t)bytes[9] << 24) | ((std::uint32_t)bytes[10] << 16) |
                    ((std::uint32_t)bytes[11] << 8) | bytes[12];
    frame.wirePayload.assign (bytes + 13, bytes + size - 3);
    if (frame.format == formatNibble)
    {
        // NIBBLE payloads must pair up, and every wire byte must fit in a nibble.
        if (frame.wirePayload.size() % 2 != 0)
            return std::nullopt;
        for (size_t i = 0; i < frame.wirePayload.size(); i += 2)
        {
            if (frame.wirePayload[i] > 15 || frame.wirePayload[i + 1] > 15)
                return std::nullopt;
            frame.payload.push_back ((std::uint8_t) (frame.wirePayload[i] * 16 + frame.wirePayload[i + 1]));
        }
    }
    else if (frame.format == formatRaw)
    {
        frame.payload = frame.wirePayload;
    }
    else
    {
        return std::nullopt;
    }
    return frame;
}

// Keeps only the low 16 bits, big-endian; for example, 0x1234 gives {0x12, 0x34}.
ByteVector SimFrameCodec::u16 (int value)
{
    return {(std::uint8_t) ((value >> 8) & 0xFF), (std::uint8_t) (value & 0xFF)};
}
} // namespace simunit
