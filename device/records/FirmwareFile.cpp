#include "device/records/FirmwareFile.h"

#include "constants/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace
{
std::uint32_t le32 (const std::uint8_t* p)
{
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) | ((std::uint32_t)p[3] << 24);
}

// Section entry of the file for each place in the sending order.
constexpr int entryOfSection[4] = {0, 2, 3, 1};

// The sum of `count` bytes modulo 256, added to `sum`.
std::uint8_t addBytes (std::uint8_t sum, const std::uint8_t* bytes, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        sum = (std::uint8_t) (sum + bytes[i]);
    return sum;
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

const std::uint8_t* FirmwareImage::sectionBytes (size_t place) const noexcept
{
    const auto& section = header.sections[place];
    if (section.length == 0 || held == nullptr)
        return nullptr;
    return held.get() + (section.position - heldFrom);
}

bool FirmwareImage::hasSectionData() const noexcept
{
    return std::any_of (header.sections.begin(), header.sections.end(),
                        [] (const FirmwareFileHeader::Section& s) { return s.length > 0; });
}

bool FirmwareRead::isStill (const juce::File& file) const
{
    const auto now = identityOf (file);
    return identity && now && *now == *identity;
}

namespace FirmwareFile
{
FirmwareRead read (const juce::File& file, const HeaderRead& headerRead, const Stopped& stopped)
{
    if (const auto opened = OpenedRegularFile::open (file))
        return read (*opened, headerRead, stopped);
    return {};
}

FirmwareRead read (const OpenedRegularFile& opened, const HeaderRead& headerRead, const Stopped& stopped)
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
    // The version may be shown while the rest is read, but not that of a
    // file already written since it was opened.
    if (headerRead)
    {
        if (changedSinceOpened())
            return result;
        headerRead (header);
    }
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

    // The sections' bytes are held once, as they are in the file: from the
    // first section's start to the last one's end, never more than the file.
    const std::uint64_t checkedEnd = (std::uint64_t)FirmwareFileHeader::checkedFrom + header.checkedByteCount;
    bool sectionsInside = true;
    std::uint64_t heldFrom = (std::uint64_t)size, heldTo = 0;
    for (const auto& section : header.sections)
    {
        sectionsInside = sectionsInside && section.position + section.length <= (std::uint64_t)size;
        if (section.length > 0)
        {
            heldFrom = juce::jmin (heldFrom, section.position);
            heldTo = juce::jmax (heldTo, section.position + section.length);
        }
    }
    if (!sectionsInside || heldTo <= heldFrom)
        heldFrom = heldTo = 0;

    auto image = std::make_shared<FirmwareImage>();
    image->header = header;
    image->heldFrom = heldFrom;
    if (heldTo > heldFrom)
    {
        // Not zero-filled first: every byte is read into it.
        image->held.malloc ((size_t)(heldTo - heldFrom));
        if (image->held == nullptr)
            return result;
    }
    auto* held = image->held.get();

    // The header was read once: what it gives of the checked bytes and of
    // the sections is taken from it.
    std::uint8_t sum = 0;
    if (checkedEnd > FirmwareFileHeader::checkedFrom)
        sum = addBytes (sum, headerBytes + FirmwareFileHeader::checkedFrom,
                        juce::jmin (checkedEnd, (std::uint64_t)FirmwareFileHeader::size) -
                            FirmwareFileHeader::checkedFrom);
    for (auto at = heldFrom; at < juce::jmin (heldTo, (std::uint64_t)FirmwareFileHeader::size); ++at)
        held[at - heldFrom] = headerBytes[at];

    // The rest, once, as far as the checksum and the sections need: the
    // sections' bytes straight into their place, the others through a piece.
    const auto readEnd = juce::jmax (checkedEnd, heldTo);
    // No larger than what is left to read: a small file needs no 1 MiB.
    const auto pieceSize =
        juce::jmin ((std::uint64_t)1 << 20, readEnd - juce::jmin (readEnd, (std::uint64_t)FirmwareFileHeader::size));
    juce::HeapBlock<std::uint8_t> piece;
    for (std::uint64_t at = FirmwareFileHeader::size; at < readEnd;)
    {
        if (stopped && stopped())
        {
            result.problem = FirmwareFileProblem::unreadable;
            return result;
        }
        auto end = juce::jmin (readEnd, at + pieceSize);
        std::uint8_t* into = nullptr;
        if (at >= heldFrom && at < heldTo)
        {
            end = juce::jmin (end, heldTo);
            into = held + (at - heldFrom);
        }
        else
        {
            if (at < heldFrom)
                end = juce::jmin (end, heldFrom);
            if (piece == nullptr)
                piece.malloc ((size_t)pieceSize);
            into = piece.get();
        }
        const auto got = opened.readAt ((juce::int64)at, into, (int)(end - at));
        // 0 is a file cut short since it was opened: reading on would never end.
        if (got <= 0)
        {
            changedSinceOpened();
            return result;
        }
        if (at < checkedEnd)
            sum = addBytes (sum, into, juce::jmin ((std::uint64_t)got, checkedEnd - at));
        at += (std::uint64_t)got;
    }
    if (changedSinceOpened())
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
    result.image = std::move (image);
    result.problem = FirmwareFileProblem::none;
    return result;
}
} // namespace FirmwareFile
