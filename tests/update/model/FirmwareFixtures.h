#pragma once

#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

namespace firmwaretest
{
using Bytes = std::vector<std::uint8_t>;

// The update's two cautions as the recording dialogs write them down.
inline const juce::String cautionQuestion =
    "question Firmware Update / CAUTION: TO PREVENT ANY POSSSIBLE ACCIDENT DURING FIRMWARE UPDATE, \n PLEASE "
    "BACKUP YOUR USER PATCHES FIRST. \n Are you sure to continue? [Continue]";
inline const juce::String backupQuestion = "question Firmware Update / CAUTION: PLEASE MAKE SURE ALL YOUR PATCHES ARE "
                                           "BACKED UP PROPEALY. \n Are you sure to continue? [Continue]";

// A firmware ".bin" file written from the file's tables: the 80-byte header
// ("FRMW", the checked count, version bytes 11.10.33, the checksum at 14,
// "KR600" and zeros, the section table with entries for the sections
// 0, 16, 1, 2) and the sections' data after it, in entry order.
inline Bytes makeFirmwareFile (const std::map<int, Bytes>& sections, std::uint8_t major = 1, std::uint8_t minor = 3,
                               std::uint8_t patch = 12)
{
    Bytes file (80, 0);
    auto put32 = [&] (size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            file[at + (size_t)i] = (std::uint8_t) (v >> (8 * i));
    };
    file[0] = 'F';
    file[1] = 'R';
    file[2] = 'M';
    file[3] = 'W';
    file[10] = minor;
    file[11] = major;
    file[33] = patch;
    const char model[] = "KR600";
    for (size_t i = 0; i < 5; ++i)
        file[16 + i] = (std::uint8_t)model[i];

    const int entryNumbers[4] = {0, 16, 1, 2};
    for (int entry = 0; entry < 4; ++entry)
    {
        const auto found = sections.find (entryNumbers[entry]);
        const Bytes data = found != sections.end() ? found->second : Bytes{};
        put32 (48 + 8 * (size_t)entry, (std::uint32_t) (file.size() - 48));
        put32 (52 + 8 * (size_t)entry, (std::uint32_t)data.size());
        file.insert (file.end(), data.begin(), data.end());
    }
    put32 (4, (std::uint32_t) (file.size() - 48));
    std::uint8_t sum = 0;
    for (size_t i = 48; i < file.size(); ++i)
        sum = (std::uint8_t) (sum + file[i]);
    file[14] = sum;
    return file;
}

// `count` bytes that differ from section to section.
inline Bytes sectionBytes (int count, int seed)
{
    Bytes b ((size_t)count);
    for (int i = 0; i < count; ++i)
        b[(size_t)i] = (std::uint8_t) ((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return b;
}

// The four sections of a small whole firmware.
inline std::map<int, Bytes> fourSections()
{
    return {{0, sectionBytes (1000, 1)},
            {1, sectionBytes (300, 2)},
            {2, sectionBytes (257, 3)},
            {16, sectionBytes (40, 4)}};
}

// A whole firmware file (version 2.0.1) that a read takes in several pieces.
inline Bytes severalPiecesLong() { return makeFirmwareFile ({{0, sectionBytes (6 << 20, 5)}}, 2, 0, 1); }

// A temporary folder that writes the fixtures' files.
struct TempFolder : testsupport::TempFolder
{
    TempFolder() : testsupport::TempFolder ("lumora-firmware") {}

    juce::File write (const juce::String& name, const Bytes& bytes) const
    {
        auto f = folder.getChildFile (name);
        // replaceWithData deletes the file for no bytes: an empty file is made.
        f.deleteFile();
        if (bytes.empty())
            f.create();
        else
            f.replaceWithData (bytes.data(), bytes.size());
        return f;
    }

    // Writes over a file that was read, once the file system's clock (a few
    // milliseconds a tick) has moved on, as it has for any change a user makes.
    juce::File rewrite (const juce::String& name, const Bytes& bytes) const
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        return write (name, bytes);
    }
};
} // namespace firmwaretest
