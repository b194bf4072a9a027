/*
 * Tests the patch list: a ZDPresetTreeView holding one ZDValueTreeItem row per patch, driven
 * through PatchTreeRig's presets, clock and simulated unit. They cover selection that follows the
 * current patch, scrolling, row painting, filters, clicks and arrow keys that send current-patch
 * and patch-data frames, row menus, information rows, dragging, and which rows repaint on a
 * change. Helpers paint rows into images, find menu items and count repaints through a cached
 * image set on each row. The last test builds rows on a logging PatchRowHost with no patch list at
 * all.
 */
#include "patches/PatchTreeRig.h"
#include "patches/model/PatchEdits.h"
#include "patches/model/PatchTreeRules.h"
#include "support/EngineTestAccess.h"

#include <map>

using patchtest::PatchTreeRig;

namespace
{
// Paints into a transparent image the size of the row, so any pixel left untouched stays fully
// transparent.
juce::Image paintRow (ZDValueTreeItem& row, int width = 200)
{
    const int height = row.getItemHeight();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    row.paintItem (g, width, height);
    return image;
}

// Every pixel of the area has the colour.
bool areaIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Compares whole colours, alpha included, and stops at the first pixel that differs.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return false;
    return true;
}

// A style of their own for the given slots, another for every other patch.
void styleOnly (PresetManager& presets, std::initializer_list<int> slots, int style)
{
    // Every patch is reset to style 0 first, so slots styled by an earlier call do not stay in the
    // filter.
    for (int i = 0; i < PresetManager::numPatches; ++i)
        presets.getPatch (i).set (PatchRecord::style, 0);
    for (int s : slots)
        presets.getPatch (s).set (PatchRecord::style, style);
}

juce::StringArray topLevelTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);
    return texts;
}

// The pointer is into the menu's own item, so the menu must outlive it.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// Set as a row's cached image, it hears every repaint of that row.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (int& c) : count (c) {}
    void paint (juce::Graphics&) override {}
    // Each invalidation adds one. The result is always true, since the count never starts below
    // zero.
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}
    int& count;
};

// The slots of the shown rows repainted while `change` ran, with the
// clock's posted work run.
std::vector<int> rowsRepaintedBy (PatchTreeRig& t, const std::function<void()>& change)
{
    // The tree makes its row components when its update comes round.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    // A std::map is used because its values do not move when entries are added, and each counter
    // holds a reference into it.
    std::map<int, int> counts;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    for (auto* row : t.tree->getTreeView().patchRows())
        if (auto* c = t.tree->getTreeView().getItemComponent (row))
        {
            // The component owns the image. It is removed below before the map goes out of scope,
            // since the counter refers into that map.
            c->setCachedComponentImage (new RepaintCounter (counts[row->getPatchIndex()]));
            watched.emplace_back (c);
        }
    EXPECT_GT (watched.size(), 10u) << "rows shown";
    // Setting the image repaints the row once.
    for (auto& entry : counts)
        entry.second = 0;
    change();
    t.deliver();
    // SafePointer skips row components that were deleted while the change ran.
    for (auto& c : watched)
        if (c != nullptr)
            c->setCachedComponentImage (nullptr);
    std::vector<int> repainted;
    // The map is ordered, so the slots come back sorted.
    for (auto [slot, count] : counts)
        if (count > 0)
            repainted.push_back (slot);
    return repainted;
}

} // namespace

TEST (PatchTree, OneRowPerPatchWithTheCurrentPatchSelected)
{
    PatchTreeRig t;
    // All 300 patches get a row. With the first patch current, row 0 starts selected.
    ASSERT_EQ (t.tree->getTreeView().patchRows().size(), 300u);
    EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({0}));

    t.rig.presets.setCurrentPatch (123);
    t.tree->currentPresetUpdated();
    EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({123}));
    // Refreshing closes open rows.
    t.row (50)->setOpen (true);
    // An open row adds one information row under it, for 301 in all.
    EXPECT_EQ (t.tree->getTreeView().getNumRowsInTree(), 301);
    t.tree->currentPresetUpdated();
    EXPECT_EQ (t.tree->getTreeView().getNumRowsInTree(), 300);
    EXPECT_EQ (t.rig.unit.failures().size(), 0u);
}

