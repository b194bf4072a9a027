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

    PictureWarmUp warmUp;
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
    {
        PictureWarmUp gone;
        gone.start (names);
    }
    PictureWarmUp released;
    released.start (names);
    released.release();
    // What was on its way arrives to no one.
    testsupport::pumpMessages (100);
    EXPECT_EQ (released.heldCount(), 0);
}
