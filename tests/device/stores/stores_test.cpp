/*
 * Checks the patch store and the user IR name store on their own, with no link. PresetManager
 * keeps numPatches stored patches, numStyles style names, an edit buffer, and current and
 * requested indexes. Tests cover how out-of-range indexes are clamped or refused, how whole
 * records move and swap, where downloaded data lands, and that a reset clears every write.
 * ZDIRManager keeps fixed-size names for slots 30 to 79 with numbered defaults. The helpers tag
 * each stored patch's volume with its index, so rearrangements read back as lists of original
 * indexes.
 */
#include "device/stores/PresetManager.h"
#include "device/stores/ZDGlobalManager.h"
#include "device/stores/ZDIRManager.h"
#include "support/TestSupport.h"

#include <functional>

namespace
{
// Tags each stored patch with its original index in its volume field.
void tagPatches (PresetManager& store)
{
    for (int i = 0; i < PresetManager::numPatches; ++i)
        store.getPatch (i).set (PatchRecord::volume, i);
}

// Reads the tag at each position, giving the original index of the patch that now lives there.
std::vector<int> tagsAt (const PresetManager& store, const std::vector<int>& positions)
{
    std::vector<int> tags;
    for (auto pos : positions)
        tags.push_back (store.getPatch (pos).get (PatchRecord::volume));
    return tags;
}
} // namespace

// A new store holds only default records: the same as a default PatchRecord for every patch and
// the edit buffer, empty style names, current patch 0, the firmware string "1.0.0", and neither
// flag set.
TEST (PresetManager, StartsEmptyWithNothingCopied)
{
    PresetManager store;
    const PatchRecord zero;
    for (int i = 0; i < PresetManager::numPatches; ++i)
        ASSERT_EQ (store.getPatch (i), zero);
    EXPECT_EQ (store.getEditBuffer(), zero);
    for (int i = 0; i < PresetManager::numStyles; ++i)
        EXPECT_EQ (store.getStyleName (i), "");
    EXPECT_EQ (store.getCurrentPatch(), 0);
    EXPECT_EQ (store.getFirmwareVersion(), "1.0.0");
    EXPECT_FALSE (store.isCurrentPatchEdited() || store.hasFactoryResetOccurred());
}

TEST (PresetManager, GetPatchClampsAndFindPatchRefuses)
{
    PresetManager store;
    // getPatch clamps any index into 0..299 and always returns a record, while findPatch returns
    // null outside the range. Styles run from 0 to 59, and an out-of-range style name reads as
    // empty.
    EXPECT_EQ (&store.getPatch (-5), &store.getPatch (0));
    EXPECT_EQ (&store.getPatch (300), &store.getPatch (299));
    EXPECT_EQ (store.findPatch (-1), nullptr);
    EXPECT_EQ (store.findPatch (300), nullptr);
    EXPECT_EQ (store.findPatch (299), &store.getPatch (299));
    EXPECT_EQ (store.findStyle (60), nullptr);
    EXPECT_EQ (store.findStyle (-1), nullptr);
    ASSERT_NE (store.findStyle (59), nullptr);
    store.findStyle (59)->setName ("Rock");
    EXPECT_EQ (store.getStyleName (59), "Rock");
    EXPECT_EQ (store.getStyleName (60), "");
}

TEST (PresetManager, CurrentPatchStaysAnIndexOfTheStore)
{
    PresetManager store;
    store.getPatch (7).setText (PatchRecord::name, "Seven");
    store.getPatch (7).setDataLoaded (true);

    // Making patch 7 current copies its whole record, name and loaded mark included, into the edit
    // buffer.
    EXPECT_TRUE (store.makeCurrent (7));
    EXPECT_EQ (store.getCurrentPatch(), 7);
    EXPECT_EQ (store.getEditBuffer(), store.getPatch (7));

    const PatchRecord buffer = store.getEditBuffer();
    // Negative, just-past-end and far-past-end indexes are each refused by all three setters, and
    // neither the current index nor the buffer changes.
    for (int bad : {-1, 300, 65535})
    {
        EXPECT_FALSE (store.makeCurrent (bad));
        EXPECT_FALSE (store.setCurrentPatch (bad));
        EXPECT_FALSE (store.saveEditBufferAs (bad));
    }
    EXPECT_EQ (store.getCurrentPatch(), 7);
    EXPECT_EQ (store.getEditBuffer(), buffer);

    store.getEditBuffer().setText (PatchRecord::name, "Edited");
    // Saving copies the buffer into patch 12, marks it loaded and makes 12 current; the old
    // current patch 7 keeps its own name.
    EXPECT_TRUE (store.saveEditBufferAs (12));
    EXPECT_EQ (store.getCurrentPatch(), 12);
    EXPECT_EQ (store.getPatch (12).getName(), "Edited");
    EXPECT_TRUE (store.getPatch (12).isDataLoaded());
    EXPECT_EQ (store.getPatch (7).getName(), "Seven");
}

