#include "device/records/FirmwareFile.h"
#include "support/NamedPipe.h"
#include "update/model/FirmwareFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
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

// The image holds each section's bytes as they are in the file, in sending
// order.
void expectSectionsOf (const FirmwareImage& image, const std::map<int, Bytes>& sections)
{
    const int order[4] = {0, 1, 2, 16};
    for (size_t place = 0; place < 4; ++place)
    {
        const auto found = sections.find (order[place]);
        const auto data = found != sections.end() ? found->second : Bytes{};
        ASSERT_EQ (image.sectionLength (place), data.size()) << "section " << order[place];
        if (data.empty())
            continue;
        ASSERT_NE (image.sectionBytes (place), nullptr);
        EXPECT_TRUE (Bytes (image.sectionBytes (place), image.sectionBytes (place) + data.size()) == data)
            << "section " << order[place];
    }
}

// A read that must end: one that never does fails here instead of hanging
// the run.
FirmwareRead readWithin (std::function<FirmwareRead()> read)
{
    auto pending = std::async (std::launch::async, std::move (read));
    // The read uses the test's file, and the future's end would wait for it.
    if (!testsupport::awaitFuture ("the read has not ended", pending, 20000))
        testsupport::endRun ("the read never ended");
    return pending.get();
}
} // namespace

TEST (FirmwareFile, AGoodFileGivesItsSectionsInSendingOrder)
{
    TempFolder temp;
    const auto sections = fourSections();
    const auto file = temp.write ("kr600.bin", makeFirmwareFile (sections));
    const auto read = FirmwareFile::read (file);
    ASSERT_EQ (read.problem, FirmwareFileProblem::none);
    ASSERT_NE (read.image, nullptr);
    expectSectionsOf (*read.image, sections);
    EXPECT_EQ (read.image->header.versionText(), "1.3.12");
    EXPECT_EQ (read.version(), "1.3.12");
    EXPECT_TRUE (read.isStill (file));
}

// The file is read a piece of 1 MiB at a time: the checksum and the
// sections run on across the pieces' edges.
TEST (FirmwareFile, AFileOfManyPiecesIsReadAcrossTheirEdges)
{
    TempFolder temp;
    const std::map<int, Bytes> sections{{0, sectionBytes ((1 << 20) + 3, 5)},
                                        {1, sectionBytes (5, 6)},
                                        {2, sectionBytes ((1 << 21) - 40, 7)},
                                        {16, sectionBytes (700000, 8)}};
    auto bytes = makeFirmwareFile (sections, 2, 0, 1);
    ASSERT_GT (bytes.size(), 3u << 20);
    const auto read = FirmwareFile::read (temp.write ("large.bin", bytes));
    ASSERT_EQ (read.problem, FirmwareFileProblem::none);
    expectSectionsOf (*read.image, sections);

    // One byte of the last piece other: its sum no longer fits.
    bytes[bytes.size() - 10] ^= 0x10;
    EXPECT_EQ (FirmwareFile::read (temp.write ("large.bin", bytes)).problem, FirmwareFileProblem::badChecksum);
}

// A read no longer wanted ends at its next piece, after the header was
// told: the rest of a large file is not read for nothing.
TEST (FirmwareFile, AReadNoLongerWantedEndsAtItsNextPiece)
{
    TempFolder temp;
    const std::map<int, Bytes> sections{{0, sectionBytes (5 << 20, 5)}};
    const auto file = temp.write ("large.bin", makeFirmwareFile (sections, 2, 0, 1));
    for (const int stopAt : {1, 3})
    {
        SCOPED_TRACE (stopAt);
        int asked = 0, told = 0;
        const auto read = FirmwareFile::read (
            file, [&] (const FirmwareFileHeader&) { ++told; }, [&] { return ++asked >= stopAt; });
        EXPECT_EQ (asked, stopAt) << "read on after it was stopped";
        EXPECT_EQ (told, 1);
        EXPECT_EQ (read.problem, FirmwareFileProblem::unreadable);
        EXPECT_EQ (read.image, nullptr);
    }
    int asked = 0;
    const auto whole = FirmwareFile::read (file, {}, [&] { return ++asked > 100; });
    EXPECT_EQ (whole.problem, FirmwareFileProblem::none);
    EXPECT_GE (asked, 5) << "asked before each piece";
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
        juce::String expected;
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
        {"a whole file", makeFirmwareFile (fourSections(), 1, 3, 12), "1.3.12"},
        {"bytes above 127", unsignedMajor, "200.7.255"},
        {"the version bytes without the whole header", versionButNoSections, {}},
        {"shorter than 34 bytes", noPatch, {}},
        {"empty", Bytes{}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = FirmwareFile::read (temp.write ("v.bin", c.bytes));
        EXPECT_EQ (read.version(), c.expected);
        EXPECT_EQ (read.header.has_value(), c.expected.isNotEmpty());
    }
    EXPECT_FALSE (FirmwareFile::read (temp.folder).header.has_value());
    EXPECT_FALSE (FirmwareFile::read (temp.folder.getChildFile ("gone.bin")).header.has_value());
}

