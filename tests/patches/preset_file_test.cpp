/*
 * Tests the preset file format: writing a patch as a 17-byte header, a body of records and a
 * 4-byte trailer; parsing, with one Problem value for each kind of damage; loading from and saving
 * to disk; and building the body uploaded to the unit. A few helpers build one fixed patch, copy a
 * file's bytes out and recompute the header checksum. Recomputing the checksum lets a damaged body
 * reach the framing checks instead of stopping at the checksum. Each damage case runs through
 * parse on bytes and through load on a temporary file, and a refused load must leave the
 * PresetFile empty.
 */
#include "device/transfers/PatchRecordStream.h"
#include "patches/model/PresetFile.h"
#include "support/TestSupport.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// One fixed patch: a name, style 12 and parameter 0 of each of the first 12 modules set to 0.75,
// so every written file below has the same body.
PatchRecord patch()
{
    PatchRecord record;
    record.setText (PatchRecord::name, "Clean");
    record.set (PatchRecord::style, 12);
    for (int m = 0; m < 12; ++m)
        record.setFloat (PatchRecord::moduleParams.at (m, 0), 0.75f);
    return record;
}

// Copies the file's complete bytes, header included, into a vector so the tests can index and
// compare them.
Bytes fileBytes (const PresetFile& file)
{
    const auto block = file.getBytes();
    const auto* p = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// The default index of 5 is the patch number the tests expect to find in the name and style
// records.
Bytes writtenFile (int patchIndex = 5) { return fileBytes (PresetFile::fromPatch (patch(), patchIndex)); }

std::uint8_t sumAfterHeader (const Bytes& bytes)
{
    std::uint8_t sum = 0;
    // Only bytes from offset 17, after the header, are summed, so the header bytes (flag, model,
    // reserved) can change without touching the checksum; the sum wraps modulo 256.
    for (size_t i = 17; i < bytes.size(); ++i)
        sum = (std::uint8_t) (sum + bytes[i]);
    return sum;
}

// Makes the header checksum agree with the bytes after the header again.
void fixChecksum (Bytes& bytes)
{
    const auto sum = sumAfterHeader (bytes);
    // The 8-bit sum is stored as two nibbles, high then low: a sum of 0xA7 becomes 0x0A at byte 15
    // and 0x07 at byte 16.
    bytes[15] = sum >> 4;
    bytes[16] = sum & 0x0F;
}

// Parses into a throwaway PresetFile when only the reported problem matters.
PresetFile::Problem parse (const Bytes& bytes)
{
    PresetFile file;
    return PresetFile::parse (bytes.data(), bytes.size(), file);
}

using TempFolder = testsupport::TempFolder;
} // namespace

TEST (PresetFile, WrittenFileHasItsHeaderChecksumAndSize)
{
    const auto bytes = writtenFile();
    // The written size is 17 header bytes, 2722 record bytes and the 4 trailer bytes read at
    // offset 2739.
    ASSERT_EQ ((int)bytes.size(), PresetFile::writtenFileSize);
    const auto sum = sumAfterHeader (bytes);
    const Bytes header (bytes.begin(), bytes.begin() + 17);
    // Bytes 0 to 3 are the magic and 4 to 7 are reserved zeros; byte 8 is the IR flag, 0 here.
    // Fixed bytes follow, with the version at 13 and 14, and the checksum nibbles of everything
    // after the header close it.
    EXPECT_EQ (header, (Bytes{0x54, 0x53, 0x52, 0x50, 0, 0, 0, 0, 0, 0x58, 0x02, 0x52, 0x4B, 0x00, 0x01,
                              (std::uint8_t) (sum >> 4), (std::uint8_t) (sum & 0x0F)}));

    // The trailer is zlib's crc32 over the nibbles of the 2722 record bytes.
    std::vector<Bytef> nibbles;
    // Each record byte contributes two nibbles, high first, matching how the CRC input is laid
    // out.
    for (int i = 17; i < 17 + 2722; ++i)
    {
        nibbles.push_back (bytes[(size_t)i] >> 4);
        nibbles.push_back (bytes[(size_t)i] & 0x0F);
    }
    // The trailer is big-endian and starts right after the 2722 record bytes.
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes.data() + 2739),
               (std::uint32_t)crc32 (0L, nibbles.data(), (uInt)nibbles.size()));

    // Exported from patch 5: the name record and the style record say so.
    EXPECT_EQ (bytes[17 + 32 + 6 + 1], 5);
    // The style record ends 4 bytes before the trailer; its patch number is big-endian, so patch 5
    // reads as 0 then 5.
    EXPECT_EQ (bytes[bytes.size() - 8], 0);
    EXPECT_EQ (bytes[bytes.size() - 7], 5);
}

