// Arbitrary bytes as a ".prst" file: the reader must refuse or accept them
// without reading outside the input, and what it accepts must upload cleanly.
#include "device/transfers/PatchRecordStream.h"
#include "patches/model/PresetFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}

void readAsFile (const std::uint8_t* data, std::size_t size)
{
    PresetFile file;
    if (PresetFile::parse (data, size, file) != PresetFile::Problem::none)
    {
        check (file.getBody().getSize() == 0);
        return;
    }
    // Accepted: the file reads back the same, and its upload into any slot
    // is a well-framed stream of the same size.
    const auto bytes = file.getBytes();
    check (bytes.getSize() == size && std::memcmp (bytes.getData(), data, size) == 0);
    const auto upload = file.makeUploadBody ((int)(size % 300));
    check (upload.getSize() == file.getBody().getSize());
    check (PatchRecordStream::isPatchStream (upload.getData(), upload.getSize()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    readAsFile (data, size);

    // Most inputs stop at the magic, version or checksum: give the record
    // walk the same bytes behind a header that passes those tests.
    if (size >= (std::size_t)PresetFileHeader::size)
    {
        std::vector<std::uint8_t> fixed (data, data + size);
        PresetFileHeader header = PresetFileHeader::read (fixed.data());
        header.magic = PresetFileHeader().magic;
        header.formatVersion = PresetFileHeader().formatVersion;
        header.setChecksum (PresetFileHeader::checksumOf (fixed.data() + PresetFileHeader::size,
                                                          size - (std::size_t)PresetFileHeader::size));
        header.write (fixed.data());
        readAsFile (fixed.data(), fixed.size());
    }
    return 0;
}
