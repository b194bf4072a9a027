/*
 * Turns a raw patch image into a preset file stream, and checks and edits such streams. A stream
 * is a run of records followed by a CRC slot. Each record is a big-endian 16-bit length that
 * counts code plus payload, then a 32-bit big-endian code, then the payload. writePatch reads
 * fields from the image through Image's fixed offsets, emits the records in a fixed order ending
 * with the style record, then fills the CRC with storeCrc. isPatchStream accepts a stream only
 * when its records frame the bytes before the CRC exactly and end with that style record; retarget
 * relies on this layout to rewrite the patch index in place and recompute the CRC.
 */
#include "device/PatchRecordStream.h"

#include <zlib.h>

#include <array>
#include <cstring>

void PresetFileRecord::append (juce::MemoryOutputStream& out, std::uint32_t code, const void* payload, int payloadSize)
{
    // The length field is 16 bits and also counts the code, so the payload is capped at
    // maxPayloadSize.
    jassert (payloadSize >= 0 && payloadSize <= maxPayloadSize);
    // The length excludes the length field itself. A 2-byte payload gives codeSize + 2.
    out.writeShortBigEndian ((short)(std::uint16_t) (codeSize + payloadSize));
    out.writeIntBigEndian ((int)code);
    if (payloadSize > 0)
        out.write (payload, (size_t)payloadSize);
}

std::uint32_t presetFileCrc (const void* data, std::size_t size)
{
    // zlib CRC-32, taken over each byte split into its high nibble and then its low nibble: 0xA5
    // feeds 0x0A then 0x05. The buffer holds 1024 nibbles, so input is processed 512 bytes at a
    // time. Because crc32 carries on across calls, the chunking does not change the result. Empty
    // input returns the initial value from crc32 (0, Z_NULL, 0).
    auto crc = crc32 (0L, Z_NULL, 0);
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::array<Bytef, 1024> nibbles;
    while (size > 0)
    {
        const auto chunk = std::min (size, nibbles.size() / 2);
        for (std::size_t i = 0; i < chunk; ++i)
        {
            nibbles[2 * i] = (Bytef)(bytes[i] >> 4);
            nibbles[2 * i + 1] = (Bytef)(bytes[i] & 0x0F);
        }
        crc = crc32 (crc, nibbles.data(), (uInt)(2 * chunk));
        bytes += chunk;
        size -= chunk;
    }
    return (std::uint32_t)crc;
}

namespace PatchRecordStream
{
bool forEachRecord (const void* data, std::size_t size, const std::function<void (const PresetFileRecord&)>& visitor)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (size == 0)
        return false;

    // Test the whole range first, so a bad stream is never half visited.
    for (std::size_t pos = 0; pos < size;)
    {
        // Fewer bytes left than a record header means the last record is cut short.
        if (size - pos < (std::size_t)PresetFileRecord::headerSize)
            return false;
        const auto length = (std::size_t)juce::ByteOrder::bigEndianShort (bytes + pos);
        // A length below codeSize would give a negative payload, and a length past the remaining
        // bytes would overrun the buffer. For example, with 10 bytes left after the length field,
        // a length of 11 fails. Framing must end exactly at size, because the loop only stops once
        // pos reaches it.
        if (length < (std::size_t)PresetFileRecord::codeSize ||
            length > size - pos - (std::size_t)PresetFileRecord::lengthSize)
            return false;
        pos += PresetFileRecord::lengthSize + length;
    }

    // The first pass has already proved the framing, so this pass reads without checks. Each
    // record's payload pointer points into the caller's buffer and is only valid while that buffer
    // lives.
    for (std::size_t pos = 0; pos < size;)
    {
        const auto length = (int)juce::ByteOrder::bigEndianShort (bytes + pos);
        PresetFileRecord record;
        record.code = juce::ByteOrder::bigEndianInt (bytes + pos + PresetFileRecord::lengthSize);
        record.payload = bytes + pos + PresetFileRecord::headerSize;
        record.payloadSize = length - PresetFileRecord::codeSize;
        visitor (record);
        pos += (std::size_t) (PresetFileRecord::lengthSize + length);
    }
    return true;
}

