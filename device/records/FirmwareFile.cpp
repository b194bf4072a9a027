#include "device/records/FirmwareFile.h"

#include "constants/RegularFile.h"

#include <cstring>
#include <zlib.h>

namespace
{
std::uint32_t le32 (const std::uint8_t* p)
{
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) | ((std::uint32_t)p[3] << 24);
}

// Section entry of the file for each place in the sending order.
constexpr int entryOfSection[4] = {0, 2, 3, 1};

std::uint32_t crcOf (std::uint32_t crc, const void* data, std::size_t size)
{
    // zlib takes at most 4 GB a call; the files are far smaller.
    return (std::uint32_t)::crc32 ((uLong)crc, static_cast<const Bytef*> (data), (uInt)size);
}

// Reads an opened file through once from its start, a piece at a time, and
// hands each piece to `use` with its place in the file; false on a read
// error.
template <typename Use>
bool readInPieces (const OpenedRegularFile& opened, Use&& use)
{
    constexpr int pieceSize = 1 << 20;
    juce::HeapBlock<std::uint8_t> piece (pieceSize);
    const auto size = opened.getSize();
    for (juce::int64 at = 0; at < size;)
    {
        const auto got = opened.readAt (at, piece.get(), (int)juce::jmin ((juce::int64)pieceSize, size - at));
        if (got <= 0)
            return false;
        use (piece.get(), (std::uint64_t)at, got);
        at += got;
    }
    return true;
}
} // namespace

FirmwareFileHeader FirmwareFileHeader::read (const std::uint8_t* bytes)
{
    FirmwareFileHeader h;
    h.magic = le32 (bytes);
    h.checkedByteCount = le32 (bytes + 4);
    h.versionMinor = bytes[10];
    h.versionMajor = bytes[11];
    h.checksum = bytes[14];
    std::memcpy (h.modelCode.data(), bytes + 16, modelCodeSize);
    h.versionPatch = bytes[33];
    for (int i = 0; i < 4; ++i)
    {
        const auto* entry = bytes + checkedFrom + 8 * entryOfSection[i];
        h.sections[(size_t)i].position = (std::uint64_t)le32 (entry) + checkedFrom;
        h.sections[(size_t)i].length = le32 (entry + 4);
    }
    return h;
}

juce::String FirmwareFileHeader::versionText() const
{
    return juce::String (versionMajor) + "." + juce::String (versionMinor) + "." + juce::String (versionPatch);
}

bool FirmwareFileHeader::hasExpectedModelCode() const
{
    std::array<std::uint8_t, modelCodeSize> expected{};
    std::memcpy (expected.data(), expectedModelCode, sizeof (expectedModelCode) - 1);
    return modelCode == expected;
}

void splitIntoNibbles (juce::Array<juce::uint8>& out, const juce::uint8* data, juce::int64 count)
{
    out.clearQuick();
    if (data == nullptr || count <= 0)
        return;
    // Written in place: a section of tens of megabytes is split in a
    // fraction of the time one add per nibble takes.
    out.resize ((int)(2 * count));
    auto* nibbles = out.getRawDataPointer();
    for (juce::int64 i = 0; i < count; ++i)
    {
        nibbles[2 * i] = (juce::uint8) (data[i] >> 4);
        nibbles[2 * i + 1] = (juce::uint8) (data[i] & 0x0F);
    }
}

namespace
{
// What the header alone tells of a file of `size` bytes.
FirmwareFileProblem headerProblem (const FirmwareFileHeader& header, std::uint64_t size)
{
    if (header.magic != FirmwareFileHeader::magicValue)
        return FirmwareFileProblem::badMagic;
    if (!header.hasExpectedModelCode())
        return FirmwareFileProblem::badModelCode;
    if ((std::uint64_t)FirmwareFileHeader::checkedFrom + header.checkedByteCount > size)
        return FirmwareFileProblem::checkedPastEnd;
    return FirmwareFileProblem::none;
}
} // namespace

