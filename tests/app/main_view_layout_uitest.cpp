// The editor screen's layout as a function of its size, and where its
// children stand before it is first painted.
#include "app/MainView.h"
#include "constants/ConstVar.h"
#include "settings/SettingsPageRig.h"
#include "shell/DataTransferView.h"
#include "shell/ShellFixtures.h"
#include "simunit/RoadRig.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using R = juce::Rectangle<int>;
}

TEST (MainViewLayout, ChildrenFollowTheWidthAndThePanelKeepsItsMarginBelow)
{
    struct Case
    {
        int width, height;
        float rate;
        R settings, bar, panel, chain, browser, volume, background;
    };
    const Case cases[] = {
        {1020,
         600,
         1.0f,
         {218, 20, 36, 36},
         {220, 73, 780, 37},
         {5, 78, 223, 510},
         {235, 115, 750, 205},
         {217, 323, 789, 240},
         {480, 290, 310, 16},
         {0, 0, 1020, 570}},
        {1224,
         720,
         1.2f,
         {261, 24, 43, 43},
         {264, 87, 936, 44},
         {6, 93, 267, 612},
         {282, 138, 900, 246},
         {260, 387, 946, 288},
         {576, 348, 372, 19},
         {0, 0, 1224, 684}},
        // A taller view: only the panel's height follows the height.
        {1020,
         700,
         1.0f,
         {218, 20, 36, 36},
         {220, 73, 780, 37},
         {5, 78, 223, 610},
         {235, 115, 750, 205},
         {217, 323, 789, 240},
         {480, 290, 310, 16},
         {0, 0, 1020, 570}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto l = MainViewLayout::forSize (c.width, c.height);
        EXPECT_FLOAT_EQ (l.rate, c.rate);
        EXPECT_EQ (l.settingsButton, c.settings);
        EXPECT_EQ (l.operationBar, c.bar);
        EXPECT_EQ (l.presetPanel, c.panel);
        EXPECT_EQ (l.chainEditor, c.chain);
        EXPECT_EQ (l.effectBrowser, c.browser);
        EXPECT_EQ (l.volumeSlider, c.volume);
        EXPECT_EQ (l.background, c.background);
    }
}

TEST (MainViewLayout, TheViewPlacesItsChildrenWithoutPaintingAndStartsQuiet)
{
    testsupport::ScopedStagedResources staged;
    simunit::RoadRig rig;
    shelltest::RecordingDialogs dialogs;
    settingstest::PageRig settings;
    MainView view (rig.device, dialogs, settings.services());
    // Before the first layout.
    EXPECT_EQ (view.getPatchPanel().getBounds(), R (10, 78, 200, 500));
    EXPECT_EQ (view.getChainEditor().getBounds(), R());
    EXPECT_EQ (view.getVolumeSlider().getValue(), 50.0);
    EXPECT_EQ (view.getSettingsButton().getName(), "set");

    // The owner sets the UI scale, then the size; the view lays out in resized.
    ConstVar::getInstance()->rate = 1.2f;
    view.setSize (1224, 720);
    EXPECT_EQ (view.getChainEditor().getBounds(), R (282, 138, 900, 246));
    EXPECT_EQ (view.getPatchPanel().getHeight(), 612);
    EXPECT_EQ (view.getVolumeSlider().getTextBoxWidth(), 48);

    // The browser and chain view are wired both ways.
    for (auto* listeners : {&view.getEffectBrowser().getCategoryListModel().getListeners(),
                            &view.getEffectBrowser().getSubCategoryListModel().getListeners(),
                            &view.getEffectBrowser().getAlgorithmListModel().getListeners(),
                            &view.getEffectBrowser().getNormalView().getListeners()})
    {
        // The browser first, so the chain view (told last added first) applies a choice first.
        ASSERT_EQ (listeners->size(), 2);
        EXPECT_EQ (listeners->getListeners().getLast(), &view.getChainEditor());
    }
    // The chain view hears its cells, and so does the browser.
    EXPECT_EQ (view.getChainEditor().getCells()[0]->getNumListeners(), 2);

    ConstVar::getInstance()->rate = 1.0f;
    EXPECT_TRUE (dialogs.shown.isEmpty());
}

TEST (DataTransferView, TheChevronRunsLeftToRightAndRestsOnTheLast)
{
    DataTransferView view (false);
    EXPECT_FALSE (view.getShownFrame().isValid());
    EXPECT_TRUE (view.getHintText().isEmpty());
    // Each step shows frame n; the sixth shows nothing new and starts again.
    for (int step = 0; step < 12; ++step)
    {
        const int n = step % 6;
        view.timerCallback (1);
        if (n < 5)
            EXPECT_EQ (view.getShownFrame(), DataTransferView::frame (n));
        else
            EXPECT_EQ (view.getShownFrame(), DataTransferView::frame (4));
    }
    EXPECT_EQ (DataTransferView::frame (0).getWidth(), 148);
    EXPECT_EQ (DataTransferView::background().getWidth(), 1811);
}

TEST (MainViewLayout, ThePicturesReadAheadForTheFirstPaintAllExist)
{
    // A picture renamed in the skin would silently be read at the first
    // paint again.
    testsupport::ScopedStagedResources staged;
    const auto names = MainView::firstPaintPictures();
    EXPECT_TRUE (names.contains ("Background/background.png"));
    EXPECT_TRUE (names.contains ("Knob/knob.png"));
    juce::StringArray unread;
    for (const auto& name : names)
        if (readPictureFile (pictureSource (name).file).isNull())
            unread.add (name);
    EXPECT_TRUE (unread.isEmpty()) << unread.joinIntoString (", ");
}

// The screen tells the window it is opaque, so the window paints nothing
// under it: every pixel must come from the screen itself, with or without
// its background picture, at any scale.
TEST (MainViewLayout, TheScreenPaintsEveryPixelOfItsArea)
{
    testsupport::ScopedStagedResources staged;
    simunit::RoadRig rig;
    shelltest::RecordingDialogs dialogs;
    settingstest::PageRig settings;
    const auto windowColour =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    juce::TemporaryFile emptyFolder;
    ASSERT_TRUE (emptyFolder.getFile().createDirectory());
    for (const bool withPictures : {true, false})
        for (const int width : {1020, 1173, 1224})
        {
            SCOPED_TRACE (juce::String (width) + (withPictures ? " with pictures" : " without"));
            std::optional<testsupport::ScopedResourceRoot> none;
            if (!withPictures)
                none.emplace (emptyFolder.getFile());
            ConstVar::getInstance()->rate = (float)width / 1020.0f;
            MainView view (rig.device, dialogs, settings.services());
            view.setSize (width, width * 600 / 1020);
            EXPECT_TRUE (view.isOpaque());
            juce::Image drawn (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
            {
                juce::Graphics g (drawn);
                view.paintEntireComponent (g, true);
            }
            int seeThrough = 0;
            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = 0; x < drawn.getWidth(); ++x)
                    seeThrough += drawn.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
            EXPECT_EQ (seeThrough, 0);
            // Below the background picture: the window's colour, as before.
            EXPECT_EQ (drawn.getPixelAt (2, view.getHeight() - 2), windowColour);
        }
    ConstVar::getInstance()->rate = 1.0f;
}