void storeCrc (void* stream, std::size_t size)
{
    // The CRC covers every byte before the last crcSize bytes and is stored most significant byte
    // first: with four bytes, 0x12345678 is stored as 12 34 56 78.
    jassert (size >= (std::size_t)crcSize);
    auto* bytes = static_cast<std::uint8_t*> (stream);
    const auto crc = presetFileCrc (bytes, size - (std::size_t)crcSize);
    for (int i = 0; i < crcSize; ++i)
        bytes[size - (std::size_t)crcSize + (std::size_t)i] = (std::uint8_t) (crc >> (8 * (crcSize - 1 - i)));
}

namespace
{
// Record codes of the stream.
constexpr std::uint32_t CMD_PATCH_VOLUME = 0x00002500;
constexpr std::uint32_t CMD_PATCH_TEMPO = 0x00002600;
constexpr std::uint32_t CMD_PATCH_2900 = 0x00002900;
constexpr std::uint32_t CMD_PATCH_2B00 = 0x00002B00;
constexpr std::uint32_t CMD_PATCH_NAME = 0x02000400;
constexpr std::uint32_t CMD_CONTROL_ASSIGN_SWITCH = 0x01000600;
constexpr std::uint32_t CMD_CHAIN_ORDER = 0x02000F00;
constexpr std::uint32_t CMD_PATCH_MODULE = 0x03000100;
constexpr std::uint32_t CMD_PATCH_CONTROL_ASSIGN = 0x03000000;
constexpr std::uint32_t CMD_PATCH_MODULE_PARAMS = 0x02000800;
constexpr std::uint32_t CMD_CHAIN_IO_0D00 = 0x01000D00;
constexpr std::uint32_t CMD_PATCH_INPUT_PARAMS = 0x02000A00;
constexpr std::uint32_t CMD_CHAIN_IO_0F00 = 0x01000F00;
constexpr std::uint32_t CMD_PATCH_OUTPUT_PARAMS = 0x02000B00;
constexpr std::uint32_t CMD_CHAIN_SPLIT_POSITION = 0x00002700;
constexpr std::uint32_t CMD_CHAIN_MIXER_POSITION = 0x00002800;
constexpr std::uint32_t CMD_SPLIT_MODE = 0x00005100;
constexpr std::uint32_t CMD_PATCH_SPLIT_PARAMS = 0x02000C00;
constexpr std::uint32_t CMD_PATCH_MIXER_PARAMS = 0x02000D00;
constexpr std::uint32_t CMD_PATCH_3C00 = 0x00003C00;
constexpr std::uint32_t CMD_PATCH_CTRL_EXP_TARGET = 0x03000200;
constexpr std::uint32_t CMD_CTRL_EXP_TARGET_MIN = 0x01001700;
constexpr std::uint32_t CMD_CTRL_EXP_TARGET_MAX = 0x01001800;
constexpr std::uint32_t CMD_CTRL_EXP_TARGET_CURVE = 0x01001900;
constexpr std::uint32_t CMD_CTRL_SWITCH_TARGETS = 0x02000500;
constexpr std::uint32_t CMD_PATCH_AUTHOR = 0x02001000;
constexpr std::uint32_t CMD_PATCH_NOTE = 0x02001100;
constexpr std::uint32_t CMD_PATCH_STYLE = 0x00003700;

// Field access on the stored image (host order).
struct Image
{
    // The fields are read in host byte order at fixed offsets; the writers below convert them to
    // big-endian.
    const std::uint8_t* bytes;

    // memcpy reads from any offset without alignment or aliasing concerns.
    std::int16_t word (int offset) const
    {
        std::int16_t v;
        std::memcpy (&v, bytes + offset, sizeof (v));
        return v;
    }
    std::uint32_t bits (int offset) const
    {
        std::uint32_t v;
        std::memcpy (&v, bytes + offset, sizeof (v));
        return v;
    }
    const std::uint8_t* text (int offset) const { return bytes + offset; }

