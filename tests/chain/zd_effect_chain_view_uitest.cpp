// The chain view against the simulated unit: nodes and routing blocks from
// the record, slot edits with the frames the unit receives and the unit's
// own copy of the edit buffer, selection by click, and a hostile record.
#include "chain/ChainViewFixtures.h"
#include "chain/model/AlgorithmAvailability.h"
#include "widgets/PictureLoader.h"

#include <set>

using ChainViewRig = chaintest::StagedChainViewRig;

namespace
{
// Writes down the cell reports in the order they come.
struct CellReports : ZDEffectChainViewImageButtonListener
{
    // Only cell drags and clicks are recorded, as "dragged <position> dx,dy [up]" and "clicked
    // <position>", so a test can compare the whole sequence.
    void imageButtonDragged (int, int, ZDEffectChainViewImageButton*, bool) override {}
    void cellDragged (int dx, int dy, CollectionCell* cell, bool up) override
    {
        heard.add ("dragged " + juce::String (cell->getPosition()) + " " + juce::String (dx) + "," + juce::String (dy) +
                   (up ? " up" : ""));
    }
    void cellClicked (CollectionCell* cell) override { heard.add ("clicked " + juce::String (cell->getPosition())); }
    juce::StringArray heard;
};

// Builds an event on c for one click from down to now with the given buttons. The dragged flag is
// set whenever the two points differ, so a release at the press point counts as no drag.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> down, juce::Point<float> now, juce::ModifierKeys mods)
{
    const auto t = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            now,
            mods,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            0.0f,
            &c,
            &c,
            t,
            down,
            t,
            1,
            now != down};
}

// Whether the cell's menu lets "Paste" be chosen.
bool pasteOffered (CollectionCell& cell, chaintest::ChainViewRig& rig)
{
    // Builds the same menu the cell would show and returns whether its Paste item is enabled; if
    // the menu has no Paste item, the answer is false.
    auto menu = cell.buildMenu (cell.isPasteOffered());
    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        if (i.getItem().itemID == CollectionCell::pasteItem)
            return i.getItem().isEnabled;
    return false;
}

// Keeps the logged frames whose text begins with prefix, in their order, for example only the raw
// 0F00 requests.
juce::StringArray framesWith (const juce::StringArray& frames, const juce::String& prefix)
{
    juce::StringArray out;
    for (const auto& f : frames)
        if (f.startsWith (prefix))
            out.add (f);
    return out;
}
} // namespace

TEST (ChainView, NodesAndRoutingBlocksFollowTheRecord)
{
    ChainViewRig rig;
    auto view = rig.makeView();

    // Both 0: a split on node position 1, no mixer, chain B's input hidden.
    rig.setNodes (0, 0);
    // The nodes are set in the record first; currentPresetUpdated makes the view rebuild from it.
    view->currentPresetUpdated();
    // Stored split position 0 shows as node 1, and later 6 shows as 7: the line view numbers nodes
    // one ahead of the record's positions. No mixer reads as -1.
    EXPECT_EQ (view->getLineChainView().getSplitNode(), 1);
    EXPECT_EQ (view->getLineChainView().getMixerNode(), -1);
    EXPECT_EQ (view->nodeButton (0)->getNodeType(), NODE_SPLIT);
    EXPECT_TRUE (view->nodeButton (0)->isVisible());
    // With the split at the start, node button 0 is the only one shown; the other six are hidden.
    for (int h = 1; h < 7; ++h)
        EXPECT_FALSE (view->nodeButton (h)->isVisible()) << h;
    EXPECT_FALSE (view->routingBlock (2)->isVisible());
    EXPECT_TRUE (view->routingBlock (3)->isVisible());

    // After A6: chain A's output hidden.
    rig.setNodes (6, 2);
    view->currentPresetUpdated();
    EXPECT_EQ (view->getLineChainView().getSplitNode(), 7);
    EXPECT_EQ (view->nodeButton (2)->getNodeType(), NODE_MIXER);
    EXPECT_FALSE (view->routingBlock (1)->isVisible());

    // "Chain B" as chain A's output: serial routing, one request for chain
    // B's output target besides the block's own command.
    rig.setNodes (2, 4);
    // Chain A's output starts at target 0, so choosing id 3 below is a real change to "Chain B"
    // (stored 2).
    rig.edit().set (PatchRecord::outputTarget.at (0), 0);
    view->currentPresetUpdated();
    rig.unit.clearLog();
    // sendNotificationSync runs the block's handler at once; deliver then lets the unit answer
    // before the checks.
    view->routingBlock (1)->getSourceBox().setSelectedId (3, juce::sendNotificationSync);
    rig.deliver();
    EXPECT_EQ (view->getLineChainView().getSplitNode(), 7);
    EXPECT_EQ (view->getLineChainView().getMixerNode(), -1);
    // Serial routing rewrites the record to split at 6 with no mixer, whatever setNodes put there.
    EXPECT_EQ (rig.edit().get (PatchRecord::splitPosition), 6);
    EXPECT_EQ (rig.edit().get (PatchRecord::mixerPosition), -1);
    EXPECT_EQ (view->nodeButton (6)->getNodeType(), NODE_SPLIT);
    EXPECT_TRUE (view->nodeButton (6)->isVisible());
    EXPECT_FALSE (view->nodeButton (2)->isVisible());
    EXPECT_EQ (framesWith (rig.frames(), "01000F00 raw"), juce::StringArray ("01000F00 raw: 00 00 00 01"));
    // Two frames in all: the block's own command and the one raw 0F00 request picked out above.
    EXPECT_EQ (rig.frames().size(), 2);
}

