#include "chain/ChainViewFixtures.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"

// The chain view in a window on the virtual display, connected to the
// simulated unit: a full chain with a user IR, a split and a mixer, the
// meters fed by the unit. Screenshots at both scales in screenshots/.
TEST (ChainViewWindow, FullChainWithUserIRSplitAndMixer)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    for (const float rate : {1.0f, 1.2f})
    {
        SCOPED_TRACE (rate);
        ConstVar::getInstance()->rate = rate;
        juce::ImageCache::releaseUnusedImages();
        clearMissingPictures();
        {
            juce::DocumentWindow window ("Chain view", juce::Colour (0xff5a4e37), 0, true);
            auto* screen = new chaintest::ChainViewScreen();
            auto& rig = screen->rig;
            window.setUsingNativeTitleBar (false);
            window.setContentOwned (screen, true);
            window.setTopLeftPosition (20, 20);
            window.setVisible (true);
            ASSERT_TRUE (testsupport::pumpUntil ([screen] { return screen->isShowing(); }));

            rig.unit.send (simunit::formatNibble, 0x00002F00, {0x00, 60, 0x00, 45});
            rig.deliver();
            auto& view = *screen->view;
            EXPECT_EQ (view.getCells()[4]->getAlgorithmName(), "Studio Cab");
            EXPECT_TRUE (view.getCells()[4]->isSelected());
            EXPECT_EQ (view.getLineChainView().getSplitNode(), 3);
            EXPECT_EQ (view.getLineChainView().getMixerNode(), 6);
            EXPECT_TRUE (view.nodeButton (2)->isShowing());
            EXPECT_TRUE (view.nodeButton (5)->isShowing());
            EXPECT_FALSE (view.routingBlock (2)->isVisible());
            EXPECT_FALSE (view.routingBlock (3)->isVisible());
            // One module bypassed, to see its tile read as off beside the others.
            view.getCells()[1]->getSwitch().setToggleState (false, juce::dontSendNotification);
            view.getCells()[1]->repaint();
            testsupport::pumpMessages (150);
            testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                                  testsupport::binaryDir()
                                      .getChildFile ("screenshots")
                                      .getChildFile ("chain_view_" + juce::String (rate, 1) + ".png"));
            EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
        }
    }
    ConstVar::getInstance()->rate = 1.0f;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// A chain view deleted while a cell's menu is up takes the menu down; the
// menu's look is not left in use.
TEST (ChainViewWindow, ViewDeletedWhileACellMenuIsOpen)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    testsupport::takeLoggedAssertions();
    auto window = std::make_unique<juce::DocumentWindow> ("Chain view", juce::Colour (0xff5a4e37), 0, true);
    auto* screen = new chaintest::ChainViewScreen();
    window->setContentOwned (screen, true);
    window->setVisible (true);
    ASSERT_TRUE (testsupport::pumpUntil ([screen] { return screen->isShowing(); }));
    screen->view->getCells()[2]->openMenu();
    testsupport::pumpMessages (100);
    ASSERT_GT (juce::Desktop::getInstance().getNumComponents(), 1);
    window.reset();
    testsupport::pumpMessages (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}
