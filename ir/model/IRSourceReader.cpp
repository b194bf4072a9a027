#include "ir/model/IRSourceReader.h"

#include "ir/model/IRConversion.h"
#include "ir/model/IRWavLayout.h"

#include <algorithm>
#include <cstring>

namespace
{
// The stream up to `end` as JUCE's WAV reader may see it: without the empty
// chunks the walk passed, at which its walk ends, and with the channel mask
// cleared of the speakers it cannot map. The RIFF size (an RF64 file's, in
// its "ds64" chunk) loses the headers taken out before the end it gives, so
// the reader's walk ends where it would in that file.
class ReaderView final : public juce::InputStream
{
public:
    ReaderView (std::unique_ptr<juce::InputStream> s, const IRWavLayout& layout, juce::int64 end)
        : source (std::move (s))
    {
        // Each empty chunk's 8 bytes of header are left out; the ones the walk
        // passed lie after the "WAVE" (and "ds64") header and before `end`.
        const auto& emptyChunks = layout.emptyChunks;
        juce::int64 from = 0, cut = 0;
        for (const auto at : emptyChunks)
        {
            pieces.push_back ({from - cut, from});
            from = at + 8;
            cut += 8;
        }
        pieces.push_back ({from - cut, from});
        length = end - cut;

        const auto removed = [&] (juce::uint64 riffSize)
        {
            // A header that starts where the RIFF size still counts.
            juce::uint64 n = 0;
            for (const auto at : emptyChunks)
                n += (juce::uint64) (at - 8) < riffSize ? 1 : 0;
            return riffSize >= 8 * n ? riffSize - 8 * n : 0;
        };
        juce::uint8 head[28];
        if (source->setPosition (0) && source->read (head, sizeof (head)) == (int)sizeof (head))
        {
            // The header comes before every empty chunk: at the same place here.
            if (std::memcmp (head, "RF64", 4) == 0)
                patch (20, removed ((juce::uint64)juce::ByteOrder::littleEndianInt64 (head + 20)), 8);
            else
                patch (4, removed (juce::ByteOrder::littleEndianInt (head + 4)), 4);
        }

        if (layout.channelMaskAt > 0)
        {
            const auto before = std::count_if (emptyChunks.begin(), emptyChunks.end(),
                                               [&] (juce::int64 at) { return at < layout.channelMaskAt; });
            patch (layout.channelMaskAt - 8 * before, layout.channelMask & IRWavLayout::knownSpeakers, 4);
        }
    }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64)0, length, newPosition);
        return true;
    }

    int read (void* destination, int bytes) override
    {
        auto* out = static_cast<juce::uint8*> (destination);
        int done = 0;
        while (done < bytes && position < length)
        {
            const auto next = std::upper_bound (pieces.begin(), pieces.end(), position,
                                                [] (juce::int64 p, const Piece& piece) { return p < piece.start; });
            const auto& piece = *(next - 1);
            const auto pieceEnd = next == pieces.end() ? length : next->start;
            const auto wanted = (int)juce::jmin ((juce::int64) (bytes - done), pieceEnd - position);
            const auto from = piece.sourceStart + (position - piece.start);
            if (source->getPosition() != from && !source->setPosition (from))
                break;
            const int got = source->read (out + done, wanted);
            if (got <= 0)
                break;
            for (const auto& [at, value] : patched)
                if (at >= position && at < position + got)
                    out[done + (at - position)] = value;
            position += got;
            done += got;
            if (got < wanted)
                break;
        }
        return done;
    }

    // Whether the view differs from the stream up to `end`.
    static bool needed (const IRWavLayout& layout)
    {
        return !layout.emptyChunks.empty() || (layout.channelMask & ~IRWavLayout::knownSpeakers) != 0;
    }

private:
    // A run of the source's bytes, from `start` in this stream on.
    struct Piece
    {
        juce::int64 start, sourceStart;
    };

    // `bytes` little-endian bytes of `value` in place of those at `at`.
    void patch (juce::int64 at, juce::uint64 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            patched.push_back ({at + i, (juce::uint8) (value >> (8 * i))});
    }

    std::unique_ptr<juce::InputStream> source;
    std::vector<Piece> pieces;
    juce::int64 length = 0, position = 0;
    // Bytes read other than the source holds them, by their place here.
    std::vector<std::pair<juce::int64, juce::uint8>> patched;
};
} // namespace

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
    juce::InputStream* view = nullptr;
    if (ReaderView::needed (layout))
        view = new ReaderView (std::move (source), layout, end);
    else
        view = new juce::SubregionStream (source.release(), 0, end, true);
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
