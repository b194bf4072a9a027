#include "device/records/FirmwareFile.h"

#include "constants/RegularFile.h"

#include <cstring>

namespace
{
std::uint32_t le32 (const std::uint8_t* p)
{
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) | ((std::uint32_t)p[3] << 24);
}

// Section entry of the file for each place in the sending order.
constexpr int entryOfSection[4] = {0, 2, 3, 1};

// Reads an opened file through once from its start, a piece at a time, and
// hands each piece to `use` with its place in the file; false on a read
// error.
template <typename Use>
bool readInPieces (const OpenedRegularFile& opened, Use&& use)
{
    const auto size = opened.getSize();
    const auto pieceSize = (int)juce::jmin ((juce::int64)1 << 20, juce::jmax ((juce::int64)1, size));
    juce::HeapBlock<std::uint8_t> piece ((size_t)pieceSize);
    for (juce::int64 at = 0; at < size;)
    {
        const auto got = opened.readAt (at, piece.get(), (int)juce::jmin ((juce::int64)pieceSize, size - at));
        // 0 is a file cut short since it was opened: reading on would never end.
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

bool FirmwareRead::isStill (const juce::File& file) const
{
    const auto now = identityOf (file);
    return identity && now && *now == *identity;
}

namespace FirmwareFile
{
FirmwareRead read (const juce::File& file)
{
    if (const auto opened = OpenedRegularFile::open (file))
        return read (*opened);
    return {};
}

FirmwareRead read (const OpenedRegularFile& opened)
{
    FirmwareRead result;
    result.identity = opened.identityWhenOpened();
    const auto size = opened.getSize();
    if (size < FirmwareFileHeader::size)
    {
        result.problem = FirmwareFileProblem::tooShort;
        return result;
    }
    // Written, cut short or grown while read: these are not the bytes of one
    // file, whatever they hold.
    auto changedSinceOpened = [&opened, &result]
    {
        if (opened.identity() == result.identity)
            return false;
        result.problem = FirmwareFileProblem::changed;
        return true;
    };
    std::uint8_t headerBytes[FirmwareFileHeader::size];
    if (opened.readAt (0, headerBytes, FirmwareFileHeader::size) != FirmwareFileHeader::size)
    {
        changedSinceOpened();
        return result;
    }
    const auto header = FirmwareFileHeader::read (headerBytes);
    result.header = header;
    // The size tells a file over the limit before the rest is read.
    if (size > maximumFileSize)
    {
        result.problem = FirmwareFileProblem::tooLarge;
        return result;
    }
    if (const auto problem = headerProblem (header, (std::uint64_t)size); problem != FirmwareFileProblem::none)
    {
        result.problem = problem;
        return result;
    }

    // Read once, in pieces: each section's bytes go straight into the second
    // half of its nibble array and are split in place at the end, so the
    // file is never held whole beside its nibbles.
    const std::uint64_t checkedEnd = (std::uint64_t)FirmwareFileHeader::checkedFrom + header.checkedByteCount;
    bool sectionsInside = true;
    for (const auto& section : header.sections)
        sectionsInside = sectionsInside && section.position + section.length <= (std::uint64_t)size;

    std::array<juce::Array<juce::uint8>, 4> nibbles;
    if (sectionsInside)
        for (size_t i = 0; i < 4; ++i)
            nibbles[i].resize ((int)(2 * (juce::int64)header.sections[i].length));

    std::uint8_t sum = 0;
    // Each piece counts for the checksum, and its section bytes go to their
    // places.
    auto take = [&] (const std::uint8_t* piece, std::uint64_t from, int got)
    {
        const auto to = from + (std::uint64_t)got;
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
    const bool wholeRead = readInPieces (opened, take);
    if (changedSinceOpened() || !wholeRead)
        return result;
    if (sum != header.checksum)
    {
        result.problem = FirmwareFileProblem::badChecksum;
        return result;
    }
    if (!sectionsInside)
    {
        result.problem = FirmwareFileProblem::sectionPastEnd;
        return result;
    }

    auto image = std::make_shared<FirmwareImage>();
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
    image->header = header;
    image->sectionNibbles = std::move (nibbles);
    result.image = std::move (image);
    result.problem = FirmwareFileProblem::none;
    return result;
}
} // namespace FirmwareFile