TEST (PresetFile, FlagByteMarksAUserIR)
{
    auto record = patch();
    // A module type and algorithm code at module 4 that the writer flags as a user IR, as the
    // expectation on byte 8 shows.
    record.set (PatchRecord::moduleType.at (4), 7);
    record.set (PatchRecord::algorithmCode.at (4), 0x0A100000);
    const auto withIR = fileBytes (PresetFile::fromPatch (record, 0));
    EXPECT_EQ (withIR[8], 1);
    // The plain patch writes the flag as 0.
    EXPECT_EQ (writtenFile()[8], 0);

    // The flag is read with the file it belongs to, never from a file that
    // was refused: exactly 1 marks a user IR.
    TempFolder temp;
    const auto file = temp.folder.getChildFile ("ir.prst");
    ASSERT_TRUE (file.replaceWithData (withIR.data(), withIR.size()));
    PresetFile loaded;
    ASSERT_EQ (PresetFile::load (file, loaded), PresetFile::Problem::none);
    EXPECT_TRUE (loaded.holdsThirdPartyIR());
    auto two = withIR;
    // Byte 8 lies outside the summed range, so it can be changed without fixing the checksum; a
    // value of 2 still parses but does not count as a user IR.
    two[8] = 2;
    PresetFile parsed;
    ASSERT_EQ (PresetFile::parse (two.data(), two.size(), parsed), PresetFile::Problem::none);
    EXPECT_FALSE (parsed.holdsThirdPartyIR());
    EXPECT_FALSE (PresetFile::fromPatch (patch(), 0).holdsThirdPartyIR());
}

