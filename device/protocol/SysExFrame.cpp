/*
 * Builds outgoing SysEx frames and reads the fields of incoming ones. buildNibbleFrame and
 * buildRawFrame turn a payload into wire bytes and pass them to buildFrame, which adds the fixed
 * header, format, command and checksum. The append helpers and idx4 fill plain payloads before
 * that step. On the receiving side, every FrameView reader goes through rawByte, which bounds each
 * read by both payloadEnd and the message size.
 */
#include "device/protocol/SysExFrame.h"

#include <cstring>

namespace SysEx
{
juce::uint8 FRAME_CHECKSUM (const juce::uint8* bytes, int count) noexcept
{
    unsigned int sum = 0;
    // Each byte counts as b + 1, so zero bytes still move the sum: three zero bytes sum to 3, not
    // 0. Only the low 8 bits are kept.
    for (int i = 0; i < count; ++i)
        sum += (unsigned int)bytes[i] + 1u;
    return (juce::uint8) (sum & 0xFFu);
}

juce::MidiMessage buildFrame (juce::uint8 format, CommandCode command, const juce::uint8* wirePayload, int count)
{
    count = juce::jmax (0, count);
    FrameBuffer buffer (count + minimumFrameSize);
    auto* frame = buffer.data();
    int pos = 0;
    frame[pos++] = 0xF0;
    for (auto b : SYSEX_HEADER)
        frame[pos++] = b;
    frame[pos++] = format;
    frame[pos++] = (juce::uint8) (command >> 24);
    frame[pos++] = (juce::uint8) (command >> 16);
    frame[pos++] = (juce::uint8) (command >> 8);
    frame[pos++] = (juce::uint8)command;
    if (count > 0)
        std::memcpy (frame + pos, wirePayload, (size_t)count);
    pos += count;
    // The checksum skips the leading F0 and covers everything up to the payload's end. For an
    // empty payload that is 12 bytes: the header, format and command.
    const auto checksum = FRAME_CHECKSUM (frame + 1, pos - 1);
    // The checksum is split into two nibbles so that every data byte stays below 0x80, as SysEx
    // requires: a checksum of 0xA7 goes out as 0x0A, 0x07.
    frame[pos++] = (juce::uint8) (checksum >> 4);
    frame[pos++] = (juce::uint8) (checksum & 0x0F);
    frame[pos++] = 0xF7;
    return juce::MidiMessage (frame, pos, 0.0);
}

juce::MidiMessage buildNibbleFrame (CommandCode command, const Bytes& payload)
{
    Bytes wire;
    wire.ensureStorageAllocated (payload.size() * 2);
    for (auto b : payload)
    {
        wire.add ((juce::uint8) (b >> 4));
        wire.add ((juce::uint8) (b & 0x0F));
    }
    return buildFrame (FORMAT_NIBBLE, command, wire.getRawDataPointer(), wire.size());
}

juce::MidiMessage buildRawFrame (CommandCode command, const Bytes& payload, int length)
{
    if (length <= payload.size())
        return buildFrame (FORMAT_RAW, command, payload.getRawDataPointer(), length);
    Bytes wire (payload);
    // Pads with zero bytes up to the length asked for: a 2-byte payload sent with a length of 5
    // gains 3 zeros.
    wire.insertMultiple (-1, 0, length - payload.size());
    return buildFrame (FORMAT_RAW, command, wire.getRawDataPointer(), wire.size());
}

void appendInnerChecksum (Bytes& payload)
{
    // This uses the same b + 1 sum, taken over the plain payload before any nibble split.
    const auto s = FRAME_CHECKSUM (payload.getRawDataPointer(), payload.size());
    payload.add ((juce::uint8) (s >> 4));
    payload.add ((juce::uint8) (s & 0x0F));
}

Bytes idx4 (int index)
{
    // Only the low 16 bits are kept: 0x1234 gives 1, 2, 3, 4, and 70000 (0x11170) gives 1, 1, 7,
    // 0.
    const auto v = (unsigned int)index & 0xFFFFu;
    return {(juce::uint8) (v >> 12), (juce::uint8) ((v >> 8) & 0x0F), (juce::uint8) ((v >> 4) & 0x0F),
            (juce::uint8) (v & 0x0F)};
}

juce::uint32 readNibbles (const juce::uint8* nibbles, int count) noexcept
{
    juce::uint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 4) | (juce::uint32) (nibbles[i] & 0x0F);
    return value;
}

void appendU16 (Bytes& payload, int value)
{
    payload.add ((juce::uint8) ((value >> 8) & 0xFF));
    payload.add ((juce::uint8) (value & 0xFF));
}

void appendU32 (Bytes& payload, juce::uint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        payload.add ((juce::uint8) ((value >> shift) & 0xFF));
}

void appendF32 (Bytes& payload, float value)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    appendU32 (payload, bits);
}

void appendText (Bytes& payload, const juce::String& text, int width)
{
    for (int i = 0; i < width; ++i)
        payload.add (i < text.length() ? (juce::uint8) (text[i] & 0xFF) : (juce::uint8)0);
}

bool hasHeader (const juce::uint8* bytes, int size) noexcept
{
    if (size <= formatOffset)
        return false;
    return bytes[0] == 0xF0 && std::memcmp (bytes + 1, SYSEX_HEADER, sizeof (SYSEX_HEADER)) == 0;
}

CommandCode commandOf (const juce::uint8* bytes, int size) noexcept
{
    if (size < payloadOffset)
        return 0;
    return ((CommandCode)bytes[commandOffset] << 24) | ((CommandCode)bytes[commandOffset + 1] << 16) |
           ((CommandCode)bytes[commandOffset + 2] << 8) | (CommandCode)bytes[commandOffset + 3];
}

CommandCode FrameView::command() const noexcept { return commandOf (bytes, size); }

juce::uint8 FrameView::format() const noexcept { return size > formatOffset ? bytes[formatOffset] : 0; }

juce::uint8 FrameView::rawByte (int i) const noexcept
{
    const int pos = payloadOffset + i;
    // Negative indexes and positions at or past payloadEnd or the message size read as 0. Because
    // of this, the checksum nibbles and F7 are never taken as payload.
    return (i >= 0 && pos < payloadEnd && pos < size) ? bytes[pos] : (juce::uint8)0;
}

int FrameView::nibble (int k) const noexcept { return rawByte (k) & 0x0F; }

juce::uint32 FrameView::nibbles (int first, int count) const noexcept
{
    juce::uint32 v = 0;
    // Reads the most significant nibble first: 1, 2, 3, 4 give 0x1234. s16At then treats the same
    // four nibbles as signed, so 0xFFFF gives -1.
    for (int k = 0; k < count; ++k)
        v = (v << 4) | (juce::uint32)nibble (first + k);
    return v;
}

float FrameView::f32At (int firstNibble) const noexcept
{
    const auto bits = u32At (firstNibble);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace SysEx
