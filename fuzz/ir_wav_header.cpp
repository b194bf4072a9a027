// Arbitrary bytes as an IR's WAV file: the chunk walk, the samples taken
// from a file in the unit's form, the checked WAV reader the preview plays
// and draws through and the conversion behind it must refuse or accept them
// without reading outside the input, looping or undefined behaviour, and
// what they accept must stay within what the input holds.
#include "ir/model/IRConversion.h"
#include "ir/model/IRSourceReader.h"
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
    if (const auto reader = openIRSourceReader (std::make_unique<juce::MemoryInputStream> (data, size, false)))
    {
        const auto channels = (int)reader->numChannels;
        check (channels >= 1 && channels <= IRWavLayout::maxChannels);
        check (reader->lengthInSamples * channels * (int)reader->bitsPerSample / 8 <= (juce::int64)size);
        // The one channel mask it read names only speakers it maps.
        const auto mask = (juce::uint32)reader->metadataValues["ChannelMask"].getIntValue();
        check ((mask & ~IRWavLayout::knownSpeakers) == 0);
        // Frames of every channel from the start and from the end, as the
        // player reads them, and their levels, as the waveform reads them:
        // a frame the WAV reader cannot take in one pass would loop here.
        const auto frames = (int)juce::jmin ((juce::int64)64, reader->lengthInSamples);
        juce::AudioBuffer<float> buffer (channels, juce::jmax (1, frames));
        check (reader->read (&buffer, 0, frames, 0, true, true));
        check (reader->read (&buffer, 0, frames, reader->lengthInSamples - frames, true, true));
        juce::Range<float> levels[IRWavLayout::maxChannels];
        reader->readMaxLevels (0, frames, levels, channels);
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