// A switch scrolls the list the least that shows the current patch's row
// whole, from a view that cuts a row at either edge: a row in view leaves the
// view where it is; a row cut by an edge, the first row past it or one far
// past it moves the view by exactly the part of the row outside it.
TEST (PatchTree, ASwitchScrollsTheLeastThatShowsTheRowWhole)
{
    PatchTreeRig t;
    auto& view = *t.tree->getTreeView().getViewport();
    // The tree sizes its rows' area when its update comes round.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    const int rowHeight = t.row (0)->getItemHeight(), viewHeight = view.getViewHeight();
    // A view top one third into row 100 cuts that row, and the asserts check that the bottom edge
    // also cuts a row. A row below the view lands with its bottom on the view's bottom, and a row
    // above lands with its top on the view's top.
    const int viewTop = 100 * rowHeight + rowHeight / 3, viewBottom = viewTop + viewHeight;
    const int cutByTop = viewTop / rowHeight, cutByBottom = viewBottom / rowHeight;
    ASSERT_GT (viewTop % rowHeight, 0);
    ASSERT_GT (viewBottom % rowHeight, 0);
    ASSERT_GT (cutByBottom - cutByTop, 4) << "rows in view";
    const auto topOf = [rowHeight] (int slot) { return slot * rowHeight; };
    const auto bottomOf = [rowHeight] (int slot) { return (slot + 1) * rowHeight; };

    struct Step
    {
        const char* what;
        int slot, viewTopAfter;
    };
    const Step steps[] = {
        {"a row in view", cutByTop + 2, viewTop},
        {"the row cut by the bottom", cutByBottom, bottomOf (cutByBottom) - viewHeight},
        {"the first row below the view", cutByBottom + 1, bottomOf (cutByBottom + 1) - viewHeight},
        {"a row far below the view", cutByBottom + 60, bottomOf (cutByBottom + 60) - viewHeight},
        {"the row cut by the top", cutByTop, topOf (cutByTop)},
        {"the first row above the view", cutByTop - 1, topOf (cutByTop - 1)},
        {"a row far above the view", cutByTop - 60, topOf (cutByTop - 60)},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // From a row in view, with the view where it was.
        t.rig.presets.setCurrentPatch (cutByTop + 1);
        t.tree->currentPresetUpdated();
        view.setViewPosition (0, viewTop);
        ASSERT_EQ (view.getViewPositionY(), viewTop);

        t.rig.presets.setCurrentPatch (step.slot);
        t.tree->currentPresetUpdated();
        // Comparing the moves rather than the positions keeps a failure readable as a distance.
        EXPECT_EQ (view.getViewPositionY() - viewTop, step.viewTopAfter - viewTop);
        const auto place = t.row (step.slot)->getItemPosition (false);
        EXPECT_EQ (place.getY(), topOf (step.slot));
        EXPECT_GE (place.getY(), view.getViewPositionY());
        EXPECT_LE (place.getBottom(), view.getViewPositionY() + viewHeight);
        EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({step.slot}));
    }
    EXPECT_EQ (t.rig.unit.failures().size(), 0u);
}

