#include "ir/IRFixtures.h"
#include "ir/model/IRConversion.h"
#include "ir/model/IRScratchFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

using namespace irtest;

namespace
{
struct Conversion : ::testing::Test
{
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File source = folder.getChildFile ("source.wav");
    juce::File converted = folder.getChildFile ("out/Temporary.wav");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    std::vector<int> convert()
    {
        EXPECT_TRUE (convertIRFile (source, converted));
        return samplesOfConverted (readBytes (converted));
    }
};

// Frequency by the zero crossings of the middle, level by its RMS.
struct Tone
{
    double frequency = 0, levelDb = 0;
};
Tone measure (const std::vector<int>& s, double rate)
{
    const size_t from = s.size() / 4, to = s.size() * 3 / 4;
    double first = -1, last = -1, squares = 0;
    int crossings = 0;
    for (size_t i = from; i < to; ++i)
    {
        squares += (double)s[i] * s[i];
        if (s[i - 1] < 0 && s[i] >= 0)
        {
            const double at = (double)(i - 1) + (double)-s[i - 1] / (double)(s[i] - s[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    const double rms = std::sqrt (squares / (double)(to - from)) / 8388608.0;
    return {(crossings - 1) * rate / (last - first), 20.0 * std::log10 (rms * std::sqrt (2.0))};
}
} // namespace

TEST_F (Conversion, A48kHzFileBecomes44100SamplesInTheUnitsLayout)
{
    writeWav (source, 48000, 24, {std::vector<float> (48000, 0.25f)});
    const auto samples = convert();
    EXPECT_EQ (samples.size(), 44100u);

    const auto bytes = readBytes (converted);
    ASSERT_EQ (bytes.size(), 104u + 3u * 44100u);
    Bytes header;
    putTag (header, "RIFF");
    putU32 (header, (juce::uint32)bytes.size() - 8);
    putTag (header, "WAVE");
    putTag (header, "JUNK");
    putU32 (header, 52);
    header.insert (header.end(), 52, 0);
    putFmt (header, 1, 1, 44100, 24);
    putTag (header, "data");
    putU32 (header, 3 * 44100);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 104), header);
    // A constant level stays where it is, away from the edges.
    EXPECT_NEAR (samples[22050], 0.25 * 8388608, 8);
}

TEST_F (Conversion, A1kHzSineKeepsItsFrequencyAndLevel)
{
    for (double rate : {48000.0, 96000.0, 22050.0, 32000.0})
    {
        SCOPED_TRACE (rate);
        writeWav (source, rate, 24, {sine (1000, rate, (int)rate, 0.5f)});
        const auto tone = measure (convert(), 44100);
        EXPECT_NEAR (tone.frequency, 1000.0, 1.0);
        EXPECT_NEAR (tone.levelDb, 20.0 * std::log10 (0.5), 0.1);
    }
}

// The samples come out as JUCE's WAV writer makes them from floats: clipped
// at full scale, else scaled by 2147483647, rounded and cut to their top 24
// bits. That takes one step off a positive sample of 2^22 or more.
TEST_F (Conversion, SamplesAt44100HzAreWrittenAsJUCEsWriterWritesFloats)
{
    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<int> out;
    };
    const std::vector<int> full24{0, 1, -1, 8388607, -8388608, 1234567};
    const std::vector<int> written24{0, 1, -1, 8388606, -8388608, 1234567};
    const Case cases[] = {
        {"24-bit, JUNK first", wavOf (1, 24, 44100, 1, pcm (24, full24), true), written24},
        {"24-bit", wavOf (1, 24, 44100, 1, pcm (24, full24)), written24},
        {"16-bit widened",
         wavOf (1, 16, 44100, 1, pcm (16, {32767, -32768, 16384, 1})),
         {8388351, -8388608, 4194304, 256}},
        {"float rounded after scaling by 2147483647",
         wavOf (3, 32, 44100, 1, floats ({0.5f + 3.0f / 16777216.0f, 0.3f, 1e-7f, -1e-7f, -0.75f})),
         {4194305, 2516582, 0, -1, -6291456}},
        {"float clipped at full scale",
         wavOf (3, 32, 44100, 1, floats ({1.5f, -2.0f, 1.0f, -1.0f, 0.5f})),
         {8388607, -8388608, 8388607, -8388608, 4194304}},
        {"stereo gives its left channel",
         wavOf (1, 16, 44100, 2, pcm (16, {16384, -24576, 8192, 24576, -16384, 4096})),
         {4194304, 2097152, -4194304}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeBytes (source, c.file);
        EXPECT_EQ (convert(), c.out);
    }
}

// A stereo file cut short: the conversion takes the left sample of each
// whole frame the file holds, and reads no byte past them.
TEST_F (Conversion, ACutShortStereoFileGivesTheLeftSamplesOfItsWholeFrames)
{
    const auto frames = pcm (16, {16384, -24576, 8192, 24576, -16384, 4096});
    const std::vector<int> left{4194304, 2097152, -4194304};
    // Its last frame cut after the left sample.
    auto cutInAFrame = frames;
    cutInAFrame.resize (frames.size() + 2, 0x40);
    // Cut after the header of a second "data" chunk, which claims what
    // the file no longer holds; JUCE's reader alone would read that one.
    Bytes cutAfterAHeader;
    putFmt (cutAfterAHeader, 1, 2, 44100, 16);
    putTag (cutAfterAHeader, "data");
    putU32 (cutAfterAHeader, (juce::uint32)frames.size());
    cutAfterAHeader.insert (cutAfterAHeader.end(), frames.begin(), frames.end());
    putTag (cutAfterAHeader, "data");
    putU32 (cutAfterAHeader, 4000);
    // Cut inside its only "data" chunk: which frames are missing is unknown.
    auto cutInTheData = wavOf (1, 16, 44100, 2, frames);
    cutInTheData.resize (cutInTheData.size() - 6);

    const struct
    {
        const char* what;
        Bytes file;
        std::optional<std::vector<int>> out;
    } cases[] = {
        {"cut inside its last frame", wavOf (1, 16, 44100, 2, cutInAFrame), left},
        {"cut after the header of a second data chunk", riff (cutAfterAHeader), left},
        {"cut inside its data", cutInTheData, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeBytes (source, c.file);
        const bool converts = convertIRFile (source, converted);
        EXPECT_EQ (converts, c.out.has_value());
        if (converts && c.out)
        {
            EXPECT_EQ (samplesOfConverted (readBytes (converted)), *c.out);
        }
    }
}

TEST_F (Conversion, TheLengthIsTheRateRatioInSinglePrecisionTruncated)
{
    const struct
    {
        double rate;
        int length;
        size_t out;
    } cases[] = {
        {48000, 1001, 919},    // 919.66875
        {32000, 12345, 17012}, // 17012.95...
        {44100, 1001, 1001},   // no resampling
        {22050, 1525, 3049},   // 3050 exactly, but 1525 x 44100 is 67252496 as a float
        {96000, 97600, 44834}, // 44835 exactly, one less in single precision
        {48000, 47999, 44099}, // a sample short of a second
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.length) + " samples");
        writeWav (source, c.rate, 16, {std::vector<float> ((size_t)c.length, 0.25f)});
        EXPECT_EQ (convert().size(), c.out);
    }
}

TEST_F (Conversion, SamplesThatAreNotFiniteBecomeSilenceBeforeResampling)
{
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE (bad);
        std::vector<float> level (4800, 0.25f);
        level[1000] = bad;
        writeBytes (source, wavOf (3, 32, 48000, 1, floats (level)));
        const auto samples = convert();
        ASSERT_EQ (samples.size(), 4410u);
        // Away from the edges the level holds, but for a short dip around
        // the silenced sample (at 918.75 in the output).
        int off = 0;
        for (size_t i = 100; i < 4300; ++i)
            if (std::abs (samples[i] - 2097152) > 2097152 / 10)
            {
                ++off;
                EXPECT_NEAR ((double)i, 918.75, 60.0);
            }
        EXPECT_LT (off, 40);
    }
    // Without resampling the sample itself is silent.
    writeBytes (source, wavOf (3, 32, 44100, 1, floats ({0.5f, std::numeric_limits<float>::infinity(), 0.5f})));
    EXPECT_EQ (convert(), (std::vector<int>{4194304, 0, 4194304}));
}

