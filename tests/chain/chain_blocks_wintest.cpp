#include "chain/ChainFixtures.h"
#include "support/ScreenPixels.h"
#include "support/WindowSupport.h"
#include "widgets/PictureLoader.h"

using chaintest::RoutingPanel;
using chaintest::RoutingRig;

namespace
{

int totalPaints (RoutingPanel& panel)
{
    int n = 0;
    for (auto* m : panel.meters)
        n += m->paints.load();
    return n;
}

void resetPaints (RoutingPanel& panel)
{
    for (auto* m : panel.meters)
        m->paints = 0;
}

// Counts the meters' paints over a spell with the window left alone. What
// was asked to repaint before it is painted first (a paint queued before the
// window went away lands whenever a busy machine runs JUCE's paint timer),
// and what is asked for in it is painted before counting.
int paintsOverAQuietSpell (juce::Component& window, RoutingPanel& panel)
{
    testsupport::pumpMessages();
    testsupport::paintPendingNow (window);
    resetPaints (panel);
    testsupport::pumpMessages (300);
    testsupport::paintPendingNow (window);
    return totalPaints (panel);
}
} // namespace

TEST (ChainBlocksWindow, FourBlocksAndFourMetersDrivenByTheUnit)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    juce::ImageCache::releaseUnusedImages();
    clearMissingPictures();
    RoutingRig rig;
    auto& edit = rig.edit();
    edit.set (PatchRecord::inputSource.at (0), 1);
    edit.setFloat (PatchRecord::inputParams.at (0, 1, 0), 3.0f);
    edit.setFloat (PatchRecord::inputParams.at (0, 1, 1), -6.0f);
    edit.set (PatchRecord::outputTarget.at (0), 2);
    edit.set (PatchRecord::inputSource.at (1), 5);
    edit.set (PatchRecord::outputTarget.at (1), 0);
    edit.setFloat (PatchRecord::outputParams.at (1, 0, 0), -61.0f);
    edit.setFloat (PatchRecord::outputParams.at (1, 0, 1), 25.0f);

    juce::DocumentWindow window ("Routing blocks", juce::Colour (0xff5a4e37), 0, true);
    auto* panel = new RoutingPanel (rig.engine, rig.presets);
    window.setUsingNativeTitleBar (false);
    window.setContentOwned (panel, true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);
    ASSERT_TRUE (testsupport::pumpUntil ([panel] { return panel->isShowing(); }));

    EXPECT_EQ (panel->blocks[0]->getSourceBox().getText(), "FX RTN");
    EXPECT_EQ (panel->blocks[1]->getSourceBox().getText(), "Chain B");
    EXPECT_EQ (panel->blocks[2]->getSourceBox().getText(), "Chain A");
    EXPECT_EQ (panel->blocks[3]->getSourceBox().getText(), "Output");
    EXPECT_EQ (panel->blocks[0]->getSlider (0)->getTextFromValue (3.0), "Stereo");
    EXPECT_TRUE (panel->blocks[2]->getSlider (0)->getBounds().isEmpty());

    // The unit reports input and output levels.
    rig.unit.send (simunit::formatNibble, 0x00002F00, {0x00, 40, 0x00, 75});
    rig.unit.send (simunit::formatNibble, 0x00003000, {0x00, 100, 0x00, 20});
    rig.deliver();
    testsupport::pumpMessages();
    const int expected[] = {6, 11, 15, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (LevelMeterFrames::frameFor (panel->meters[i]->getLevel()), expected[i]) << i;
    EXPECT_TRUE (testsupport::pumpUntil ([panel] { return totalPaints (*panel) > 0; }));
    testsupport::saveScreenshot (window, "chain_routing_blocks");
    EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());

    // A hidden meter does not repaint.
    window.setVisible (false);
    EXPECT_EQ (paintsOverAQuietSpell (window, *panel), 0);

    window.setVisible (true);
    ASSERT_TRUE (testsupport::pumpUntil ([panel] { return totalPaints (*panel) > 0; }));

    // Showing meters whose frames stay the same are not repainted; a changed
    // level repaints its own meter.
    EXPECT_EQ (paintsOverAQuietSpell (window, *panel), 0);
    rig.unit.send (simunit::formatNibble, 0x00002F00, {0x00, 90, 0x00, 75});
    rig.deliver();
    ASSERT_TRUE (testsupport::pumpUntil ([panel] { return totalPaints (*panel) > 0; }));

    // After a disconnection every meter shows frame 0.
    rig.unit.unplug();
    for (int i = 0; i < 20 && panel->meters[0]->getLevel() != 0.0f; ++i)
        rig.ticks (1);
    for (auto* m : panel->meters)
        EXPECT_EQ (m->getLevel(), 0.0f);
}