    std::int16_t volume() const { return word (16); }
    std::int16_t tempo() const { return word (18); }
    std::int16_t controlAssignModule (int i) const { return word (20 + 2 * i); }
    std::int16_t controlAssignModuleType (int i) const { return word (26 + 2 * i); }
    std::uint32_t controlAssignAlgorithm (int i) const { return bits (32 + 4 * i); }
    std::int16_t controlAssignParam (int i) const { return word (44 + 2 * i); }
    std::int16_t controlAssignSwitch (int i) const { return word (50 + 2 * i); }
    std::int16_t chainOrder (int k) const { return word (56 + 2 * k); }
    std::int16_t moduleType (int m) const { return word (80 + 2 * m); }
    std::uint32_t algorithmCode (int m) const { return bits (104 + 4 * m); }
    // Each module's block is 100 bytes, which is 25 four-byte parameters. For example, moduleParam
    // (2, 3) reads offset 152 + 200 + 12 = 364.
    std::uint32_t moduleParam (int m, int p) const { return bits (152 + 100 * m + 4 * p); }
    std::int16_t moduleOn (int m) const { return word (1352 + 2 * m); }
    std::uint32_t inputSource (int c) const { return bits (1376 + 4 * c); }
    // Each chain has 700 bytes: 7 source blocks of 100 each. For example, inputParam (1, 2, 5)
    // reads 1384 + 700 + 200 + 20 = 2304. The output blocks use 3 targets of 100 bytes, so 300 per
    // chain.
    std::uint32_t inputParam (int c, int s, int p) const { return bits (1384 + 700 * c + 100 * s + 4 * p); }
    std::uint32_t outputTarget (int c) const { return bits (2784 + 4 * c); }
    std::uint32_t outputParam (int c, int d, int p) const { return bits (2792 + 300 * c + 100 * d + 4 * p); }
    std::int16_t splitPosition() const { return word (3392); }
    std::int16_t mixerPosition() const { return word (3394); }
    std::int16_t splitMode() const { return word (3396); }
    std::uint32_t splitParam (int p) const { return bits (3400 + 4 * p); }
    std::uint32_t mixerParam (int p) const { return bits (3500 + 4 * p); }
    std::int16_t patchValue3C00() const { return word (3600); }
    std::int16_t ctrlExpTargetModule (int j) const { return word (3602 + 2 * j); }
    std::int16_t ctrlExpTargetModuleType (int j) const { return word (3610 + 2 * j); }
    std::uint32_t ctrlExpTargetAlgorithm (int j) const { return bits (3618 + 4 * j); }
    std::int16_t ctrlExpTargetParam (int j) const { return word (3634 + 2 * j); }
    std::uint32_t ctrlExpTargetMin (int j) const { return bits (3642 + 4 * j); }
    std::uint32_t ctrlExpTargetMax (int j) const { return bits (3658 + 4 * j); }
    std::uint32_t ctrlExpTargetCurve (int j) const { return bits (3674 + 4 * j); }
    std::int16_t patchValue2900() const { return word (3690); }
    std::int16_t patchValue2B00() const { return word (3692); }
    std::int16_t ctrlSwitchTarget (int k) const { return word (3694 + 2 * k); }
    const std::uint8_t* name() const { return text (0); }
    const std::uint8_t* author() const { return text (3718); }
    std::int16_t style() const { return word (3738); }
    const std::uint8_t* note() const { return text (3740); }
};

// Collects one record's payload, big-endian, then appends the record.
class Payload
{
public:
    // The value is cast to short, so only its low 16 bits are written. Each writer returns the
    // Payload so a record can be built in one chained expression.
    Payload& u16 (int value)
    {
        bytes.writeShortBigEndian ((short)value);
        return *this;
    }
    Payload& u32 (std::uint32_t value)
    {
        bytes.writeIntBigEndian ((int)value);
        return *this;
    }
    Payload& raw (const std::uint8_t* data, int size)
    {
        bytes.write (data, (size_t)size);
        return *this;
    }
    void appendTo (juce::MemoryOutputStream& out, std::uint32_t code)
    {
        PresetFileRecord::append (out, code, bytes.getData(), (int)bytes.getDataSize());
    }

private:
    juce::MemoryOutputStream bytes;
};

constexpr int paramsPerBlock = 25;
constexpr int inputSources = 7;
constexpr int outputTargets = 3;

// The style record's length field value: code plus a payload of two 16-bit words, the patch index
// and the style.
constexpr int styleRecordLength = PresetFileRecord::codeSize + 4;
} // namespace

