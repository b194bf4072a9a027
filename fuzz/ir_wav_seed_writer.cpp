// Writes the seed corpus of the IR WAV fuzz target into the folder given as
// the only argument: WAVs in the unit's form and in others, from JUCE's
// writer and put together by hand, then broken copies.
#include "SeedFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
using Bytes = SeedFiles::Bytes;

void putU16 (Bytes& b, int v)
{
    b.push_back ((std::uint8_t)v);
    b.push_back ((std::uint8_t) (v >> 8));
}
void putU32 (Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back ((std::uint8_t) (v >> (8 * i)));
}
void putTag (Bytes& b, const char* tag) { b.insert (b.end(), tag, tag + 4); }

// "fmt " first, then "data" with `frames` frames of a falling ramp.
Bytes handMade (int format, int channels, std::uint32_t rate, int bits, int frames)
{
    Bytes chunks;
    putTag (chunks, "fmt ");
    putU32 (chunks, 16);
    putU16 (chunks, format);
    putU16 (chunks, channels);
    putU32 (chunks, rate);
    putU32 (chunks, rate * (std::uint32_t) (channels * bits / 8));
    putU16 (chunks, channels * bits / 8);
    putU16 (chunks, bits);
    putTag (chunks, "data");
    const int bytes = frames * channels * bits / 8;
    putU32 (chunks, (std::uint32_t)bytes);
    for (int i = 0; i < bytes; ++i)
        chunks.push_back ((std::uint8_t) (255 - i));
    if (chunks.size() % 2 != 0)
        chunks.push_back (0);
    Bytes b;
    putTag (b, "RIFF");
    putU32 (b, (std::uint32_t)chunks.size() + 4);
    putTag (b, "WAVE");
    b.insert (b.end(), chunks.begin(), chunks.end());
    return b;
}

Bytes fromWriter (double rate, int channels, int bits, int frames)
{
    juce::MemoryBlock block;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
            new juce::MemoryOutputStream (block, false), rate, (unsigned int)channels, bits, {}, 0));
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, 0.5f * (float)std::sin (0.1 * i * (c + 1)));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    const auto* p = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (p, p + block.getSize());
}

Bytes withU32At (Bytes b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (std::size_t)i] = (std::uint8_t) (v >> (8 * i));
    return b;
}

// An empty chunk put in at byte `at` (where a chunk starts), the RIFF size
// grown to match: JUCE's WAV reader ends its walk at one.
Bytes withEmptyChunkAt (Bytes b, std::size_t at, const char* tag)
{
    Bytes chunk;
    putTag (chunk, tag);
    putU32 (chunk, 0);
    b.insert (b.begin() + (long)at, chunk.begin(), chunk.end());
    return withU32At (b, 4, (std::uint32_t)b.size() - 8);
}
} // namespace

int main (int argc, char** argv)
{
    const auto folder = SeedFiles::folderFromArguments (argc, argv);
    if (folder == juce::File())
        return 2;

    const auto unitForm = handMade (1, 1, 44100, 24, 64);
    const auto stereo = fromWriter (48000, 2, 16, 200);
    // One before "fmt " (at 12), one between "fmt " and "data" (at 36).
    const auto emptyChunks =
        withEmptyChunkAt (withEmptyChunkAt (handMade (1, 2, 48000, 16, 40), 36, "PAD "), 12, "JUNK");
    return SeedFiles::write (folder, {{"unit-form.wav", unitForm},
                                      {"unit-form-stereo.wav", handMade (1, 2, 44100, 24, 32)},
                                      {"float-44k.wav", handMade (3, 1, 44100, 32, 40)},
                                      {"junk-first-24bit.wav", fromWriter (44100, 1, 24, 100)},
                                      {"stereo-48k-16bit.wav", stereo},
                                      {"float-96k.wav", fromWriter (96000, 1, 32, 300)},
                                      {"cut-header.wav", Bytes (unitForm.begin(), unitForm.begin() + 20)},
                                      {"data-past-end.wav", withU32At (unitForm, 40, 0xFFFFFFF0u)},
                                      {"zero-rate.wav", handMade (1, 1, 0, 16, 8)},
                                      {"zero-channels.wav", handMade (1, 0, 48000, 16, 8)},
                                      {"empty-chunks.wav", emptyChunks},
                                      // The most channels and the widest frame an IR may have.
                                      {"32-channels-32bit.wav", handMade (1, 32, 48000, 32, 4)},
                                      // Frames larger than the WAV reader takes in a pass,
                                      // on which it loops: refused before it reads them.
                                      {"2000-channels-24bit.wav", handMade (1, 2000, 44100, 24, 1)},
                                      {"1441-channels-32bit.wav", handMade (1, 1441, 44100, 32, 1)}})
               ? 0
               : 1;
}
