#include "ir/IRFixtures.h"
#include "ir/PreviewIRView.h"
#include "ir/ZDAudioThumbnail.h"
#include "ir/model/IRConversion.h"
#include "ir/model/IRSourceReader.h"
#include "shell/ShellFixtures.h"
#include "support/HeldRead.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irtest;

namespace
{
struct PreviewPlaybackTest : testing::Test
{
    juce::File wav (const juce::String& name, int samples, double rate = 44100.0)
    {
        const auto file = folder.folder.getChildFile (name);
        writeWav (file, rate, 24, {sine (440.0, rate, samples, 0.5f)});
        return file;
    }
    std::unique_ptr<juce::AudioFormatReader> reader (const juce::File& file)
    {
        return std::unique_ptr<juce::AudioFormatReader> (
            juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (file), true));
    }
    static void show (ZDAudioThumbnail& thumbnail, const juce::File& file)
    {
        thumbnail.setSource (openIRSourceReader (file.createInputStream()), file.hashCode64());
    }
    // Waits for the preview's file read and shows what it read.
    bool shown (PreviewIRView& preview)
    {
        const auto waited = testsupport::awaitThreads ("the preview's file read",
                                                       [&preview] (int ms) { return preview.waitForRead (ms); });
        clock.runPending();
        return waited != OffThreadWork::Waited::running && !preview.isLoading();
    }
    testsupport::TempFolder folder{"lumora-preview"};
    ManualScheduler clock;
};

// A file's bytes read as from a disk: every read counts, and one that
// reaches `holdFrom` waits in `held`, when there is one.
struct DiskWatch
{
    std::shared_ptr<testsupport::HeldRead> held;
    juce::int64 holdFrom = 0;
    std::atomic<int> reads{0};
};

class WatchedStream final : public juce::InputStream
{
public:
    WatchedStream (std::shared_ptr<const juce::MemoryBlock> b, std::shared_ptr<DiskWatch> w)
        : bytes (std::move (b)), watch (std::move (w))
    {
    }
    juce::int64 getTotalLength() override { return (juce::int64)bytes->getSize(); }
    bool isExhausted() override { return position >= getTotalLength(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64)0, getTotalLength(), newPosition);
        return true;
    }
    int read (void* destination, int count) override
    {
        ++watch->reads;
        if (watch->held != nullptr && position + count > watch->holdFrom)
            watch->held->hold();
        const auto n = (int)juce::jmin ((juce::int64)count, getTotalLength() - position);
        std::memcpy (destination, static_cast<const char*> (bytes->getData()) + position, (size_t)n);
        position += n;
        return n;
    }

private:
    std::shared_ptr<const juce::MemoryBlock> bytes;
    std::shared_ptr<DiskWatch> watch;
    juce::int64 position = 0;
};

// Opens every file as `file` read through the watch.
PreviewIRView::OpenFile watchedOpen (const juce::File& file, const std::shared_ptr<DiskWatch>& watch)
{
    auto bytes = std::make_shared<juce::MemoryBlock>();
    file.loadFileAsData (*bytes);
    return [bytes = std::shared_ptr<const juce::MemoryBlock> (bytes), watch] (const juce::File&)
    { return std::make_unique<WatchedStream> (bytes, watch); };
}
} // namespace

TEST_F (PreviewPlaybackTest, TheLengthIsShownInWholeMilliseconds)
{
    PreviewTransport transport (std::make_unique<SilentAudioOutput>());
    ZDAudioThumbnail thumbnail (transport);
    EXPECT_EQ (getLengthText (thumbnail), "0");
    const struct
    {
        int samples;
        double rate;
        const char* text;
    } cases[] = {{2048, 44100.0, "46"}, {44100, 44100.0, "1000"}, {48000, 48000.0, "1000"}, {1, 44100.0, "0"}};
    for (const auto& c : cases)
    {
        show (thumbnail, wav (juce::String (c.samples) + "_" + juce::String (c.rate) + ".wav", c.samples, c.rate));
        EXPECT_EQ (getLengthText (thumbnail), c.text) << c.samples;
    }
}