TEST (PatchTree, RowPainting)
{
    PatchTreeRig t;
    t.rig.presets.setCurrentPatch (0);
    t.tree->currentPresetUpdated();
    // A strip near the right end of the row, away from the text and the edit mark, so only the
    // row's background is seen there.
    const juce::Rectangle<int> edge (190, 2, 8, 4);

    // Banks of three alternate between the two shades.
    for (int slot : {6, 7, 8})
        EXPECT_TRUE (areaIs (paintRow (*t.row (slot)), edge, juce::Colour (0xff2b2b2e))) << slot;
    for (int slot : {3, 4, 5, 299})
        EXPECT_TRUE (areaIs (paintRow (*t.row (slot)), edge, juce::Colour (0xff262629))) << slot;
    // The selected row is gold; a pending row brown.
    EXPECT_TRUE (areaIs (paintRow (*t.row (0)), edge, juce::Colour (0xffe4b262)));
    t.row (9)->setPendingSelect (true);
    EXPECT_TRUE (areaIs (paintRow (*t.row (9)), edge, juce::Colour (0xff504536)));

    // A name starting with 0xF7 shows nothing; another name shows.
    const juce::Rectangle<int> nameArea (45, 0, 140, 22);
    EXPECT_FALSE (areaIs (paintRow (*t.row (7)), nameArea, juce::Colour (0xff2b2b2e)));
    const std::uint8_t ended[] = {0xF7, 'A', 'B', 'C'};
    t.rig.presets.getPatch (7).setTextBytes (PatchRecord::name, ended, 4);
    // A name led by 0xF7 draws nothing, so the name area stays the bank shade.
    EXPECT_TRUE (areaIs (paintRow (*t.row (7)), nameArea, juce::Colour (0xff2b2b2e)));

    // The edit mark: only on the selected current patch while it is edited.
    const juce::Rectangle<int> mark (2, 0, 5, 22);
    const juce::Colour gold (0xffe4b262);
    // The selected row's background is gold, so the mark shows as the mark area no longer being
    // all gold. Row 1, selected but not current, stays all gold even while the current patch is
    // edited.
    EXPECT_TRUE (areaIs (paintRow (*t.row (0)), mark, gold));
    t.rig.presets.setCurrentPatchEdited (true);
    EXPECT_FALSE (areaIs (paintRow (*t.row (0)), mark, gold));
    t.row (1)->setSelected (true, false);
    EXPECT_TRUE (areaIs (paintRow (*t.row (1)), mark, gold));
}

TEST (PatchTree, PaintingSelectsTheCurrentPatchsRow)
{
    PatchTreeRig t;
    // Painting the current patch's row selects and highlights it again, even after the selection
    // was cleared.
    t.tree->getTreeView().clearSelectedItems();
    t.rig.presets.setCurrentPatch (20);
    paintRow (*t.row (20));
    EXPECT_TRUE (t.row (20)->isSelected());
    EXPECT_TRUE (t.row (20)->isHighlighted());
}

TEST (PatchTree, FilterByStyleAndText)
{
    PatchTreeRig t;
    // Slots 4, 17 and 30 alone get style 59, and filtering by that style leaves just their rows,
    // in slot order.
    styleOnly (t.rig.presets, {4, 17, 30}, 59);
    t.tree->rebuildPresetTree ({}, 59);
    std::vector<int> shown;
    for (auto* r : t.tree->getTreeView().patchRows())
        shown.push_back (r->getPatchIndex());
    EXPECT_EQ (shown, (std::vector<int>{4, 17, 30}));

    // The text filter keeps slot 29 and slots 290 to 299, in slot order.
    t.tree->rebuildPresetTree ("patch 29", -1);
    shown.clear();
    for (auto* r : t.tree->getTreeView().patchRows())
        shown.push_back (r->getPatchIndex());
    std::vector<int> expected{29};
    for (int i = 290; i < 300; ++i)
        expected.push_back (i);
    EXPECT_EQ (shown, expected);

    // A filter that matches nothing: keys, select-all and requests do nothing.
    t.tree->rebuildPresetTree ("no such patch", -1);
    EXPECT_TRUE (t.tree->getTreeView().patchRows().empty());
    t.tree->getTreeView().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    t.tree->getTreeView().keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
    t.tree->presetSelectRequested (5);
    t.rig.clock.advance (1000);
    EXPECT_TRUE (t.frames().empty()) << t.frameTexts().joinIntoString (" ");
}

