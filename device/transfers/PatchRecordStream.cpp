/*
 * Builds, checks and rewrites patch record streams: length-prefixed big-endian command records
 * followed by a 4-byte CRC over the nibble expansion of the records. writePatch serialises a
 * PatchRecord one record at a time through the local Payload builder, reserves the CRC slot and
 * fills it with storeCrc. forEachRecord validates the framing in one pass before visiting in a
 * second. isPatchStream builds on it to confirm that the stream ends with the style record, and
 * retarget relies on that check to overwrite the patch index in place and recompute the CRC.
 */
#include "device/transfers/PatchRecordStream.h"

#include "device/protocol/CommandCodes.h"

#include <zlib.h>

#include <array>
#include <cstring>

// The length field counts code plus payload. A 10-byte payload writes length 14, then the 4-byte
// code, then the payload: 16 bytes on the stream.
void PresetFileRecord::append (juce::MemoryOutputStream& out, std::uint32_t code, const void* payload, int payloadSize)
{
    jassert (payloadSize >= 0 && payloadSize <= maxPayloadSize);
    // Casting through uint16 writes lengths above 0x7FFF as their unsigned bit pattern;
    // maxPayloadSize keeps code plus payload within 16 bits.
    out.writeShortBigEndian ((short)(std::uint16_t) (codeSize + payloadSize));
    out.writeIntBigEndian ((int)code);
    if (payloadSize > 0)
        out.write (payload, (size_t)payloadSize);
}