TEST (ChainView, CopyAndPasteAModuleOntoAnotherWithTheUnitFollowing)
{
    ChainViewRig rig;
    rig.placeModule (1, 1, 4, rig.firstCode (4), false);
    for (int p = 0; p < 25; ++p)
    {
        // Parameters go both to the editor's record and to the unit's edit buffer, so the two
        // copies start alike and the unit's own paste can be compared slot for slot.
        rig.edit().setFloat (PatchRecord::moduleParams.at (1, p), (float)p * 0.25f);
        rig.model.editBuffer.moduleParams[1][(size_t)p] = simunit::floatBits ((float)p * 0.25f);
    }
    rig.placeModule (6, 6, 3, rig.firstCode (3));
    rig.placeModule (3, 3, 6, rig.firstCode (6)); // a CAB on A4
    rig.placeModule (9, 9, 6, rig.firstCode (6)); // and on B4
    auto view = rig.makeView();
    view->currentPresetUpdated();

    // Paste with nothing copied: a warning and no change.
    const auto before = rig.edit();
    // A Paste before any Copy logs the warning dialog; neither the record nor the link changes.
    view->getCells()[6]->menuChosen (CollectionCell::pasteItem);
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("warning WARNING / Please copy the data of any slot and try again."));
    EXPECT_TRUE (before == rig.edit());
    EXPECT_TRUE (rig.frames().isEmpty());
    // Without a copy, the menu's Paste item is disabled.
    EXPECT_FALSE (pasteOffered (*view->getCells()[6], rig));

    view->getCells()[1]->menuChosen (CollectionCell::copyItem);
    EXPECT_TRUE (view->slotCopied());
    EXPECT_TRUE (pasteOffered (*view->getCells()[6], rig));
    // Changed after the Copy: the Paste takes the module as it was.
    rig.edit().setFloat (PatchRecord::moduleParams.at (1, 0), 42.0f);
    rig.unit.clearLog();
    // The scripted dialog answers 1, Continue, to the replace question; shown[0] is still the
    // earlier warning.
    rig.dialogs.answers = {1};
    view->getCells()[6]->menuChosen (CollectionCell::pasteItem);
    EXPECT_EQ (rig.dialogs.shown[1],
               "question Paste / Caution: The effect in the selected slot will be replaced. Are you sure to continue? "
               "[Continue]");
    rig.deliver();
    // Slot 6 now has the copied type, code, switch and all 25 parameters as they were at Copy
    // time, so parameter 0 reads 0, not 42.
    EXPECT_EQ (rig.edit().get (PatchRecord::moduleType.at (6)), 4);
    EXPECT_EQ (rig.edit().get (PatchRecord::algorithmCode.at (6)), rig.firstCode (4));
    EXPECT_EQ (rig.edit().get (PatchRecord::moduleOn.at (6)), 0);
    for (int p = 0; p < 25; ++p)
        EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (6, p)), (float)p * 0.25f) << p;
    EXPECT_EQ (view->getCells()[6]->getCategoryName(), "AMP");

    // The CAB requests follow, 20 ms apart, on the link's clock.
    rig.clock.advance (100);
    EXPECT_EQ (rig.frames(), juce::StringArray ({"00005500: 00 06", "01002200 raw: 00 00 00 06",
                                                 "01000A00 raw: 00 00 00 03", "01000A00 raw: 00 00 00 09"}));
    const auto times = rig.unit.receiveTimes (0x01000A00);
    ASSERT_EQ (times.size(), 2u);
    EXPECT_EQ (times[1] - times[0], 20);
    // The unit pasted its own copy and reported its DSP usage.
    EXPECT_EQ (rig.model.editBuffer.moduleType[6], 4);
    // The unit pasted from its own slot 1, so its two slots match, regardless of what the editor
    // changed after the Copy.
    EXPECT_EQ (rig.model.editBuffer.moduleParams[6], rig.model.editBuffer.moduleParams[1]);
    EXPECT_EQ (view->getDspValue(), rig.model.dspUsage);
    // One paste gives exactly one preset edit and one layout event.
    EXPECT_EQ (rig.heard.count ("presetEdited"), 1);
    EXPECT_EQ (rig.layoutEvents.count, 1);

    // Delete after "Cancel" changes nothing; after "Continue" the type goes.
    rig.dialogs.answers = {0, 1};
    view->getCells()[6]->menuChosen (CollectionCell::deleteItem);
    EXPECT_EQ (rig.edit().get (PatchRecord::moduleType.at (6)), 4);
    view->getCells()[6]->menuChosen (CollectionCell::deleteItem);
    rig.deliver();
    EXPECT_EQ (rig.edit().get (PatchRecord::moduleType.at (6)), -1);
    EXPECT_EQ (rig.model.editBuffer.moduleType[6], -1);
    EXPECT_EQ (rig.edit().getFloat (PatchRecord::moduleParams.at (6, 4)), 1.0f);
    EXPECT_EQ (view->getCells()[6]->getCategoryName(), "");
}

