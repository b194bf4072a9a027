/*
 * Walks a WAV stream's RIFF chunks once. It records the first "fmt " chunk's fields, where the
 * first non-empty "data" chunk lies, and every empty chunk it passes. Any failed read, size
 * running past the end, or chunk past the limit returns the layout as filled so far, with valid
 * and noAudio both false. isReadable, frames and isUnitFormat then judge that result.
 */
#include "ir/model/IRWavLayout.h"

#include "ir/model/IRConversion.h"

namespace
{
bool readTag (juce::InputStream& in, char (&tag)[4]) { return in.read (tag, 4) == 4; }

bool isTag (const char (&tag)[4], const char* expected) { return std::memcmp (tag, expected, 4) == 0; }

bool readU32 (juce::InputStream& in, juce::uint32& value)
{
    juce::uint8 b[4];
    if (in.read (b, 4) != 4)
        return false;
    value = juce::ByteOrder::littleEndianInt (b);
    return true;
}

int u16At (const juce::uint8* b) { return (int)juce::ByteOrder::littleEndianShort (b); }
} // namespace

IRWavLayout IRWavLayout::read (juce::InputStream& in)
{
    IRWavLayout layout;
    const auto total = in.getTotalLength();
    char tag[4];
    juce::uint32 size = 0;
    if (!readTag (in, tag) || !(isTag (tag, "RIFF") || isTag (tag, "RF64")))
        return layout;
    const bool rf64 = isTag (tag, "RF64");
    if (!readU32 (in, size) || !readTag (in, tag) || !isTag (tag, "WAVE"))
        return layout;

    // RF64 keeps the sizes that do not fit 32 bits in a "ds64" chunk first;
    // JUCE's reader takes the audio's size from there, whatever "data" says.
    juce::int64 rf64DataBytes = 0;
    if (rf64)
    {
        juce::uint8 ds64[16];
        // The ds64 chunk must hold its three 64-bit sizes and the table count (28 bytes). Only the
        // first 16 bytes are read, with the data size at offset 8.
        if (!readTag (in, tag) || !isTag (tag, "ds64") || !readU32 (in, size) || size < 28 || in.read (ds64, 16) != 16)
            return layout;
        rf64DataBytes = (juce::int64)juce::ByteOrder::littleEndianInt64 (ds64 + 8);
        // Steps back to the start of the chunk body, then past its size and its pad byte.
        const auto next = in.getPosition() - 16 + (juce::int64)size + (juce::int64) (size & 1);
        // A stored size with its top bit set comes out negative and is refused.
        if (rf64DataBytes < 0 || next > total || !in.setPosition (next))
            return layout;
    }

    // In an RF64 file "ds64" is the first chunk, so fmtFirst is never set for one.
    bool haveFmt = false, first = !rf64;
    for (int chunks = 0; readTag (in, tag) && readU32 (in, size); ++chunks)
    {
        // The count is checked after a header is read, so the header after the first maxChunks
        // chunks ends the walk.
        if (chunks == maxChunks)
            return layout;
        const auto start = in.getPosition();
        const auto left = total - start;
        // An empty second "fmt " falls through and is recorded as an empty chunk; a non-empty one
        // ends the walk.
        if (isTag (tag, "fmt ") && haveFmt && size != 0)
            return layout;
        if (isTag (tag, "fmt ") && !haveFmt)
        {
            // The 16 bytes every "fmt " holds; an extensible one of 40 bytes
            // or more (JUCE's bound) goes on with its size, valid bits and
            // channel mask.
            juce::uint8 fmt[24];
            if (size < 16 || left < 16 || in.read (fmt, 16) != 16)
                return layout;
            layout.formatCode = u16At (fmt);
            layout.channels = u16At (fmt + 2);
            layout.sampleRate = juce::ByteOrder::littleEndianInt (fmt + 4);
            layout.blockAlign = u16At (fmt + 12);
            layout.bitsPerSample = u16At (fmt + 14);
            if (layout.formatCode == extensibleFormat && size >= 40 && left >= 40)
            {
                if (in.read (fmt + 16, 8) != 8)
                    return layout;
                // The mask lies after the 16 basic bytes, the 2-byte extension size and the 2
                // valid-bits bytes.
                layout.channelMaskAt = start + 20;
                layout.channelMask = juce::ByteOrder::littleEndianInt (fmt + 20);
            }
            layout.fmtFirst = first;
            haveFmt = true;
        }
        else if (isTag (tag, "data") && (rf64 ? rf64DataBytes : (juce::int64)size) != 0)
        {
            const auto bytes = rf64 ? rf64DataBytes : (juce::int64)size;
            if (!haveFmt)
                return layout;
            // Audio the file does not hold makes the file unusable.
            if (bytes > left)
                return layout;
            layout.dataStart = start;
            layout.dataBytes = bytes;
            // A "fmt " with zero channels or a zero rate still ends the walk here, but the result
            // is not valid.
            layout.valid = layout.channels > 0 && layout.sampleRate > 0;
            return layout;
        }
        // Any non-empty chunk clears `first`: a "fmt " after a "LIST" chunk is not first, though
        // one after empty chunks still is.
        if (size == 0)
            layout.emptyChunks.push_back (start - 8);
        else
            first = false;
        // Chunks are padded to an even size.
        const auto next = start + (juce::int64)size + (juce::int64) (size & 1);
        if (next > total || !in.setPosition (next))
            return layout;
    }
    // The walk ended without any audio: the headers ran out, and a usable "fmt " marks the file as
    // a WAV without samples.
    layout.noAudio = haveFmt && layout.channels > 0 && layout.sampleRate > 0;
    return layout;
}

bool IRWavLayout::isReadable() const noexcept
{
    const bool bitsKnown = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    return (valid || noAudio) && channels >= 1 && channels <= maxChannels && bitsKnown && sampleRate >= minSampleRate &&
           sampleRate <= maxSampleRate;
}

// For example, 2 channels of 24 bits make 6-byte frames, so 6001 data bytes give 1000 frames and
// the stray byte is dropped.
juce::int64 IRWavLayout::frames() const noexcept { return valid && frameBytes() > 0 ? dataBytes / frameBytes() : 0; }

bool IRWavLayout::isUnitFormat() const noexcept
{
    // blockAlign must also equal one channel of 3 bytes, so the data can be taken as packed 3-byte
    // samples.
    return isReadable() && valid && formatCode == pcmFormat && channels == 1 && bitsPerSample == IR_BIT_DEPTH &&
           blockAlign == 3 && sampleRate == (juce::uint32)IR_SAMPLE_RATE;
}
