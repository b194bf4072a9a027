#pragma once

#include "device/protocol/CommandCodes.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The one place that knows the layout of the program's SysEx frames:
//   F0, SYSEX_HEADER (7), format, command (4, big-endian), payload (n),
//   FRAME_CHECKSUM high nibble, low nibble, F7      -> n + 16 bytes.
namespace SysEx
{
using Bytes = juce::Array<juce::uint8>;

constexpr juce::uint8 SYSEX_HEADER[7] = {0x21, 0x25, 0x7F, 0x4B, 0x52, 0x02, 0x58};
constexpr juce::uint8 FORMAT_RAW = 0x11;
constexpr juce::uint8 FORMAT_NIBBLE = 0x12;

constexpr int formatOffset = 8;
constexpr int commandOffset = 9;
constexpr int payloadOffset = 13;
// Header, command, the two checksum nibbles and F7.
constexpr int minimumFrameSize = 16;

// (sum of (b + 1) over the bytes) mod 256: the frame checksum over bytes
// 1 .. 12 + n, and the inner checksum over a plain payload.
juce::uint8 FRAME_CHECKSUM (const juce::uint8* bytes, int count) noexcept;

// Room for one frame while it is put together: on the stack when it is
// small, as nearly every frame is, so building one costs no allocation.
class FrameBuffer
{
public:
    explicit FrameBuffer (int size)
    {
        if (size > (int)sizeof (small))
            large.malloc ((size_t)size);
    }
    juce::uint8* data() noexcept { return large != nullptr ? large.getData() : small; }

private:
    juce::uint8 small[512];
    juce::HeapBlock<juce::uint8> large;

    JUCE_DECLARE_NON_COPYABLE (FrameBuffer)
};

// A whole frame around payload bytes exactly as they go on the wire.
juce::MidiMessage buildFrame (juce::uint8 format, CommandCode command, const juce::uint8* wirePayload, int count);

// A FORMAT_NIBBLE frame: every payload byte travels as its high, then low nibble.
juce::MidiMessage buildNibbleFrame (CommandCode command, const Bytes& payload);

// A FORMAT_RAW frame of `length` payload bytes: the array's bytes, zeros past
// its end, nothing for a length of 0 or less.
juce::MidiMessage buildRawFrame (CommandCode command, const Bytes& payload, int length);

// Appends the two bytes s >> 4, s & 0x0F of the payload's inner checksum.
void appendInnerChecksum (Bytes& payload);

// A 16-bit index as four bytes of one nibble each, most significant first.
Bytes idx4 (int index);
// The value of `count` nibble bytes, most significant first (low four bits
// of each). The caller makes sure they are there.
juce::uint32 readNibbles (const juce::uint8* nibbles, int count) noexcept;

// Payload builders for the host's NIBBLE messages (values big-endian).
void appendU16 (Bytes& payload, int value);
void appendU32 (Bytes& payload, juce::uint32 value);
void appendF32 (Bytes& payload, float value);
// One byte per character from the start, zero bytes up to `width`.
void appendText (Bytes& payload, const juce::String& text, int width);

bool hasHeader (const juce::uint8* bytes, int size) noexcept;

// A received frame as a handler sees it. `payloadEnd` is the index one past
// the last payload byte; readers return 0 for positions beyond it, so a short
// frame never makes a handler read outside the message.
struct FrameView
{
    const juce::uint8* bytes = nullptr;
    int size = 0;
    int payloadEnd = 0;

    CommandCode command() const noexcept;
    juce::uint8 format() const noexcept;
    int payloadSize() const noexcept { return juce::jmax (0, payloadEnd - payloadOffset); }

    // Raw payload byte i (for the few messages read as raw bytes).
    juce::uint8 rawByte (int i) const noexcept;
    // Payload nibble k (the k-th byte after the command), low four bits.
    int nibble (int k) const noexcept;
    // `count` nibbles from nibble `first`, most significant first.
    juce::uint32 nibbles (int first, int count) const noexcept;
    int byteAt (int firstNibble) const noexcept { return (int)nibbles (firstNibble, 2); }
    int u16At (int firstNibble) const noexcept { return (int)nibbles (firstNibble, 4); }
    int s16At (int firstNibble) const noexcept { return (int)(juce::int16)nibbles (firstNibble, 4); }
    juce::uint32 u32At (int firstNibble) const noexcept { return nibbles (firstNibble, 8); }
    float f32At (int firstNibble) const noexcept;
};

// Reads the command of a complete frame; 0 when it is too short to hold one.
CommandCode commandOf (const juce::uint8* bytes, int size) noexcept;
} // namespace SysEx