bool isPatchStream (const void* stream, std::size_t size)
{
    // The smallest valid stream is a single style record plus the CRC.
    if (size < (std::size_t) (crcSize + PresetFileRecord::lengthSize + styleRecordLength))
        return false;
    const auto recordsSize = size - (std::size_t)crcSize;
    std::uint32_t lastCode = 0;
    int lastPayload = -1;
    const auto framed = forEachRecord (stream, recordsSize,
                                       [&] (const PresetFileRecord& r)
                                       {
                                           lastCode = r.code;
                                           lastPayload = r.payloadSize;
                                       });
    // The final record must be the style record with its 4-byte payload, which is where retarget
    // writes.
    return framed && lastCode == CMD_PATCH_STYLE && lastPayload == styleRecordLength - PresetFileRecord::codeSize;
}

void retarget (void* stream, std::size_t size, int targetPatch)
{
    jassert (isPatchStream (stream, size));
    auto* bytes = static_cast<std::uint8_t*> (stream);
    // The style record's payload is {patch index, style}, just before the CRC.
    auto* index = bytes + size - crcSize - (styleRecordLength - PresetFileRecord::codeSize);
    // The index is written big-endian, so 300 becomes 0x01 0x2C. The CRC is then recomputed
    // because it covers these bytes.
    index[0] = (std::uint8_t) ((targetPatch >> 8) & 0xFF);
    index[1] = (std::uint8_t) (targetPatch & 0xFF);
    storeCrc (stream, size);
}

bool holdsUserIR (const std::uint8_t* patchImage)
{
    const Image patch{patchImage};
    // Scans all twelve modules. The algorithm code is compared as a signed value, so a code with
    // its top bit set compares as negative.
    for (int m = 0; m < 12; ++m)
        if (patch.moduleType (m) == 7 && (std::int32_t)patch.algorithmCode (m) > 0x0A0FFFFF)
            return true;
    return false;
}

