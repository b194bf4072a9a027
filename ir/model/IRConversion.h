#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>
#include <vector>

// The only form the unit takes IRs in: mono, 24-bit integers, 44100 Hz.
constexpr int IR_SAMPLE_RATE = 44100;
constexpr int IR_BIT_DEPTH = 24;

// At most this much of a source is read: the unit keeps far less (2048
// samples, 46 ms), and the time and memory a long file needs stay bounded.
// The bytes bound the frames read (16 MiB are 170 ms of 32 channels of 32
// bits at 768 kHz) and the first channel's samples held as floats (5.4 s
// of mono at 768 kHz).
constexpr int IR_MAX_SOURCE_SECONDS = 10;
constexpr juce::int64 IR_MAX_SOURCE_BYTES = 16 << 20;

// The frames of a source that are read: its first IR_MAX_SOURCE_SECONDS, at
// most IR_MAX_SOURCE_BYTES of them or of their first channel as floats,
// never more than it holds. The preview
// shows and plays the same part.
juce::int64 irSourceFramesRead (const juce::AudioFormatReader& reader);

// A source's first channel as floats in [-1, 1] and its rate. Samples that
// are not finite are read as 0.
struct IRSourceAudio
{
    std::vector<float> samples;
    double sampleRate = 0;
};

// Reads the first channel of a WAV stream, the frames irSourceFramesRead
// gives. Empty when the stream
// fails the IR source check (openIRSourceReader). A WAV file without a
// non-empty "data" chunk gives no samples.
std::optional<IRSourceAudio> readIRSource (std::unique_ptr<juce::InputStream> source);

// The source resampled to IR_SAMPLE_RATE: L x 44100 / R samples, worked out
// in single precision and truncated.
// Empty on a resampling failure.
std::optional<std::vector<float>> resampleToIRRate (const IRSourceAudio& source);

// Writes the samples as a mono 24-bit 44100 Hz WAV (a "JUNK" chunk, a 16-byte
// "fmt " chunk, then "data" at byte 104), as JUCE's writer turns floats into
// 24-bit integers. Samples beyond full scale clip.
bool writeIRWav (const std::vector<float>& samples, std::unique_ptr<juce::OutputStream> destination);

// Converts the source into `destination` in the unit's form. The destination
// is replaced only once the source has been read; false when the source is
// not a WAV file the reader takes, or the destination cannot be written.
bool convertIRSource (std::unique_ptr<juce::InputStream> source, const juce::File& destination);
// The same for a file, opened once; false for anything but a regular file.
bool convertIRFile (const juce::File& source, const juce::File& destination);
