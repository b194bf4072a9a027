#include "device/records/FirmwareFile.h"
#include "support/NamedPipe.h"
#include "update/model/FirmwareFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace firmwaretest;

namespace
{
// The sum at 14 made right again after an edit of the checked bytes.
void fixChecksum (Bytes& file)
{
    std::uint8_t sum = 0;
    const std::uint32_t count = file[4] | (file[5] << 8) | (file[6] << 16) | ((std::uint32_t)file[7] << 24);
    for (size_t i = 48; i < 48 + count && i < file.size(); ++i)
        sum = (std::uint8_t) (sum + file[i]);
    file[14] = sum;
}

void put32 (Bytes& file, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        file[at + (size_t)i] = (std::uint8_t) (v >> (8 * i));
}
} // namespace

TEST (FirmwareFile, AGoodFileGivesItsSectionsAsNibblesInSendingOrder)
{
    const auto sections = fourSections();
    FirmwareImage image;
    const auto bytes = makeFirmwareFile (sections);
    ASSERT_EQ (FirmwareFile::parse (bytes.data(), bytes.size(), image), FirmwareFileProblem::none);

    const int order[4] = {0, 1, 2, 16};
    for (size_t place = 0; place < 4; ++place)
    {
        const auto& data = sections.at (order[place]);
        const auto& nibbles = image.sectionNibbles[place];
        ASSERT_EQ (nibbles.size(), 2 * (int)data.size()) << "section " << order[place];
        for (size_t i = 0; i < data.size(); ++i)
        {
            EXPECT_EQ (nibbles[2 * (int)i], data[i] >> 4);
            EXPECT_EQ (nibbles[2 * (int)i + 1], data[i] & 0x0F);
        }
        EXPECT_EQ (image.header.sections[place].length, data.size());
    }
    EXPECT_EQ (image.header.versionText(), "1.3.12");
}

TEST (FirmwareFile, SplitIntoNibblesPutsTheHighNibbleFirst)
{
    const juce::uint8 data[] = {0xA5, 0x0F};
    juce::Array<juce::uint8> out{9, 9, 9};
    splitIntoNibbles (out, data, 2);
    EXPECT_EQ (out, (juce::Array<juce::uint8>{0x0A, 0x05, 0x00, 0x0F}));
    splitIntoNibbles (out, data, 0);
    EXPECT_TRUE (out.isEmpty());
}

TEST (FirmwareFile, TheHeaderAloneGivesTheVersionShown)
{
    TempFolder temp;
    const auto file = temp.write ("v.bin", makeFirmwareFile (fourSections(), 1, 3, 12));
    const auto header = FirmwareFile::readHeader (file);
    ASSERT_TRUE (header.has_value());
    EXPECT_EQ ("The selected file is firmware V" + header->versionText(), "The selected file is firmware V1.3.12");
    EXPECT_FALSE (FirmwareFile::readHeader (temp.write ("short.bin", Bytes (79, 0))).has_value());
    EXPECT_FALSE (FirmwareFile::readHeader (temp.folder).has_value());
}

// A file too short for its header has no version: shown as "V0.0.0" with
// Update enabled, it would send the unit to its update mode for nothing.
TEST (FirmwareFile, TheVersionShownIsEveryByteUnsignedAndAShortFileHasNone)
{
    TempFolder temp;
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::optional<juce::String> expected;
    };
    Bytes unsignedMajor (80, 0);
    unsignedMajor[10] = 7;
    unsignedMajor[11] = 200;
    unsignedMajor[33] = 255;
    Bytes noPatch (20, 0);
    noPatch[10] = 3;
    noPatch[11] = 1;
    Bytes versionButNoSections (unsignedMajor.begin(), unsignedMajor.begin() + 79);
    const Case cases[] = {
        {"a whole file", makeFirmwareFile (fourSections(), 1, 3, 12), juce::String ("1.3.12")},
        {"bytes above 127", unsignedMajor, juce::String ("200.7.255")},
        {"the version bytes without the whole header", versionButNoSections, std::nullopt},
        {"shorter than 34 bytes", noPatch, std::nullopt},
        {"empty", Bytes{}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (FirmwareFile::versionOf (temp.write ("v.bin", c.bytes)), c.expected);
    }
    EXPECT_FALSE (FirmwareFile::versionOf (temp.folder).has_value());
    EXPECT_FALSE (FirmwareFile::versionOf (temp.folder.getChildFile ("gone.bin")).has_value());
}