TEST_F (PreviewPlaybackTest, ZoomShowsTheStartOfTheFileAndTheWheelMovesAZoomedView)
{
    PreviewTransport transport (std::make_unique<SilentAudioOutput>());
    ZDAudioThumbnail thumbnail (transport);
    thumbnail.setSize (222, 85);
    show (thumbnail, wav ("one second.wav", 44100));
    const struct
    {
        double amount, length;
    } zooms[] = {{0.0, 1.0}, {0.5, 0.5}, {0.99, 0.01}, {1.0, 0.01}, {-1.0, 1.0}};
    for (const auto& z : zooms)
    {
        thumbnail.setZoomFactor (z.amount);
        testsupport::pumpMessages (2);
        EXPECT_NEAR (thumbnail.getVisibleRange().getStart(), 0.0, 1e-9) << z.amount;
        EXPECT_NEAR (thumbnail.getVisibleRange().getLength(), z.length, 1e-9) << z.amount;
    }

    // The whole file: the wheel has nowhere to go.
    juce::MouseWheelDetails notch{};
    notch.deltaY = 1.0f;
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                  &thumbnail, &thumbnail, juce::Time(), {}, juce::Time(), 1, false);
    thumbnail.mouseWheelMove (event, notch);
    testsupport::pumpMessages (2);
    EXPECT_NEAR (thumbnail.getVisibleRange().getStart(), 0.0, 1e-9);

    // Zoomed to half: one notch is 0.1 s, and never past the end.
    thumbnail.setZoomFactor (0.5);
    testsupport::pumpMessages (2);
    thumbnail.mouseWheelMove (event, notch);
    testsupport::pumpMessages (2);
    EXPECT_NEAR (thumbnail.getVisibleRange().getStart(), 0.1, 1e-9);
    for (int i = 0; i < 10; ++i)
        thumbnail.mouseWheelMove (event, notch);
    testsupport::pumpMessages (2);
    EXPECT_NEAR (thumbnail.getVisibleRange().getEnd(), 1.0, 1e-9);
}

TEST_F (PreviewPlaybackTest, PlaybackRunsToTheEndWithoutASoundCard)
{
    // Whatever this machine has: an output that cannot be opened is replaced
    // by the silent one without a word.
    PreviewTransport transport (std::make_unique<DeviceAudioOutput>());
    juce::Array<bool> states;
    transport.setOnPlayStateChanged ([&] (bool playing) { states.add (playing); });
    EXPECT_FALSE (transport.isPlaying());
    transport.start(); // nothing loaded: nothing happens
    EXPECT_FALSE (transport.isPlaying());

    transport.loadReader (reader (wav ("short.wav", 2048)).release());
    EXPECT_TRUE (transport.hasFile());
    transport.setPosition (0.0);
    transport.start();
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return !transport.isPlaying(); }));
    EXPECT_NEAR (transport.getCurrentPosition(), 2048 / 44100.0, 0.03);
    EXPECT_EQ (states.getFirst(), false);
    EXPECT_EQ (states.getLast(), false);
    EXPECT_TRUE (states.contains (true));

    // Loading stops playback and starts at 0; null leaves nothing.
    transport.start();
    transport.loadReader (reader (wav ("long.wav", 44100)).release());
    EXPECT_FALSE (transport.isPlaying());
    EXPECT_NEAR (transport.getCurrentPosition(), 0.0, 1e-9);
    transport.loadReader (nullptr);
    EXPECT_FALSE (transport.hasFile());
}

TEST_F (PreviewPlaybackTest, APressOnTheWaveformSetsThePositionAndTheReleasePlays)
{
    PreviewTransport transport (std::make_unique<SilentAudioOutput>());
    ZDAudioThumbnail thumbnail (transport);
    thumbnail.setSize (200, 85);
    const auto file = wav ("one second.wav", 44100);
    show (thumbnail, file);
    transport.loadReader (reader (file).release());
    auto at = [&] (float x)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {x, 10.0f}, {}, 1.0f, 0, 0, 0, 0,
                                 &thumbnail, &thumbnail, juce::Time(), {x, 10.0f}, juce::Time(), 1, false);
    };
    thumbnail.mouseDown (at (50.0f));
    EXPECT_NEAR (transport.getCurrentPosition(), 0.25, 0.001);
    thumbnail.mouseDrag (at (300.0f)); // past the right edge: past the end
    EXPECT_NEAR (transport.getCurrentPosition(), 1.5, 0.001);
    thumbnail.mouseDrag (at (100.0f));
    EXPECT_FALSE (transport.isPlaying());
    thumbnail.mouseUp (at (100.0f));
    EXPECT_TRUE (transport.isPlaying());
    transport.stop();
}

