/*
 * Checks that IRUploadRecord::make lays out the bytes of an upload record as the unit expects
 * them. Each case gives a slot, a name and packed 3-byte samples. It then compares the bytes from
 * `at` onward with `expected` and reads the big-endian CRC at offset 8226. The cases cover the
 * wire slot, which is the user slot plus 30, and the 32-byte name field that starts at offset 2.
 * They also cover 3-byte samples widened to four sign-extended little-endian bytes from offset 34,
 * with only 2048 kept.
 */
#include "device/transfers/PatchRecordStream.h"
#include "ir/model/IRUploadRecord.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<juce::uint8>;

TEST (IRUploadRecord, FieldsSitWhereTheUnitReadsThem)
{
    struct Case
    {
        const char* what;
        int slot;
        juce::String name;
        Bytes samples;
        int sampleCount;
        int at;         // where the bytes below are expected
        Bytes expected; // the record's bytes from `at` on
        // zlib's crc32 of the nibbles of the 8226 bytes before it.
        juce::uint32 crc;
    };
    // Builds `count` packed samples by appending the same three bytes `count` times.
    auto repeated = [] (int count, Bytes three)
    {
        Bytes b;
        for (int i = 0; i < count; ++i)
            b.insert (b.end(), three.begin(), three.end());
        return b;
    };
    Bytes tenName = {'S', 'm', 'a', 'l', 'l', ' ', '1', 'x', '1', '2'};
    // The name field is 32 bytes, so the expected bytes are the 10 characters followed by 22
    // zeros.
    tenName.resize (32);
    const Case cases[] = {
        {"user IR 1 is wire slot 30", 0, "a", {}, 0, 0, {0x00, 0x1E, 'a', 0}, 0xB5194FBB},
        {"user IR 50 is wire slot 79", 49, "a", {}, 0, 0, {0x00, 0x4F}, 0xA4291719},
        {"a 10-character name and 22 zero bytes", 5, "Small 1x12", {}, 0, 2, tenName, 0x5DE92A00},
        {"a 40-character name is cut to 32",
         5,
         juce::String::repeatedString ("abcd", 10),
         {},
         0,
         2,
         {'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a',
          'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 'a', 'b', 'c', 'd', 0x00},
         0x7C377092},
        {"a character's low 8 bits",
         5,
         juce::String::fromUTF8 ("\xc3\xa9\xe2\x82\xac"),
         {},
         0,
         2,
         {0xE9, 0xAC, 0},
         0x52C8896B},
        {"00 00 80 is sign-extended",
         5,
         "x",
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x01, 0x02, 0x03},
         3,
         34,
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x01, 0x02, 0x03, 0x00, 0, 0, 0, 0},
         0xBCF7C0FD},
        {"1000 samples, then zeros to the CRC", 5, "x", repeated (1000, {1, 2, 3}), 1000, 34 + 3996,
         []
         {
             Bytes b{1, 2, 3, 0};
             // Sample 1000 ends at 34 + 4000 = 4034, so 8226 - 4034 = 4192 zero bytes run up to
             // the CRC.
             b.resize (4 + 4192);
             return b;
         }(),
         0x31AD16D8},
        {"5000 samples: the first 2048 go",
         5,
         "x",
         repeated (5000, {1, 2, 0x83}),
         5000,
         34 + 4 * 2047,
         {1, 2, 0x83, 0xFF},
         0x412C90B9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto record = IRUploadRecord::make (c.slot, c.name, c.samples.data(), c.sampleCount);
        // The size is fixed at 34 + 4 * 2048 + 4 = 8230, whatever the sample count.
        ASSERT_EQ (record.getSize(), 8230u);
        const auto* bytes = static_cast<const juce::uint8*> (record.getData());
        // Only the window starting at `at` is compared, so each case pins one field.
        EXPECT_EQ (Bytes (bytes + c.at, bytes + c.at + c.expected.size()), c.expected);
        // The CRC, high byte first.
        EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes + 8226), c.crc);
    }
}

TEST (IRUploadRecord, TheCrcIsTakenOverNibbles) { EXPECT_EQ (presetFileCrc ("abc", 3), 0xB3471680u); }