// The settings page shows the version while the rest is read: the header
// is told once, before a byte after it is read, and only while the file is
// still the one opened.
TEST (FirmwareFile, TheHeaderIsToldBeforeTheRestIsReadAndNotForAFileChangedFirst)
{
    const auto bytes = makeFirmwareFile ({{0, sectionBytes (3 << 20, 9)}}, 2, 5, 7);
    {
        SCOPED_TRACE ("cut to its header when the header is told");
        TempFolder temp;
        const auto file = temp.write ("kr600.bin", bytes);
        juce::StringArray told;
        const auto read = readWithin (
            [&]
            {
                return FirmwareFile::read (file,
                                           [&] (const FirmwareFileHeader& header)
                                           {
                                               told.add (header.versionText());
                                               std::filesystem::resize_file (file.getFullPathName().toStdString(),
                                                                             FirmwareFileHeader::size);
                                           });
            });
        EXPECT_EQ (told, juce::StringArray ("2.5.7"));
        EXPECT_EQ (read.problem, FirmwareFileProblem::changed) << "the rest was read before the header was told";
        EXPECT_EQ (read.image, nullptr);
    }
    {
        SCOPED_TRACE ("written between its opening and its header's read");
        TempFolder temp;
        const auto file = temp.write ("kr600.bin", bytes);
        const auto opened = OpenedRegularFile::open (file);
        ASSERT_NE (opened, nullptr);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        temp.rewrite ("kr600.bin", makeFirmwareFile ({{0, sectionBytes (3 << 20, 9)}}, 3, 0, 0));
        int told = 0;
        const auto read = FirmwareFile::read (*opened, [&] (const FirmwareFileHeader&) { ++told; });
        EXPECT_EQ (told, 0);
        EXPECT_EQ (read.problem, FirmwareFileProblem::changed);
    }
}

// Sections may start inside the header's own table and may share bytes:
// each gives the file's bytes at its place, the header's among them.
TEST (FirmwareFile, SectionsInTheHeaderOrOverEachOtherGiveTheFilesBytes)
{
    TempFolder temp;
    auto bytes = makeFirmwareFile (fourSections());
    const auto size = (std::uint32_t)bytes.size();
    // Entries 0, 2, 3, 1 are the sections 0, 1, 2, 16.
    put32 (bytes, 48, 0);
    put32 (bytes, 52, 40);
    put32 (bytes, 64, 0);
    put32 (bytes, 68, size - 48);
    put32 (bytes, 72, 20);
    put32 (bytes, 76, 500);
    put32 (bytes, 56, 0);
    put32 (bytes, 60, 0);
    fixChecksum (bytes);
    const auto slice = [&] (size_t from, size_t count)
    { return Bytes (bytes.begin() + (long)from, bytes.begin() + (long)(from + count)); };
    const auto read = FirmwareFile::read (temp.write ("shared.bin", bytes));
    ASSERT_EQ (read.problem, FirmwareFileProblem::none);
    expectSectionsOf (*read.image, {{0, slice (48, 40)}, {1, slice (48, size - 48)}, {2, slice (68, 500)}});
}

