#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// One command record of a patch record stream: a 16-bit length (code and
// payload together), the 32-bit command code and the payload bytes, all
// big-endian. The framing of ".prst" bodies, patch uploads and downloads.
struct PresetFileRecord
{
    static constexpr int lengthSize = 2;
    static constexpr int codeSize = 4;
    static constexpr int headerSize = lengthSize + codeSize;
    static constexpr int maxPayloadSize = 0xFFFF - codeSize;

    std::uint32_t code = 0;
    const std::uint8_t* payload = nullptr;
    int payloadSize = 0;

    // Appends one record: length, code, payload.
    static void append (juce::MemoryOutputStream& out, std::uint32_t code, const void* payload, int payloadSize);
};

// CRC-32 of a record stream: zlib's crc32 over the nibble expansion of the
// bytes (each byte as its high nibble, then its low nibble). 0 for no bytes.
std::uint32_t presetFileCrc (const void* data, std::size_t size);

namespace PatchRecordStream
{
constexpr int recordCount = 70;
constexpr int recordBytes = 2722;
constexpr int crcSize = 4;
// The records of one patch and their CRC: the body of a ".prst" file.
constexpr int streamSize = recordBytes + crcSize;

// Calls the visitor for each record, in order, when the whole range is well
// framed (every length at least 4 and every record inside the range, the last
// one ending exactly at its end); visits nothing and returns false otherwise.
bool forEachRecord (const void* data, std::size_t size, const std::function<void (const PresetFileRecord&)>& visitor);

// Writes the CRC of the first size - 4 bytes into the last 4, big-endian.
void storeCrc (void* stream, std::size_t size);

// True when a whole stream (records, then 4 CRC bytes, whatever their value)
// is well framed and its last record is the style record {patch index,
// style}, the index that an upload rewrites.
bool isPatchStream (const void* stream, std::size_t size);

// Names targetPatch in the last record of a stream that passed
// isPatchStream() and computes its CRC afresh.
void retarget (void* stream, std::size_t size, int targetPatch);

// The record stream of one patch (its 70 records, then their CRC), built in
// memory from the record it is given (the export hands it a copy);
// patchIndex goes into the name and style records.
juce::MemoryBlock writePatch (const PatchRecord& patch, int patchIndex);

// A module of type 7 (IR) whose algorithm code, signed, lies above
// 0x0A0FFFFF holds a user IR; the empty code -1 never counts.
bool holdsUserIR (const PatchRecord& patch);
} // namespace PatchRecordStream