TEST (PatchTree, SelectingAnUnloadedPatchRequestsItsDataWithResends)
{
    PatchTreeRig t;
    // The unit keeps silent, so the request is repeated.
    t.rig.unit.onRequest (CMD_PATCH_DATA, [] (const simunit::SimFrame&) {});
    auto* row = t.row (299);
    row->itemClicked (patchtest::mouseEvent (*t.tree, juce::ModifierKeys::leftButtonModifier));
    // A two-pixel move from press to release is within the click slack.
    t.tree->finishClick ({10, 10}, {12, 11});
    EXPECT_EQ (t.rig.presets.getCurrentPatch(), 299);

    // The current patch as two bytes, then the raw request as four nibbles.
    const auto frames = t.frames();
    std::vector<simunit::SimFrame> relevant;
    // Screen-lock frames are left out, so only the patch change and the data request are counted.
    for (const auto& f : frames)
        if (f.command != CMD_SCREEN_LOCK)
            relevant.push_back (f);
    ASSERT_EQ (relevant.size(), 2u) << t.frameTexts().joinIntoString (" ");
    EXPECT_EQ (relevant[0].command, CMD_CURRENT_PATCH);
    EXPECT_EQ (relevant[0].payload, (simunit::ByteVector{0x01, 0x2B}));
    EXPECT_EQ (relevant[1].command, CMD_PATCH_DATA);
    EXPECT_EQ (relevant[1].format, simunit::formatRaw);
    // 299 is 0x012B, and the raw request carries it as the nibbles 0, 1, 2 and 0xB.
    EXPECT_EQ (relevant[1].payload, (simunit::ByteVector{0, 1, 2, 0xB}));
    t.rig.clock.advance (MIDIMSGProcess::resendIntervalMs);
    EXPECT_EQ (t.count (CMD_PATCH_DATA), 2);
    EXPECT_EQ (t.rig.model.currentPatch, 299);
}

TEST (PatchTree, SelectingALoadedPatchSendsOnlyTheCurrentPatch)
{
    PatchTreeRig t;
    t.loadAll();
    testsupport::EventRecorder heard (t.rig.engine);
    t.row (30)->itemClicked (patchtest::mouseEvent (*t.tree, juce::ModifierKeys::leftButtonModifier));
    t.tree->finishClick ({0, 0}, {0, 0});
    // Patch 30 is loaded, so only the current patch goes out, 30 being 0x1e, with one
    // presetWillChange and one currentPresetUpdated.
    EXPECT_EQ (t.frameTexts(), juce::StringArray ({"00000000:001e"}));
    EXPECT_EQ (heard.count ("presetWillChange"), 1);
    EXPECT_EQ (heard.count ("currentPresetUpdated"), 1);
    EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({30}));
}

TEST (PatchTree, ClicksThatSelectNothing)
{
    struct Case
    {
        const char* what;
        int slot;
        juce::ModifierKeys mods;
        juce::Point<int> up;
    } cases[] = {
        {"the current patch", 0, juce::ModifierKeys::leftButtonModifier, {0, 0}},
        {"with Command",
         5,
         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier),
         {0, 0}},
        {"with Shift",
         5,
         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier),
         {0, 0}},
        {"moved across", 5, juce::ModifierKeys::leftButtonModifier, {10, 0}},
        {"moved down", 5, juce::ModifierKeys::leftButtonModifier, {0, 5}},
    };
    // A fresh rig for each case, so frames from one case cannot show in the next.
    for (const auto& c : cases)
    {
        PatchTreeRig t;
        t.loadAll();
        t.row (c.slot)->itemClicked (patchtest::mouseEvent (*t.tree, c.mods));
        t.tree->finishClick ({0, 0}, c.up);
        EXPECT_TRUE (t.frames().empty()) << c.what;
    }
    PatchTreeRig t;
    t.loadAll();
    t.row (5)->itemClicked (patchtest::mouseEvent (*t.tree, juce::ModifierKeys::leftButtonModifier));
    // A move of 9 across and 4 down still counts as a click, whereas 10 across or 5 down in the
    // cases above does not.
    t.tree->finishClick ({0, 0}, {9, 4});
    EXPECT_EQ (t.count (CMD_CURRENT_PATCH), 1) << "within the slack";
}

