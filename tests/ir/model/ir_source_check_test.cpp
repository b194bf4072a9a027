#include "ir/IRFixtures.h"
#include "ir/IRUploadRig.h"
#include "ir/model/IRConversion.h"
#include "ir/model/IRPreviewAudio.h"
#include "ir/model/IRSourceReader.h"
#include "ir/model/IRWavLayout.h"
#include "ir/model/LoadIRFile.h"
#include "simunit/RoadRig.h"

#include <gtest/gtest.h>

using namespace irtest;

namespace
{
std::unique_ptr<juce::AudioFormatReader> checkedReaderOf (const Bytes& bytes)
{
    return openIRSourceReader (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), true));
}

// `frames` frames of `channels` samples, `bits` wide, each sample its frame
// number: what the reader gives is easy to tell from zeros past the end.
Bytes numberedFrames (int channels, int bits, int frames)
{
    std::vector<int> samples;
    for (int f = 0; f < frames; ++f)
        samples.insert (samples.end(), (size_t)channels, f + 1);
    return pcm (bits, samples);
}

Bytes patchedU32 (Bytes b, size_t at, juce::uint32 v)
{
    std::memcpy (b.data() + at, &v, 4);
    return b;
}

Bytes patchedU64 (Bytes b, size_t at, juce::uint64 v)
{
    std::memcpy (b.data() + at, &v, 8);
    return b;
}

// Mono 16-bit audio at 48 kHz after "fmt " and `junkChunks` small chunks:
// its "data" is chunk number junkChunks + 2.
Bytes audioAfterJunkChunks (int junkChunks)
{
    Bytes b;
    putFmt (b, 1, 1, 48000, 16);
    for (int i = 0; i < junkChunks; ++i)
    {
        putTag (b, "JUNK");
        putU32 (b, 2);
        putU16 (b, 0);
    }
    putTag (b, "data");
    putU32 (b, 8);
    const auto audio = pcm (16, {1, 2, 3, 4});
    b.insert (b.end(), audio.begin(), audio.end());
    return riff (b);
}

// A chunk, padded to an even size.
Bytes chunk (const char* tag, const Bytes& body)
{
    Bytes b;
    putTag (b, tag);
    putU32 (b, (juce::uint32)body.size());
    b.insert (b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        b.push_back (0);
    return b;
}

Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const auto& part : parts)
        b.insert (b.end(), part.begin(), part.end());
    return b;
}

Bytes fmtOf (int channels, juce::uint32 rate, int bits)
{
    Bytes b;
    putFmt (b, 1, channels, rate, bits);
    return b;
}

