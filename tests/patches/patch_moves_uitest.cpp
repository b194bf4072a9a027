/*
 * Drops rows and files onto the patch tree through its drag-and-drop entry points and checks what
 * reaches the simulated unit and the store. dropPoint turns a kind of drop and a slot into a
 * pointer position inside the tree, opening a row's information row first when the drop targets
 * it; dropRows selects rows and calls itemDropped at that point. Each case builds a fresh
 * PatchTreeRig and captures the frames before delivering them to the unit. It then compares the
 * unit's moves and swaps, the current patch, the clipboard's copy source and the store with the
 * expected values. FileDropRecorder hears which slot a file drop targets.
 */
#include "patches/PatchTreeRig.h"

using patchtest::PatchTreeRig;

namespace
{
enum class Drop
{
    beforeRow, // the upper quarter of the row: between it and the one above
    ontoRow,   // the middle of the row
    belowLast, // under the last row
    infoUpper, // the upper half of the row's open information row
    infoLower  // the lower half of it
};

// A point in the tree where the pointer would let go for the drop.
juce::Point<int> dropPoint (PatchTreeRig& t, Drop drop, int slot)
{
    auto& tree = t.tree->getTreeView();
    if (drop == Drop::belowLast)
    {
        const auto rows = tree.patchRows();
        // Five pixels under the bottom of the last patch row, in tree coordinates, at x 50 like
        // every other drop point.
        return {50, rows.back()->getItemPosition (true).getBottom() + 5};
    }
    auto* row = t.row (slot);
    if (drop == Drop::infoUpper || drop == Drop::infoLower)
    {
        row->setOpen (true);
        // The rows are laid out again on the message loop.
        testsupport::pumpMessages (20);
        // The information row is the open row's first sub-item. A point five pixels inside its top
        // or bottom picks the upper or lower half.
        const auto info = row->getSubItem (0)->getItemPosition (true);
        return {50, drop == Drop::infoUpper ? info.getY() + 5 : info.getBottom() - 5};
    }
    const auto area = row->getItemPosition (true);
    // Two pixels below the top falls in the row's upper quarter, and the centre falls in its
    // middle band.
    return {50, drop == Drop::beforeRow ? area.getY() + 2 : area.getCentreY()};
}

void dropRows (PatchTreeRig& t, std::initializer_list<int> selected, Drop drop, int slot)
{
    auto& tree = t.tree->getTreeView();
    tree.clearSelectedItems();
    for (int s : selected)
        t.row (s)->setSelected (true, false);
    const auto at = dropPoint (t, drop, slot);
    // The drag carries the description "patchRows" with the tree itself as the source, so the rows
    // it moves are the ones selected above.
    tree.itemDropped (juce::DragAndDropTarget::SourceDetails ("patchRows", &tree, at));
}

struct LockWatch
{
    // The unit's screen was locked by the first frame and unlocked by the last.
    static void expectLockedAround (const std::vector<simunit::SimFrame>& frames)
    {
        // Fewer than two frames cannot show both a lock and an unlock, so the check stops there.
        ASSERT_GE (frames.size(), 2u);
        EXPECT_EQ (frames.front().command, CMD_SCREEN_LOCK);
        EXPECT_EQ (frames.front().payload.at (1), 1);
        EXPECT_EQ (frames.back().command, CMD_SCREEN_LOCK);
        EXPECT_EQ (frames.back().payload.at (1), 0);
    }
};

struct FileDropRecorder : ViewListener
{
    // Registers itself on construction and unregisters on destruction, so it must not outlive the
    // events it listens to.
    explicit FileDropRecorder (ViewEvents& e) : events (e) { events.addListener (this); }
    ~FileDropRecorder() override { events.removeListener (this); }
    // Only the slot is recorded; the dropped files are ignored.
    void presetFilesDropped (int slot, juce::Array<juce::File>) override { targets.push_back (slot); }
    ViewEvents& events;
    std::vector<int> targets;
};
} // namespace

