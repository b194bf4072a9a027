#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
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

// For every byte its high nibble, then its low nibble, each as a byte 0..15;
// `out` is emptied first.
void splitIntoNibbles (juce::Array<juce::uint8>& out, const juce::uint8* data, juce::int64 count);

// A firmware file read and checked, its four sections as nibbles (sending
// order: sections 0, 1, 2, 16).
struct FirmwareImage
{
    FirmwareFileHeader header;
    std::array<juce::Array<juce::uint8>, 4> sectionNibbles;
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
    changed         // not the bytes the user chose (FirmwareFileStamp)
};

// What a firmware file held when the user chose it: its size, a CRC-32 of
// all its bytes and the version its header records. The update flashes the
// file only while its bytes still match, so the version shown is the one
// sent.
struct FirmwareFileStamp
{
    juce::int64 size = 0;
    std::uint32_t crc = 0;
    juce::String version;

    bool sameBytesAs (const FirmwareFileStamp& other) const noexcept { return size == other.size && crc == other.crc; }
};

namespace FirmwareFile
{
// No firmware of the unit comes near this: a larger file is refused by its
// size before a byte is read, and one that grows past it while read is
// refused too.
constexpr juce::int64 maximumFileSize = 64 * 1024 * 1024;

// Checks the bytes of a whole file in the order magic, model code, checksum,
// then the sections' places, and fills `image` only when all pass (it is
// left alone otherwise). Never reads outside the bytes.
FirmwareFileProblem parse (const std::uint8_t* data, std::size_t size, FirmwareImage& image);
// The same on a file, read once from the handle that was checked to be a
// regular file. The largest files take long enough to be loaded off the
// message thread.
FirmwareFileProblem load (const juce::File& file, FirmwareImage& image);
// The same, refusing (changed) bytes that differ from `expected`, the stamp
// taken when the file was chosen.
FirmwareFileProblem load (const juce::File& file, const std::optional<FirmwareFileStamp>& expected,
                          FirmwareImage& image);
// The stamp of whole bytes (their version read only when they hold a header).
FirmwareFileStamp stampOf (const std::uint8_t* data, std::size_t size);
// The stamp of a file as it is now, read through once in pieces; nothing
// when it cannot be read or is too short for a header. A file over
// maximumFileSize is stamped by its size and header alone: its load refuses
// it by its size.
std::optional<FirmwareFileStamp> stampOf (const juce::File& file);
// The header of a file, for showing its version; nothing when the file
// cannot be read or is shorter than a header. Nothing else is checked.
std::optional<FirmwareFileHeader> readHeader (const juce::File& file);
// The version a file's header records ("major.minor.patch"), as the settings
// page shows it before any check. Nothing when the file cannot be read or is
// too short for a header: the unit would be sent to its update mode only to
// be told that the file does not fit.
std::optional<juce::String> versionOf (const juce::File& file);
} // namespace FirmwareFile