TEST_F (Conversion, ASourceWithoutSamplesWritesAnEmptyDataChunk)
{
    Bytes emptyData;
    putFmt (emptyData, 1, 1, 48000, 16);
    putTag (emptyData, "data");
    putU32 (emptyData, 0);
    Bytes noData;
    putFmt (noData, 3, 2, 44100, 32);
    putTag (noData, "LIST");
    putU32 (noData, 4);
    putU32 (noData, 0);
    ASSERT_TRUE (converted.getParentDirectory().createDirectory());
    for (const auto& file : {riff (emptyData), riff (noData)})
    {
        writeBytes (source, file);
        writeBytes (converted, {1, 2, 3});
        EXPECT_TRUE (convertIRFile (source, converted));
        const auto bytes = readBytes (converted);
        ASSERT_EQ (bytes.size(), 104u);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes.data() + 4), 96u);
        EXPECT_EQ (Bytes (bytes.begin() + 96, bytes.end()), (Bytes{'d', 'a', 't', 'a', 0, 0, 0, 0}));
    }
}

TEST_F (Conversion, ConvertingAgainReplacesTheOneFile)
{
    writeWav (source, 48000, 16, {std::vector<float> (4800, 0.1f)});
    convert();
    writeWav (source, 44100, 16, {std::vector<float> (10, 0.1f)});
    EXPECT_EQ (convert().size(), 10u);
    EXPECT_EQ (converted.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (Conversion, AnHourLongSourceIsReadForItsFirstTenSecondsOnly)
{
    // One hour of 16-bit audio at 48 kHz, as a sparse file.
    Bytes head;
    putFmt (head, 1, 1, 48000, 16);
    putTag (head, "data");
    const juce::uint32 dataBytes = 3600u * 48000u * 2u;
    putU32 (head, dataBytes);
    auto bytes = riff (head);
    const juce::uint32 riffSize = (juce::uint32)bytes.size() - 8 + dataBytes;
    std::memcpy (bytes.data() + 4, &riffSize, 4);
    writeBytes (source, bytes);
    ASSERT_EQ (::truncate (source.getFullPathName().toRawUTF8(), (off_t)bytes.size() + dataBytes), 0);

    EXPECT_EQ (convert().size(), (size_t)IR_MAX_SOURCE_SECONDS * 44100u);
}

TEST (IRScratch, TheFolderIsTheUsersAloneAndGoesWithItsOwner)
{
    juce::TemporaryFile parentName;
    const auto parent = parentName.getFile();
    ASSERT_TRUE (parent.createDirectory());
    juce::File made;
    {
        IRScratchFolder scratch (parent);
        made = scratch.get();
        ASSERT_TRUE (made.isDirectory());
        EXPECT_EQ (made.getParentDirectory(), parent);
        struct stat info;
        ASSERT_EQ (::lstat (made.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
        EXPECT_EQ (scratch.convertedFile(), made.getChildFile ("Temporary.wav"));
        EXPECT_EQ (scratch.get(), made);
        // Another program's scratch folder is another folder.
        IRScratchFolder other (parent);
        EXPECT_NE (other.get(), made);
    }
    EXPECT_FALSE (made.exists());
    parent.deleteRecursively();
}
