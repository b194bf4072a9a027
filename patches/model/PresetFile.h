#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The 17-byte header of a ".prst" file.
struct PresetFileHeader
{
    static constexpr int size = 17;
    static constexpr int thirdPartyIRFlagOffset = 8;
    // The first 15 bytes are read as one block; the checksum follows.
    static constexpr int checksumOffset = 15;

    std::array<std::uint8_t, 4> magic{{'T', 'S', 'R', 'P'}};
    std::uint32_t reserved = 0;
    std::uint8_t thirdPartyIRFlag = 0;
    std::array<std::uint8_t, 4> modelId{{0x58, 0x02, 0x52, 0x4B}};
    std::uint16_t formatVersion = 256;
    // High nibble, then low nibble, of the file checksum.
    std::array<std::uint8_t, 2> checksum{{0, 0}};

    static PresetFileHeader read (const std::uint8_t* bytes);
    void write (std::uint8_t* bytes) const;

    bool hasMagic() const;
    // The checksum of a file is the 8-bit sum of every byte after the header.
    static std::uint8_t checksumOf (const std::uint8_t* body, std::size_t size);
    void setChecksum (std::uint8_t sum);
    bool checksumMatches (std::uint8_t sum) const;
};

// One patch file: header, the patch record stream and its CRC. Files are
// built whole in memory and tested whole before any of their bytes is used.
class PresetFile
{
public:
    enum class Problem
    {
        none,
        unreadable,
        tooShort,
        tooLarge,
        wrongMagic,
        wrongVersion,
        wrongChecksum,
        badFraming
    };

    static constexpr int writtenFileSize = 2743;
    // Far above any patch stream; keeps a stray large file from being loaded.
    static constexpr int maxFileSize = 65536;

    // The alert that refuses a file, whatever is wrong with it.
    static const char* const wrongFileTitle;
    static const char* const wrongFileMessage;

    PresetFile() = default;

    // The file of one patch, built in memory from the record it is given (the
    // export hands it a copy); the patch index goes into the name and style
    // records.
    static PresetFile fromPatch (const PatchRecord& patch, int patchIndex);

    // Tests the bytes of a file: size, magic, format version, checksum, then
    // the record framing. Only a file that passes is stored in result.
    static Problem parse (const void* data, std::size_t size, PresetFile& result);
    // The same on a file, read once from the handle that was checked to be
    // a regular file.
    static Problem load (const juce::File& file, PresetFile& result);

    // The header's user-IR flag is exactly 1.
    bool holdsThirdPartyIR() const noexcept { return header.thirdPartyIRFlag == 1; }

    const PresetFileHeader& getHeader() const { return header; }
    // Everything after the header: the records, then their CRC.
    const juce::MemoryBlock& getBody() const { return body; }
    juce::MemoryBlock getBytes() const;

    // The body as it is uploaded into targetPatch: the last record names the
    // target and the CRC is computed afresh.
    juce::MemoryBlock makeUploadBody (int targetPatch) const;

    // Writes the whole file; a failed write is reported. save() writes into a
    // temporary file first, so a failure leaves no partial file behind.
    bool writeTo (juce::OutputStream& out) const;
    juce::Result save (const juce::File& target) const;

private:
    PresetFileHeader header;
    juce::MemoryBlock body;
};
