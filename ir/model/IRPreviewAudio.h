#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <optional>

// The part of an IR source the preview plays and shows (what
// openIRPreviewReader reads), read into memory once: the preview's player and
// waveform read it there, so neither the audio output's thread nor the
// waveform's ever waits on a disk, and closing the preview waits for no
// read.
struct IRPreviewAudio
{
    // The source's rate and sample width, as the preview tells them.
    double sampleRate = 0.0;
    unsigned int bitsPerSample = 0;
    // Every channel of the frames read; no frames for a WAV file without
    // audio.
    std::shared_ptr<const juce::AudioBuffer<float>> samples;

    juce::int64 frames() const noexcept { return samples != nullptr ? samples->getNumSamples() : 0; }
    // A reader of the samples at the source's rate, sharing them.
    std::unique_ptr<juce::AudioFormatReader> createReader() const;
};

// Reads a source through openIRPreviewReader, so checked as that checks it:
// nothing when the check refuses it, or when `stopped` says so (asked
// between pieces of the read).
std::optional<IRPreviewAudio> readIRPreviewAudio (std::unique_ptr<juce::InputStream> source,
                                                  const std::function<bool()>& stopped);