// The stamp of a file as chosen: the load sends only those bytes.
TEST (FirmwareFile, AStampTellsTheBytesChosenFromAnyOthers)
{
    TempFolder temp;
    const auto chosen = makeFirmwareFile (fourSections(), 1, 4, 0);
    const auto file = temp.write ("kr600.bin", chosen);
    const auto stamp = FirmwareFile::stampOf (file);
    ASSERT_TRUE (stamp.has_value());
    EXPECT_EQ (stamp->version, "1.4.0");
    EXPECT_EQ (stamp->size, (juce::int64)chosen.size());
    EXPECT_TRUE (stamp->sameBytesAs (FirmwareFile::stampOf (chosen.data(), chosen.size())));

    auto oneByte = chosen;
    oneByte[500] ^= 1;
    const struct
    {
        const char* name;
        Bytes now;
        FirmwareFileProblem expected;
    } cases[] = {
        {"the same bytes", chosen, FirmwareFileProblem::none},
        {"one byte other", oneByte, FirmwareFileProblem::changed},
        {"another version of the same size", makeFirmwareFile (fourSections(), 1, 3, 12), FirmwareFileProblem::changed},
        {"longer", makeFirmwareFile ({{0, sectionBytes (1500, 1)}}, 1, 4, 0), FirmwareFileProblem::changed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        temp.write ("kr600.bin", c.now);
        FirmwareImage image;
        EXPECT_EQ (FirmwareFile::load (file, stamp, image), c.expected);
        EXPECT_EQ (image.sectionNibbles[0].isEmpty(), c.expected != FirmwareFileProblem::none);
    }

    EXPECT_FALSE (FirmwareFile::stampOf (temp.write ("short.bin", Bytes (79, 0))).has_value());
    EXPECT_FALSE (FirmwareFile::stampOf (temp.folder).has_value());
    EXPECT_FALSE (FirmwareFile::stampOf (temp.folder.getChildFile ("gone.bin")).has_value());
}

TEST (FirmwareFile, EveryDefectIsRefusedWithoutReadingOutsideTheFile)
{
    struct Case
    {
        const char* name;
        std::function<void (Bytes&)> spoil;
        FirmwareFileProblem expected;
    };
    const Case cases[] = {
        {"bad magic", [] (Bytes& f) { f[3] = 'X'; }, FirmwareFileProblem::badMagic},
        {"non-zero byte 21", [] (Bytes& f) { f[21] = 1; }, FirmwareFileProblem::badModelCode},
        {"non-zero byte 31", [] (Bytes& f) { f[31] = 0x20; }, FirmwareFileProblem::badModelCode},
        {"other model", [] (Bytes& f) { f[18] = '7'; }, FirmwareFileProblem::badModelCode},
        {"wrong checksum", [] (Bytes& f) { f[14] ^= 0x40; }, FirmwareFileProblem::badChecksum},
        {"a checked byte changed", [] (Bytes& f) { f[200] ^= 0x01; }, FirmwareFileProblem::badChecksum},
        {"empty", [] (Bytes& f) { f.clear(); }, FirmwareFileProblem::tooShort},
        {"79 bytes", [] (Bytes& f) { f.resize (79); }, FirmwareFileProblem::tooShort},
        {"checked count past the end",
         [] (Bytes& f)
         {
             put32 (f, 4, (std::uint32_t) (f.size() - 48 + 1));
             fixChecksum (f);
         },
         FirmwareFileProblem::checkedPastEnd},
        {"checked count near 4 GiB", [] (Bytes& f) { put32 (f, 4, 0xFFFFFFF0u); }, FirmwareFileProblem::checkedPastEnd},
        {"section length past the end",
         [] (Bytes& f)
         {
             put32 (f, 52 + 8 * 3, 0x7FFFFFFF);
             fixChecksum (f);
         },
         FirmwareFileProblem::sectionPastEnd},
        {"section offset past the end",
         [] (Bytes& f)
         {
             put32 (f, 48 + 8 * 1, 0xFFFFFFFFu);
             fixChecksum (f);
         },
         FirmwareFileProblem::sectionPastEnd},
        {"no data in any section", [] (Bytes& f) { f = makeFirmwareFile ({}); }, FirmwareFileProblem::none},
    };
    TempFolder temp;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = makeFirmwareFile (fourSections());
        c.spoil (bytes);
        // Parsed from an exact copy on the heap, so a read past the end
        // shows under AddressSanitizer.
        std::unique_ptr<std::uint8_t[]> exact (new std::uint8_t[bytes.size() + 1]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        FirmwareImage image;
        image.sectionNibbles[0].add (42);
        EXPECT_EQ (FirmwareFile::parse (exact.get(), bytes.size(), image), c.expected);
        if (c.expected != FirmwareFileProblem::none)
        {
            EXPECT_EQ (image.sectionNibbles[0], juce::Array<juce::uint8> (42)) << "a refused file fills nothing";
        }

        FirmwareImage fromFile;
        EXPECT_EQ (FirmwareFile::load (temp.write ("case.bin", bytes), fromFile), c.expected);
    }
}

TEST (FirmwareFile, FilesThatCannotBeReadOrAreTooLargeAreRefusedUnread)
{
    TempFolder temp;
    FirmwareImage image;
    EXPECT_EQ (FirmwareFile::load (temp.folder, image), FirmwareFileProblem::unreadable) << "a directory";
    EXPECT_EQ (FirmwareFile::load (temp.folder.getChildFile ("missing.bin"), image), FirmwareFileProblem::unreadable);

    // A file that opens but gives nothing readable.
    EXPECT_NE (FirmwareFile::load (juce::File ("/proc/self/mem"), image), FirmwareFileProblem::none);
    // A file without read permission (root reads it anyway).
    const auto locked = temp.write ("locked.bin", makeFirmwareFile (fourSections()));
    ASSERT_TRUE (locked.setReadOnly (true));
    std::filesystem::permissions (locked.getFullPathName().toStdString(), std::filesystem::perms::none);
    if (::geteuid() != 0)
    {
        EXPECT_EQ (FirmwareFile::load (locked, image), FirmwareFileProblem::unreadable);
    }

    // 1 GiB, sparse: refused by its size, read no further than the limit.
    const auto huge = temp.folder.getChildFile ("huge.bin");
    ASSERT_TRUE (huge.create());
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 1ull << 30);
    EXPECT_EQ (FirmwareFile::load (huge, image), FirmwareFileProblem::tooLarge);
    Bytes justOver ((size_t)FirmwareFile::maximumFileSize + 1, 0);
    EXPECT_EQ (FirmwareFile::parse (justOver.data(), justOver.size(), image), FirmwareFileProblem::tooLarge);
}

