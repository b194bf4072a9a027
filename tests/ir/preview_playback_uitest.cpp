#include "ir/IRFixtures.h"
#include "ir/ZDAudioThumbnail.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
    testsupport::TempFolder folder{"lumora-preview"};
};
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
        thumbnail.setSource (wav (juce::String (c.samples) + "_" + juce::String (c.rate) + ".wav", c.samples, c.rate));
        EXPECT_EQ (getLengthText (thumbnail), c.text) << c.samples;
    }
}

TEST_F (PreviewPlaybackTest, ZoomShowsTheStartOfTheFileAndTheWheelMovesAZoomedView)
{
    PreviewTransport transport (std::make_unique<SilentAudioOutput>());
    ZDAudioThumbnail thumbnail (transport);
    thumbnail.setSize (222, 85);
    thumbnail.setSource (wav ("one second.wav", 44100));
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
    thumbnail.setSource (file);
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