// The worked moves, dropped through the tree: the unit receives exactly
// these moves and swaps, and afterwards its patches, current patch and the
// store agree slot by slot.
TEST (PatchMoves, DroppedRowsMoveThePatchesOnTheUnitAndInTheStore)
{
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case
    {
        const char* what;
        std::initializer_list<int> selected;
        // current is the patch selected before the drop, and copy is a slot put on the clipboard,
        // or -1 for none.
        int current, copy;
        Drop drop;
        int slot;
        Pairs moves, swaps;
        int currentAfter, copyAfter;
        // Holds how many current-patch frames the drop must send, which varies with whether the
        // current patch moved.
        int currentPatchFrames;
    } cases[] = {
        {"7, 8 up to 2", {7, 8}, 0, -1, Drop::beforeRow, 2, {{8, 2}, {8, 2}}, {}, 0, -1, 1},
        {"7, 8 up to 2 with 8 current", {7, 8}, 8, -1, Drop::beforeRow, 2, {{7, 2}, {8, 3}}, {}, 3, -1, 0},
        {"2, 3 down to 8 with 3 current", {2, 3}, 3, -1, Drop::beforeRow, 8, {{2, 7}, {2, 7}}, {}, 7, -1, 0},
        {"1 and 8 around 5", {1, 8}, 0, -1, Drop::beforeRow, 5, {{1, 4}, {8, 5}}, {}, 0, -1, 2},
        {"10 at 11", {10}, 0, -1, Drop::beforeRow, 11, {{10, 10}}, {}, 0, -1, 1},
        {"12 onto 40", {12}, 0, 40, Drop::ontoRow, 40, {}, {{12, 40}}, 40, 12, 0},
        {"5..12 to the top with 12 copied",
         {5, 6, 7, 8, 9, 10, 11, 12},
         0,
         12,
         Drop::beforeRow,
         0,
         Pairs (8, {12, 0}),
         {},
         8,
         7,
         1},
        {"3 below the last row", {3}, 3, -1, Drop::belowLast, 0, {{3, 299}}, {}, 299, -1, 0},
        {"12 onto the information row of 40", {12}, 0, -1, Drop::infoLower, 40, {}, {{12, 40}}, 40, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PatchTreeRig t;
        // The tree is made tall so that the rows used by the drops lie inside its bounds.
        t.tree->setSize (220, 9000);
        t.rig.presets.setCurrentPatch (c.current);
        // The store and the unit's model get the same current patch, so they agree before the
        // drop.
        t.rig.model.currentPatch = c.current;
        if (c.copy != -1)
            t.tree->getClipboard().copy (c.copy);
        // The current patch's name is taken before the drop so it can be found at its new slot
        // afterwards.
        const auto before = t.rig.presets.getPatch (c.current).getName();
        testsupport::EventRecorder heard (t.rig.engine);
        ASSERT_FALSE (t.rig.engine.screenLocked());

        dropRows (t, c.selected, c.drop, c.slot);
        // Frames are taken before delivery, so the first lock frame and the last unlock frame are
        // both in this list, and the unit is not locked yet.
        const auto sent = t.frames();
        const auto duringMove = heard.events;
        EXPECT_FALSE (t.rig.unit.screenLocked);
        t.deliver();

        // The expected pairs follow a move that takes the patch at the first slot to the second
        // while the slots between shift by one. For 7 and 8 up to 2, moving 8 to 2 puts the old 7
        // at 8, and moving 8 to 2 again leaves 7 at 2 and 8 at 3.
        EXPECT_EQ (t.rig.modelUnit.hostMoves, c.moves);
        EXPECT_EQ (t.rig.modelUnit.hostSwaps, c.swaps);
        EXPECT_EQ (t.count (CMD_CURRENT_PATCH), c.currentPatchFrames);
        EXPECT_EQ (t.rig.presets.getCurrentPatch(), c.currentAfter);
        EXPECT_EQ (t.tree->getClipboard().copySource(), c.copyAfter);
        t.expectStoreMatchesUnit();
        if (c.swaps.empty())
        {
            EXPECT_EQ (t.rig.presets.getPatch (c.currentAfter).getName(), before) << "the current patch kept";
        }
        LockWatch::expectLockedAround (sent);

        // Several rows: the shell's "Updating..." window, closed by the
        // unit's answer to the current-patch query.
        const bool several = c.selected.size() > 1;
        EXPECT_EQ (t.count (CMD_QUERY_CURRENT_PATCH), several ? 1 : 0);
        EXPECT_EQ (duringMove.contains ("dataRequestStateChanged 1 [Updating...] [Processing patch data. This may take "
                                        "a long time if processing mass data. Thank you for your patience. ]"),
                   several);
        EXPECT_EQ (heard.count ("dataRequestStateChanged"), several ? 2 : 0);
        EXPECT_TRUE (duringMove.contains ("presetListItemChanged 1 0"));
        // currentPresetUpdated is heard when the drop only moves patches and not when it swaps
        // them.
        EXPECT_EQ (duringMove.contains ("currentPresetUpdated"), c.swaps.empty());
        // The tree selects the current patch's row alone.
        EXPECT_EQ (t.tree->getSelectedPresetRows(), juce::Array<int> ({c.currentAfter}));
        EXPECT_TRUE (t.rig.unit.failures().empty());
    }
}

TEST (PatchMoves, DropsThatMoveNothingStillUnlock)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> selected;
        Drop drop;
        int slot;
    } cases[] = {
        {"on the first selected slot", {4, 9}, Drop::beforeRow, 4},
        {"several rows onto one", {4, 9}, Drop::ontoRow, 20},
        {"a row onto itself", {4}, Drop::ontoRow, 4},
    };
    // A drop on the first selected slot, several rows dropped onto one, and a row dropped onto
    // itself each leave every patch in place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PatchTreeRig t;
        t.tree->setSize (220, 9000);
        dropRows (t, c.selected, c.drop, c.slot);
        const auto frames = t.frames();
        // The only frames are the lock and the unlock, so a drop that moves nothing still releases
        // the unit's screen.
        ASSERT_EQ (frames.size(), 2u) << t.frameTexts().joinIntoString (" ");
        LockWatch::expectLockedAround (frames);
        t.deliver();
        t.expectStoreMatchesUnit();
    }
}

