/*
 * Exercises PatchRecordStream, which writes a PatchRecord and a patch index as a run of
 * length-prefixed records followed by a big-endian CRC, walks such records with forEachRecord, and
 * rewrites a stream's index with retarget. Each record is a two-byte length, a four-byte code and
 * a payload, and the length counts the code and the payload. testPatch fills fields with values
 * whose bytes can be traced to one field. recordsOf and zlibCrcOfNibbles rebuild the record list
 * and the checksum on their own, so the tests compare the stream against them.
 */
#include "device/transfers/PatchRecordStream.h"
#include "support/TestSupport.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace
{
// A patch with recognisable values in the fields the stream carries.
PatchRecord testPatch()
{
    using R = PatchRecord;
    PatchRecord patch;
    patch.setText (R::name, "Crunch Lead");
    patch.set (R::volume, 87);
    patch.set (R::tempo, 120);
    patch.set (R::patchValue2900, -2);
    patch.set (R::style, 41);
    // Module m gets type m % 16, code 0x01000000 + m and on flag m & 1, so module 5 is written as
    // type 5, code 0x01000005, on 1.
    for (int m = 0; m < 12; ++m)
    {
        patch.set (R::moduleType.at (m), m % 16);
        patch.set (R::algorithmCode.at (m), 0x01000000 + m);
        patch.set (R::moduleOn.at (m), m & 1);
        // Parameter p of module m holds m + p / 100, so parameter 0 of module 3 is exactly 3.0f.
        for (int p = 0; p < 25; ++p)
            patch.setFloat (R::moduleParams.at (m, p), (float)m + p / 100.0f);
    }
    patch.set (R::inputSource.at (0), 2);
    patch.set (R::inputSource.at (1), 6);
    // Each input parameter holds 100 * chain + 10 * source + parameter, so a read value names its
    // place: 21 is chain 0, source 2, parameter 1.
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 7; ++s)
            for (int p = 0; p < 25; ++p)
                patch.setFloat (R::inputParams.at (c, s, p), (float)(100 * c + 10 * s + p));
    patch.setText (R::author, "Somebody");
    patch.setText (R::note, "A note");
    return patch;
}

struct Record
{
    std::uint32_t code;
    std::vector<std::uint8_t> payload;
};

// Walks everything but the trailing CRC and fails the calling test if the framing is refused.
std::vector<Record> recordsOf (const juce::MemoryBlock& stream)
{
    std::vector<Record> records;
    const auto ok = PatchRecordStream::forEachRecord (
        stream.getData(), stream.getSize() - PatchRecordStream::crcSize,
        [&] (const PresetFileRecord& r) {
            records.push_back ({r.code, std::vector<std::uint8_t> (r.payload, r.payload + r.payloadSize)});
        });
    EXPECT_TRUE (ok);
    return records;
}

// Each byte becomes two input bytes, high nibble first (0xA7 gives 0x0A, 0x07), and zlib's CRC-32
// runs over that doubled buffer.
std::uint32_t zlibCrcOfNibbles (const std::uint8_t* bytes, size_t size)
{
    std::vector<Bytef> nibbles;
    for (size_t i = 0; i < size; ++i)
    {
        nibbles.push_back (bytes[i] >> 4);
        nibbles.push_back (bytes[i] & 0x0F);
    }
    return (std::uint32_t)crc32 (crc32 (0L, Z_NULL, 0), nibbles.data(), (uInt)nibbles.size());
}

std::uint32_t bigEndianAt (const std::vector<std::uint8_t>& bytes, size_t offset)
{
    return juce::ByteOrder::bigEndianInt (bytes.data() + offset);
}
} // namespace

TEST (PatchRecordStream, WritesTheSeventyRecordsInOrderWithTheirLengths)
{
    // code, count, length (code + payload)
    const struct
    {
        std::uint32_t code;
        int count;
        int length;
    } table[] = {
        {0x00002500, 1, 6},  {0x00002600, 1, 6},   {0x00002900, 1, 6},   {0x00002B00, 1, 6},   {0x02000400, 1, 22},
        {0x01000600, 3, 8},  {0x02000F00, 1, 28},  {0x03000100, 12, 14}, {0x03000000, 3, 16},  {0x02000800, 12, 106},
        {0x01000D00, 2, 10}, {0x02000A00, 2, 106}, {0x01000F00, 2, 10},  {0x02000B00, 2, 106}, {0x00002700, 1, 6},
        {0x00002800, 1, 6},  {0x00005100, 1, 6},   {0x02000C00, 1, 104}, {0x02000D00, 1, 104}, {0x00003C00, 1, 6},
        {0x03000200, 4, 16}, {0x01001700, 4, 10},  {0x01001800, 4, 10},  {0x01001900, 4, 10},  {0x02000500, 1, 30},
        {0x02001000, 1, 24}, {0x02001100, 1, 54},  {0x00003700, 1, 8},
    };
    const auto stream = PatchRecordStream::writePatch (testPatch(), 7);
    // The table has 70 records, and the sum of count * (length + 2) over its rows is 2722 record
    // bytes; the 4 CRC bytes make 2726.
    ASSERT_EQ ((int)stream.getSize(), 2726);
    const auto records = recordsOf (stream);
    ASSERT_EQ ((int)records.size(), PatchRecordStream::recordCount);

    size_t n = 0;
    for (const auto& row : table)
        for (int i = 0; i < row.count; ++i, ++n)
        {
            SCOPED_TRACE ("record " + std::to_string (n + 1));
            EXPECT_EQ (records[n].code, row.code);
            // The stored length covers the 4 code bytes as well as the payload.
            EXPECT_EQ ((int)records[n].payload.size() + 4, row.length);
        }
}