// An extensible "fmt " of 40 bytes: integer PCM with the channel mask given.
Bytes extensibleFmtOf (int channels, juce::uint32 rate, int bits, juce::uint32 channelMask)
{
    Bytes body;
    putU16 (body, 0xFFFE);
    putU16 (body, channels);
    putU32 (body, rate);
    putU32 (body, rate * (juce::uint32) (channels * bits / 8));
    putU16 (body, channels * bits / 8);
    putU16 (body, bits);
    putU16 (body, 22);
    putU16 (body, bits);
    putU32 (body, channelMask);
    // The integer PCM sub-format.
    putU32 (body, 1);
    putU16 (body, 0);
    putU16 (body, 0x10);
    for (const int b : {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        body.push_back ((juce::uint8)b);
    return chunk ("fmt ", body);
}

// An RF64 file of the chunks, then "data" (its size in "ds64" alone); the
// RIFF size in "ds64" counts `riffSizeLess` bytes fewer.
Bytes rf64With (const Bytes& chunks, const Bytes& audio, int channels, int bits, juce::uint64 riffSizeLess = 0)
{
    Bytes b;
    putTag (b, "RF64");
    putU32 (b, 0xFFFFFFFFu);
    putTag (b, "WAVE");
    putTag (b, "ds64");
    putU32 (b, 28);
    putU64 (b, 4 + 36 + chunks.size() + 8 + audio.size() + (audio.size() & 1) - riffSizeLess);
    putU64 (b, audio.size());
    putU64 (b, audio.size() / (size_t)(channels * bits / 8));
    putU32 (b, 0);
    b.insert (b.end(), chunks.begin(), chunks.end());
    putTag (b, "data");
    putU32 (b, 0xFFFFFFFFu);
    b.insert (b.end(), audio.begin(), audio.end());
    if (audio.size() % 2 != 0)
        b.push_back (0);
    return b;
}

// Every sample of every channel the reader gives.
std::vector<float> samplesOf (juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> buffer ((int)reader.numChannels, (int)reader.lengthInSamples);
    EXPECT_TRUE (reader.read (&buffer, 0, (int)reader.lengthInSamples, 0, true, true));
    std::vector<float> all;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        all.insert (all.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples());
    return all;
}
} // namespace

// Files that hold together but whose counts no IR has. JUCE's WAV reader
// reads 5760 bytes of frames a pass and loops for ever on a larger frame;
// a rate or length the file cannot back sizes the waveform and the player
// in hundreds of megabytes. The check refuses them before anything reads
// their audio, so the conversion and the upload refuse them as well.
TEST (IRSourceCheck, ChannelsRatesAndLengthsNoIRHasAreRefusedBeforeTheAudioIsRead)
{
    const auto mono = wavOf (1, 16, 48000, 1, pcm (16, {1, 2, 3, 4}));
    Bytes secondFmt;
    putFmt (secondFmt, 1, 1, 48000, 24);
    putFmt (secondFmt, 1, 2000, 48000, 24);
    putTag (secondFmt, "data");
    putU32 (secondFmt, 4 * 6000);
    const auto secondFmtAudio = numberedFrames (2000, 24, 4);
    secondFmt.insert (secondFmt.end(), secondFmtAudio.begin(), secondFmtAudio.end());

    const struct
    {
        const char* what;
        Bytes file;
    } cases[] = {
        {"2000 channels of 24 bits, a 24 KB file", wavOf (1, 24, 44100, 2000, numberedFrames (2000, 24, 4))},
        {"1441 channels of 32 bits", wavOf (1, 32, 44100, 1441, numberedFrames (1441, 32, 2))},
        {"33 channels", wavOf (1, 16, 44100, 33, numberedFrames (33, 16, 8))},
        {"a second fmt chunk of 2000 channels", riff (secondFmt)},
        {"a rate of 2^31 - 1 Hz", wavOf (1, 16, 0x7fffffffu, 1, pcm (16, {1, 2, 3, 4}))},
        {"a rate of 768001 Hz", wavOf (1, 16, 768001, 1, pcm (16, {1, 2, 3, 4}))},
        {"a rate of 999 Hz", wavOf (1, 16, 999, 1, pcm (16, {1, 2, 3, 4}))},
        {"a data chunk claiming 4 GB", patchedU32 (mono, 40, 0xFFFFFFF0u)},
        {"12-bit samples", wavOf (1, 12, 44100, 1, pcm (16, {1, 2, 3, 4}))},
        // JUCE's reader stops at the RIFF size and finds no audio there: taken,
        // the file would become an empty IR.
        {"a RIFF size of 11, which ends before the data chunk", patchedU32 (mono, 4, 11)},
        // Small chunks walked one by one: millions of them held the screen.
        {"more chunks before the audio than a real file holds", audioAfterJunkChunks (IRWavLayout::maxChunks)},
        {"the audio one chunk past the bound", audioAfterJunkChunks (IRWavLayout::maxChunks - 1)},
        // Read as a size, it would put the audio's end before its start.
        {"an RF64 audio size that is negative",
         patchedU64 (rf64Of (2, 16, 48000, numberedFrames (2, 16, 4)), 28, 0xFFFFFFFFFFFFFFFCull)},
    };

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("absurd.wav");
    simunit::RoadRig rig;
    ASSERT_TRUE (rig.connect());
    juce::StringArray alerts;
    LoadIRFile load (
        rig.link.jobs.irUpload(), rig.link.bulk, rig.clock,
        [&] (const juce::String& name, bool, IRFileProblem) { alerts.add (name); }, folder);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reading the audio of one of these would not come back.
        if (checkedReaderOf (c.file) != nullptr)
        {
            ADD_FAILURE() << "taken for an IR";
            continue;
        }
        EXPECT_FALSE (readIRSource (std::make_unique<juce::MemoryInputStream> (c.file.data(), c.file.size(), true)));
        writeBytes (file, c.file);
        EXPECT_FALSE (convertIRFile (file, folder.getChildFile ("Temporary.wav")));
        alerts.clear();
        rig.unit.clearLog();
        rig.link.jobs.irUpload().start ({0}, {file});
        load.sendIRFileToDevice();
        conversionsEnded (load);
        rig.ticks (2);
        EXPECT_EQ (alerts, juce::StringArray ("absurd.wav"));
        EXPECT_TRUE (rig.unit.receivedFrames().empty());
    }
    folder.deleteRecursively();
}