TEST (ChainView, BrowserChoicesSwitchAndParameters)
{
    ChainViewRig rig;
    rig.placeModule (2, 5, 3, rig.firstCode (3), false);
    auto view = rig.makeView();
    view->currentPresetUpdated();
    // Selecting cell 2, which shows module slot 5, sends the browser calls below to slot 5, so the
    // frames carry 00 05.
    view->cellClicked (view->getCells()[2]);

    // "None" empties the module and switches it on.
    view->categorySelected (nullptr, 0);
    // Parameter 4 is sent as 3F 80 00 00, the big-endian float 1.0.
    view->parameterValueChanged (4, 1.0f);
    view->parameterValueChanged (25, 1.0f); // past the module's 25: ignored
    rig.deliver();
    // "None" sends type FF FF, the 16-bit form of -1, then the switch on, then the parameter.
    EXPECT_EQ (rig.frames(), juce::StringArray ({"01000900: 00 05 FF FF", "01000C00: 00 05 00 01",
                                                 "01000B00: 00 05 00 04 3F 80 00 00"}));
    EXPECT_EQ (rig.model.editBuffer.moduleType[5], -1);
    EXPECT_EQ (rig.model.editBuffer.moduleOn[5], 1);
    EXPECT_EQ (rig.model.editBuffer.moduleParams[5][4], simunit::floatBits (1.0f));

    // The unit reports a DSP value of 40: the first AMP it can run.
    auto* amp = rig.catalogue.getModel (4);
    // With a reported usage of 40, algorithms[0] and [1] (55 and 41) are above it. algorithms[2],
    // at 40, is the one chosen, ahead of the later one at 10.
    const int states[] = {55, 41, 40, 10};
    for (int i = 0; i < 4; ++i)
        amp->algorithms[i]->state = states[i];
    rig.model.dspUsage = 40;
    // askDspUsage for slot 2 makes the unit report 40 back to the view before the AMP is chosen.
    rig.engine.send (UnitEventCommands::askDspUsage (2));
    rig.deliver();
    ASSERT_EQ (view->getDspValue(), 40);
    rig.unit.clearLog();
    view->categorySelected (amp, 5);
    rig.deliver();
    EXPECT_EQ (rig.edit().get (PatchRecord::algorithmCode.at (5)), amp->algorithms[2]->code);
    EXPECT_EQ (view->getCells()[2]->getAlgorithmName(), amp->algorithms[2]->name);
    EXPECT_EQ ((int)rig.model.editBuffer.moduleType[5], 4);

    // An AMP choice asks for the CABs' algorithms only with the general switch on.
    rig.placeModule (8, 8, 6, rig.firstCode (6));
    view->refreshChain();
    rig.unit.clearLog();
    view->algorithmSelected (5, LIST_KIND_ALL, "AMP", amp->algorithms[1]->code, amp->algorithms[1]->name, 1);
    // 60 ms on the clock lets any delayed requests go out.
    rig.clock.advance (60);
    EXPECT_EQ (rig.unit.countReceived (0x01000A00), 1);
    // With the general switch on in the global record, the AMP choice brings one raw 0A00 request
    // naming slot 8, where the CAB sits.
    rig.globals.getGlobalRecord().set (GlobalRecord::generalSwitch, 1);
    view->algorithmSelected (5, LIST_KIND_ALL, "AMP", amp->algorithms[3]->code, amp->algorithms[3]->name, 3);
    rig.clock.advance (60);
    EXPECT_EQ (framesWith (rig.frames(), "01000A00 raw"), juce::StringArray ("01000A00 raw: 00 00 00 08"));
    EXPECT_EQ (rig.model.editBuffer.algorithm[5], (std::uint32_t)amp->algorithms[3]->code);

    // The switch of a cell.
    rig.unit.clearLog();
    // The cell's switch sends 0C00 for slot 5 with 0, and the unit turns the module off.
    view->getCells()[2]->getSwitch().setToggleState (false, juce::sendNotificationSync);
    rig.deliver();
    EXPECT_EQ (rig.frames(), juce::StringArray ("01000C00: 00 05 00 00"));
    EXPECT_EQ (rig.model.editBuffer.moduleOn[5], 0);

    // A user IR chosen by its code shows its stored name; one past the 50
    // shows the catalogue's.
    rig.irs.rename (31, "Room");
    // Index 31 has a stored name, so the cell shows "Room", not the passed "User IR 2". Index 99
    // lies past the 50 stored names and keeps "User IR 100".
    view->algorithmSelected (8, LIST_KIND_USER_IR, "IR", 0x0A100001, "User IR 2", 31);
    EXPECT_EQ (view->getCells()[2]->getAlgorithmName(), "Room");
    view->algorithmSelected (8, LIST_KIND_USER_IR, "IR", 0x0A100063, "User IR 100", 99);
    EXPECT_EQ (view->getCells()[2]->getAlgorithmName(), "User IR 100");
    rig.deliver();
}