// What was read stays what is sent: a file written, replaced or removed
// since is known without reading it again.
TEST (FirmwareFile, AFileChangedSinceItWasReadIsKnownWithoutReadingIt)
{
    const auto chosen = makeFirmwareFile (fourSections(), 1, 4, 0);
    auto oneByte = chosen;
    oneByte[500] ^= 1;
    const struct
    {
        const char* name;
        std::function<void (TempFolder&, const juce::File&)> change;
        bool still;
    } cases[] = {
        {"left alone", [] (TempFolder&, const juce::File&) {}, true},
        {"read by another program",
         [] (TempFolder&, const juce::File& f)
         {
             juce::MemoryBlock bytes;
             f.loadFileAsData (bytes);
         },
         true},
        {"one byte other, written in place",
         [&] (TempFolder&, const juce::File& f)
         {
             std::this_thread::sleep_for (std::chrono::milliseconds (20));
             juce::FileOutputStream out (f);
             out.setPosition (500);
             out.writeByte ((char)oneByte[500]);
         },
         false},
        {"another version of the same size",
         [] (TempFolder& t, const juce::File&)
         { t.rewrite ("kr600.bin", makeFirmwareFile (fourSections(), 1, 3, 12)); },
         false},
        {"the same bytes written again", [&] (TempFolder& t, const juce::File&) { t.rewrite ("kr600.bin", chosen); },
         false},
        {"replaced by a rename",
         [&] (TempFolder& t, const juce::File& f) { ASSERT_TRUE (t.write ("other.bin", oneByte).moveFileTo (f)); },
         false},
        {"longer", [] (TempFolder& t, const juce::File&) { t.rewrite ("kr600.bin", makeFirmwareFile ({})); }, false},
        {"removed", [] (TempFolder&, const juce::File& f) { f.deleteFile(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto file = temp.write ("kr600.bin", chosen);
        const auto read = FirmwareFile::read (file);
        ASSERT_EQ (read.problem, FirmwareFileProblem::none);
        c.change (temp, file);
        EXPECT_EQ (read.isStill (file), c.still);
    }
}

// A file cut short or grown while it is read holds no one firmware: the
// read ends and says so.
TEST (FirmwareFile, AFileChangedWhileItIsReadIsRefusedAndTheReadEnds)
{
    const std::map<int, Bytes> sections{{0, sectionBytes (3 << 20, 9)}};
    const auto bytes = makeFirmwareFile (sections);
    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> change;
    } cases[] = {
        {"cut short",
         [] (const juce::File& f) { std::filesystem::resize_file (f.getFullPathName().toStdString(), 2 << 20); }},
        {"cut to nothing",
         [] (const juce::File& f) { std::filesystem::resize_file (f.getFullPathName().toStdString(), 0); }},
        {"grown", [] (const juce::File& f) { juce::FileOutputStream (f).writeByte (1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder temp;
        const auto file = temp.write ("kr600.bin", bytes);
        // Opened first, changed after, as another program does between two
        // pieces of the read.
        const auto opened = OpenedRegularFile::open (file);
        ASSERT_NE (opened, nullptr);
        c.change (file);
        const auto read = readWithin ([&] { return FirmwareFile::read (*opened); });
        EXPECT_EQ (read.problem, FirmwareFileProblem::changed);
        EXPECT_EQ (read.image, nullptr);
    }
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
        const auto read = FirmwareFile::read (temp.write ("case.bin", bytes));
        EXPECT_EQ (read.problem, c.expected);
        EXPECT_EQ (read.image == nullptr, c.expected != FirmwareFileProblem::none) << "a refused file gives no image";
    }
}

TEST (FirmwareFile, FilesThatCannotBeReadOrAreTooLargeAreRefusedUnread)
{
    TempFolder temp;
    EXPECT_EQ (FirmwareFile::read (temp.folder).problem, FirmwareFileProblem::unreadable) << "a directory";
    EXPECT_EQ (FirmwareFile::read (temp.folder.getChildFile ("missing.bin")).problem, FirmwareFileProblem::unreadable);

    // A file that opens but gives nothing readable.
    EXPECT_NE (FirmwareFile::read (juce::File ("/proc/self/mem")).problem, FirmwareFileProblem::none);
    // A file without read permission (root reads it anyway).
    const auto locked = temp.write ("locked.bin", makeFirmwareFile (fourSections()));
    ASSERT_TRUE (locked.setReadOnly (true));
    std::filesystem::permissions (locked.getFullPathName().toStdString(), std::filesystem::perms::none);
    if (::geteuid() != 0)
    {
        EXPECT_EQ (FirmwareFile::read (locked).problem, FirmwareFileProblem::unreadable);
    }

    // 1 GiB, sparse: refused by its size, its header alone read, so its
    // version still shows.
    const auto huge = temp.write ("huge.bin", makeFirmwareFile ({}, 3, 1, 4));
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 1ull << 30);
    const auto read = FirmwareFile::read (huge);
    EXPECT_EQ (read.problem, FirmwareFileProblem::tooLarge);
    EXPECT_EQ (read.version(), "3.1.4");
}

// The largest file allowed is read; one byte more is not. Sparse: the
// sections are zeros, which sum to zero.
TEST (FirmwareFile, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsNot)
{
    TempFolder temp;
    auto bytes = makeFirmwareFile ({{0, Bytes (16, 0)}});
    for (const auto size : {FirmwareFile::maximumFileSize, FirmwareFile::maximumFileSize + 1})
    {
        SCOPED_TRACE (size);
        const auto file = temp.write ("edge.bin", bytes);
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t)size);
        const auto read = FirmwareFile::read (file);
        EXPECT_EQ (read.problem,
                   size == FirmwareFile::maximumFileSize ? FirmwareFileProblem::none : FirmwareFileProblem::tooLarge);
    }
}

// The settings page reads the chosen file: a named pipe would block the read
// until a writer comes, a device never ends. Neither is opened.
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
        const auto read = FirmwareFile::read (file);
        EXPECT_EQ (read.problem, FirmwareFileProblem::unreadable);
        EXPECT_FALSE (read.header.has_value());
    }
    EXPECT_FALSE (pipe.readerWasBlocked());
}

TEST (FirmwareFile, ZeroCheckedBytesSumToZeroAndByte15IsNotCompared)
{
    TempFolder temp;
    auto bytes = makeFirmwareFile ({});
    put32 (bytes, 4, 0);
    bytes[14] = 0;
    bytes[15] = 0xAB;
    EXPECT_EQ (FirmwareFile::read (temp.write ("z.bin", bytes)).problem, FirmwareFileProblem::none);
    bytes[14] = 1;
    EXPECT_EQ (FirmwareFile::read (temp.write ("z.bin", bytes)).problem, FirmwareFileProblem::badChecksum);
}