TEST (PresetManager, MoveAndSwapRearrangeWholeRecords)
{
    struct Case
    {
        int from, to;
        bool moved;
        std::vector<int> positions;
        std::vector<int> tags;
    };
    // Worked case: moving 10 to 400 clamps the target to 299, so 11 to 299 shift down one place
    // and 10 lands last. A move onto itself reports false. Sources 300 and -1 are refused and
    // change nothing.
    const Case cases[] = {
        {2, 5, true, {1, 2, 3, 4, 5, 6}, {1, 3, 4, 5, 2, 6}},
        {5, 2, true, {1, 2, 3, 4, 5, 6}, {1, 5, 2, 3, 4, 6}},
        {7, 7, false, {6, 7, 8}, {6, 7, 8}},
        {10, 400, true, {9, 10, 298, 299}, {9, 11, 299, 10}},
        {300, 2, false, {2, 299}, {2, 299}},
        {-1, 2, false, {0, 2}, {0, 2}},
    };
    for (const auto& c : cases)
    {
        PresetManager store;
        tagPatches (store);
        // Marks the source loaded before the move; -1 is passed as 0, since getPatch would clamp
        // it to 0 anyway.
        store.getPatch (c.from < 0 ? 0 : c.from).setDataLoaded (true);
        EXPECT_EQ (store.movePatch (c.from, c.to), c.moved) << c.from << " -> " << c.to;
        EXPECT_EQ (tagsAt (store, c.positions), c.tags) << c.from << " -> " << c.to;
    }

    // The loaded mark travels with its patch.
    PresetManager store;
    tagPatches (store);
    store.getPatch (3).setDataLoaded (true);
    // Swapping exchanges whole records, so the tags and the loaded mark go together.
    EXPECT_TRUE (store.swapPatches (3, 8));
    EXPECT_EQ (tagsAt (store, {3, 8}), (std::vector<int>{8, 3}));
    EXPECT_TRUE (store.getPatch (8).isDataLoaded());
    EXPECT_FALSE (store.getPatch (3).isDataLoaded());
    // A swap with either index out of range is refused; the check after it shows positions 3, 0
    // and 299 unchanged by those calls.
    EXPECT_FALSE (store.swapPatches (3, 300));
    EXPECT_FALSE (store.swapPatches (-1, 3));
    EXPECT_EQ (tagsAt (store, {3, 299, 0}), (std::vector<int>{8, 299, 0}));
}

TEST (PresetManager, MarkAllNotLoadedLeavesTheEditBuffer)
{
    PresetManager store;
    for (int i : {0, 150, 299})
        store.getPatch (i).setDataLoaded (true);
    store.getEditBuffer().setDataLoaded (true);
    // Clears the mark on every stored patch but leaves the edit buffer's mark set.
    store.markAllNotLoaded();
    for (int i = 0; i < PresetManager::numPatches; ++i)
        ASSERT_FALSE (store.getPatch (i).isDataLoaded());
    EXPECT_TRUE (store.getEditBuffer().isDataLoaded());
}

// A reset clears only what was handed out for writing, so every road that
// writes a stored patch must be one the reset sees.
TEST (PresetManager, ResetClearsWhatEveryWritingRoadChanged)
{
    // Each road writes a different patch through a different accessor. "getPatch clamped" writes
    // 299 through index 1000, receiveTarget with a request in place writes patch 123, and
    // completePatchDownload marks patch 200 loaded.
    const std::pair<const char*, std::function<void (PresetManager&)>> roads[] = {
        {"getPatch", [] (PresetManager& s) { s.getPatch (17).set (PatchRecord::volume, 5); }},
        {"getPatch clamped", [] (PresetManager& s) { s.getPatch (1000).set (PatchRecord::volume, 5); }},
        {"findPatch", [] (PresetManager& s) { s.findPatch (42)->set (PatchRecord::volume, 6); }},
        {"saveEditBufferAs",
         [] (PresetManager& s)
         {
             s.getEditBuffer().set (PatchRecord::volume, 7);
             s.saveEditBufferAs (99);
         }},
        {"receiveTarget",
         [] (PresetManager& s)
         {
             s.setRequestedPatch (123);
             s.receiveTarget (true, true).set (PatchRecord::volume, 8);
         }},
        {"completePatchDownload",
         [] (PresetManager& s)
         {
             s.setRequestedPatch (200);
             s.completePatchDownload();
         }},
        {"every patch", [] (PresetManager& s) { tagPatches (s); }},
    };
    // Each road alone, and each with a move and a swap carrying its change on.
    for (const bool rearranged : {false, true})
        for (const auto& [name, write] : roads)
        {
            PresetManager store;
            // A reset that went before must not hide later writes.
            store.reset();
            write (store);
            if (rearranged)
            {
                // The move and swap carry the records written at 17 and 42 to new places, and
                // markAllNotLoaded touches every patch, so the reset must still find them.
                EXPECT_TRUE (store.movePatch (17, 260));
                EXPECT_TRUE (store.swapPatches (42, 280));
                store.markAllNotLoaded();
            }
            store.reset();
            // Reading through a const reference uses the const accessors, so the check does not
            // itself hand out any record for writing.
            const PresetManager& read = store;
            const PatchRecord blank;
            for (int i = 0; i < PresetManager::numPatches; ++i)
                ASSERT_EQ (read.getPatch (i), blank) << name << (rearranged ? " then moved" : "") << ", patch " << i;
            EXPECT_EQ (read.getEditBuffer(), blank) << name;
            // The reset also forgets any requested patch, leaving -1.
            EXPECT_EQ (read.getRequestedPatch(), -1) << name;
        }
}