// The settings page reads the version of the chosen file on the message
// thread: a named pipe would block it until a writer comes, a device never
// ends. Neither is opened.
TEST (FirmwareFile, ANamedPipeOrADeviceIsRefusedWithoutOpeningIt)
{
    TempFolder temp;
    testsupport::NamedPipe pipe (temp.folder.getChildFile ("x.bin"));
    ASSERT_TRUE (pipe.wasMade());
    const auto zero = temp.folder.getChildFile ("zero.bin");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    for (const auto& file : {pipe.file, zero})
    {
        SCOPED_TRACE (file.getFileName());
        FirmwareImage image;
        EXPECT_FALSE (FirmwareFile::versionOf (file).has_value());
        EXPECT_FALSE (FirmwareFile::readHeader (file).has_value());
        EXPECT_EQ (FirmwareFile::load (file, image), FirmwareFileProblem::unreadable);
    }
    EXPECT_FALSE (pipe.readerWasBlocked());
}

TEST (FirmwareFile, ZeroCheckedBytesSumToZeroAndByte15IsNotCompared)
{
    auto bytes = makeFirmwareFile ({});
    put32 (bytes, 4, 0);
    bytes[14] = 0;
    bytes[15] = 0xAB;
    FirmwareImage image;
    EXPECT_EQ (FirmwareFile::parse (bytes.data(), bytes.size(), image), FirmwareFileProblem::none);
    bytes[14] = 1;
    EXPECT_EQ (FirmwareFile::parse (bytes.data(), bytes.size(), image), FirmwareFileProblem::badChecksum);
}