std::uint32_t presetFileCrc (const void* data, std::size_t size)
{
    // With no data the loop never runs, and this initial value, 0, is returned.
    auto crc = crc32 (0L, Z_NULL, 0);
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::array<Bytef, 1024> nibbles;
    while (size > 0)
    {
        // Each byte becomes two nibbles, so a chunk is at most 512 bytes. crc32 continues across
        // chunks, giving the same result as one pass over the whole expansion; byte 0xA5, for
        // instance, feeds 0x0A then 0x05.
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
    // An empty range counts as badly framed and visits nothing.
    if (size == 0)
        return false;

    // Test the whole range first, so a bad stream is never half visited.
    for (std::size_t pos = 0; pos < size;)
    {
        // Fewer than 6 bytes left cannot hold a length and a code.
        if (size - pos < (std::size_t)PresetFileRecord::headerSize)
            return false;
        // The length must cover at least the code and fit in the bytes after its own field. For a
        // 16-byte range, length 14 at position 0 passes (14 <= 16 - 0 - 2) and moves pos to 16,
        // ending exactly at the end.
        const auto length = (std::size_t)juce::ByteOrder::bigEndianShort (bytes + pos);
        if (length < (std::size_t)PresetFileRecord::codeSize ||
            length > size - pos - (std::size_t)PresetFileRecord::lengthSize)
            return false;
        pos += PresetFileRecord::lengthSize + length;
    }

    // The second pass rereads the lengths without checks, relying on the first pass having
    // accepted every one.
    for (std::size_t pos = 0; pos < size;)
    {
        const auto length = (int)juce::ByteOrder::bigEndianShort (bytes + pos);
        PresetFileRecord record;
        record.code = juce::ByteOrder::bigEndianInt (bytes + pos + PresetFileRecord::lengthSize);
        // The payload points into the caller's buffer and is valid only while that buffer is.
        record.payload = bytes + pos + PresetFileRecord::headerSize;
        // A length of exactly 4 gives an empty payload.
        record.payloadSize = length - PresetFileRecord::codeSize;
        visitor (record);
        pos += (std::size_t) (PresetFileRecord::lengthSize + length);
    }
    return true;
}

void storeCrc (void* stream, std::size_t size)
{
    jassert (size >= (std::size_t)crcSize);
    // In release builds a range shorter than the CRC is left untouched.
    if (size < (std::size_t)crcSize)
        return;
    auto* bytes = static_cast<std::uint8_t*> (stream);
    const auto crc = presetFileCrc (bytes, size - (std::size_t)crcSize);
    // The most significant byte comes first: a CRC of 0x12345678 is stored as 12 34 56 78.
    for (int i = 0; i < crcSize; ++i)
        bytes[size - (std::size_t)crcSize + (std::size_t)i] = (std::uint8_t) (crc >> (8 * (crcSize - 1 - i)));
}

namespace
{
// Collects one record's payload, big-endian, then appends the record.
class Payload
{
public:
    Payload& u16 (int value)
    {
        // The int is truncated to 16 bits, so only values in the short or uint16 range survive
        // intact.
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
        // Everything collected so far becomes the payload of a single record.
        PresetFileRecord::append (out, code, bytes.getData(), (int)bytes.getDataSize());
    }

private:
    juce::MemoryOutputStream bytes;
};

// Code plus two u16 values (patch index, style): 8 bytes, matching the record writePatch appends
// last.
constexpr int styleRecordLength = PresetFileRecord::codeSize + 4;
} // namespace

bool isPatchStream (const void* stream, std::size_t size)
{
    // 4 CRC bytes, 2 length bytes and the 8-byte style record make 14 bytes, the smallest stream
    // that could pass.
    if (size < (std::size_t) (crcSize + PresetFileRecord::lengthSize + styleRecordLength))
        return false;
    // The CRC is not a record, so framing is checked only up to it.
    const auto recordsSize = size - (std::size_t)crcSize;
    std::uint32_t lastCode = 0;
    int lastPayload = -1;
    const auto framed = forEachRecord (stream, recordsSize,
                                       [&] (const PresetFileRecord& r)
                                       {
                                           lastCode = r.code;
                                           lastPayload = r.payloadSize;
                                       });
    // The last record must have the style code and exactly a 4-byte payload.
    return framed && lastCode == CMD_PATCH_STYLE && lastPayload == styleRecordLength - PresetFileRecord::codeSize;
}

void retarget (void* stream, std::size_t size, int targetPatch)
{
    if (!isPatchStream (stream, size))
    {
        // Debug builds stop here; in release an unrecognised stream is left unchanged.
        jassertfalse;
        return;
    }
    auto* bytes = static_cast<std::uint8_t*> (stream);
    // The style record's payload is {patch index, style}, just before the CRC.
    auto* index = bytes + size - crcSize - (styleRecordLength - PresetFileRecord::codeSize);
    // Written big-endian, the same way Payload::u16 writes it.
    index[0] = (std::uint8_t) ((targetPatch >> 8) & 0xFF);
    index[1] = (std::uint8_t) (targetPatch & 0xFF);
    // The index bytes changed, so the CRC is recomputed over the whole record range.
    storeCrc (stream, size);
}

bool holdsUserIR (const PatchRecord& patch)
{
    // Returns at the first module that matches; false when none of the modules does.
    for (int m = 0; m < PatchRecord::numModules; ++m)
        if (patch.get (PatchRecord::moduleType.at (m)) == 7 &&
            patch.get (PatchRecord::algorithmCode.at (m)) > 0x0A0FFFFF)
            return true;
    return false;
}

juce::MemoryBlock writePatch (const PatchRecord& patch, int patchIndex)
{
    using R = PatchRecord;
    // value feeds the 16-bit fields; bits passes the same stored int unchanged as a uint32 for the
    // 32-bit fields.
    const auto value = [&patch] (RecordEntry e) { return patch.get (e); };
    const auto bits = [&patch] (RecordEntry e) { return (std::uint32_t)patch.get (e); };
    // The stream is presized to streamSize.
    juce::MemoryOutputStream out (streamSize);
    // A parameter block: its index, then every parameter as float32 bits.
    const auto appendParams = [&] (int index, auto entryOf, auto command)
    {
        Payload params;
        params.u16 (index);
        for (int p = 0; p < R::numParams; ++p)
            params.u32 (bits (entryOf (p)));
        params.appendTo (out, command);
    };

    // The order of the appends below is the stream's layout. recordCount and recordBytes depend on
    // it, and isPatchStream and retarget need the style record to come last.
    Payload().u16 (value (R::volume)).appendTo (out, CMD_PATCH_VOLUME);
    Payload().u16 (value (R::tempo)).appendTo (out, CMD_PATCH_TEMPO);
    Payload().u16 (value (R::patchValue2900)).appendTo (out, CMD_PATCH_2900);
    Payload().u16 (value (R::patchValue2B00)).appendTo (out, CMD_PATCH_2B00);
    // The patch index comes first, then the name's fixed-length raw bytes, unterminated beyond
    // that length.
    Payload().u16 (patchIndex).raw (patch.textBytes (R::name), R::name.length).appendTo (out, CMD_PATCH_NAME);
    for (int i = 0; i < R::numControlAssigns; ++i)
        Payload().u16 (i).u16 (value (R::controlAssignSwitch.at (i))).appendTo (out, CMD_CONTROL_ASSIGN_SWITCH);
    {
        Payload order;
        // All chain positions go into one record rather than one record each.
        for (int k = 0; k < R::numChainPositions; ++k)
            order.u16 (value (R::chainOrder.at (k)));
        order.appendTo (out, CMD_CHAIN_ORDER);
    }
    for (int m = 0; m < R::numModules; ++m)
        Payload()
            .u16 (m)
            .u16 (value (R::moduleType.at (m)))
            .u32 (bits (R::algorithmCode.at (m)))
            .u16 (value (R::moduleOn.at (m)))
            .appendTo (out, CMD_PATCH_MODULE);
    for (int i = 0; i < R::numControlAssigns; ++i)
        Payload()
            .u16 (i)
            .u16 (value (R::controlAssignModule.at (i)))
            .u16 (value (R::controlAssignModuleType.at (i)))
            .u32 (bits (R::controlAssignAlgorithm.at (i)))
            .u16 (value (R::controlAssignParam.at (i)))
            .appendTo (out, CMD_PATCH_CONTROL_ASSIGN);
    for (int m = 0; m < R::numModules; ++m)
        appendParams (
            m, [m] (int p) { return R::moduleParams.at (m, p); }, CMD_PATCH_MODULE_PARAMS);
    for (int c = 0; c < R::numChains; ++c)
        Payload().u16 (c).u32 (bits (R::inputSource.at (c))).appendTo (out, CMD_CHAIN_IO_0D00);
    // Only the selected source's block travels; a source the record holds
    // no block for (the unit reported one out of range) reads as zeros.
    for (int c = 0; c < R::numChains; ++c)
    {
        // The stored source value is used as the index of the input block to send.
        const auto source = value (R::inputSource.at (c));
        appendParams (
            c, [c, source] (int p) { return R::inputParams.at (c, source, p); }, CMD_PATCH_INPUT_PARAMS);
    }
    for (int c = 0; c < R::numChains; ++c)
        Payload().u16 (c).u32 (bits (R::outputTarget.at (c))).appendTo (out, CMD_CHAIN_IO_0F00);
    for (int c = 0; c < R::numChains; ++c)
    {
        const auto target = value (R::outputTarget.at (c));
        appendParams (
            c, [c, target] (int p) { return R::outputParams.at (c, target, p); }, CMD_PATCH_OUTPUT_PARAMS);
    }
    Payload().u16 (value (R::splitPosition)).appendTo (out, CMD_CHAIN_SPLIT_POSITION);
    Payload().u16 (value (R::mixerPosition)).appendTo (out, CMD_CHAIN_MIXER_POSITION);
    Payload().u16 (value (R::splitMode)).appendTo (out, CMD_SPLIT_MODE);
    {
        // Both blocks are filled in the same loop; split is appended before mixer.
        Payload split, mixer;
        for (int p = 0; p < R::numParams; ++p)
        {
            split.u32 (bits (R::splitParams.at (p)));
            mixer.u32 (bits (R::mixerParams.at (p)));
        }
        split.appendTo (out, CMD_PATCH_SPLIT_PARAMS);
        mixer.appendTo (out, CMD_PATCH_MIXER_PARAMS);
    }
    Payload().u16 (value (R::patchValue3C00)).appendTo (out, CMD_PATCH_3C00);
    for (int j = 0; j < R::numCtrlExpTargets; ++j)
        Payload()
            .u16 (j)
            .u16 (value (R::ctrlExpTargetModule.at (j)))
            .u16 (value (R::ctrlExpTargetModuleType.at (j)))
            .u32 (bits (R::ctrlExpTargetAlgorithm.at (j)))
            .u16 (value (R::ctrlExpTargetParam.at (j)))
            .appendTo (out, CMD_PATCH_CTRL_EXP_TARGET);
    for (int j = 0; j < R::numCtrlExpTargets; ++j)
        Payload().u16 (j).u32 (bits (R::ctrlExpTargetMin.at (j))).appendTo (out, CMD_CTRL_EXP_TARGET_MIN);
    for (int j = 0; j < R::numCtrlExpTargets; ++j)
        Payload().u16 (j).u32 (bits (R::ctrlExpTargetMax.at (j))).appendTo (out, CMD_CTRL_EXP_TARGET_MAX);
    for (int j = 0; j < R::numCtrlExpTargets; ++j)
        Payload().u16 (j).u32 (bits (R::ctrlExpTargetCurve.at (j))).appendTo (out, CMD_CTRL_EXP_TARGET_CURVE);
    {
        Payload targets;
        // This record carries its own entry count ahead of the targets.
        targets.u16 (R::numChainPositions);
        for (int k = 0; k < R::numChainPositions; ++k)
            targets.u16 (value (R::ctrlSwitchTargets.at (k)));
        targets.appendTo (out, CMD_CTRL_SWITCH_TARGETS);
    }
    Payload().raw (patch.textBytes (R::author), R::author.length).appendTo (out, CMD_PATCH_AUTHOR);
    Payload().raw (patch.textBytes (R::note), R::note.length).appendTo (out, CMD_PATCH_NOTE);
    // The style record; its patch index is the field retarget rewrites.
    Payload().u16 (patchIndex).u16 (value (R::style)).appendTo (out, CMD_PATCH_STYLE);

    // Debug check that the records fill exactly recordBytes.
    jassert ((int)out.getDataSize() == recordBytes);
    // Four zero bytes reserve the CRC slot; storeCrc then overwrites them, leaving a
    // streamSize-byte stream.
    out.writeIntBigEndian (0);
    auto stream = out.getMemoryBlock();
    storeCrc (stream.getData(), stream.getSize());
    return stream;
}
} // namespace PatchRecordStream