TEST (PatchRecordStream, CrcIsZlibCrc32OfTheNibbleExpansion)
{
    const auto stream = PatchRecordStream::writePatch (testPatch(), 299);
    const auto* bytes = static_cast<const std::uint8_t*> (stream.getData());
    // The CRC covers only the record bytes and is stored big-endian right after them.
    const auto expected = zlibCrcOfNibbles (bytes, PatchRecordStream::recordBytes);
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes + PatchRecordStream::recordBytes), expected);
    EXPECT_EQ (presetFileCrc (bytes, PatchRecordStream::recordBytes), expected);

    // 0xA7 is the two CRC input bytes 0x0A, 0x07; nothing gives 0.
    const std::uint8_t a7 = 0xA7;
    const Bytef expanded[] = {0x0A, 0x07};
    EXPECT_EQ (presetFileCrc (&a7, 1), (std::uint32_t)crc32 (0L, expanded, 2));
    EXPECT_EQ (presetFileCrc (nullptr, 0), 0u);
}

TEST (PatchRecordStream, PayloadsCarryTheFieldsBigEndian)
{
    const auto patch = testPatch();
    const auto stream = PatchRecordStream::writePatch (patch, 299);
    const auto* bytes = static_cast<const std::uint8_t*> (stream.getData());

    // Starts with the volume record and ends with the style record of patch 299.
    const std::vector<std::uint8_t> head (bytes, bytes + 8);
    // Bytes 0-1 are the length 6, bytes 2-5 the code 0x00002500, and bytes 6-7 the volume 87.
    EXPECT_EQ (head, (std::vector<std::uint8_t>{0x00, 0x06, 0x00, 0x00, 0x25, 0x00, 0x00, 87}));
    // The last record takes bytes 2712 to 2721: length 8, code 0x00003700, index 0x012B (299),
    // then style 41.
    const std::vector<std::uint8_t> tail (bytes + 2722 - 10, bytes + 2722);
    EXPECT_EQ (tail, (std::vector<std::uint8_t>{0x00, 0x08, 0x00, 0x00, 0x37, 0x00, 0x01, 0x2B, 0x00, 41}));

    const auto records = recordsOf (stream);
    EXPECT_EQ (records[2].payload, (std::vector<std::uint8_t>{0xFF, 0xFE})); // signed value -2
    // Name record: the index, then the 16 name bytes as stored.
    ASSERT_EQ (records[4].payload.size(), 18u);
    // 0x01, 0x2B is 299 as a big-endian 16-bit value.
    EXPECT_EQ (records[4].payload[0], 0x01);
    EXPECT_EQ (records[4].payload[1], 0x2B);
    EXPECT_EQ (std::memcmp (records[4].payload.data() + 2, "Crunch Lead\0\0\0\0\0", 16), 0);

    // Module 5: index, type, 32-bit algorithm code, on flag.
    EXPECT_EQ (records[9 + 5].payload, (std::vector<std::uint8_t>{0, 5, 0, 5, 0x01, 0x00, 0x00, 0x05, 0, 1}));
    // Module 3's parameters as IEEE bits: parameter 0 is 3.0f.
    EXPECT_EQ (bigEndianAt (records[24 + 3].payload, 2), 0x40400000u);

    // Input blocks follow each chain's selected source: chain A source 2,
    // chain B source 6; parameter 1 of each.
    EXPECT_EQ (bigEndianAt (records[36].payload, 2), 2u);
    // Records 36-37 hold each chain's source selector, and records 38-39 hold that source's
    // parameters. Offset 2 + 4 skips the index and parameter 0, so chain B with source 6 gives 100
    // + 60 + 1 = 161.
    float a = 0, b = 0;
    const auto aBits = bigEndianAt (records[38].payload, 2 + 4);
    const auto bBits = bigEndianAt (records[39].payload, 2 + 4);
    // memcpy moves the raw bits into a float for an exact comparison.
    std::memcpy (&a, &aBits, 4);
    std::memcpy (&b, &bBits, 4);
    EXPECT_EQ (a, 21.0f);
    EXPECT_EQ (b, 161.0f);

    // Author and note as stored; switch targets start with their count.
    EXPECT_EQ (records[66].payload[1], 12);
    EXPECT_EQ (std::memcmp (records[67].payload.data(), "Somebody", 8), 0);
    EXPECT_EQ (std::memcmp (records[68].payload.data(), "A note\0\0", 8), 0);
}