// Files that hold together but whose counts no IR has: frames larger than
// JUCE's WAV reader reads a pass (it would loop for ever on the waveform's
// thread), a data chunk claiming 4 GB of a 3 KB file, a rate of 2^31 - 1 Hz
// (the waveform and the player sized by them). The preview refuses each at
// once: nothing is loaded, the waveform says the file cannot be read.
TEST_F (PreviewPlaybackTest, FilesWithCountsNoIRHasAreRefusedWithNothingLoaded)
{
    auto raw = [&] (const juce::String& name, const Bytes& bytes)
    {
        const auto file = folder.folder.getChildFile (name);
        writeBytes (file, bytes);
        return file;
    };
    auto claiming4GB = wavOf (1, 16, 44100, 1, Bytes (3000, 1));
    const juce::uint32 claim = 0xFFFFFFF0u;
    std::memcpy (claiming4GB.data() + 40, &claim, 4);
    const juce::Array<juce::File> files{
        raw ("2000 channels.wav", wavOf (1, 24, 44100, 2000, Bytes (4 * 2000 * 3, 1))),
        raw ("1441 channels.wav", wavOf (1, 32, 44100, 1441, Bytes (2 * 1441 * 4, 1))),
        raw ("4 GB.wav", claiming4GB),
        raw ("fast.wav", wavOf (1, 16, 0x7fffffffu, 1, Bytes (3000, 1))),
        wav ("good.wav", 2048),
    };

    shelltest::RecordingDialogs dialogs;
    PreviewIRView preview (files, std::make_unique<SilentAudioOutput>(), clock, dialogs);
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE (files[row].getFileName());
        preview.loadPreviewFile (row);
        ASSERT_TRUE (shown (preview));
        EXPECT_EQ (preview.getFormatLabel().getText(), "-");
        EXPECT_EQ (preview.getLengthLabel().getText(), "-");
        EXPECT_FALSE (preview.getTransport().hasFile());
        EXPECT_EQ (preview.getThumbnail().getTotalLength(), 0.0);
        EXPECT_EQ (preview.getThumbnail().getPlaceholderText(), "The selected file cannot be read");
    }
    preview.loadPreviewFile (4);
    ASSERT_TRUE (shown (preview));
    EXPECT_EQ (preview.getFormatLabel().getText(), "44100 Hz/24 bit");
    EXPECT_EQ (preview.getLengthLabel().getText(), "46 ms");
    EXPECT_TRUE (preview.getTransport().hasFile());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return preview.getThumbnail().isFullyLoaded(); }, 5000));
}

// The preview shows and plays what the upload would read, a long file's
// first 10 s (or 16 MiB of frames), and its waveform keeps at most
// maxEntries entries over all channels, whatever the length: a long file
// once held the screen for seconds at each paint.
TEST_F (PreviewPlaybackTest, ALongFileShowsThePartTheUploadReadsInABoundedWaveform)
{
    const struct
    {
        const char* name;
        int channels;
        juce::uint32 rate;
        int frames;
        const char* length;
    } cases[] = {{"a minute at 1000 Hz.wav", 1, 1000, 60000, "10000 ms"},
                 {"32 channels.wav", 32, 48000, 70000, "1458 ms"}};
    juce::Array<juce::File> files;
    for (const auto& c : cases)
    {
        const auto file = folder.folder.getChildFile (c.name);
        writeBytes (file, wavOf (1, 8, c.rate, c.channels, Bytes ((size_t)c.frames * (size_t)c.channels, 0x90)));
        files.add (file);
    }
    shelltest::RecordingDialogs dialogs;
    PreviewIRView preview (files, std::make_unique<SilentAudioOutput>(), clock, dialogs);
    for (int row = 0; row < files.size(); ++row)
    {
        const auto& c = cases[row];
        SCOPED_TRACE (c.name);
        preview.loadPreviewFile (row);
        ASSERT_TRUE (shown (preview));
        EXPECT_EQ (preview.getLengthLabel().getText(), c.length);
        auto& thumbnail = preview.getThumbnail();
        const auto shown = (juce::int64)std::llround (thumbnail.getTotalLength() * c.rate);
        EXPECT_EQ (shown, juce::jmin ((juce::int64)c.frames, (juce::int64)c.rate * IR_MAX_SOURCE_SECONDS));
        const auto perEntry = thumbnail.getFramesPerEntry();
        EXPECT_LE ((shown + perEntry - 1) / perEntry * c.channels, ZDAudioThumbnail::maxEntries);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return thumbnail.isFullyLoaded(); }, 5000));
    }
}