TEST (PatchTree, ArrowKeysMoveTheHighlightAndSelectOnce)
{
    PatchTreeRig t;
    t.loadAll();
    t.rig.presets.setCurrentPatch (2);
    t.tree->currentPresetUpdated();
    auto& tree = t.tree->getTreeView();
    const juce::KeyPress up (juce::KeyPress::upKey);

    for (int i = 0; i < 5; ++i)
    {
        // An accepted key is expected to return false.
        EXPECT_FALSE (tree.keyPressed (up));
        // A key within 50 ms of an accepted one is passed over.
        t.rig.clock.advance (20);
        tree.keyPressed (up);
        // Each pass takes 60 ms: an accepted key, one ignored 20 ms later, then 40 ms more. Five
        // ups from patch 2 stop the pending step at -2, on row 0.
        t.rig.clock.advance (40);
    }
    EXPECT_EQ (tree.getPendingStep(), -2);
    EXPECT_TRUE (t.row (0)->isPendingSelect());
    EXPECT_FALSE (t.row (1)->isPendingSelect());
    // 800 ms after the last accepted key, one patch change.
    t.rig.clock.advance (800 - 60 - 1);
    EXPECT_EQ (t.count (CMD_CURRENT_PATCH), 0);
    t.rig.clock.advance (1);
    EXPECT_EQ (t.frameTexts(), juce::StringArray ({"00000000:0000"}));
    EXPECT_EQ (t.rig.presets.getCurrentPatch(), 0);
    EXPECT_EQ (tree.getPendingStep(), 0);
    t.rig.clock.advance (2000);
    EXPECT_EQ (t.count (CMD_CURRENT_PATCH), 1);

    // Down from the last row stays there.
    t.rig.presets.setCurrentPatch (299);
    t.tree->currentPresetUpdated();
    t.rig.clock.advance (100);
    // From the last row a down key leaves no pending step, and no frame follows.
    tree.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (tree.getPendingStep(), 0);
    t.rig.clock.advance (1000);
    EXPECT_EQ (t.count (CMD_CURRENT_PATCH), 1);
}

TEST (PatchTree, CommandASelectsEveryRow)
{
    PatchTreeRig t;
    auto& tree = t.tree->getTreeView();
    tree.keyPressed (juce::KeyPress (
        'a', juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier), 'A'));
    // Command with Shift and A leaves just the current row selected. Command with A alone selects
    // all 300.
    EXPECT_EQ (tree.getNumSelectedItems(), 1);
    t.rig.clock.advance (100);
    tree.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'));
    EXPECT_EQ (tree.getNumSelectedItems(), 300);
    EXPECT_EQ (t.tree->getSelectedPresetRows().size(), 300);
}

TEST (PatchTree, PreviousAndNextMoveOneVisibleRow)
{
    PatchTreeRig t;
    t.loadAll();
    styleOnly (t.rig.presets, {4, 17, 30}, 59);
    t.rig.presets.setCurrentPatch (4);
    t.tree->rebuildPresetTree ({}, 59);
    EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({4}));

    // A request below the current slot moves to the visible row above it, and a request above
    // moves to the visible row below. From 4, the first of the rows 4, 17 and 30, a move up sends
    // nothing, while 5 moves to 17 (0x11) and 16 from 17 moves back to 4.
    t.tree->presetSelectRequested (3); // already on the first visible row
    EXPECT_TRUE (t.frames().empty());
    t.tree->presetSelectRequested (5);
    EXPECT_EQ (t.frameTexts(), juce::StringArray ({"00000000:0011"}));
    EXPECT_EQ (t.rig.presets.getCurrentPatch(), 17);
    t.tree->presetSelectRequested (16);
    EXPECT_EQ (t.rig.presets.getCurrentPatch(), 4);
}