TEST (ChainView, AReleaseWithinTwoPixelsSelectsThreeIsADrag)
{
    ChainViewRig rig;
    auto view = rig.makeView();
    CellReports reports;
    auto& cell = *view->getCells()[3];
    cell.addListener (&reports);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> down (10, 10);

    // (12, 8) is 2 pixels from the press on each axis: a click, which selects this cell and
    // deselects every other.
    cell.mouseUp (mouseAt (cell, down, {12, 8}, left));
    EXPECT_TRUE (cell.isSelected());
    for (auto* c : view->getCells())
        EXPECT_EQ (c->isSelected(), c == &cell);
    // 3 pixels to the right is a drag, reported with its offset; a right-button release counts as
    // a drag even with no movement.
    cell.mouseUp (mouseAt (cell, down, {13, 10}, left));
    cell.mouseUp (mouseAt (cell, down, {10, 10}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (reports.heard, juce::StringArray ({"clicked 3", "dragged 3 3,0 up", "dragged 3 0,0 up"}));
    // Selecting another cell through the view moves the selection away from this one.
    view->cellClicked (view->getCells()[7]);
    EXPECT_FALSE (cell.isSelected());
    EXPECT_TRUE (view->getCells()[7]->isSelected());
}

TEST (ChainView, HostileRecordRendersAndEditsWithinBounds)
{
    ChainViewRig rig;
    // Order position 40, module type 99, an IR code shown earlier as user IR 100, and nodes at 40
    // and -7 all lie outside what the view can index.
    rig.placeModule (0, 40, 0, 0);
    rig.placeModule (1, 1, 99, 12345);
    rig.placeModule (2, 2, 7, 0x0A100063);
    rig.setNodes (40, -7);
    clearMissingPictures();
    auto view = rig.makeView();
    view->currentPresetUpdated();
    const auto picture = view->createComponentSnapshot (view->getLocalBounds());
    // Something was drawn: the picture is not one flat colour.
    std::set<juce::uint32> colours;
    // Sampling every third pixel stops as soon as two colours have been seen; the check only shows
    // the snapshot is not flat.
    for (int y = 0; y < picture.getHeight() && colours.size() < 2; y += 3)
        for (int x = 0; x < picture.getWidth() && colours.size() < 2; x += 3)
            colours.insert (picture.getPixelAt (x, y).getARGB());
    EXPECT_EQ (colours.size(), 2u);
    // Cell 0, whose order position is out of range, has no module. Type 99 has no category. The IR
    // keeps its category but shows no name.
    EXPECT_EQ (view->getCells()[0]->getModule(), -1);
    EXPECT_EQ (view->getCells()[1]->getCategoryName(), "");
    EXPECT_EQ (view->getCells()[2]->getCategoryName(), "IR");
    EXPECT_EQ (view->getCells()[2]->getAlgorithmName(), "");
    EXPECT_EQ (missingPictures().joinIntoString (", "), juce::String());

    rig.unit.clearLog();
    // Every edit path runs on the moduleless cell: browser category, parameter, Copy and switch.
    // None may send a frame or rewrite the chain order.
    view->cellClicked (view->getCells()[0]);
    view->categorySelected (rig.catalogue.getModel (4), 5);
    view->parameterValueChanged (0, 1.0f);
    view->getCells()[0]->menuChosen (CollectionCell::copyItem);
    view->getCells()[0]->getSwitch().setToggleState (true, juce::sendNotificationSync);
    rig.deliver();
    EXPECT_TRUE (rig.frames().isEmpty());
    EXPECT_EQ (rig.edit().get (PatchRecord::chainOrder.at (0)), 40);

    // The module of type 99 takes a real category.
    view->cellClicked (view->getCells()[1]);
    // The unknown type is replaced by a real category the usual way, and the unit follows.
    view->categorySelected (rig.catalogue.getModel (4), 5);
    rig.deliver();
    EXPECT_EQ (view->getCells()[1]->getCategoryName(), "AMP");
    EXPECT_EQ (rig.model.editBuffer.moduleType[1], 4);
}

TEST (ChainView, RenamedUserIRRefreshesEveryCellShowingIt)
{
    ChainViewRig rig;
    rig.placeModule (2, 2, 7, 0x0A100004);
    rig.placeModule (7, 7, 7, 0x0A100004);
    auto view = rig.makeView();
    // Cell 0 is selected before the rename, so the check below covers the selected cell.
    view->cellClicked (view->getCells()[0]);
    rig.irs.rename (34, "Big Room");
    // The rename and the notice use index 34, the user IR both cells were placed with, and each
    // cell showing it takes the new name.
    view->irNamesUpdated (34, false);
    EXPECT_EQ (view->getCells()[2]->getAlgorithmName(), "Big Room");
    EXPECT_EQ (view->getCells()[7]->getAlgorithmName(), "Big Room");
    EXPECT_EQ (view->getCells()[0]->getAlgorithmName(), ""); // the selected cell is not renamed
}

// A bypassed module's tile is dimmed as a whole: its icon and its name, not
// only the switch. An empty slot has no module to bypass.
TEST (ChainView, ABypassedTileReadsAsOff)
{
    widgetstest::ScopedPictureFolder pictures;
    const juce::Colour gold (0xffd9b776);
    pictures.writeFlat ("Switch/home_chain_icon_DLY.png", gold);
    // Each tile is a fresh 45 by 61 cell with the flat gold icon, differing only in its switch
    // state.
    const auto tile = [] (bool on)
    {
        CollectionCell cell;
        cell.setCategoryName ("DLY");
        cell.setAlgorithmName ("Analog Delay");
        cell.setSize (45, 61);
        cell.updateSwitchImages();
        cell.getSwitch().setToggleState (on, juce::dontSendNotification);
        return widgetstest::paintAlone (cell);
    };
    // Mean perceived brightness over the area, from 0 to 1.
    const auto brightness = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();
        return sum / area.getWidth() / area.getHeight();
    };
    const auto active = tile (true), bypassed = tile (false);
    // Icon and name areas of the tile; pixel (22, 33) lies inside the icon and is plain gold when
    // the module is active.
    const juce::Rectangle<int> icon (4, 20, 37, 27), name (0, 50, 45, 10);
    EXPECT_EQ (active.getPixelAt (22, 33), gold);
    // Bypass must cut the icon's brightness to under half and the name's by more than a fifth.
    EXPECT_LT (brightness (bypassed, icon), 0.5 * brightness (active, icon));
    EXPECT_LT (brightness (bypassed, name), 0.8 * brightness (active, name));
    EXPECT_GT (brightness (bypassed, icon), 0.0); // dimmed, still there

    // A click on the switch redraws the tile as off.
    CollectionCell cell;
    cell.setCategoryName ("DLY");
    cell.setSize (45, 61);
    cell.updateSwitchImages();
    cell.getSwitch().setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (cell.isBypassed());
    // triggerClick acts through the message loop, so the loop runs before the state is read.
    cell.getSwitch().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (cell.isBypassed());
    // An empty category means an empty slot, which never reads as bypassed, even with the switch
    // off.
    cell.setCategoryName ({});
    EXPECT_FALSE (cell.isBypassed());
}
