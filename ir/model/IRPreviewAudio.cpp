/*
 * Reads the part of an IR source that the preview plays into one shared float buffer, then serves
 * that buffer through a JUCE reader held in memory. readIRPreviewAudio opens the source with
 * openIRPreviewReader and copies every channel in pieces, asking `stopped` before each piece. It
 * keeps the source's rate and sample width. createReader wraps the shared buffer in a
 * SamplesReader, so every reader it makes reads the same samples without copying the buffer.
 */
#include "ir/model/IRPreviewAudio.h"

#include "ir/model/IRSourceReader.h"

#include <cstring>

namespace
{
// JUCE's reader interface over samples in memory.
class SamplesReader final : public juce::AudioFormatReader
{
public:
    SamplesReader (std::shared_ptr<const juce::AudioBuffer<float>> s, double rate)
        : AudioFormatReader (nullptr, "IR preview samples"), samples (std::move (s))
    {
        // These fields describe the buffer as 32-bit float data, which matches readSamples writing
        // floats into destChannels; the length and channel count come from the buffer.
        sampleRate = rate;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        lengthInSamples = samples->getNumSamples();
        numChannels = (unsigned int)samples->getNumChannels();
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        // The JUCE helper zeroes the part of the request that lies past lengthInSamples and
        // shortens numSamples to what remains, so the memcpy below stays inside the buffer.
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                           numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;
        for (int channel = 0; channel < numDestChannels; ++channel)
        {
            auto* destination = reinterpret_cast<float*> (destChannels[channel]);
            if (destination == nullptr)
                continue;
            destination += startOffsetInDestBuffer;
            // A destination channel the buffer lacks reads as silence.
            if (channel < samples->getNumChannels())
                std::memcpy (destination, samples->getReadPointer (channel, (int)startSampleInFile),
                             (size_t)numSamples * sizeof (float));
            else
                std::memset (destination, 0, (size_t)numSamples * sizeof (float));
        }
        return true;
    }

private:
    std::shared_ptr<const juce::AudioBuffer<float>> samples;
};
} // namespace

std::unique_ptr<juce::AudioFormatReader> IRPreviewAudio::createReader() const
{
    // A preview with no buffer reads as an empty one: zero channels and zero frames.
    return std::make_unique<SamplesReader> (samples != nullptr ? samples : std::make_shared<juce::AudioBuffer<float>>(),
                                            sampleRate);
}

std::optional<IRPreviewAudio> readIRPreviewAudio (std::unique_ptr<juce::InputStream> source,
                                                  const std::function<bool()>& stopped)
{
    const auto reader = openIRPreviewReader (std::move (source));
    if (reader == nullptr)
        return std::nullopt;
    // The frames are bounded by irSourceFramesRead.
    const auto frames = (int)reader->lengthInSamples;
    auto samples = std::make_shared<juce::AudioBuffer<float>> ((int)reader->numChannels, frames);
    // In pieces: a read no longer wanted stops at the next.
    constexpr int piece = 1 << 16;
    // With 200000 frames the pieces start at 0, 65536, 131072 and 196608, and the last piece holds
    // 3392 frames.
    for (int at = 0; at < frames; at += piece)
    {
        if (stopped != nullptr && stopped())
            return std::nullopt;
        // If any piece fails to read, the whole result is dropped, never half a buffer.
        if (!reader->read (samples.get(), at, juce::jmin (piece, frames - at), at, true, true))
            return std::nullopt;
    }
    IRPreviewAudio audio;
    audio.sampleRate = reader->sampleRate;
    audio.bitsPerSample = reader->bitsPerSample;
    audio.samples = std::move (samples);
    return audio;
}
