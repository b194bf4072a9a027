#pragma once

#include "constants/RegularFile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The header of a firmware ".bin" file: its first 80 bytes, integers
// little-endian.
//   0 magic "FRMW"            4 checked byte count (from offset 48)
//  10 version minor          11 version major
//  14 checksum (sum of the checked bytes, modulo 256)
//  16 model code "KR600" and 11 zero bytes
//  33 version patch
//  48 four section entries: offset (from 48) and length, 4 bytes each
struct FirmwareFileHeader
{
    static constexpr int size = 80;
    static constexpr std::uint32_t magicValue = 0x574D5246; // "FRMW"
    static constexpr int checkedFrom = 48;
    static constexpr int modelCodeSize = 16;
    static constexpr char expectedModelCode[] = "KR600";

    struct Section
    {
        // File position of the section's data (the entry's offset + 48).
        std::uint64_t position = 0;
        std::uint32_t length = 0;
    };

    std::uint32_t magic = 0;
    std::uint32_t checkedByteCount = 0;
    std::uint8_t versionMinor = 0, versionMajor = 0, checksum = 0, versionPatch = 0;
    std::array<std::uint8_t, modelCodeSize> modelCode{};
    // Per section in sending order: the sections numbered 0, 1, 2, 16 (file
    // entries 0, 2, 3, 1).
    std::array<Section, 4> sections{};

    // The 80 bytes at `bytes`.
    static FirmwareFileHeader read (const std::uint8_t* bytes);
    // "major.minor.patch", each a decimal number.
    juce::String versionText() const;
    bool hasExpectedModelCode() const;
};

// A firmware file read and checked: its header and the bytes of its four
// sections as they are in the file, held once (sections that overlap share
// their bytes), at most the file's size. The update splits each packet's
// nibbles from them as it sends it.
struct FirmwareImage
{
    FirmwareFileHeader header;
    // The file's bytes from the first section's start to the last one's end;
    // the first at file position `heldFrom`.
    juce::HeapBlock<std::uint8_t> held;
    std::uint64_t heldFrom = 0;

    // Section `place` in sending order (0, 1, 2, 16): its length and bytes
    // (null when it is empty).
    std::uint32_t sectionLength (size_t place) const noexcept { return header.sections[place].length; }
    const std::uint8_t* sectionBytes (size_t place) const noexcept;
    // Some section has bytes to send.
    bool hasSectionData() const noexcept;
};

enum class FirmwareFileProblem
{
    none,
    unreadable,     // not a file, or it cannot be opened or read
    tooLarge,       // more than maximumFileSize bytes
    tooShort,       // shorter than its header
    badMagic,       // not "FRMW"
    badModelCode,   // not "KR600" and 11 zero bytes
    checkedPastEnd, // the checked byte count runs past the end
    badChecksum,    // the sum of the checked bytes differs
    sectionPastEnd, // a section lies beyond the end of the file
    noSectionData,  // every section is empty: nothing to send
    changed         // written while it was read, or since it was chosen
};

// A firmware file read once, when the user chose it: the version shown, the
// image the update sends, and where the file stood on disk, so that a file
// changed since is told rather than read again.
struct FirmwareRead
{
    FirmwareFileProblem problem = FirmwareFileProblem::unreadable;
    // Present when the file was long enough to hold one.
    std::optional<FirmwareFileHeader> header;
    // The file as it was read; none when it could not be opened.
    std::optional<FileIdentity> identity;
    // Only when nothing is wrong.
    std::shared_ptr<const FirmwareImage> image;

    // "major.minor.patch" from the header; empty without one.
    juce::String version() const { return header ? header->versionText() : juce::String(); }
    // `file` is still what was read: not written, replaced or removed since.
    bool isStill (const juce::File& file) const;
};

namespace FirmwareFile
{
// No firmware of the unit comes near this: a larger file is refused by its
// size, its header alone read, and one that grows while read is refused as
// changed.
constexpr juce::int64 maximumFileSize = 64 * 1024 * 1024;

// Told the header, on the reading thread, as soon as it is read and the
// file has not changed since it was opened, before the rest is read.
using HeaderRead = std::function<void (const FirmwareFileHeader&)>;

// Asked on the reading thread before each piece after the header: true
// ends the read there, its result of no use to anyone (unreadable).
using Stopped = std::function<bool()>;

// Reads a file once, from the one handle that was checked to be a regular
// file, and checks it in the order size, magic, model code, checksum, then
// the sections' places. The largest files take long enough to be read off
// the message thread; `headerRead`, when set, hears the header first, and
// `stopped`, when set, ends a read no longer wanted at its next piece.
FirmwareRead read (const juce::File& file, const HeaderRead& headerRead = {}, const Stopped& stopped = {});
// The same on a file opened already.
FirmwareRead read (const OpenedRegularFile& opened, const HeaderRead& headerRead = {}, const Stopped& stopped = {});
} // namespace FirmwareFile
