// The launch tips over the editor when the resource tree lacks their
// pictures (a damaged installation): the overlay and its button are still
// drawn, and the button, pressed with the mouse, takes the overlay away so
// the screen under it can be used.
#include "shell/ConnectionScreens.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"

#include <gtest/gtest.h>

TEST (LaunchTips, WithoutTheirPicturesTheyAreSeenAndTheirButtonTakesThemAway)
{
    testsupport::StandaloneForX standalone;
    // The test's resource folder is empty: no picture can be read.
    juce::Component screen;
    screen.setSize (1020, 600);
    juce::TextButton under ("under");
    int pressesUnder = 0;
    under.onClick = [&] { ++pressesUnder; };
    screen.addAndMakeVisible (under);
    under.setBounds (20, 500, 120, 40);
    DemoVersionTip tips;
    screen.addAndMakeVisible (tips);
    tips.setBounds (screen.getLocalBounds());
    testsupport::HostWindow window (&screen);
    testsupport::pumpMessages (50);
    ASSERT_TRUE (window.isOnDesktop());

    const auto shot = tips.createComponentSnapshot (tips.getLocalBounds());
    testsupport::savePng (testsupport::screenAround (window),
                          testsupport::artifactPicture ("shell", "launch_tips_without_pictures"));
    // The overlay covers what is under it, and its button stands out of it.
    const auto ground = shot.getPixelAt (500, 400);
    EXPECT_GT (ground.getAlpha(), 0xc0);
    const auto button = tips.getOkButton().getBounds();
    ASSERT_FALSE (button.isEmpty());
    const auto rim = shot.getPixelAt (button.getCentreX(), button.getY());
    EXPECT_NE (rim, ground);
    bool textDrawn = false;
    for (int x = button.getX() + 2; x < button.getRight() - 2; ++x)
        textDrawn = textDrawn || shot.getPixelAt (x, button.getCentreY()).getBrightness() > 0.8f;
    EXPECT_TRUE (textDrawn);

    // While the overlay is up, a click on the screen under it reaches nothing.
    ASSERT_TRUE (testsupport::clickThroughPeerAt (window, under.getScreenBounds().getCentre()));
    EXPECT_EQ (pressesUnder, 0);
    ASSERT_TRUE (testsupport::clickThroughPeerAt (window, tips.getOkButton().getScreenBounds().getCentre()));
    EXPECT_EQ (tips.getParentComponent(), nullptr);
    ASSERT_TRUE (testsupport::clickThroughPeerAt (window, under.getScreenBounds().getCentre()));
    EXPECT_EQ (pressesUnder, 1);
}
