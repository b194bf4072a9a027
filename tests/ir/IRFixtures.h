#pragma once

#include "ir/model/LoadIRFile.h"
#include "support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <vector>

// Audio files for the IR tests: WAVs written by JUCE's writer (its own
// chunk order, a "JUNK" chunk first) and WAVs put together byte by byte.
namespace irtest
{
using Bytes = std::vector<juce::uint8>;

// A WAV from JUCE's writer; channels[c][i] is sample i of channel c.
inline void writeWav (const juce::File& file, double rate, int bits, const std::vector<std::vector<float>>& channels)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int)channels.size(), bits, {}, 0));
    if (writer == nullptr)
        return;
    stream.release();
    juce::AudioBuffer<float> buffer ((int)channels.size(), (int)channels[0].size());
    for (int c = 0; c < (int)channels.size(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, channels[(size_t)c][(size_t)i]);
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}

inline std::vector<float> sine (double frequency, double rate, int length, float level)
{
    std::vector<float> out ((size_t)length);
    for (int i = 0; i < length; ++i)
        out[(size_t)i] = level * (float)std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
    return out;
}

inline void putU16 (Bytes& b, int v)
{
    b.push_back ((juce::uint8)v);
    b.push_back ((juce::uint8) (v >> 8));
}
inline void putU32 (Bytes& b, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back ((juce::uint8) (v >> (8 * i)));
}
inline void putTag (Bytes& b, const char* tag) { b.insert (b.end(), tag, tag + 4); }

// A 16-byte "fmt " chunk.
inline void putFmt (Bytes& b, int format, int channels, juce::uint32 rate, int bits)
{
    putTag (b, "fmt ");
    putU32 (b, 16);
    putU16 (b, format);
    putU16 (b, channels);
    putU32 (b, rate);
    putU32 (b, rate * (juce::uint32) (channels * bits / 8));
    putU16 (b, channels * bits / 8);
    putU16 (b, bits);
}

// "RIFF" (its size right), "WAVE", then the chunks.
inline Bytes riff (const Bytes& chunks)
{
    Bytes b;
    putTag (b, "RIFF");
    putU32 (b, (juce::uint32) (chunks.size() + 4));
    putTag (b, "WAVE");
    b.insert (b.end(), chunks.begin(), chunks.end());
    return b;
}

// Interleaved integer samples, `bits` wide, least significant byte first.
inline Bytes pcm (int bits, const std::vector<int>& samples)
{
    Bytes b;
    for (int v : samples)
        for (int k = 0; k < bits / 8; ++k)
            b.push_back ((juce::uint8) (v >> (8 * k)));
    return b;
}

inline Bytes floats (const std::vector<float>& samples)
{
    Bytes b;
    for (float f : samples)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &f, 4);
        putU32 (b, bits);
    }
    return b;
}

// A WAV of the audio bytes: a "JUNK" chunk first when asked, "fmt ", "data".
inline Bytes wavOf (int format, int bits, juce::uint32 rate, int channels, const Bytes& audio, bool junkFirst = false)
{
    Bytes chunks;
    if (junkFirst)
    {
        putTag (chunks, "JUNK");
        putU32 (chunks, 28);
        chunks.insert (chunks.end(), 28, 0);
    }
    putFmt (chunks, format, channels, rate, bits);
    putTag (chunks, "data");
    putU32 (chunks, (juce::uint32)audio.size());
    chunks.insert (chunks.end(), audio.begin(), audio.end());
    if (chunks.size() % 2 != 0)
        chunks.push_back (0);
    return riff (chunks);
}

// A mono WAV in the unit's form, "fmt " first: 24-bit samples at 44100 Hz.
inline Bytes unitFormatWav (const std::vector<int>& samples, juce::uint32 rate = 44100, int channels = 1)
{
    Bytes chunks;
    putFmt (chunks, 1, channels, rate, 24);
    putTag (chunks, "data");
    putU32 (chunks, (juce::uint32)samples.size() * 3);
    for (int s : samples)
        for (int k = 0; k < 3; ++k)
            chunks.push_back ((juce::uint8) (s >> (8 * k)));
    if (chunks.size() % 2 != 0)
        chunks.push_back (0);
    return riff (chunks);
}

inline void putU64 (Bytes& b, juce::uint64 v)
{
    putU32 (b, (juce::uint32)v);
    putU32 (b, (juce::uint32) (v >> 32));
}

// An RF64 file as JUCE's writer makes one past 4 GB: "RF64" and "data" sizes
// of 0xFFFFFFFF, the real ones in a "ds64" chunk first.
inline Bytes rf64Of (int channels, int bits, juce::uint32 rate, const Bytes& audio)
{
    Bytes chunks;
    putTag (chunks, "WAVE");
    putTag (chunks, "ds64");
    putU32 (chunks, 28);
    const auto riffSize = 4 + 36 + 24 + 8 + audio.size() + (audio.size() & 1);
    putU64 (chunks, riffSize);
    putU64 (chunks, audio.size());
    putU64 (chunks, audio.size() / (size_t)(channels * bits / 8));
    putU32 (chunks, 0);
    putFmt (chunks, 1, channels, rate, bits);
    putTag (chunks, "data");
    putU32 (chunks, 0xFFFFFFFFu);
    chunks.insert (chunks.end(), audio.begin(), audio.end());
    if (audio.size() % 2 != 0)
        chunks.push_back (0);
    Bytes b;
    putTag (b, "RF64");
    putU32 (b, 0xFFFFFFFFu);
    b.insert (b.end(), chunks.begin(), chunks.end());
    return b;
}

inline void writeBytes (const juce::File& file, const Bytes& bytes)
{
    file.deleteFile();
    file.replaceWithData (bytes.data(), bytes.size());
}

inline Bytes readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// The 24-bit samples of a WAV in the converted layout (audio at byte 104).
inline std::vector<int> samplesOfConverted (const Bytes& file)
{
    std::vector<int> out;
    if (file.size() < 104)
        return out;
    const auto size = (size_t)juce::ByteOrder::littleEndianInt (file.data() + 100);
    for (size_t at = 104; at + 3 <= 104 + size && at + 3 <= file.size(); at += 3)
    {
        int v = file[at] | (file[at + 1] << 8) | (file[at + 2] << 16);
        if (v & 0x800000)
            v -= 0x1000000;
        out.push_back (v);
    }
    return out;
}

// Until the conversions `load` started have ended, failing the test, named,
// past the tests' patience.
inline OffThreadWork::Waited conversionsEnded (LoadIRFile& load)
{
    return testsupport::awaitThreads ("the IR conversion", [&load] (int ms) { return load.waitForConversions (ms); });
}
} // namespace irtest
