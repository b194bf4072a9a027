#pragma once

#include "simunit/SimFrameCodec.h"
#include "simunit/UnitModel.h"

#include <optional>

namespace simunit
{
// An IR as the unit reads it from an uploaded record, written from the
// record table apart from the program's writer: 8230 bytes, the wire slot
// (16 bits, high byte first), 32 name bytes, 2048 samples as 32-bit
// little-endian words and the CRC-32 of the nibbles of all before it.
struct DecodedIRUpload
{
    int wireSlot = -1;
    Text name;
    // Up to the last sample that is not zero; each word's top byte must
    // repeat the sign of its 24-bit sample.
    std::vector<std::int32_t> samples;
    bool signsHold = true;
    bool crcHolds = false;
};

// Empty when the record is not 8230 bytes long.
std::optional<DecodedIRUpload> decodeIRUpload (const ByteVector& record);
} // namespace simunit
