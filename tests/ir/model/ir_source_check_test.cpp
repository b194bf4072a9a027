#include "ir/IRFixtures.h"
#include "ir/model/IRConversion.h"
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
    // Small chunks walked one by one: millions of them held the screen.
    Bytes manyChunks;
    putFmt (manyChunks, 1, 1, 48000, 16);
    for (int i = 0; i < IRWavLayout::maxChunks; ++i)
    {
        putTag (manyChunks, "JUNK");
        putU32 (manyChunks, 2);
        putU16 (manyChunks, 0);
    }
    putTag (manyChunks, "data");
    putU32 (manyChunks, 8);
    const auto manyChunksAudio = pcm (16, {1, 2, 3, 4});
    manyChunks.insert (manyChunks.end(), manyChunksAudio.begin(), manyChunksAudio.end());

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
        {"more chunks before the audio than a real file holds", riff (manyChunks)},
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
        load.waitForConversions();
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