TEST (PatchRecordStream, SelectorsOutsideTheRecordWriteZeros)
{
    auto patch = testPatch();
    // testPatch fills input parameters for sources 0 to 6 only.
    patch.set (PatchRecord::inputSource.at (0), 7);   // no such input source
    patch.set (PatchRecord::outputTarget.at (0), -1); // no such output target
    const auto records = recordsOf (PatchRecordStream::writePatch (patch, 0));
    EXPECT_EQ (bigEndianAt (records[36].payload, 2), 7u); // the selector itself is carried as stored
    // All 102 bytes are zero: the chain-0 index and all 25 parameters.
    EXPECT_EQ (records[38].payload, std::vector<std::uint8_t> (102, 0));
    // The first two bytes of record 42 are left out; only its 25 parameters must be zero.
    EXPECT_EQ (std::vector<std::uint8_t> (records[42].payload.begin() + 2, records[42].payload.end()),
               std::vector<std::uint8_t> (100, 0));
}

TEST (PatchRecordStream, UserIRNeedsTypeSevenAndACodeAboveTheFactoryRange)
{
    const struct
    {
        std::int16_t type;
        std::uint32_t code;
        bool userIR;
    } cases[] = {
        {7, 0x0A100000, true},
        {7, 0x0A0FFFFF, false},
        {7, 0xFFFFFFFF, false}, // -1: empty module
        {6, 0x0A100000, false},
    };
    for (const auto& c : cases)
    {
        // In testPatch, module 7 already has type 7 but code 0x01000007, which is below the range,
        // so only module 4 decides the result.
        auto patch = testPatch();
        patch.set (PatchRecord::moduleType.at (4), c.type);
        // 0xFFFFFFFF becomes -1 when cast to a signed 32-bit value.
        patch.set (PatchRecord::algorithmCode.at (4), (std::int32_t)c.code);
        EXPECT_EQ (PatchRecordStream::holdsUserIR (patch), c.userIR) << c.type << " " << c.code;
    }
}

TEST (PatchRecordStream, FramingIsTestedBeforeAnyRecordIsVisited)
{
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int records; // -1: refused
    } cases[] = {
        {"empty", {}, -1},
        {"code without payload", {0, 4, 1, 2, 3, 4}, 1},
        {"two records", {0, 5, 0, 0, 0x25, 0, 9, 0, 4, 1, 2, 3, 4}, 2},
        {"length under 4", {0, 3, 1, 2, 3, 0, 4, 1, 2, 3, 4}, -1},
        {"length past the end", {0, 4, 1, 2, 3, 4, 0, 9, 1, 2, 3, 4}, -1},
        {"cut inside the length", {0, 4, 1, 2, 3, 4, 0}, -1},
        {"cut inside the code", {0, 4, 1, 2}, -1},
    };
    for (const auto& c : cases)
    {
        int visited = 0;
        // Length 4 is the smallest length accepted, and a record with it has a code and no
        // payload. In the "length past the end" case the first record is well formed, yet nothing
        // is visited, because a bad buffer is refused as a whole.
        const auto ok = PatchRecordStream::forEachRecord (c.bytes.data(), c.bytes.size(),
                                                          [&] (const PresetFileRecord&) { ++visited; });
        EXPECT_EQ (ok, c.records >= 0) << c.name;
        EXPECT_EQ (visited, std::max (c.records, 0)) << c.name;
    }
}

TEST (PatchRecordStream, RetargetRewritesOnlyTheStyleRecordIndexAndTheCrc)
{
    auto stream = PatchRecordStream::writePatch (testPatch(), 5);
    const auto original = stream;
    // Bytes 0 to 2713 must stay as written, because the last record's length, code, index and
    // style take the final 10 of the 2722 record bytes.
    ASSERT_TRUE (PatchRecordStream::isPatchStream (stream.getData(), stream.getSize()));
    PatchRecordStream::retarget (stream.getData(), stream.getSize(), 120);

    const auto* before = static_cast<const std::uint8_t*> (original.getData());
    const auto* after = static_cast<const std::uint8_t*> (stream.getData());
    for (int i = 0; i < 2722 - 8; ++i)
        ASSERT_EQ (before[i], after[i]) << i;
    // Bytes 2718-2719 now hold the index 120 big-endian.
    EXPECT_EQ (after[2722 - 4], 0);
    EXPECT_EQ (after[2722 - 3], 120);
    EXPECT_EQ (std::memcmp (before + 2722 - 2, after + 2722 - 2, 2), 0); // the style
    // The CRC is recomputed over the changed records. The name record starts at byte 32, after
    // four 8-byte records, so the low byte of its index sits at 32 + 6 + 1 and still reads 5.
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (after + 2722), zlibCrcOfNibbles (after, 2722));
    // The name record keeps the index it was written with.
    EXPECT_EQ (after[32 + 6 + 1], 5);
}