TEST (ZDIRManager, DefaultNamesRenameAndDelete)
{
    ZDIRManager irs;
    // Defaults are numbered from slot minus 29, so slots 30 to 79 read "User IR 1" to "User IR
    // 50". Outside that range the name is empty and there is no slot.
    EXPECT_EQ (irs.getName (30), "User IR 1");
    EXPECT_EQ (irs.getName (79), "User IR 50");
    EXPECT_EQ (irs.getName (29), "");
    EXPECT_EQ (irs.findSlot (29), nullptr);
    EXPECT_EQ (irs.findSlot (80), nullptr);

    ASSERT_TRUE (irs.rename (31, "Clean"));
    std::uint8_t expected[32] = {'C', 'l', 'e', 'a', 'n'};
    // The slot is exactly 32 bytes: the name, then zero padding.
    EXPECT_EQ (0, std::memcmp (irs.findSlot (31)->data(), expected, 32));

    irs.rename (42, "Big Room");
    // Resetting restores the numbered default even after a rename.
    ASSERT_TRUE (irs.resetToDefault (42));
    EXPECT_EQ (irs.getName (42), "User IR 13");

    EXPECT_FALSE (irs.rename (80, "x"));
    EXPECT_FALSE (irs.resetToDefault (-30));
}

TEST (PresetManager, ReportsGoToTheRequestedPatchOrTheEditBuffer)
{
    PresetManager store;
    store.makeCurrent (4);
    // With a false first argument, the edit buffer is returned whatever the second argument is.
    EXPECT_EQ (&store.receiveTarget (false, false), &store.getEditBuffer());
    EXPECT_EQ (&store.receiveTarget (false, true), &store.getEditBuffer());
    // Nothing requested yet: the stored current patch.
    EXPECT_EQ (&store.receiveTarget (true, true), &store.getPatch (4));

    EXPECT_FALSE (store.setRequestedPatch (300));
    EXPECT_EQ (store.getRequestedPatch(), -1);
    ASSERT_TRUE (store.setRequestedPatch (9));
    // A download lands in the patch that was asked for, even when another
    // patch became current meanwhile.
    EXPECT_EQ (&store.receiveTarget (true, true), &store.getPatch (9));
    // With a request in place, a true second argument gives the requested patch and a false one
    // gives the current stored patch.
    EXPECT_EQ (&store.receiveTarget (true, false), &store.getPatch (4));

    store.setCurrentPatchEdited (true);
    EXPECT_EQ (&store.receiveTarget (true, true), &store.getPatch (9));
    // Once the current patch has unsaved edits, a false second argument gives the edit buffer.
    // Requesting the current patch itself then gives the buffer as well, so the edits are not
    // bypassed.
    EXPECT_EQ (&store.receiveTarget (true, false), &store.getEditBuffer());
    store.setRequestedPatch (4);
    EXPECT_EQ (&store.receiveTarget (true, true), &store.getEditBuffer());
}

TEST (PresetManager, TheEndOfADownloadMarksTheFilledRecordAndUpdatesTheBufferOnlyForTheCurrentPatch)
{
    PresetManager store;
    store.makeCurrent (4);
    store.getEditBuffer().setText (PatchRecord::name, "Working");

    // Another patch (an export read): the edit buffer stays as it is.
    store.setRequestedPatch (9);
    store.getPatch (9).setText (PatchRecord::name, "Nine");
    // The downloaded patch, 9, is returned and marked loaded. It is not current, so the buffer
    // keeps "Working", and the request is cleared back to -1.
    EXPECT_EQ (&store.completePatchDownload(), &store.getPatch (9));
    EXPECT_TRUE (store.getPatch (9).isDataLoaded());
    EXPECT_EQ (store.getEditBuffer().getName(), "Working");
    EXPECT_EQ (store.getRequestedPatch(), -1);

    // The current patch: the buffer gets the downloaded copy.
    store.setRequestedPatch (4);
    store.getPatch (4).setText (PatchRecord::name, "Four");
    EXPECT_EQ (&store.completePatchDownload(), &store.getPatch (4));
    // When the requested patch is the current one, the edit buffer becomes a copy of the stored
    // record, loaded mark included.
    EXPECT_EQ (store.getEditBuffer(), store.getPatch (4));
    EXPECT_TRUE (store.getEditBuffer().isDataLoaded());

    // Unsaved edits of the current patch: the download filled the buffer.
    store.setCurrentPatchEdited (true);
    store.getPatch (4).setDataLoaded (false);
    store.setRequestedPatch (4);
    // With unsaved edits, the buffer itself is returned as the filled record, and the stored patch
    // 4 stays unloaded.
    EXPECT_EQ (&store.completePatchDownload(), &store.getEditBuffer());
    EXPECT_FALSE (store.getPatch (4).isDataLoaded());
}