juce::MemoryBlock writePatch (const std::uint8_t* patchImage, int patchIndex)
{
    const Image patch{patchImage};
    juce::MemoryOutputStream out (streamSize);

    // The record order is fixed, and the reader side depends on it; patchIndex comes from the
    // caller, not the image, and goes into both the name record and the style record.
    Payload().u16 (patch.volume()).appendTo (out, CMD_PATCH_VOLUME);
    Payload().u16 (patch.tempo()).appendTo (out, CMD_PATCH_TEMPO);
    Payload().u16 (patch.patchValue2900()).appendTo (out, CMD_PATCH_2900);
    Payload().u16 (patch.patchValue2B00()).appendTo (out, CMD_PATCH_2B00);
    Payload().u16 (patchIndex).raw (patch.name(), 16).appendTo (out, CMD_PATCH_NAME);
    for (int i = 0; i < 3; ++i)
        Payload().u16 (i).u16 (patch.controlAssignSwitch (i)).appendTo (out, CMD_CONTROL_ASSIGN_SWITCH);
    {
        Payload order;
        for (int k = 0; k < 12; ++k)
            order.u16 (patch.chainOrder (k));
        order.appendTo (out, CMD_CHAIN_ORDER);
    }
    for (int m = 0; m < 12; ++m)
        Payload()
            .u16 (m)
            .u16 (patch.moduleType (m))
            .u32 (patch.algorithmCode (m))
            .u16 (patch.moduleOn (m))
            .appendTo (out, CMD_PATCH_MODULE);
    for (int i = 0; i < 3; ++i)
        Payload()
            .u16 (i)
            .u16 (patch.controlAssignModule (i))
            .u16 (patch.controlAssignModuleType (i))
            .u32 (patch.controlAssignAlgorithm (i))
            .u16 (patch.controlAssignParam (i))
            .appendTo (out, CMD_PATCH_CONTROL_ASSIGN);
    for (int m = 0; m < 12; ++m)
    {
        Payload params;
        params.u16 (m);
        for (int p = 0; p < paramsPerBlock; ++p)
            params.u32 (patch.moduleParam (m, p));
        params.appendTo (out, CMD_PATCH_MODULE_PARAMS);
    }
    for (int c = 0; c < 2; ++c)
        Payload().u16 (c).u32 (patch.inputSource (c)).appendTo (out, CMD_CHAIN_IO_0D00);
    // The image only holds blocks for sources 0..6, so any other source value writes 25 zero words
    // rather than reading outside the chain's 700 bytes.
    for (int c = 0; c < 2; ++c)
    {
        // A source the record does not hold a block for is written as zeros.
        const auto source = (std::int32_t)patch.inputSource (c);
        Payload params;
        params.u16 (c);
        for (int p = 0; p < paramsPerBlock; ++p)
            params.u32 (source >= 0 && source < inputSources ? patch.inputParam (c, source, p) : 0);
        params.appendTo (out, CMD_PATCH_INPUT_PARAMS);
    }
    for (int c = 0; c < 2; ++c)
        Payload().u16 (c).u32 (patch.outputTarget (c)).appendTo (out, CMD_CHAIN_IO_0F00);
    // The same applies to outputs: only targets 0..2 have blocks.
    for (int c = 0; c < 2; ++c)
    {
        const auto target = (std::int32_t)patch.outputTarget (c);
        Payload params;
        params.u16 (c);
        for (int p = 0; p < paramsPerBlock; ++p)
            params.u32 (target >= 0 && target < outputTargets ? patch.outputParam (c, target, p) : 0);
        params.appendTo (out, CMD_PATCH_OUTPUT_PARAMS);
    }
    Payload().u16 (patch.splitPosition()).appendTo (out, CMD_CHAIN_SPLIT_POSITION);
    Payload().u16 (patch.mixerPosition()).appendTo (out, CMD_CHAIN_MIXER_POSITION);
    Payload().u16 (patch.splitMode()).appendTo (out, CMD_SPLIT_MODE);
    {
        // Both blocks are filled in the same loop, but the split record is appended before the
        // mixer record.
        Payload split, mixer;
        for (int p = 0; p < paramsPerBlock; ++p)
        {
            split.u32 (patch.splitParam (p));
            mixer.u32 (patch.mixerParam (p));
        }
        split.appendTo (out, CMD_PATCH_SPLIT_PARAMS);
        mixer.appendTo (out, CMD_PATCH_MIXER_PARAMS);
    }
    Payload().u16 (patch.patchValue3C00()).appendTo (out, CMD_PATCH_3C00);
    for (int j = 0; j < 4; ++j)
        Payload()
            .u16 (j)
            .u16 (patch.ctrlExpTargetModule (j))
            .u16 (patch.ctrlExpTargetModuleType (j))
            .u32 (patch.ctrlExpTargetAlgorithm (j))
            .u16 (patch.ctrlExpTargetParam (j))
            .appendTo (out, CMD_PATCH_CTRL_EXP_TARGET);
    for (int j = 0; j < 4; ++j)
        Payload().u16 (j).u32 (patch.ctrlExpTargetMin (j)).appendTo (out, CMD_CTRL_EXP_TARGET_MIN);
    for (int j = 0; j < 4; ++j)
        Payload().u16 (j).u32 (patch.ctrlExpTargetMax (j)).appendTo (out, CMD_CTRL_EXP_TARGET_MAX);
    for (int j = 0; j < 4; ++j)
        Payload().u16 (j).u32 (patch.ctrlExpTargetCurve (j)).appendTo (out, CMD_CTRL_EXP_TARGET_CURVE);
    {
        Payload targets;
        // The switch-target record starts with its count, 12, before the twelve words.
        targets.u16 (12);
        for (int k = 0; k < 12; ++k)
            targets.u16 (patch.ctrlSwitchTarget (k));
        targets.appendTo (out, CMD_CTRL_SWITCH_TARGETS);
    }
    Payload().raw (patch.author(), 20).appendTo (out, CMD_PATCH_AUTHOR);
    Payload().raw (patch.note(), 50).appendTo (out, CMD_PATCH_NOTE);
    // Must stay the last record, because isPatchStream checks for it and retarget finds the index
    // at a fixed distance from the end.
    Payload().u16 (patchIndex).u16 (patch.style()).appendTo (out, CMD_PATCH_STYLE);

    jassert ((int)out.getDataSize() == recordBytes);
    // Reserves the CRC slot with zeros; storeCrc overwrites it once the whole stream exists.
    out.writeIntBigEndian (0);
    auto stream = out.getMemoryBlock();
    storeCrc (stream.getData(), stream.getSize());
    return stream;
}
} // namespace PatchRecordStream