TEST (PatchTree, MenuOfARowFollowsTheSinglePatchRule)
{
    PatchTreeRig t;
    const juce::StringArray plain{"Import", "Export", "Catalog", "Clear"};
    const juce::StringArray full{"Import", "Export", "Catalog", "Rename", "Copy", "Paste", "Clear"};

    // Only the current patch's row gets Rename, Copy and Paste. Paste is disabled and grey while
    // nothing has been copied, Clear is red, and Rename has ID 3.
    EXPECT_EQ (topLevelTexts (t.row (5)->buildPatchMenu()), plain);
    const auto currentMenu = t.row (0)->buildPatchMenu();
    EXPECT_EQ (topLevelTexts (currentMenu), full);
    const auto* paste = findItem (currentMenu, "Paste");
    ASSERT_NE (paste, nullptr);
    EXPECT_FALSE (paste->isEnabled);
    EXPECT_EQ (paste->colour, juce::Colour (0xff808080));
    EXPECT_EQ (findItem (currentMenu, "Clear")->colour, juce::Colour (0xffe04949));
    EXPECT_EQ (findItem (currentMenu, "Rename")->itemID, 3);

    // The catalogue: the style names from the unit, numbered from entry 10.
    const auto* catalog = findItem (currentMenu, "Catalog");
    ASSERT_NE (catalog, nullptr);
    ASSERT_NE (catalog->subMenu, nullptr);
    std::map<int, juce::String> entries;
    for (juce::PopupMenu::MenuItemIterator it (*catalog->subMenu); it.next();)
        entries[it.getItem().itemID] = it.getItem().text;
    // Each style's ID is its number plus 7. Styles 0 to 9 show their bare name; from style 10 the
    // name is led by a two-digit count starting at 01, so style 59 shows "50 - ".
    EXPECT_EQ (entries.size(), 60u);
    EXPECT_EQ (entries[9 + 7], "Sty 9");
    EXPECT_EQ (entries[10 + 7], "01 - Sty 10");
    EXPECT_EQ (entries[59 + 7], "50 - Style59xyz");

    t.tree->getClipboard().copy (12);
    EXPECT_TRUE (findItem (t.row (0)->buildPatchMenu(), "Paste")->isEnabled);

    // A second selected row takes the single-patch entries away.
    t.row (1)->setSelected (true, false);
    EXPECT_EQ (topLevelTexts (t.row (0)->buildPatchMenu()), plain);
    // With the current patch filtered out any single row has them.
    styleOnly (t.rig.presets, {4, 17}, 59);
    t.tree->rebuildPresetTree ({}, 59);
    t.row (17)->setSelected (true, true);
    EXPECT_EQ (topLevelTexts (t.row (17)->buildPatchMenu()), full);
}

TEST (PatchTree, MenuChoiceReachesTheHandlerWhileTheTreeExists)
{
    PatchTreeRig t;
    std::vector<std::pair<int, int>> choices;
    t.tree->setMenuHandler ([&choices] (int result, int slot) { choices.emplace_back (result, slot); });
    // The callback passes the result and the slot to the handler, including a result of 0.
    presetMenuCallback (4, t.tree.get(), 12);
    presetMenuCallback (0, t.tree.get(), 7);
    EXPECT_EQ (choices, (std::vector<std::pair<int, int>>{{4, 12}, {0, 7}}));

    juce::Component::SafePointer<ZDPresetTreeView> gone (t.tree.get());
    t.tree.reset();
    // Once the tree is gone the SafePointer is null, and the choice reaches no handler.
    presetMenuCallback (5, gone, 3);
    EXPECT_EQ (choices.size(), 2u);
}

TEST (PatchTree, DoubleClickOpensOneInformationRow)
{
    PatchTreeRig t;
    const auto left = patchtest::mouseEvent (*t.tree, juce::ModifierKeys::leftButtonModifier);
    // A left double-click toggles the row's information row and closes any other, so at most one
    // is open.
    t.row (10)->itemDoubleClicked (left);
    EXPECT_TRUE (t.row (10)->isOpen());
    t.row (20)->itemDoubleClicked (left);
    EXPECT_FALSE (t.row (10)->isOpen());
    EXPECT_TRUE (t.row (20)->isOpen());
    EXPECT_EQ (t.tree->getTreeView().getNumRowsInTree(), 301);
    t.row (20)->itemDoubleClicked (left);
    EXPECT_FALSE (t.row (20)->isOpen());
    // The right button only opens, leaving other rows alone.
    const auto right = patchtest::mouseEvent (*t.tree, juce::ModifierKeys::rightButtonModifier);
    t.row (10)->itemDoubleClicked (left);
    t.row (30)->itemDoubleClicked (right);
    EXPECT_TRUE (t.row (10)->isOpen());
    EXPECT_TRUE (t.row (30)->isOpen());
}

