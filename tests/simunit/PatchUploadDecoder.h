#pragma once

#include "simunit/SimFrameCodec.h"
#include "simunit/UnitModel.h"

#include <optional>

namespace simunit
{
// A patch as the unit reads it from an uploaded record stream (the 70
// records of a patch file, then the CRC-32 of their nibbles), written from
// the record table, apart from the program's writer.
struct DecodedPatchUpload
{
    UnitPatch patch;
    int nameRecordIndex = -1;  // the patch index the name record carries
    int styleRecordIndex = -1; // the patch index of the last (style) record
    int records = 0;
    bool crcHolds = false;
};

// Empty when the stream does not walk: a record running past the CRC, a code
// the table does not have or a payload of the wrong size.
std::optional<DecodedPatchUpload> decodePatchUpload (const ByteVector& stream);
} // namespace simunit
