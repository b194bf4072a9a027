#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What the RIFF chunks of a WAV file say, read with every size checked
// against the bytes really there: the "fmt " fields, where the audio starts
// and how long it is.
struct IRWavLayout
{
    static constexpr int pcmFormat = 1;
    static constexpr int extensibleFormat = 0xFFFE;
    // The speaker positions of an extensible "fmt " chunk's channel mask
    // that JUCE's WAV reader maps to the same speakers (front left to top
    // back right); it maps the rest past them, bit 31 through a negative int.
    static constexpr juce::uint32 knownSpeakers = 0x3FFFF;

    // What an IR source may be. The unit takes one channel and tools write
    // two or a few more; JUCE's WAV reader reads 5760 bytes of frames a
    // pass and never gets past a larger frame. Rates outside this range
    // are no audio's, and a player or waveform sized by one costs seconds
    // and hundreds of megabytes.
    static constexpr int maxChannels = 32;
    static constexpr juce::uint32 minSampleRate = 1000;
    static constexpr juce::uint32 maxSampleRate = 768000;
    // Real files hold a few chunks before their audio; each one walked costs
    // reads, and millions of empty ones held the screen for seconds.
    static constexpr int maxChunks = 4096;

    // "RIFF" (or "RF64" with its "ds64" sizes), "WAVE", a "fmt " of 16
    // bytes or more with channels and a rate, then a non-empty "data" that
    // the file holds whole. A second "fmt " that is not empty makes the file
    // unusable: readers differ on which one counts, and JUCE's takes each.
    bool valid = false;
    // The chunks hold together to the end with a usable "fmt ", but no
    // "data" chunk holds audio: a WAV file without samples.
    bool noAudio = false;
    // "fmt " is the first chunk after "WAVE", empty chunks aside.
    bool fmtFirst = false;
    int formatCode = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    juce::uint32 sampleRate = 0;
    // Where the channel mask of an extensible "fmt " of 40 bytes or more
    // lies, as JUCE's WAV reader reads it (0 for none), and its value.
    juce::int64 channelMaskAt = 0;
    juce::uint32 channelMask = 0;
    juce::int64 dataStart = 0;
    juce::int64 dataBytes = 0;
    // Where the empty chunks the walk passed begin (their headers), in file
    // order: JUCE's WAV reader ends its walk at one.
    std::vector<juce::int64> emptyChunks;

    // Walks the stream from its current position. A chunk whose size runs
    // past the end ends the walk, as does a chunk past maxChunks; an empty
    // chunk, "data" too, is passed over.
    static IRWavLayout read (juce::InputStream& in);

    // The one check an IR source passes before its audio is read: chunks
    // that hold together (audio present or not), 1 to maxChannels
    // channels of 8, 16, 24 or 32 bits, a rate in the range above.
    bool isReadable() const noexcept;
    // The bytes of one frame: a sample of every channel.
    int frameBytes() const noexcept { return channels * (bitsPerSample / 8); }
    // The whole frames of the "data" chunk; 0 without audio.
    juce::int64 frames() const noexcept;

    // The unit's own form: mono integer PCM, 24-bit, 44100 Hz, audio present.
    bool isUnitFormat() const noexcept;
};