// Up to the bounds, a file is read as the WAV reader reads it.
TEST (IRSourceCheck, FilesUpToTheBoundsAreReadWhole)
{
    const struct
    {
        const char* what;
        Bytes file;
        unsigned int channels;
        double rate;
        juce::int64 frames;
    } cases[] = {
        {"32 channels of 32 bits", wavOf (1, 32, 44100, 32, numberedFrames (32, 32, 3)), 32, 44100, 3},
        {"768000 Hz", wavOf (1, 24, 768000, 2, numberedFrames (2, 24, 5)), 2, 768000, 5},
        {"1000 Hz", wavOf (1, 8, 1000, 1, numberedFrames (1, 8, 7)), 1, 1000, 7},
        {"RF64, its sizes in a ds64 chunk", rf64Of (2, 24, 48000, numberedFrames (2, 24, 5)), 2, 48000, 5},
        {"as many chunks as the bound, the audio last", audioAfterJunkChunks (IRWavLayout::maxChunks - 2), 1, 48000, 4},
        {"no audio",
         riff (
             []
             {
                 Bytes b;
                 putFmt (b, 1, 2, 48000, 16);
                 return b;
             }()),
         2, 48000, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reader = checkedReaderOf (c.file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, c.channels);
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_EQ (reader->lengthInSamples, c.frames);
        juce::AudioBuffer<float> buffer ((int)c.channels, (int)c.frames + 1);
        ASSERT_TRUE (reader->read (&buffer, 0, (int)c.frames, 0, true, true));
        for (int ch = 0; ch < (int)c.channels; ++ch)
            for (int f = 0; f < (int)c.frames; ++f)
                ASSERT_NE (buffer.getSample (ch, f), 0.0f) << ch << " " << f;
    }
}

// An RF64 file is the same audio as its RIFF twin: the upload converts it
// alike.
TEST (IRSourceCheck, AnRF64FileIsReadAsItsRiffTwin)
{
    const auto audio = numberedFrames (2, 16, 300);
    const auto rf64File = rf64Of (2, 16, 48000, audio);
    const auto riffFile = wavOf (1, 16, 48000, 2, audio);
    const auto rf64 =
        readIRSource (std::make_unique<juce::MemoryInputStream> (rf64File.data(), rf64File.size(), false));
    const auto twin =
        readIRSource (std::make_unique<juce::MemoryInputStream> (riffFile.data(), riffFile.size(), false));
    ASSERT_TRUE (rf64.has_value());
    ASSERT_TRUE (twin.has_value());
    EXPECT_EQ (rf64->samples, twin->samples);
    EXPECT_EQ (rf64->samples.size(), 300u);
}

// A long source is read to its first 10 s, its first 16 MiB of frames or
// the frames whose first channel fills 16 MiB of floats, whichever ends
// first, so many wide channels or a high rate cost no more time or memory
// than that.
TEST (IRSourceCheck, ALongSourceIsReadToItsSecondsOrItsBytesWhicheverEndsFirst)
{
    const struct
    {
        const char* what;
        int channels, bits;
        juce::uint32 rate;
        int frames;
        size_t read;
    } cases[] = {
        {"mono 8-bit at 1000 Hz, 12 s", 1, 8, 1000, 12000, 10000},
        {"32 channels of 32 bits at 768 kHz, 140000 frames (17.9 MB)", 32, 32, 768000, 140000,
         (size_t)(IR_MAX_SOURCE_BYTES / (32 * 4))},
        {"32 channels of 32 bits at 768 kHz under the bytes", 32, 32, 768000, 1000, 1000},
        {"mono 8-bit at 768 kHz, 6 s: 16 MiB of floats", 1, 8, 768000, 6 * 768000,
         (size_t)(IR_MAX_SOURCE_BYTES / sizeof (float))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file =
            wavOf (1, c.bits, c.rate, c.channels, Bytes ((size_t)c.frames * (size_t)(c.channels * c.bits / 8), 0x11));
        const auto audio = readIRSource (std::make_unique<juce::MemoryInputStream> (file.data(), file.size(), false));
        ASSERT_TRUE (audio.has_value());
        EXPECT_EQ (audio->samples.size(), c.read);
    }
}

// JUCE's WAV reader ends its walk at an empty chunk, which a file may hold
// anywhere: such a file is read as the same file without its empty chunks,
// in the preview and at the upload, sent as it stands or converted.
TEST (IRSourceCheck, EmptyChunksAreReadAsIfTheFileHadNone)
{
    auto withRiffSize = [] (Bytes b, juce::uint32 size)
    {
        std::memcpy (b.data() + 4, &size, 4);
        return b;
    };

    const auto empty = chunk ("JUNK", {});
    const auto stereo = fmtOf (2, 48000, 16);
    const auto audio = chunk ("data", numberedFrames (2, 16, 300));
    const auto rf64Audio = numberedFrames (2, 16, 300);
    // Odd sizes: each is followed by a pad byte.
    const auto odd3 = chunk ("note", {1, 2, 3});
    const auto odd5 = chunk ("labl", {1, 2, 3, 4, 5});
    // The largest sample comes back a step lower from the conversion.
    const auto unitAudio = chunk ("data", pcm (24, {1, -2, 0x7FFFFF, -0x800000, 0x123456}));

    enum Outcome
    {
        audioRead,
        noAudio,
        refused
    };
    const struct
    {
        const char* what;
        Bytes file, twin;
        Outcome outcome;
    } cases[] = {
        {"one before fmt", riff (join ({empty, stereo, audio})), riff (join ({stereo, audio})), audioRead},
        {"one between fmt and data", riff (join ({stereo, chunk ("PAD ", {}), audio})), riff (join ({stereo, audio})),
         audioRead},
        {"several in a row before fmt and between fmt and data",
         riff (join ({empty, chunk ("bext", {}), empty, stereo, empty, chunk ("smpl", {}), audio})),
         riff (join ({stereo, audio})), audioRead},
        {"after chunks of odd size and their pad bytes", riff (join ({odd3, empty, stereo, odd5, empty, audio})),
         riff (join ({odd3, stereo, odd5, audio})), audioRead},
        {"an empty second fmt", riff (join ({stereo, chunk ("fmt ", {}), audio})), riff (join ({stereo, audio})),
         audioRead},
        {"an empty data chunk before the audio", riff (join ({stereo, chunk ("data", {}), audio})),
         riff (join ({stereo, audio})), audioRead},
        {"in the unit's form, one before fmt", riff (join ({empty, fmtOf (1, 44100, 24), empty, unitAudio})),
         riff (join ({fmtOf (1, 44100, 24), unitAudio})), audioRead},
        {"RF64, after ds64 and before data", rf64With (join ({empty, stereo, empty, empty}), rf64Audio, 2, 16),
         rf64With (stereo, rf64Audio, 2, 16), audioRead},
        {"no audio", riff (join ({empty, stereo, empty})), riff (stereo), noAudio},
        // The reader's walk ends at the RIFF size, before the audio.
        {"a RIFF size that ends before the data chunk", withRiffSize (riff (join ({empty, stereo, audio})), 4 + 8 + 24),
         withRiffSize (riff (join ({stereo, audio})), 4 + 24), refused},
        {"an RF64 size that ends before the data chunk",
         rf64With (join ({empty, stereo}), rf64Audio, 2, 16, 8 + rf64Audio.size()),
         rf64With (stereo, rf64Audio, 2, 16, 8 + rf64Audio.size()), refused},
    };

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());
    irtest::IRUploadRig upload;
    auto preview = [] (const Bytes& file)
    { return openIRPreviewReader (std::make_unique<juce::MemoryInputStream> (file.data(), file.size(), false)); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto twinReader = preview (c.twin);
        const auto reader = preview (c.file);
        EXPECT_EQ (twinReader != nullptr, c.outcome != refused);
        EXPECT_EQ (reader != nullptr, c.outcome != refused);
        if (reader != nullptr && twinReader != nullptr)
        {
            EXPECT_EQ (reader->numChannels, twinReader->numChannels);
            EXPECT_EQ (reader->bitsPerSample, twinReader->bitsPerSample);
            EXPECT_EQ (reader->sampleRate, twinReader->sampleRate);
            EXPECT_EQ (reader->lengthInSamples, twinReader->lengthInSamples);
            EXPECT_EQ (twinReader->lengthInSamples == 0, c.outcome == noAudio);
            if (reader->lengthInSamples == twinReader->lengthInSamples)
            {
                EXPECT_EQ (samplesOf (*reader), samplesOf (*twinReader));
            }
        }

        writeBytes (folder.getChildFile ("twin.wav"), c.twin);
        writeBytes (folder.getChildFile ("case.wav"), c.file);
        const auto twinUpload = upload.upload (folder.getChildFile ("twin.wav"));
        EXPECT_EQ (twinUpload.has_value(), c.outcome == audioRead);
        EXPECT_EQ (upload.upload (folder.getChildFile ("case.wav")), twinUpload);
    }
    folder.deleteRecursively();
}

// JUCE's WAV reader reads every "fmt " it meets, and maps each bit of an
// extensible one's channel mask to a speaker, and the channels the mask does
// not name to speakers past its last one: with hundreds of channels that is
// undefined behaviour, which the sanitizer build stops at. The reader reads
// the one "fmt " the check judged: a second one that is not empty makes the
// file unusable (readers differ on which counts), and the speakers past
// those the reader maps are cleared from the mask it reads, which changes no
// sample. In the preview and at the upload alike.
TEST (IRSourceCheck, TheWavReaderReadsOnlyTheFmtTheCheckJudgedWithSpeakersItMaps)
{
    const auto empty = chunk ("JUNK", {});
    const auto mono = fmtOf (1, 44100, 24);
    const auto stereo = fmtOf (2, 48000, 16);
    const auto stereoFrames = numberedFrames (2, 16, 300);
    const auto stereoAudio = chunk ("data", stereoFrames);
    const auto monoAudio = chunk ("data", numberedFrames (1, 24, 300));
    // 268 channels, four of them named, one past the speakers JUCE maps.
    const auto wide = extensibleFmtOf (268, 44100, 24, 0x40520000u);

    const struct
    {
        const char* what;
        // The twin is the file as it reads; none when the file is refused.
        Bytes file, twin;
        // The mask the reader reads.
        juce::uint32 channelMask;
    } cases[] = {
        {"a later extensible fmt of 268 channels, no audio", riff (join ({empty, mono, wide})), {}, 0},
        {"the same between empty chunks", riff (join ({empty, mono, empty, wide, empty, empty})), {}, 0},
        {"the same before the audio", riff (join ({stereo, wide, stereoAudio})), {}, 0},
        {"RF64, the same before the audio", rf64With (join ({stereo, empty, wide}), stereoFrames, 2, 16), {}, 0},
        {"a later fmt the same as the first", riff (join ({stereo, stereo, stereoAudio})), {}, 0},
        {"front left and right", riff (join ({extensibleFmtOf (2, 48000, 16, 0x3u), stereoAudio})),
         riff (join ({extensibleFmtOf (2, 48000, 16, 0x3u), stereoAudio})), 0x3u},
        {"front centre and speakers past those the reader maps, bit 31 among them",
         riff (join ({extensibleFmtOf (1, 44100, 24, 0xC0040004u), monoAudio})),
         riff (join ({extensibleFmtOf (1, 44100, 24, 0x4u), monoAudio})), 0x4u},
        {"every bit, after empty chunks",
         riff (join ({empty, empty, extensibleFmtOf (2, 48000, 16, ~0u), empty, stereoAudio})),
         riff (join ({extensibleFmtOf (2, 48000, 16, IRWavLayout::knownSpeakers), stereoAudio})),
         IRWavLayout::knownSpeakers},
        {"RF64, bit 31 and front left and right",
         rf64With (join ({empty, extensibleFmtOf (2, 48000, 16, 0x80000003u)}), stereoFrames, 2, 16),
         rf64With (extensibleFmtOf (2, 48000, 16, 0x3u), stereoFrames, 2, 16), 0x3u},
    };

    irtest::IRUploadRig upload;
    const auto folder = upload.folder.getChildFile ("cases");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const bool refused = c.twin.empty();
        const auto reader = checkedReaderOf (c.file);
        writeBytes (folder.getChildFile ("case.wav"), c.file);
        const auto sent = upload.upload (folder.getChildFile ("case.wav"));
        if (refused)
        {
            EXPECT_TRUE (reader == nullptr);
            const auto preview =
                openIRPreviewReader (std::make_unique<juce::MemoryInputStream> (c.file.data(), c.file.size(), false));
            EXPECT_TRUE (preview == nullptr);
            EXPECT_FALSE (sent.has_value());
            EXPECT_TRUE (upload.refused);
            continue;
        }

        const auto twinReader = checkedReaderOf (c.twin);
        ASSERT_NE (reader, nullptr);
        ASSERT_NE (twinReader, nullptr);
        EXPECT_EQ (reader->metadataValues["ChannelMask"], juce::String ((int)c.channelMask));
        EXPECT_EQ (twinReader->metadataValues["ChannelMask"], juce::String ((int)c.channelMask));
        EXPECT_EQ (reader->numChannels, twinReader->numChannels);
        EXPECT_EQ (reader->bitsPerSample, twinReader->bitsPerSample);
        EXPECT_EQ (reader->sampleRate, twinReader->sampleRate);
        ASSERT_EQ (reader->lengthInSamples, 300);
        ASSERT_EQ (twinReader->lengthInSamples, 300);
        EXPECT_EQ (samplesOf (*reader), samplesOf (*twinReader));

        writeBytes (folder.getChildFile ("twin.wav"), c.twin);
        const auto twinSent = upload.upload (folder.getChildFile ("twin.wav"));
        EXPECT_TRUE (twinSent.has_value());
        EXPECT_EQ (sent, twinSent);
    }
}

