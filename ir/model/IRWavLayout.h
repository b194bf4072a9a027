#pragma once

#include <juce_core/juce_core.h>

// What the RIFF chunks of a WAV file say, read with every size checked
// against the bytes really there: the "fmt " fields, where the audio starts
// and how long it is.
struct IRWavLayout
{
    static constexpr int pcmFormat = 1;

    // "RIFF", "WAVE", a "fmt " of 16 bytes or more with channels and a rate,
    // then a non-empty "data" that the file holds whole.
    bool valid = false;
    // The chunks hold together to the end with a usable "fmt ", but no
    // "data" chunk holds audio: a WAV file without samples.
    bool noAudio = false;
    bool fmtFirst = false; // "fmt " is the first chunk after "WAVE"
    int formatCode = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    juce::uint32 sampleRate = 0;
    juce::int64 dataStart = 0;
    juce::int64 dataBytes = 0;

    // Walks the stream from its current position. A chunk whose size runs
    // past the end ends the walk; an empty "data" chunk is passed over.
    static IRWavLayout read (juce::InputStream& in);

    // The unit's own form: mono integer PCM, 24-bit, 44100 Hz, audio present.
    bool isUnitFormat() const noexcept;
};
