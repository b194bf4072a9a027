// Arbitrary bytes as an IR's WAV file: the chunk walk, the samples taken
// from a file in the unit's form and the WAV reader behind the conversion
// must refuse or accept them without reading outside the input, and what
// they accept must stay within what the input holds.
#include "ir/model/IRConversion.h"
#include "ir/model/IRUploadRecord.h"
#include "ir/model/IRWavLayout.h"
#include "ir/model/LoadIRFile.h"

#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    {
        juce::MemoryInputStream in (data, size, false);
        const auto layout = IRWavLayout::read (in);
        if (layout.valid)
            check (layout.dataBytes > 0 && layout.dataStart + layout.dataBytes <= (juce::int64)size);
    }
    for (const bool fmtFirst : {true, false})
    {
        juce::MemoryInputStream in (data, size, false);
        if (const auto samples = LoadIRFile::unitFormatSamples (in, fmtFirst))
        {
            const auto bytes = (int)samples->getSize();
            check (bytes > 0 && bytes % 3 == 0 && bytes <= IRUploadRecord::IR_DATA_BYTES && bytes <= (int)size);
            const auto record =
                IRUploadRecord::make (0, "fuzz", static_cast<const juce::uint8*> (samples->getData()), bytes / 3);
            check (record.getSize() == (size_t)IRUploadRecord::size);
        }
    }
    if (const auto audio = readIRSource (std::make_unique<juce::MemoryInputStream> (data, size, false)))
    {
        check (audio->sampleRate > 0 && audio->samples.size() <= size);
        // The writer on the first samples, as the conversion ends.
        const std::vector<float> head (audio->samples.begin(),
                                       audio->samples.begin() + (long)juce::jmin ((size_t)256, audio->samples.size()));
        juce::MemoryBlock out;
        check (writeIRWav (head, std::make_unique<juce::MemoryOutputStream> (out, false)));
    }
    return 0;
}