// The preview reads its part of a file into memory once, in pieces, and its
// player and waveform read it there: every channel of what the preview's
// reader reads (the first 10 s of this one), silence past the end. A WAV
// file without audio gives no frames; a refused file, or a read told to
// stop, nothing.
TEST (IRSourceCheck, ThePreviewHoldsInMemoryWhatItsReaderReads)
{
    const int channels = 3, frames = 100000;
    std::vector<int> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back ((f * channels + c) % 60000 - 30000);
    const auto file = wavOf (1, 16, 8000, channels, pcm (16, samples));
    const auto stream = [] (const Bytes& bytes)
    { return std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), false); };

    const auto audio = readIRPreviewAudio (stream (file), {});
    ASSERT_TRUE (audio.has_value());
    EXPECT_EQ (audio->sampleRate, 8000.0);
    EXPECT_EQ (audio->bitsPerSample, 16u);
    const auto held = audio->createReader();
    EXPECT_EQ (held->numChannels, (unsigned int)channels);
    EXPECT_EQ (held->sampleRate, 8000.0);
    ASSERT_EQ (held->lengthInSamples, 8000 * IR_MAX_SOURCE_SECONDS);
    EXPECT_EQ (samplesOf (*held), samplesOf (*openIRPreviewReader (stream (file))));
    juce::AudioBuffer<float> end (channels, 4);
    ASSERT_TRUE (held->read (&end, 0, 4, held->lengthInSamples - 2, true, true));
    EXPECT_EQ (end.getSample (2, 1), (float)samples[(size_t)(held->lengthInSamples - 1) * channels + 2] / 32768.0f);
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ (end.getMagnitude (c, 2, 2), 0.0f) << c;

    Bytes noAudio;
    putFmt (noAudio, 1, 2, 48000, 16);
    const auto silent = readIRPreviewAudio (stream (riff (noAudio)), {});
    ASSERT_TRUE (silent.has_value());
    EXPECT_EQ (silent->frames(), 0);
    EXPECT_EQ (silent->bitsPerSample, 16u);

    EXPECT_FALSE (readIRPreviewAudio (stream (Bytes (file.begin(), file.begin() + 30)), {}).has_value());
    EXPECT_FALSE (readIRPreviewAudio (stream (file), [] { return true; }).has_value());
}
