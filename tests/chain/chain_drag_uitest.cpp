// Drags on the chain view and the node editor against the simulated unit (and
// the drag controller on its own with a stand-in host):
// the frames it receives, the program's edit buffer and the unit's own copy
// after each drag or edit. Positions are those of a 750 x 205 view at scale 1.
// The cells' own drags, which slide the cells with JUCE's animator, need a
// display and are window tests (chain_drag_wintest.cpp).
#include "chain/ChainViewFixtures.h"
#include "device/transport/Scheduler.h"
#include "support/RequestText.h"

using chaintest::DragRig;

namespace
{
// The editor screen stand-in the node editor covers.
struct Screen : juce::Component
{
    Screen() { setSize (1020, 570); }
};
} // namespace

TEST (ChainDrag, NodeDropsAgainstTheUnit)
{
    DragRig rig;
    auto& v = *rig.view;
    const auto routing =
        juce::StringArray ({"01000D00 raw: 00 00 00 01", "01000F00 raw: 00 00 00 00", "01000F00 raw: 00 00 00 01"});

    // The split on node 2, the mixer on node 4: the split onto node 5 is refused.
    rig.setNodes (1, 3);
    v.currentPresetUpdated();
    rig.unit.clearLog();
    v.imageButtonDragged (443, 25, v.nodeButton (1), false);
    v.imageButtonDragged (443, 25, v.nodeButton (1), true);
    EXPECT_EQ (v.getLineChainView().getSplitNode(), 2);
    EXPECT_EQ (v.getLineChainView().getMixerNode(), 4);
    EXPECT_TRUE (v.nodeButton (1)->isVisible());
    EXPECT_TRUE (rig.sent().isEmpty());

    // The mixer from node 6 to node 7.
    rig.setNodes (2, 5);
    v.currentPresetUpdated();
    rig.unit.clearLog();
    v.imageButtonDragged (601, 25, v.nodeButton (5), true);
    auto expected = routing;
    expected.insert (0, "00002800: 00 06");
    EXPECT_EQ (rig.sent(), expected);
    EXPECT_EQ (v.getLineChainView().getMixerNode(), 7);
    EXPECT_EQ (v.nodeButton (6)->getNodeType(), NODE_MIXER);
    EXPECT_EQ (v.nodeButton (5)->getNodeType(), NODE_NONE);
    rig.expectChainMatchesUnit();

    // The split released over chain B's input block is removed, and chain B
    // fed from "Chain A" goes back to "Input".
    rig.setSerialRouting (5, 0);
    v.chainRoutingChanged();
    rig.unit.clearLog();
    const auto block = v.routingBlock (2)->getBounds().getCentre();
    v.imageButtonDragged (block.x, block.y, v.nodeButton (2), true);
    expected = routing;
    expected.insert (0, "00002700: FF FF");
    EXPECT_EQ (rig.sent(), expected);
    EXPECT_EQ (rig.edit().get (PatchRecord::splitPosition), -1);
    EXPECT_EQ (rig.edit().get (PatchRecord::inputSource.at (1)), 0);
    EXPECT_EQ (v.getLineChainView().getSplitNode(), -1);
    EXPECT_FALSE (v.nodeButton (2)->isVisible());
    rig.expectChainMatchesUnit();

    // Chain B's input block dragged onto node 3 makes the split there.
    rig.setNodes (-1, -1);
    v.currentPresetUpdated();
    rig.unit.clearLog();
    v.imageButtonDragged (270, 10, v.nodeButton (7), false);
    EXPECT_EQ (v.getLineChainView().getSplitNode(), 3);
    v.imageButtonDragged (270, 10, v.nodeButton (7), true);
    expected = routing;
    expected.insert (0, "00002700: 00 02");
    EXPECT_EQ (rig.sent(), expected);
    EXPECT_EQ (v.nodeButton (2)->getNodeType(), NODE_SPLIT);
    EXPECT_TRUE (v.nodeButton (2)->isVisible());
    rig.expectChainMatchesUnit();

    // Released where it was pressed: nothing.
    rig.unit.clearLog();
    v.imageButtonDragged (v.nodeButton (2)->getX(), v.nodeButton (2)->getY(), v.nodeButton (2), true);
    EXPECT_TRUE (rig.sent().isEmpty());
}

