#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The simulated unit's own reading of the frame tables. It shares no code
// with the program's framing, so a framing fault on either side shows.
namespace simunit
{
using ByteVector = std::vector<std::uint8_t>;

constexpr std::uint8_t formatRaw = 0x11;
constexpr std::uint8_t formatNibble = 0x12;

struct SimFrame
{
    std::uint8_t format = 0;
    std::uint32_t command = 0;
    // Payload bytes as meant: nibble pairs joined for a NIBBLE frame.
    ByteVector payload;
    // Payload bytes as they were on the wire.
    ByteVector wirePayload;
    ByteVector bytes;
};

struct SimFrameCodec
{
    // F0 21 25 7F 4B 52 02 58, format, command (4, big-endian), payload
    // (split into nibbles for NIBBLE), checksum high/low nibble, F7.
    static ByteVector encode (std::uint8_t format, std::uint32_t command, const ByteVector& payload);
    // Same, with payload bytes put on the wire exactly as given.
    static ByteVector encodeWire (std::uint8_t format, std::uint32_t command, const ByteVector& wirePayload);
    // Null unless the bytes are a well-formed frame with a right checksum
    // (and, for NIBBLE, only nibble bytes in the payload).
    static std::optional<SimFrame> decode (const std::uint8_t* bytes, int size);

    // A 16-bit value as two bytes, most significant first.
    static ByteVector u16 (int value);
};
} // namespace simunit