// A WAV file whose chunks hold together without audio says so, with its
// format; an RF64 file is previewed like any other.
TEST_F (PreviewPlaybackTest, AWavWithoutAudioSaysSoAndAnRF64FilePlays)
{
    Bytes noAudio;
    putFmt (noAudio, 1, 2, 48000, 16);
    const auto silent = folder.folder.getChildFile ("silent.wav");
    writeBytes (silent, riff (noAudio));
    const auto rf64 = folder.folder.getChildFile ("long take.wav");
    writeBytes (rf64, rf64Of (1, 24, 48000, pcm (24, std::vector<int> (4800, 1000))));

    shelltest::RecordingDialogs dialogs;
    PreviewIRView preview ({silent, rf64}, std::make_unique<SilentAudioOutput>(), clock, dialogs);
    ASSERT_TRUE (shown (preview));
    EXPECT_EQ (preview.getThumbnail().getPlaceholderText(), "The selected WAV file holds no audio");
    EXPECT_EQ (preview.getFormatLabel().getText(), "48000 Hz/16 bit");
    EXPECT_FALSE (preview.getTransport().hasFile());

    preview.loadPreviewFile (1);
    ASSERT_TRUE (shown (preview));
    EXPECT_EQ (preview.getFormatLabel().getText(), "48000 Hz/24 bit");
    EXPECT_EQ (preview.getLengthLabel().getText(), "100 ms");
    EXPECT_TRUE (preview.getTransport().hasFile());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return preview.getThumbnail().isFullyLoaded(); }, 5000));
}

// The preview opened, or closed, while its file is read from a stuck disk,
// held at its chunks or in its audio: neither the opening nor the close
// waits for the read. The read, let go, hands nothing to the gone view and
// ends once it returns.
TEST_F (PreviewPlaybackTest, APreviewClosedWhileItsFileIsReadWaitsForNothing)
{
    const auto file = wav ("one second.wav", 44100);
    const struct
    {
        const char* heldIn;
        juce::int64 holdFrom;
    } cases[] = {{"the chunks", 0}, {"the audio", file.getSize() / 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.heldIn);
        auto watch = std::make_shared<DiskWatch>();
        watch->held = std::make_shared<testsupport::HeldRead>();
        watch->holdFrom = c.holdFrom;
        shelltest::RecordingDialogs dialogs;
        auto preview =
            std::make_unique<PreviewIRView> (juce::Array<juce::File>{file}, std::make_unique<SilentAudioOutput>(),
                                             clock, dialogs, watchedOpen (file, watch));
        ASSERT_TRUE (watch->held->awaitReached());
        EXPECT_TRUE (watch->held->isHolding()) << "the preview's opening waited for its read";
        EXPECT_EQ (preview->getFormatLabel().getText(), "");
        EXPECT_FALSE (preview->getTransport().hasFile());

        preview = nullptr;
        EXPECT_TRUE (watch->held->isHolding()) << "the preview's close waited for its read";

        watch->held->letGo();
        ASSERT_TRUE (testsupport::awaitLetGoThreads ("the preview's file read"));
        EXPECT_EQ (clock.runPending(), 0) << "the read let go posted to its gone view's clock";
    }
}

// Once shown, a file is played and drawn from memory: neither the output's
// thread nor the waveform's reads it again, so no close of theirs waits on
// a disk.
TEST_F (PreviewPlaybackTest, AFileShownIsPlayedAndDrawnWithoutReadingItAgain)
{
    const auto file = wav ("one second.wav", 44100);
    auto watch = std::make_shared<DiskWatch>();
    shelltest::RecordingDialogs dialogs;
    PreviewIRView preview (juce::Array<juce::File>{file}, std::make_unique<SilentAudioOutput>(), clock, dialogs,
                           watchedOpen (file, watch));
    ASSERT_TRUE (shown (preview));
    const int readsToShow = watch->reads;
    EXPECT_GT (readsToShow, 0);
    EXPECT_EQ (preview.getLengthLabel().getText(), "1000 ms");

    // Played to its end.
    auto& transport = preview.getTransport();
    preview.getPlayButton().triggerClick();
    EXPECT_TRUE (
        testsupport::pumpUntil ([&] { return !transport.isPlaying() && transport.getCurrentPosition() > 0.5; }));
    EXPECT_NEAR (transport.getCurrentPosition(), 1.0, 0.03);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return preview.getThumbnail().isFullyLoaded(); }));
    EXPECT_EQ (watch->reads, readsToShow) << "the file was read again once shown";
}