namespace FirmwareFile
{
FirmwareFileProblem parse (const std::uint8_t* data, std::size_t size, FirmwareImage& image)
{
    if (size > (std::size_t)maximumFileSize)
        return FirmwareFileProblem::tooLarge;
    if (data == nullptr || size < (std::size_t)FirmwareFileHeader::size)
        return FirmwareFileProblem::tooShort;

    const auto header = FirmwareFileHeader::read (data);
    if (const auto problem = headerProblem (header, size); problem != FirmwareFileProblem::none)
        return problem;
    const std::uint64_t checkedEnd = (std::uint64_t)FirmwareFileHeader::checkedFrom + header.checkedByteCount;
    std::uint8_t sum = 0;
    for (std::uint64_t i = FirmwareFileHeader::checkedFrom; i < checkedEnd; ++i)
        sum = (std::uint8_t) (sum + data[i]);
    if (sum != header.checksum)
        return FirmwareFileProblem::badChecksum;

    for (const auto& section : header.sections)
        if (section.position + section.length > size)
            return FirmwareFileProblem::sectionPastEnd;

    image.header = header;
    for (size_t i = 0; i < 4; ++i)
        splitIntoNibbles (image.sectionNibbles[i], data + header.sections[i].position,
                          (juce::int64)header.sections[i].length);
    return FirmwareFileProblem::none;
}

FirmwareFileProblem load (const juce::File& file, FirmwareImage& image) { return load (file, std::nullopt, image); }

FirmwareFileProblem load (const juce::File& file, const std::optional<FirmwareFileStamp>& expected,
                          FirmwareImage& image)
{
    // Read once, in pieces, from the one handle: each section's bytes go
    // straight into the second half of its nibble array and are split in
    // place at the end, so the file is never held whole beside its nibbles.
    const auto opened = OpenedRegularFile::open (file);
    if (opened == nullptr)
        return FirmwareFileProblem::unreadable;
    // The size tells a file over the limit before anything is read.
    const auto size = opened->getSize();
    if (size > maximumFileSize)
        return FirmwareFileProblem::tooLarge;
    if (size < FirmwareFileHeader::size)
        return FirmwareFileProblem::tooShort;

    std::uint8_t headerBytes[FirmwareFileHeader::size];
    if (opened->readAt (0, headerBytes, FirmwareFileHeader::size) != FirmwareFileHeader::size)
        return FirmwareFileProblem::unreadable;
    const auto header = FirmwareFileHeader::read (headerBytes);
    if (const auto problem = headerProblem (header, (std::uint64_t)size); problem != FirmwareFileProblem::none)
        return problem;
    const std::uint64_t checkedEnd = (std::uint64_t)FirmwareFileHeader::checkedFrom + header.checkedByteCount;
    bool sectionsInside = true;
    for (const auto& section : header.sections)
        sectionsInside = sectionsInside && section.position + section.length <= (std::uint64_t)size;

    std::array<juce::Array<juce::uint8>, 4> nibbles;
    if (sectionsInside)
        for (size_t i = 0; i < 4; ++i)
            nibbles[i].resize ((int)(2 * (juce::int64)header.sections[i].length));

    std::uint32_t crc = 0;
    std::uint8_t sum = 0;
    // Each piece counts for the stamp and the checksum, and its section bytes
    // go to their places.
    auto take = [&] (const std::uint8_t* piece, std::uint64_t from, int got)
    {
        const auto to = from + (std::uint64_t)got;
        crc = crcOf (crc, piece, (std::size_t)got);
        for (auto i = juce::jmax (from, (std::uint64_t)FirmwareFileHeader::checkedFrom);
             i < juce::jmin (to, checkedEnd); ++i)
            sum = (std::uint8_t) (sum + piece[i - from]);
        if (!sectionsInside)
            return;
        for (size_t s = 0; s < 4; ++s)
        {
            const auto& section = header.sections[s];
            const auto first = juce::jmax (from, section.position);
            const auto last = juce::jmin (to, section.position + section.length);
            if (first < last)
                std::memcpy (nibbles[s].getRawDataPointer() + section.length + (first - section.position),
                             piece + (first - from), (size_t)(last - first));
        }
    };
    if (!readInPieces (*opened, take))
        return FirmwareFileProblem::unreadable;
    // A file that has grown while read is larger than what was read.
    if (file.getSize() > maximumFileSize)
        return FirmwareFileProblem::tooLarge;
    if (expected && !(expected->size == size && expected->crc == crc))
        return FirmwareFileProblem::changed;
    if (sum != header.checksum)
        return FirmwareFileProblem::badChecksum;
    if (!sectionsInside)
        return FirmwareFileProblem::sectionPastEnd;

    for (size_t s = 0; s < 4; ++s)
    {
        // Byte i sits at length + i and becomes nibbles 2i and 2i + 1: both
        // places are at or before it, and the bytes after it are still unread.
        auto* n = nibbles[s].getRawDataPointer();
        const std::uint64_t length = header.sections[s].length;
        for (std::uint64_t i = 0; i < length; ++i)
        {
            const auto byte = n[length + i];
            n[2 * i] = (juce::uint8) (byte >> 4);
            n[2 * i + 1] = (juce::uint8) (byte & 0x0F);
        }
    }
    image.header = header;
    image.sectionNibbles = std::move (nibbles);
    return FirmwareFileProblem::none;
}

FirmwareFileStamp stampOf (const std::uint8_t* data, std::size_t size)
{
    FirmwareFileStamp stamp;
    stamp.size = (juce::int64)size;
    stamp.crc = crcOf (0, data, data != nullptr ? size : 0);
    if (data != nullptr && size >= (std::size_t)FirmwareFileHeader::size)
        stamp.version = FirmwareFileHeader::read (data).versionText();
    return stamp;
}

std::optional<FirmwareFileStamp> stampOf (const juce::File& file)
{
    const auto opened = OpenedRegularFile::open (file);
    if (opened == nullptr || opened->getSize() < FirmwareFileHeader::size)
        return std::nullopt;
    std::uint8_t header[FirmwareFileHeader::size];
    if (opened->readAt (0, header, FirmwareFileHeader::size) != FirmwareFileHeader::size)
        return std::nullopt;

    FirmwareFileStamp stamp;
    stamp.size = opened->getSize();
    stamp.version = FirmwareFileHeader::read (header).versionText();
    if (stamp.size > maximumFileSize)
        return stamp;
    // In pieces: a large file is not held twice just to be stamped.
    std::uint32_t crc = 0;
    if (!readInPieces (*opened, [&crc] (const std::uint8_t* piece, std::uint64_t, int got)
                       { crc = crcOf (crc, piece, (std::size_t)got); }))
        return std::nullopt;
    stamp.crc = crc;
    return stamp;
}

std::optional<FirmwareFileHeader> readHeader (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readRegularFileStart (file, FirmwareFileHeader::size, bytes) != FileRead::read ||
        bytes.getSize() != (size_t)FirmwareFileHeader::size)
        return std::nullopt;
    return FirmwareFileHeader::read (static_cast<const std::uint8_t*> (bytes.getData()));
}

std::optional<juce::String> versionOf (const juce::File& file)
{
    if (const auto header = readHeader (file))
        return header->versionText();
    return std::nullopt;
}
} // namespace FirmwareFile
