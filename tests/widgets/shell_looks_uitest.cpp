/*
 * Tests two looks by drawing them into off-screen images or asking them for fonts and layouts. The
 * alert window look is checked for its fonts, its button fills, its button background and its
 * progress bar. The document window look is checked for its title bar buttons. Drawing tests paint
 * on a known ground and count pixels, either by exact ARGB or by a loose gold test, so what was
 * drawn is checked without comparing whole images. ScopedScale sets a display scale until the end
 * of its block, and the fonts and button places are expected to follow that scale.
 */
#include "widgets/DocumentWindowLook.h"
#include "widgets/WidgetFixtures.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

using widgetstest::ScopedScale;

namespace
{
// A bar of the given size drawn by the alert look into a picture of its size
// (at least 1 x 1), on black.
juce::Image drawBar (int width, int height, double progress)
{
    // The image is clamped to at least 1 x 1 so that a zero or negative size still gives a valid
    // image. The look is still handed the raw width and height, so what is tested is how the look
    // itself handles an empty size.
    ZDAlertWindowLookAndFeel look;
    juce::ProgressBar bar (progress);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // The empty last argument passes no text to show on the bar.
    look.drawProgressBar (g, bar, width, height, progress, {});
    return image;
}

// Counts only exact ARGB matches, alpha included. For example, transparentBlack counts only the
// pixels of a cleared image that nothing touched.
int countColour (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getARGB() == colour.getARGB() ? 1 : 0;
    return n;
}

// Loose bounds rather than one colour, so shaded or blended pixels of the fill still count. For
// example, (200, 160, 80) counts, but (200, 100, 80) fails on green.
bool isGoldish (juce::Colour c) { return c.getRed() > 150 && c.getGreen() > 120 && c.getBlue() < 140; }

// Scans one row only. The progress cases use row 10 of a 20-high bar, away from its top and bottom
// edges.
int countGoldish (const juce::Image& image, int row)
{
    int n = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        n += isGoldish (image.getPixelAt (x, row)) ? 1 : 0;
    return n;
}
} // namespace

TEST (AlertLook, FontsFollowTheScale)
{
    const ScopedScale scale (1.5f);
    ZDAlertWindowLookAndFeel look;
    juce::TextButton button ("OK");
    // The expected heights at scale 1.5 are 24 for the title and 21 for the message, the alert
    // text and the alert look's button font.
    EXPECT_FLOAT_EQ (look.getAlertWindowTitleFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (look.getAlertWindowMessageFont().getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (look.getAlertWindowFont().getHeight(), 21.0f);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 10).getHeight(), 21.0f);

    // A different look gives the same button a smaller font: 18 here against the alert look's 21.
    ButtonLookAndFeel buttons;
    EXPECT_FLOAT_EQ (buttons.getTextButtonFont (button, 40).getHeight(), 18.0f);
}

TEST (AlertLook, ButtonColoursTellTheStatesApart)
{
    // Compared with this plain fill (second flag only), the other calls show three things. Setting
    // the first flag raises saturation. Clearing the second flag gives an alpha near 0.5. Setting
    // the fourth flag moves brightness further from buttonColour than setting the third does.
    const auto plain = ZDAlertWindowLookAndFeel::buttonFill (false, true, false, false);
    EXPECT_GT (ZDAlertWindowLookAndFeel::buttonFill (true, true, false, false).getSaturation(), plain.getSaturation());
    EXPECT_NEAR (ZDAlertWindowLookAndFeel::buttonFill (false, false, false, false).getFloatAlpha(), 0.5f, 0.01f);
    const auto base = juce::Colour (ZDAlertWindowLookAndFeel::buttonColour);
    const auto hovered = ZDAlertWindowLookAndFeel::buttonFill (false, true, true, false);
    const auto pressed = ZDAlertWindowLookAndFeel::buttonFill (false, true, false, true);
    EXPECT_GT (std::abs (pressed.getBrightness() - base.getBrightness()),
               std::abs (hovered.getBrightness() - base.getBrightness()));

    // A button of 1 pixel or less draws nothing.
    ZDAlertWindowLookAndFeel look;
    juce::TextButton tiny;
    tiny.setSize (1, 20);
    juce::Image image (juce::Image::ARGB, 4, 20, true);
    juce::Graphics g (image);
    look.drawButtonBackground (g, tiny, juce::Colours::red, false, false);
    // The image starts cleared, so all 80 pixels must still be transparentBlack for "draws
    // nothing" to hold.
    EXPECT_EQ (countColour (image, juce::Colours::transparentBlack), 4 * 20);
}

TEST (AlertLook, ProgressBarFillsOrStripes)
{
    const juce::Colour track (ZDAlertWindowLookAndFeel::trackColour);
    struct Case
    {
        double progress;
        int minGold, maxGold; // gold pixels on the middle row of a 200 x 20 bar
    };
    // At 0 no gold is drawn. At 0.5 about half of the 200 columns are gold, and at 1.0 nearly all
    // are. The values -1 and 1.5 lie outside 0..1 and expect only a partial gold pattern of 40 to
    // 160 pixels.
    const Case cases[] = {{0.0, 0, 0}, {0.5, 90, 110}, {1.0, 195, 200}, {-1.0, 40, 160}, {1.5, 40, 160}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.progress);
        const auto image = drawBar (200, 20, c.progress);
        const int gold = countGoldish (image, 10);
        EXPECT_GE (gold, c.minGold);
        EXPECT_LE (gold, c.maxGold);
        // Only at zero can the middle pixel be the bare track, because any fill would cover it.
        if (c.progress == 0.0)
        {
            EXPECT_EQ (image.getPixelAt (100, 10), track);
        }
    }

    // Nothing to draw, and no empty image asked of JUCE.
    for (auto [w, h] : {std::pair{0, 20}, std::pair{200, 0}, std::pair{-3, 10}})
    {
        const auto image = drawBar (w, h, -1.0);
        // The look is given a zero or negative size, so pixel (0, 0) of the clamped 1 x 1 image
        // must keep its black ground.
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (juce::Colours::black));
    }
}

TEST (WindowLook, CloseButtonOnlyAndItsPlace)
{
    widgetstest::ScopedPictureFolder pictures;
    DocumentWindowLook look;
    // Only a close button is made; asking for minimise or maximise gives null.
    EXPECT_EQ (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton), nullptr);
    EXPECT_EQ (look.createDocumentWindowButton (juce::DocumentWindow::maximiseButton), nullptr);

    struct Case
    {
        float scale;
        int barHeight;
        juce::Rectangle<int> expected; // for a title bar 400 wide at x 0
    };
    // At bar height 40 the button is 30 square, 5 from the top and 10 from the right end (360 + 30
    // = 390). At 26 it is 20 square, 3 from the top and 6 from the right. At scale 1.2 and height
    // 48 it is 36 square, 6 from the top and 12 from the right.
    const Case cases[] = {{1.0f, 40, {360, 5, 30, 30}}, {1.0f, 26, {374, 3, 20, 20}}, {1.2f, 48, {352, 6, 36, 36}}};
    // Not on the desktop: only its title bar layout is asked for.
    juce::DocumentWindow window ("w", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.barHeight);
        const ScopedScale scale (c.scale);
        std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
        ASSERT_NE (close, nullptr);
        // The last argument is JUCE's flag for placing buttons on the left, yet every expected
        // place is at the right end of the bar.
        look.positionDocumentWindowButtons (window, 0, 0, 400, c.barHeight, nullptr, nullptr, close.get(), true);
        EXPECT_EQ (close->getBounds(), c.expected);
    }
}