// A drop on an open row's information row targets that patch row, and files
// dropped between filtered rows target the visible row below the pointer.
TEST (PatchMoves, FileDropTargets)
{
    struct Case
    {
        const char* what;
        bool filtered;
        Drop drop;
        int slot;
        int target;
    } cases[] = {
        {"onto row 40", false, Drop::ontoRow, 40, 40},
        {"information row of 40, upper half", false, Drop::infoUpper, 40, 40},
        {"information row of 40, lower half", false, Drop::infoLower, 40, 40},
        {"information row of slot 0, lower half", false, Drop::infoLower, 0, 0},
        {"between 7 and 8", false, Drop::beforeRow, 8, 8},
        {"above the first row", false, Drop::beforeRow, 0, 0},
        {"below the last row", false, Drop::belowLast, 0, 300},
        {"filtered: between 17 and 30", true, Drop::beforeRow, 30, 30},
        {"filtered: above the first row", true, Drop::beforeRow, 4, 4},
        {"filtered: below the last row", true, Drop::belowLast, 0, 31},
        {"filtered: onto 17", true, Drop::ontoRow, 17, 17},
        {"filtered: information row of 17", true, Drop::infoLower, 17, 17},
    };
    // Below the last row gives the slot after the last visible row: 300 after 299 unfiltered, and
    // 31 after 30 when filtered.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PatchTreeRig t;
        t.tree->setSize (220, 9000);
        if (c.filtered)
        {
            // Only patches 4, 17 and 30 get style 59, so filtering on style 59 leaves exactly
            // three rows.
            for (int i = 0; i < PresetManager::numPatches; ++i)
                t.rig.presets.getPatch (i).set (PatchRecord::style, i == 4 || i == 17 || i == 30 ? 59 : 0);
            t.tree->setFilterActive (true);
            t.tree->rebuildPresetTree ({}, 59);
        }
        FileDropRecorder heard (t.viewEvents);
        const auto at = dropPoint (t, c.drop, c.slot);
        // Two files dropped together still report a single target slot.
        t.tree->getTreeView().filesDropped ({"/tmp/one.prst", "/tmp/two.prst"}, at.x, at.y);
        EXPECT_EQ (heard.targets, std::vector<int> ({c.target}));
        // A file drop sends no frame to the unit; it only reports the target through the view
        // events.
        EXPECT_TRUE (t.frames().empty());
    }
}