TEST (PatchTree, RowsAreDraggedOnlySelectedAndUnfiltered)
{
    PatchTreeRig t;
    // An unselected row gives no drag description. Asking a selected row for one closes it if it
    // is open, and an active filter blocks the drag.
    EXPECT_TRUE (t.row (5)->getDragSourceDescription().isVoid());
    t.row (5)->setSelected (true, false);
    t.row (5)->setOpen (true);
    EXPECT_FALSE (t.row (5)->getDragSourceDescription().isVoid());
    EXPECT_FALSE (t.row (5)->isOpen());
    t.tree->setFilterActive (true);
    EXPECT_TRUE (t.row (5)->getDragSourceDescription().isVoid());
}

TEST (PatchTree, ANameChangeRepaintsOnlyItsRow)
{
    PatchTreeRig t;
    t.rig.presets.setCurrentPatch (2);
    t.tree->currentPresetUpdated();
    t.deliver();
    // Edits through PatchEdits share the rig's engine, presets, globals and requests, so its
    // rename reaches the tree like any other change.
    PatchEdits edits{t.rig.engine, t.rig.presets, t.rig.globals, t.rig.link.requests};

    // A name from the unit.
    EXPECT_EQ (rowsRepaintedBy (t,
                                [&] {
                                    // The unit names slot 5 with the two slot bytes, then the name
                                    // ending in a zero byte.
                                    t.rig.modelUnit.send ({CMD_PATCH_NAME, {0x00, 0x05, 'N', 'e', 'w', 0}});
                                }),
               std::vector<int> ({5}));
    EXPECT_EQ (t.rig.presets.getPatch (5).getName(), "New");
    // The current patch renamed here.
    EXPECT_EQ (rowsRepaintedBy (t, [&] { edits.renameCurrent ("Lead", PatchEdits::Notice::now); }),
               std::vector<int> ({2}));
    // A swap on the unit changes two rows.
    EXPECT_EQ (rowsRepaintedBy (t, [&] { t.rig.modelUnit.swapPatches (3, 8); }), std::vector<int> ({3, 8}));
    // The whole list changed: the selected rows, as before.
    EXPECT_EQ (rowsRepaintedBy (t,
                                [&]
                                {
                                    // A whole-list change gives no single slot, so the selected
                                    // rows repaint, here only row 2.
                                    EngineTestAccess::broadcast<&MIDIListener::presetListItemChanged> (
                                        t.rig.engine, PresetListChange::patchesMoved, (short)0);
                                }),
               std::vector<int> ({2}));
    EXPECT_EQ (t.rig.unit.failures().size(), 0u);
}

