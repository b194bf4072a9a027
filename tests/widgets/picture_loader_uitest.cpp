#include "widgets/PictureLoader.h"
#include "widgets/WidgetFixtures.h"

namespace
{
struct PictureLoaderTest : testing::Test
{
    PictureLoaderTest() { clearMissingPictures(); }
    ~PictureLoaderTest() override { clearMissingPictures(); }
    widgetstest::ScopedPictureFolder pictures;
};
} // namespace

TEST_F (PictureLoaderTest, LoadsThroughTheCacheAndReadsNamesWithoutExtension)
{
    pictures.writeFlat ("Background/panel.png", juce::Colours::red, 6, 4);
    pictures.writeFlat ("Background/tips", juce::Colours::green, 3, 5); // PNG data, no extension

    const auto panel = loadPicture ("Background/panel.png");
    ASSERT_TRUE (panel.isValid());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (6, 4));
    EXPECT_EQ (panel.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (loadPicture ("Background/panel.png").getPixelData(), panel.getPixelData()); // one cached copy

    const auto tips = loadPicture ("Background/tips");
    ASSERT_TRUE (tips.isValid());
    EXPECT_EQ (tips.getPixelAt (0, 0), juce::Colours::green);
    EXPECT_TRUE (missingPictures().isEmpty());
}

TEST_F (PictureLoaderTest, MissesGiveAnEmptyPictureAndAreListedOnce)
{
    pictures.root.getChildFile ("Background/broken.png").create();
    pictures.root.getChildFile ("Background/broken.png").replaceWithText ("not a picture");

    EXPECT_TRUE (loadPicture ("Knob/none.png").isNull());
    EXPECT_TRUE (loadPicture ("Background/broken.png").isNull());
    EXPECT_TRUE (loadPicture ("Knob/none.png").isNull());
    EXPECT_EQ (missingPictures(), juce::StringArray ({"Knob/none.png", "Background/broken.png"}));

    // Drawing a miss draws nothing and does not fail.
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    g.drawImage (loadPicture ("Knob/none.png"), target.getBounds().toFloat());
    EXPECT_EQ (target.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());

    clearMissingPictures();
    EXPECT_TRUE (missingPictures().isEmpty());
}

TEST_F (PictureLoaderTest, ButtonLoadersNameTheThreeStatePictures)
{
    pictures.writeFlat ("ButtonImage/patch_btn_cancel.png", juce::Colours::red);
    pictures.writeFlat ("ButtonImage/patch_btn_cancel_hovering.png", juce::Colours::green);
    pictures.writeFlat ("ButtonImage/patch_btn_cancel_click.png", juce::Colours::blue);
    pictures.writeFlat ("ButtonImage/search.png", juce::Colours::red);
    pictures.writeFlat ("ButtonImage/search_hovering.png", juce::Colours::green);

    EXPECT_EQ (loadButtonImageNormal ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (loadButtonImageHovering ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (loadButtonImageClick ("patch_btn_cancel").getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_TRUE (missingPictures().isEmpty());

    // A missing pressed picture leaves that state empty (JUCE's button then
    // keeps showing the hovering picture while pressed).
    EXPECT_TRUE (loadButtonImageClick ("search").isNull());
    juce::ImageButton button;
    setButtonImages (button, "search");
    EXPECT_EQ (button.getNormalImage().getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (button.getOverImage().getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (button.getDownImage().getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (8, 8)); // sized to the picture
    EXPECT_EQ (missingPictures(), juce::StringArray ({"ButtonImage/search_click.png"}));
}