TEST (NodeEditor, SplitModeTwoWritesDefaultsAndSendsOneCommand)
{
    DragRig rig;
    rig.setNodeValues (0);
    Screen screen;
    auto* window = rig.view->showNodeAdjustWindow (rig.view->nodeButton (2), screen);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (screen.getIndexOfChildComponent (window), screen.getNumChildComponents() - 1);
    EXPECT_EQ (window->getBounds(), screen.getLocalBounds());
    auto& panel = window->getContent();
    EXPECT_EQ (panel.numSliders(), 2);
    EXPECT_EQ (panel.getSlider (1)->getParamName(), "LEVEL TO B");
    EXPECT_EQ (panel.getHeight(), 245);

    panel.getModeBox()->setSelectedId (2, juce::sendNotificationSync);
    const float defaults[] = {100, 0, 100, 0};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (rig.edit().getFloat (PatchRecord::splitParams.at (p)), defaults[p]) << p;
    EXPECT_EQ (rig.sent(), juce::StringArray ({"00005100: 00 01"}));
    EXPECT_TRUE (rig.heard.events.isEmpty()) << rig.heard.events.joinIntoString (", ");
    EXPECT_EQ (panel.numSliders(), 4);
    EXPECT_EQ (panel.getSlider (2)->getParamName(), "LEVEL TO B");
    EXPECT_EQ (panel.getSlider (2)->getValue(), 100.0);
    rig.expectChainMatchesUnit();

    // "LEVEL TO B" is the third slider now and writes split parameter 2.
    rig.unit.clearLog();
    panel.getSlider (2)->setValue (50, juce::sendNotificationSync);
    EXPECT_EQ (rig.sent(), juce::StringArray ({"01001100: 00 02 42 48 00 00"}));
    EXPECT_EQ (rig.heard.count ("presetEdited"), 1);
    rig.expectChainMatchesUnit();
}

TEST (NodeEditor, MixerSliderResetAndReuse)
{
    DragRig rig;
    rig.setNodeValues (1);
    Screen screen;
    rig.view->showNodeAdjustWindow (rig.view->nodeButton (2), screen);
    auto* window = rig.view->showNodeAdjustWindow (rig.view->nodeButton (5), screen);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window, rig.view->getNodeAdjustWindow());
    auto& panel = window->getContent();
    EXPECT_EQ (panel.getHeight(), 350);
    EXPECT_EQ (panel.numSliders(), 7);
    EXPECT_EQ (panel.getModeBox(), nullptr);

    panel.getSlider (1)->setValue (-20, juce::sendNotificationSync);
    EXPECT_EQ (rig.sent(), juce::StringArray ({"01001200: 00 01 C1 A0 00 00"}));
    EXPECT_EQ (panel.getSlider (1)->getTextFromValue (-20), "L20");
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::mixerParams.at (1)), -20.0f);
    rig.expectChainMatchesUnit();

    // The reset's own button is kept until its click has returned.
    rig.unit.clearLog();
    auto* button = panel.getResetButton();
    button->onClick();
    EXPECT_EQ (panel.getResetButton(), button);
    EXPECT_EQ (rig.sent(), juce::StringArray ({"00005000: "}));
    const float defaults[] = {100, 0, 100, 0, 0, 50, 0};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ (rig.edit().getFloat (PatchRecord::mixerParams.at (p)), defaults[p]) << p;
    EXPECT_EQ (panel.getSlider (5)->getTextFromValue (panel.getSlider (5)->getValue()), "50");
    rig.expectChainMatchesUnit();

    // A patch change closes it.
    rig.view->currentPresetUpdated();
    EXPECT_EQ (rig.view->getNodeAdjustWindow(), nullptr);
    EXPECT_EQ (screen.getNumChildComponents(), 0);
}

TEST (NodeEditor, AStoredModeOutOfRangeShowsNoSlidersUntilOneIsChosen)
{
    DragRig rig;
    rig.setNodeValues (7);
    Screen screen;
    auto& panel = rig.view->showNodeAdjustWindow (rig.view->nodeButton (2), screen)->getContent();
    EXPECT_EQ (panel.getModeBox()->getSelectedId(), 0);
    EXPECT_EQ (panel.numSliders(), 0);

    // Switching back and forth, each rebuild after the box's callback.
    for (int i = 0; i < 10; ++i)
    {
        panel.getModeBox()->setSelectedId (i % 2 + 1, juce::sendNotificationSync);
        if (i % 3 == 0)
            rig.deliver();
    }
    rig.deliver();
    EXPECT_EQ (panel.numSliders(), 4);
    EXPECT_EQ (panel.getModeBox()->getSelectedId(), 2);
    rig.expectChainMatchesUnit();

    // The split after A6 (serial routing) has no editor.
    rig.view->closeNodeAdjustWindow();
    rig.setNodes (6, -1);
    rig.view->currentPresetUpdated();
    EXPECT_EQ (rig.view->showNodeAdjustWindow (rig.view->nodeButton (6), screen), nullptr);
    EXPECT_EQ (screen.getNumChildComponents(), 0);
}