// Each case damages a freshly written file in one way and names the Problem that parse and load
// must both report.
TEST (PresetFile, BrokenFilesAreRefused)
{
    using P = PresetFile::Problem;
    const struct
    {
        const char* name;
        std::function<void (Bytes&)> damage;
        P problem;
    } cases[] = {
        {"empty", [] (Bytes& b) { b.clear(); }, P::tooShort},
        {"header cut short", [] (Bytes& b) { b.resize (16); }, P::tooShort},
        {"header alone", [] (Bytes& b) { b.resize (17), b[15] = b[16] = 0; }, P::badFraming},
        {"wrong magic", [] (Bytes& b) { b[3] = 'Q'; }, P::wrongMagic},
        {"magic in the other order", [] (Bytes& b) { std::memcpy (b.data(), "PRST", 4); }, P::wrongMagic},
        {"wrong version", [] (Bytes& b) { b[13] = 0x01, b[14] = 0x00; }, P::wrongVersion},
        {"record byte changed", [] (Bytes& b) { b[100] ^= 0x10; }, P::wrongChecksum},
        {"crc byte changed", [] (Bytes& b) { b.back() ^= 0x01; }, P::wrongChecksum},
        {"checksum not nibbles", [] (Bytes& b) { b[16] |= 0x10; }, P::wrongChecksum},
        {"record length past the end",
         [] (Bytes& b)
         {
             // Puts a large value in the high byte of the first record's length so the record runs
             // past the end; the checksum is fixed so that framing is what fails.
             b[17] = 0x7F;
             fixChecksum (b);
         },
         P::badFraming},
        {"record length under 4",
         [] (Bytes& b)
         {
             // Sets the low byte of the first record's length to 3, below the 4 bytes every record
             // needs.
             b[18] = 0x03;
             fixChecksum (b);
         },
         P::badFraming},
        {"body cut inside a record",
         [] (Bytes& b)
         {
             // 1000 bytes ends in the middle of a record.
             b.resize (1000);
             fixChecksum (b);
         },
         P::badFraming},
        {"crc missing",
         [] (Bytes& b)
         {
             // Without the 4 trailer bytes after the last record, framing fails.
             b.resize (b.size() - 4);
             fixChecksum (b);
         },
         P::badFraming},
        {"extra byte at the end",
         [] (Bytes& b)
         {
             // One byte past the trailer is also bad framing, so the body must end exactly on a
             // record boundary plus 4.
             b.push_back (0);
             fixChecksum (b);
         },
         P::badFraming},
        {"last record is not the style record",
         [] (Bytes& b)
         {
             // Changes a byte inside the 10-byte style record that precedes the trailer, so the
             // last record is no longer recognised as the style record.
             b[b.size() - 4 - 8 + 3] = 0x38;
             fixChecksum (b);
         },
         P::badFraming},
        {"too large",
         [] (Bytes& b)
         {
             // The framing is broken too, so this shows the size limit is reported ahead of
             // framing.
             b.resize (PresetFile::maxFileSize + 1);
             fixChecksum (b);
         },
         P::tooLarge},
    };

    TempFolder temp;
    for (const auto& c : cases)
    {
        // Names the failing case in the test output.
        SCOPED_TRACE (c.name);
        auto bytes = writtenFile();
        c.damage (bytes);
        EXPECT_EQ (parse (bytes), c.problem);

        // The same through a file on disk; nothing is kept from a refused file.
        const auto file = temp.folder.getChildFile ("broken.prst");
        // (replaceWithData deletes the file when given no bytes)
        ASSERT_TRUE (bytes.empty() ? file.deleteFile() && file.create().wasOk()
                                   : file.replaceWithData (bytes.data(), bytes.size()));
        PresetFile loaded;
        EXPECT_EQ (PresetFile::load (file, loaded), c.problem);
        // A refused load leaves no body and no upload body behind.
        EXPECT_EQ (loaded.getBody().getSize(), 0u);
        EXPECT_TRUE (loaded.makeUploadBody (3).isEmpty());
    }
    PresetFile loaded;
    // A missing file is reported as unreadable, not as too short.
    EXPECT_EQ (PresetFile::load (temp.folder.getChildFile ("missing.prst"), loaded), P::unreadable);
    // Not regular files: a folder, and a named pipe, which would block the
    // reader until a writer came.
    EXPECT_EQ (PresetFile::load (temp.folder, loaded), P::unreadable);
    const auto pipe = temp.folder.getChildFile ("x.prst");
    // mkfifo returns 0 on success; the test would hang if load opened the pipe and read from it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (PresetFile::load (pipe, loaded), P::unreadable);
    // The alert title and message shown for any refused file.
    EXPECT_EQ (juce::String (PresetFile::wrongFileTitle), "WARNING");
    EXPECT_EQ (juce::String (PresetFile::wrongFileMessage),
               "Wrong patch file. Please check the patch file type or make sure this file is compatible with "
               "your device.");
}

// Each accepted variant must also come back from getBytes byte for byte, so parsing keeps the file
// exactly as read.
TEST (PresetFile, WellFormedVariantsAreAccepted)
{
    const struct
    {
        const char* name;
        std::function<void (Bytes&)> change;
    } cases[] = {
        {"as written", [] (Bytes&) {}},
        {"another model", [] (Bytes& b) { b[9] = 0x2C, b[10] = 0x01; }},
        {"reserved bytes and flag set", [] (Bytes& b) { b[4] = 0xFF, b[8] = 1; }},
        {"stale crc with a matching checksum",
         [] (Bytes& b)
         {
             // The trailer is spoiled but the header checksum is recomputed, so the file parses:
             // the trailer itself is not compared with the records.
             b[b.size() - 1] ^= 0xFF;
             b[b.size() - 2] ^= 0x01;
             fixChecksum (b);
         }},
        {"an extra record before the style record",
         [] (Bytes& b)
         {
             // A record of length 4 followed by its 4 bytes, inserted 14 bytes from the end, right
             // before the style record.
             const Bytes extra{0x00, 0x04, 0x00, 0x00, 0x39, 0x00};
             b.insert (b.end() - 4 - 10, extra.begin(), extra.end());
             fixChecksum (b);
         }},
        {"style record alone",
         [] (Bytes& b)
         {
             // Keeps the header and replaces the body with a single 10-byte style record for patch
             // 5 followed by a 4-byte zero trailer.
             b = Bytes (b.begin(), b.begin() + 17);
             const Bytes body{0x00, 0x08, 0x00, 0x00, 0x37, 0x00, 0x00, 0x05, 0x00, 0x03, 0, 0, 0, 0};
             b.insert (b.end(), body.begin(), body.end());
             fixChecksum (b);
         }},
    };
    for (const auto& c : cases)
    {
        auto bytes = writtenFile();
        c.change (bytes);
        PresetFile file;
        EXPECT_EQ (PresetFile::parse (bytes.data(), bytes.size(), file), PresetFile::Problem::none) << c.name;
        EXPECT_EQ (fileBytes (file), bytes) << c.name;
    }
}

