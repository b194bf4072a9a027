#include "chain/ChainViewFixtures.h"
#include "support/ScreenPixels.h"
#include "support/WindowSupport.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/PictureLoader.h"

// Drags on the chain view in a real window, the mouse moved through the
// window's own peer as the display would move it, against the simulated
// unit. Screenshots of the preview, the committed order and the mixer
// editor go to screenshots/.
namespace
{
void shoot (juce::Component& window, const char* name)
{
    testsupport::pumpMessages (300);
    testsupport::savePng (window.createComponentSnapshot (window.getLocalBounds()),
                          testsupport::binaryDir().getChildFile ("screenshots").getChildFile (name));
}
} // namespace

TEST (ChainDragWindow, MouseDragsACellIntoAGapAndOpensTheMixerEditor)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedStagedResources staged;
    // The list is the process's: only what this test draws may be in it.
    juce::ImageCache::releaseUnusedImages();
    clearMissingPictures();
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    ConstVar::getInstance()->rate = 1.0f;
    {
        juce::DocumentWindow window ("Chain drag", juce::Colour (0xff5a4e37), 0, true);
        auto* screen = new chaintest::NodeEditorScreen();
        auto& rig = screen->rig;
        auto& view = *screen->view;
        window.setUsingNativeTitleBar (false);
        window.setContentOwned (screen, true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
        ASSERT_TRUE (testsupport::pumpUntil ([screen] { return screen->isShowing(); }));
        rig.unit.clearLog();

        testsupport::PeerMouse pointer (window);
        const auto start = view.getCells()[0]->getScreenBounds().getCentre();
        pointer.to (start, false);
        pointer.to (start, true);
        for (int dx : {5, 15, 100, 110, 120})
        {
            pointer.to (start + juce::Point<int> (dx, 0), true);
            rig.clock.advance (40);
        }
        EXPECT_TRUE (view.getDragController().isPreviewActive());
        EXPECT_EQ (view.getCells()[1]->getModule(), 0);
        EXPECT_EQ (view.getCells()[0]->getModule(), 1);
        shoot (window, "chain_drag_preview.png");
        rig.deliver();
        EXPECT_TRUE (rig.frames().isEmpty()) << rig.frames().joinIntoString (" | ");

        pointer.to (start + juce::Point<int> (120, 0), false);
        rig.deliver();
        EXPECT_FALSE (view.getDragController().isPreviewActive());
        EXPECT_EQ (rig.frames()[0],
                   "02000F00: 00 01 00 00 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B");
        rig.expectChainMatchesUnit();
        shoot (window, "chain_drag_committed.png");

        // A double click on the mixer's node opens its editor over the screen.
        const auto mixer = view.nodeButton (5)->getScreenBounds().getCentre();
        pointer.to (mixer, false);
        pointer.to (mixer, true);
        pointer.to (mixer, false);
        pointer.to (mixer, true);
        pointer.to (mixer, false);
        ASSERT_NE (view.getNodeAdjustWindow(), nullptr);
        EXPECT_TRUE (view.getNodeAdjustWindow()->isShowing());
        EXPECT_EQ (view.getNodeAdjustWindow()->getContent().numSliders(), 7);
        shoot (window, "node_editor_mixer.png");
        EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// A cell's drag, with no window: on release (and in a gap's preview) the
// cells slide to their places through JUCE's animator, whose stand-in for
// a moving cell reads the scale of the display it is on, so these need the
// display the window tests run on.
TEST (ChainCellDrags, CellOntoAnotherCellSwapsThem)
{
    testsupport::StandaloneForX standalone;
    chaintest::DragRig rig;
    auto& v = *rig.view;
    v.cellDragged (79, 90, v.getCells()[1], false);
    EXPECT_TRUE (v.getCells()[8]->isRaised());
    EXPECT_TRUE (rig.sent().isEmpty());

    v.cellDragged (79, 90, v.getCells()[1], true);
    EXPECT_EQ (rig.modules (1), 8);
    EXPECT_EQ (rig.modules (8), 1);
    EXPECT_FALSE (v.getCells()[1]->isOnChainB());
    EXPECT_TRUE (v.getCells()[8]->isOnChainB());
    EXPECT_EQ (rig.sent(),
               juce::StringArray ({"02000F00: 00 00 00 08 00 02 00 03 00 04 00 05 00 06 00 07 00 01 00 09 00 0A 00 0B",
                                   "01002200 raw: 00 00 00 00"}));
    EXPECT_EQ (rig.heard.count ("presetEdited"), 1);
    EXPECT_EQ (rig.layoutEvents.count, 1);
    rig.expectChainMatchesUnit();
}

TEST (ChainCellDrags, GapMoveCommitsOnReleaseAndAReleaseOnNothingRestores)
{
    testsupport::StandaloneForX standalone;
    chaintest::DragRig rig;
    auto& v = *rig.view;
    // The fifth cell selected: the DSP query asks for its position.
    v.cellClicked (v.getCells()[4]);
    v.cellDragged (120, 0, v.getCells()[0], false);
    EXPECT_TRUE (v.getDragController().isPreviewActive());
    EXPECT_EQ (rig.modules (0), 1);
    EXPECT_EQ (rig.modules (1), 0);
    EXPECT_TRUE (rig.sent().isEmpty()) << rig.frames().joinIntoString (" | ");

    v.cellDragged (120, 0, v.getCells()[1], true);
    EXPECT_FALSE (v.getDragController().isPreviewActive());
    EXPECT_EQ (v.getDragController().getPreviewFrom(), -1);
    EXPECT_EQ (rig.sent(),
               juce::StringArray ({"02000F00: 00 01 00 00 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B",
                                   "01002200 raw: 00 00 00 04"}));
    rig.expectChainMatchesUnit();
    // The commit ends with the paced algorithm request of the CAB (module 3).
    rig.unit.clearLog();
    rig.clock.advance (400);
    EXPECT_EQ (rig.sent(), juce::StringArray ({"01000A00 raw: 00 00 00 03"}));

    // A preview, then a release outside every body and zone.
    rig.unit.clearLog();
    v.cellDragged (120, 0, v.getCells()[0], false);
    EXPECT_EQ (rig.modules (1), 1);
    v.cellDragged (0, 50, v.getCells()[1], true);
    EXPECT_EQ (rig.modules (0), 1);
    EXPECT_EQ (rig.modules (1), 0);
    EXPECT_FALSE (v.getDragController().isPreviewActive());
    rig.clock.advance (400);
    EXPECT_TRUE (rig.sent().isEmpty()) << rig.frames().joinIntoString (" | ");
    rig.expectChainMatchesUnit();
}

TEST (ChainCellDrags, GapPreviewsAreHeldOffFor400Milliseconds)
{
    testsupport::StandaloneForX standalone;
    chaintest::DragRig rig;
    auto& v = *rig.view;
    v.cellDragged (120, 0, v.getCells()[0], false);
    ASSERT_EQ (rig.modules (1), 0);
    // The next zone, right of A3, at once: ignored.
    v.cellDragged (200, 0, v.getCells()[1], false);
    EXPECT_EQ (rig.modules (1), 0);
    rig.clock.advance (380);
    v.cellDragged (200, 0, v.getCells()[1], false);
    EXPECT_EQ (rig.modules (1), 0);
    rig.clock.advance (400);
    EXPECT_EQ (v.getDragController().getDragHoldOff(), 0);
    v.cellDragged (200, 0, v.getCells()[1], false);
    EXPECT_EQ (rig.modules (0), 1);
    EXPECT_EQ (rig.modules (1), 2);
    EXPECT_EQ (rig.modules (2), 0);
    // A node drag holds previews off too.
    v.imageButtonDragged (0, 0, v.nodeButton (2), false);
    EXPECT_EQ (v.getDragController().getDragHoldOff(), 30);
    EXPECT_TRUE (rig.sent().isEmpty());
}