namespace
{
// The drag controller on twelve cells of its own (module m at position m),
// with a host that writes down what it is asked.
struct DragControllerRig : testsupport::ScopedStagedResources, ChainDragController::Host
{
    DragControllerRig()
    {
        for (int p = 0; p < 12; ++p)
        {
            auto* cell = cells.add (new CollectionCell());
            cell->setModule ((short)p);
            cell->setOnChainB (p >= 6);
            patch.set (PatchRecord::chainOrder.at (p), p);
        }
        place (true);
    }

    // Each cell to its index's place, as the view lays them out (at once).
    void place (bool storeHome)
    {
        for (int i = 0; i < cells.size(); ++i)
        {
            auto* cell = cells[i];
            cell->setPosition (i);
            const auto b = ChainGeometry::cellBounds (i, cell->isOnChainB(), 750, ChainGeometry::Sizes (1.0f));
            cell->setBounds (b.x, b.y, b.w, b.h);
            if (storeHome)
                cell->setHomeBounds (cell->getBounds());
        }
    }

    void layoutCells (bool animate, bool storeHome) override
    {
        calls.add ("layout " + juce::String ((int)animate) + " " + juce::String ((int)storeHome));
        place (storeHome);
    }
    void refreshNodes() override { calls.add ("refreshNodes"); }
    void refreshRoutingBlocks() override { calls.add ("refreshRoutingBlocks"); }
    bool lastItemSelected (int) const override { return false; }
    void send (const std::vector<Request>& requests) override
    {
        for (const auto& r : testsupport::describe (requests))
            calls.add ("send " + r);
    }
    void orderCommitted() override { calls.add ("orderCommitted"); }
    void nodesCommitted() override { calls.add ("nodesCommitted"); }

    int modules (int p) const { return cells[p]->getModule(); }

    juce::OwnedArray<CollectionCell> cells;
    juce::OwnedArray<ZDEffectChainViewImageButton> nodeButtons;
    ZDLineChainView layer;
    juce::OwnedArray<ZDInputOutputView> blocks;
    PatchRecord patch;
    ManualScheduler clock;
    juce::StringArray calls;
    ChainDragController drag{{cells, nodeButtons, layer, blocks}, patch, clock, *this};
};
} // namespace

TEST (ChainDragController, ASwapSendsTheOrderOnceAndAPreviewReleasedOnNothingSendsNothing)
{
    DragControllerRig rig;
    // Over B3's body: it is raised, nothing asked of the host.
    rig.drag.cellDragged (79, 90, rig.cells[1], false);
    EXPECT_TRUE (rig.cells[8]->isRaised());
    EXPECT_TRUE (rig.calls.isEmpty()) << rig.calls.joinIntoString (" | ");

    rig.drag.cellDragged (79, 90, rig.cells[1], true);
    EXPECT_EQ (rig.modules (1), 8);
    EXPECT_EQ (rig.modules (8), 1);
    EXPECT_EQ (rig.calls, juce::StringArray ({"layout 1 1",
                                              "send 02000F00: 00 00 00 08 00 02 00 03 00 04 00 05 00 06 00 07 "
                                              "00 01 00 09 00 0A 00 0B",
                                              "orderCommitted"}));
    EXPECT_EQ (rig.patch.get (PatchRecord::chainOrder.at (1)), 8);

    // A gap preview is laid out without storing homes, and undone the same
    // way when released over nothing; the hold-off runs on the clock.
    rig.calls.clear();
    rig.drag.cellDragged (120, 0, rig.cells[0], false);
    EXPECT_TRUE (rig.drag.isPreviewActive());
    EXPECT_EQ (rig.drag.getDragHoldOff(), CellDrop::gapHoldOffTicks);
    EXPECT_EQ (rig.modules (0), 8);
    EXPECT_EQ (rig.modules (1), 0);
    rig.drag.cellDragged (0, 50, rig.cells[1], true);
    EXPECT_FALSE (rig.drag.isPreviewActive());
    EXPECT_EQ (rig.modules (0), 0);
    EXPECT_EQ (rig.modules (1), 8);
    EXPECT_EQ (rig.calls, juce::StringArray ({"layout 1 0", "layout 1 0"}));
    rig.clock.advance (400);
    EXPECT_EQ (rig.drag.getDragHoldOff(), 0);
}
