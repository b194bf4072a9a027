#include "ir/model/IRSourceReader.h"

#include "ir/model/IRConversion.h"
#include "ir/model/IRWavLayout.h"

std::unique_ptr<juce::AudioFormatReader> openIRSourceReader (std::unique_ptr<juce::InputStream> source)
{
    if (source == nullptr)
        return nullptr;
    const auto layout = IRWavLayout::read (*source);
    if (!layout.isReadable() || !source->setPosition (0))
        return nullptr;

    // The WAV reader takes the last "fmt " and "data" chunks it meets and
    // believes their sizes.
    const auto end = layout.valid ? layout.dataStart + layout.dataBytes : source->getTotalLength();
    auto* view = new juce::SubregionStream (source.release(), 0, end, true);
    // Owned by the reader, or deleted when it is refused.
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (view, true));
    if (reader == nullptr)
        return nullptr;

    const bool sameAudio = reader->numChannels == (unsigned int)layout.channels &&
                           reader->bitsPerSample == (unsigned int)layout.bitsPerSample &&
                           reader->sampleRate == (double)layout.sampleRate &&
                           reader->lengthInSamples == layout.frames();
    return sameAudio ? std::move (reader) : nullptr;
}

std::unique_ptr<juce::AudioFormatReader> openIRPreviewReader (std::unique_ptr<juce::InputStream> source)
{
    auto whole = openIRSourceReader (std::move (source));
    if (whole == nullptr)
        return nullptr;
    const auto frames = irSourceFramesRead (*whole);
    return std::make_unique<juce::AudioSubsectionReader> (whole.release(), 0, frames, true);
}