namespace
{
// A host of its own for the rows: it writes down what they ask and tell.
struct LoggingRowHost : PatchRowHost
{
    // Serves rows without a patch list. Each ask is answered from its own members, and each tell
    // is written to log, some with the first menu item's text.
    const PresetManager& patchStore() const override { return presets; }
    std::vector<ZDValueTreeItem*> visiblePatchRows() const override
    {
        // Walks every shown row of the bare TreeView and keeps the patch rows, skipping other
        // items and the root row.
        std::vector<ZDValueTreeItem*> rows;
        for (int i = 0; i < tree.getNumRowsInTree(); ++i)
            if (auto* row = dynamic_cast<ZDValueTreeItem*> (tree.getItemOnRow (i)); row != nullptr && !row->isRootRow())
                rows.push_back (row);
        return rows;
    }
    bool isFilterActive() const override { return filterActive; }
    bool holdsCopy() const override { return false; }
    void patchRowsBuilt() override { log.add ("built"); }
    void rowClicked (int patch) override { log.add ("clicked " + juce::String (patch)); }
    void closeAllRows() override { log.add ("close all"); }
    PopupMenuLookAndFeel& rowMenuLook() override { return look; }
    void showRowMenu (juce::PopupMenu menu, juce::Point<int>, int patch) override
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        log.add ("menu " + juce::String (patch) + (it.next() ? " " + it.getItem().text : juce::String()));
    }
    void rowsDropped (const juce::Array<juce::ValueTree>&, const juce::Array<int>& slots, const juce::ValueTree&,
                      int target) override
    {
        log.add ("rows " + juce::String (slots.size()) + " to " + juce::String (target));
    }
    void filesDroppedOnSlot (int target, const juce::Array<juce::File>& files) override
    {
        log.add ("files " + juce::String (files.size()) + " to " + juce::String (target));
    }
    std::unique_ptr<juce::Component> makeInformationView (int patch, PopupMenuLookAndFeel*) override
    {
        log.add ("information " + juce::String (patch));
        // Returning null lets the test check that the information row falls back to an empty
        // component.
        return nullptr;
    }

    PresetManager presets;
    PopupMenuLookAndFeel look;
    juce::TreeView tree;
    bool filterActive = false;
    juce::StringArray log;
};
} // namespace

TEST (PatchTree, RowsAskAndTellOnlyTheirHost)
{
    LoggingRowHost host;
    juce::ValueTree root ("Item");
    for (int i = 0; i < PresetManager::numPatches; ++i)
    {
        juce::ValueTree patch ("Item");
        patch.setProperty ("name", "patch" + juce::String (i), nullptr);
        patch.appendChild (juce::ValueTree ("Item"), nullptr);
        root.appendChild (patch, nullptr);
    }
    // Building the root row tells the host its rows were built, before the tree even holds it.
    ZDValueTreeItem rootRow (root, host, true, 0, {}, -1);
    EXPECT_EQ (host.log, juce::StringArray ("built"));
    host.tree.setRootItem (&rootRow);
    ASSERT_EQ (host.visiblePatchRows().size(), 300u);
    // Rows are built open; the patch list closes them when it hears they
    // were built.
    for (auto* r : host.visiblePatchRows())
        r->setOpen (false);
    host.log.clear();

    auto* row = host.visiblePatchRows()[7];
    juce::Component target;
    row->itemClicked (patchtest::mouseEvent (target, juce::ModifierKeys::leftButtonModifier));
    // A right click closes the rows before the menu opens.
    row->itemClicked (patchtest::mouseEvent (target, juce::ModifierKeys::rightButtonModifier));
    row->filesDropped ({"/tmp/one.prst", "/tmp/two.prst"}, 0);
    row->setSelected (true, true);
    // With the row selected, the drop passes one slot, and both drops target slot 7.
    row->itemDropped (juce::DragAndDropTarget::SourceDetails ({}, nullptr, {}), 0);
    EXPECT_EQ (host.log,
               juce::StringArray ({"clicked 7", "close all", "menu 7 Import", "files 2 to 7", "rows 1 to 7"}));

    // The information row's view comes from the host; without one the row
    // shows an empty component.
    host.log.clear();
    row->setOpen (true);
    auto* info = row->getSubItem (0);
    ASSERT_NE (info, nullptr);
    // The information row still makes a component when the host returns none.
    EXPECT_NE (info->createItemComponent(), nullptr);
    EXPECT_EQ (host.log, juce::StringArray ("information 7"));

    // A filter in the host keeps the selected row from being dragged.
    EXPECT_FALSE (row->getDragSourceDescription().isVoid());
    host.filterActive = true;
    EXPECT_TRUE (row->getDragSourceDescription().isVoid());
    // rootRow is destroyed before host and its tree, so the root is detached first to keep the
    // tree from holding a deleted item.
    host.tree.setRootItem (nullptr);
}
