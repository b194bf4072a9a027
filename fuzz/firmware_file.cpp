// Arbitrary bytes as a firmware ".bin" file, written to a file and read the
// way a choice of the update reads it: the reader must refuse or accept them
// without reading outside the file; what it accepts holds every section's
// bytes as they are inside the file, and its packets are whole.
#include "device/records/FirmwareFile.h"
#include "device/reports/FirmwareUpdateReports.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}

// One file of this process's own, written again for each input; in memory
// where the system has such a folder.
const juce::File& inputFile()
{
    static const juce::File file = []
    {
        const juce::File shared ("/dev/shm");
        const auto folder = shared.isDirectory() ? shared : juce::File::getSpecialLocation (juce::File::tempDirectory);
        return folder.getChildFile ("lumora-fuzz-firmware-" + juce::String ((int)::getpid()) + ".bin");
    }();
    static const int removedAtExit = std::atexit ([] { inputFile().deleteFile(); });
    juce::ignoreUnused (removedAtExit);
    return file;
}

void readAsFile (const std::uint8_t* data, std::size_t size)
{
    const auto& file = inputFile();
    {
        juce::FileOutputStream out (file);
        check (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
        check (size == 0 || out.write (data, size));
    }
    int told = 0;
    const auto read = FirmwareFile::read (file, [&told] (const FirmwareFileHeader&) { ++told; });
    check (read.header.has_value() == (size >= (std::size_t)FirmwareFileHeader::size));
    check (told == (read.header.has_value() ? 1 : 0));
    if (read.problem != FirmwareFileProblem::none)
    {
        check (read.image == nullptr);
        return;
    }
    check (read.image != nullptr && read.isStill (file));
    const auto& image = *read.image;
    // A packet size from the input, 1 .. 255.
    const int packetSize = 1 + data[size - 1] % FirmwareUpdateCommands::maximumPacketSize;
    for (size_t place = 0; place < 4; ++place)
    {
        const auto& section = image.header.sections[place];
        const auto* bytes = image.sectionBytes (place);
        check (section.position + section.length <= size);
        check (image.sectionLength (place) == section.length);
        check (section.length == 0 || std::memcmp (bytes, data + section.position, section.length) == 0);
        const std::int64_t packets = ((std::int64_t)section.length + packetSize - 1) / packetSize;
        if (packets > 0)
        {
            const auto last =
                FirmwareUpdateCommands::makeDataPacketMessage (bytes, section.length, packetSize, packets - 1);
            check (last.getRawDataSize() == 2 * packetSize + 8);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    readAsFile (data, size);

    // Most inputs stop at the magic, model code or checksum: give the
    // section checks the same bytes behind a header that passes those.
    if (size >= (std::size_t)FirmwareFileHeader::size)
    {
        std::vector<std::uint8_t> fixed (data, data + size);
        std::memcpy (fixed.data(), "FRMW", 4);
        std::memset (fixed.data() + 16, 0, FirmwareFileHeader::modelCodeSize);
        std::memcpy (fixed.data() + 16, FirmwareFileHeader::expectedModelCode, 5);
        const auto header = FirmwareFileHeader::read (fixed.data());
        const std::uint64_t available = size - FirmwareFileHeader::checkedFrom;
        const auto count = (std::uint32_t)std::min<std::uint64_t> (header.checkedByteCount, available);
        for (int i = 0; i < 4; ++i)
            fixed[4 + (size_t)i] = (std::uint8_t) (count >> (8 * i));
        std::uint8_t sum = 0;
        for (std::size_t i = FirmwareFileHeader::checkedFrom; i < FirmwareFileHeader::checkedFrom + count; ++i)
            sum = (std::uint8_t) (sum + fixed[i]);
        fixed[14] = sum;
        readAsFile (fixed.data(), fixed.size());
    }
    return 0;
}
