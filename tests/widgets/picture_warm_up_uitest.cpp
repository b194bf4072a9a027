#include "support/HeldRead.h"
#include "widgets/PictureLoader.h"
#include "widgets/PictureWarmUp.h"
#include "widgets/WidgetFixtures.h"

namespace
{
juce::Image cached (const juce::String& name) { return juce::ImageCache::getFromHashCode (pictureSource (name).key); }

// The reading thread takes only idle time: on a busy machine it waits long.
bool finish (const PictureWarmUp& warmUp)
{
    return testsupport::pumpUntil ([&] { return warmUp.isDone(); });
}
} // namespace

TEST (PictureWarmUp, ReadsPicturesAheadIntoTheCacheAndHoldsThemUntilReleased)
{
    widgetstest::ScopedPictureFolder pictures;
    clearMissingPictures();
    pictures.writeFlat ("Background/wide.png", juce::Colours::red, 6, 4);
    pictures.writeFlat ("Knob/strip.png", juce::Colours::blue, 3, 5);

    JuceScheduler messageThread;
    PictureWarmUp warmUp (messageThread);
    warmUp.start ({"Background/wide.png", "Background/none.png", "Knob/strip.png"});
    ASSERT_TRUE (finish (warmUp));
    EXPECT_EQ (warmUp.heldCount(), 2);
    // Under loadPicture's key: the screen's own read finds the same picture.
    const auto wide = cached ("Background/wide.png");
    ASSERT_TRUE (wide.isValid());
    EXPECT_EQ (wide.getBounds(), juce::Rectangle<int> (6, 4));
    EXPECT_EQ (loadPicture ("Background/wide.png"), wide);
    // A picture that cannot be read is listed when a screen asks for it.
    EXPECT_TRUE (missingPictures().isEmpty());

    // Held, the cache's clean-up keeps them; released, it may let them go.
    juce::ImageCache::releaseUnusedImages();
    EXPECT_TRUE (cached ("Knob/strip.png").isValid());
    warmUp.release();
    EXPECT_EQ (warmUp.heldCount(), 0);
    juce::ImageCache::releaseUnusedImages();
    EXPECT_TRUE (cached ("Knob/strip.png").isNull());

    // What the cache has is held at once, not read again.
    warmUp.start ({"Background/wide.png"});
    EXPECT_TRUE (warmUp.isDone());
    EXPECT_EQ (warmUp.heldCount(), 1);
}

TEST (PictureWarmUp, OneGoneOrReleasedWhileReadingLeavesNothingBehind)
{
    widgetstest::ScopedPictureFolder pictures;
    juce::StringArray names;
    for (int i = 0; i < 20; ++i)
    {
        names.add ("Background/p" + juce::String (i) + ".png");
        pictures.writeFlat (names[i], juce::Colours::green, 300, 200);
    }
    JuceScheduler messageThread;
    {
        PictureWarmUp gone (messageThread);
        gone.start (names);
    }
    PictureWarmUp released (messageThread);
    released.start (names);
    released.release();
    // What was on its way arrives to no one.
    testsupport::pumpMessages (100);
    EXPECT_EQ (released.heldCount(), 0);
}

// The editor closed while a picture is read from a stuck disk: the warm-up's
// end waits for no read; the reading, let go, reads no further, hands what
// it read to no one and ends once its read returns.
TEST (PictureWarmUp, OneGoneWhileAPictureIsReadWaitsForNothing)
{
    widgetstest::ScopedPictureFolder pictures;
    pictures.writeFlat ("Background/first.png", juce::Colours::red);
    pictures.writeFlat ("Background/second.png", juce::Colours::blue);
    ManualScheduler clock;
    auto held = std::make_shared<testsupport::HeldRead>();
    auto reads = std::make_shared<std::atomic<int>> (0);
    auto warmUp = std::make_unique<PictureWarmUp> (clock,
                                                   [held, reads] (const juce::File& file, const StopAsked& stop)
                                                   {
                                                       ++*reads;
                                                       held->hold();
                                                       return readPictureFile (file, stop);
                                                   });
    warmUp->start ({"Background/first.png", "Background/second.png"});
    ASSERT_TRUE (held->awaitReached());

    warmUp = nullptr;
    EXPECT_TRUE (held->isHolding()) << "the warm-up's end waited for its read";

    held->letGo();
    ASSERT_TRUE (testsupport::awaitLetGoThreads ("the picture warm-up"));
    EXPECT_EQ (reads->load(), 1) << "the reading went on after its owner had gone";
    EXPECT_EQ (clock.runPending(), 0) << "the reading let go posted to its gone owner's clock";
    EXPECT_TRUE (cached ("Background/first.png").isNull());
}

// A picture on its way when the warm-up is released, or goes with the
// editor, is left in the row in hand: on a busy machine the reading gets
// only idle time, and would decode a tall picture for seconds after no one
// wanted it.
TEST (PictureWarmUp, APictureOnItsWayWhenTheWarmUpStopsIsLeftInTheRowInHand)
{
    for (const bool released : {true, false})
    {
        SCOPED_TRACE (released ? "released" : "gone");
        widgetstest::ScopedPictureFolder pictures;
        pictures.writeFlat ("Knob/tall.png", juce::Colours::red, 16, 400);
        pictures.writeFlat ("Background/next.png", juce::Colours::blue);
        JuceScheduler messageThread;
        auto held = std::make_shared<testsupport::HeldRead>();
        auto rowsAsked = std::make_shared<std::atomic<int>> (0);
        auto warmUp = std::make_unique<PictureWarmUp> (messageThread,
                                                       [held, rowsAsked] (const juce::File& file, const StopAsked& stop)
                                                       {
                                                           return readPictureFile (file,
                                                                                   [held, rowsAsked, stop]
                                                                                   {
                                                                                       // Held in the first row, while
                                                                                       // the warm-up stops.
                                                                                       if (++*rowsAsked == 1)
                                                                                           held->hold();
                                                                                       return stop();
                                                                                   });
                                                       });
        warmUp->start ({"Knob/tall.png", "Background/next.png"});
        ASSERT_TRUE (held->awaitReached());

        if (released)
            warmUp->release();
        else
            warmUp = nullptr;
        held->letGo();
        warmUp = nullptr;
        ASSERT_TRUE (testsupport::awaitLetGoThreads ("the picture warm-up"));
        EXPECT_EQ (rowsAsked->load(), 1) << "the picture was decoded on after the warm-up stopped";
        testsupport::pumpMessages (20);
        EXPECT_TRUE (cached ("Knob/tall.png").isNull());
        EXPECT_TRUE (cached ("Background/next.png").isNull());
    }
}