TEST (PresetFile, SaveThenLoadThenUploadBody)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("P01-3 Clean.prst");
    const auto written = PresetFile::fromPatch (patch(), 5);
    ASSERT_TRUE (written.save (target).wasOk());
    // A saved file has the same size as the bytes it was built from.
    EXPECT_EQ (target.getSize(), PresetFile::writtenFileSize);

    PresetFile loaded;
    ASSERT_EQ (PresetFile::load (target, loaded), PresetFile::Problem::none);
    EXPECT_EQ (loaded.getBytes(), written.getBytes());
    EXPECT_EQ (loaded.getHeader().thirdPartyIRFlag, 0);

    // Into slot 120: the style record names 120, the name record keeps 5,
    // the CRC is fresh, and nothing else changes.
    const auto upload = loaded.makeUploadBody (120);
    // 2722 record bytes plus a 4-byte trailer; the header is not sent.
    ASSERT_EQ (upload.getSize(), 2726u);
    EXPECT_EQ (upload.getSize() * 2, 5452u); // the nibble count that announces it
    const auto* body = static_cast<const std::uint8_t*> (loaded.getBody().getData());
    const auto* sent = static_cast<const std::uint8_t*> (upload.getData());
    // Everything before the style record's patch number is the loaded body unchanged.
    EXPECT_EQ (std::memcmp (body, sent, 2726 - 8), 0);
    // The style record's patch number is rewritten big-endian: 120 becomes 0 then 120.
    EXPECT_EQ (sent[2726 - 8], 0);
    EXPECT_EQ (sent[2726 - 7], 120);
    // The name record still holds the patch the file was exported from.
    EXPECT_EQ (sent[32 + 6 + 1], 5);
    // zlib's crc32 of the nibbles of the 2722 bytes sent before it.
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (sent + 2722), 0x32E80607u);

    // A stale CRC in the file does not reach the unit.
    auto stale = fileBytes (loaded);
    // The same trailer spoiling as in the accepted variants, with the checksum fixed so the file
    // parses.
    stale[stale.size() - 1] ^= 0xFF;
    stale[stale.size() - 2] ^= 0x01;
    fixChecksum (stale);
    PresetFile staleFile;
    ASSERT_EQ (PresetFile::parse (stale.data(), stale.size(), staleFile), PresetFile::Problem::none);
    // makeUploadBody computes a new trailer rather than passing on the file's, so the stale one
    // does not reach the unit.
    EXPECT_EQ (staleFile.makeUploadBody (120), upload);
}

TEST (PresetFile, FailedSaveIsReportedAndLeavesNoFile)
{
    TempFolder temp;
    // The parent folder does not exist, so the save cannot succeed.
    const auto target = temp.folder.getChildFile ("missing folder").getChildFile ("P00-1 Clean.prst");
    const auto result = PresetFile::fromPatch (patch(), 0).save (target);
    EXPECT_TRUE (result.failed());
    EXPECT_FALSE (target.exists());
    // No temporary or partial file is left anywhere in the folder.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // An existing file is replaced whole.
    const auto existing = temp.folder.getChildFile ("P00-1 Clean.prst");
    // The old content is longer than nothing but is used to check that a shorter write is not
    // merely laid over it.
    ASSERT_TRUE (existing.replaceWithText ("an older, longer file that must not leave a tail behind"));
    ASSERT_TRUE (PresetFile::fromPatch (patch(), 0).save (existing).wasOk());
    // The size equals a freshly written file, so the old longer content left no tail.
    EXPECT_EQ (existing.getSize(), PresetFile::writtenFileSize);
}
