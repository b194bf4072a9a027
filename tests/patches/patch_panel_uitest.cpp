/*
 * Drives the patch panel through PatchPanelRig, which fills a store with 300 patches, and checks
 * what reaches each side. It covers the search box and style filter, the reset posted by a lock
 * report, the clear and catalog row commands with the frames they send to the unit, copy and paste
 * through a confirm dialog, and the information row and style manager. Each test shares one rig.
 * That rig holds the preset store, the simulated unit's frame log, the recorded dialogs and the
 * host's message list. Posted work is only seen after PatchPanelRig::pump().
 */
#include "patches/PatchPanelRig.h"
#include "patches/ZDPresetInformationView.h"
#include "patches/model/PatchBatches.h"
#include "support/EngineTestAccess.h"

namespace
{
using patchtest::PatchPanelRig;
namespace code = simunit::code;

// Writes the style field straight into the store's records without going through the unit, so a
// filter test can set styles without sending frames.
void setStyles (PresetManager& presets, std::initializer_list<int> patches, int style)
{
    for (int p : patches)
        presets.getPatch (p).set (PatchRecord::style, style);
}
} // namespace

TEST (PatchPanel, SearchAndStyleFilterCombineAndALockReportResetsThem)
{
    PatchPanelRig t;
    EXPECT_EQ (ZDPresetViewTestAccess::titleLabel (*t.panel).getText(), "Patch List");
    EXPECT_EQ (ZDPresetViewTestAccess::styleFilter (*t.panel).getText(), "All");
    EXPECT_EQ (t.shownPatches().size(), 300u);
    EXPECT_FALSE (t.panelTree().isFilterActive());

    // Text in any letter case.
    t.search ("pATCH 29");
    // Matching is a substring match that ignores letter case, so "pATCH 29" finds "Patch 29" and
    // also "Patch 290" to "Patch 299". That makes 11 rows in all.
    std::vector<int> expected{29};
    for (int i = 290; i < 300; ++i)
        expected.push_back (i);
    EXPECT_EQ (t.shownPatches(), expected);
    EXPECT_TRUE (t.panelTree().isFilterActive());

    // Style and text together.
    setStyles (t.rig.presets, {29, 291, 295, 40}, 59);
    // A menu result of 3 + n picks style n, so the combo reports index 59. Result 2 picks "All",
    // which shows as index -1.
    ZDPresetViewTestAccess::styleFilter (*t.panel).menuFinished (3 + 59);
    EXPECT_EQ (ZDPresetViewTestAccess::styleFilter (*t.panel).getSelectedIndex(), 59);
    // Patch 40 also has style 59 but fails the text, so only the three rows that pass both filters
    // stay.
    EXPECT_EQ (t.shownPatches(), (std::vector<int>{29, 291, 295}));

    // "All" with the text kept: still filtered; emptied: all 300 rows.
    ZDPresetViewTestAccess::styleFilter (*t.panel).menuFinished (2);
    // Going back to "All" drops only the style half, so the 11 text matches return and the filter
    // still counts as active.
    EXPECT_EQ (ZDPresetViewTestAccess::styleFilter (*t.panel).getSelectedIndex(), -1);
    EXPECT_EQ (t.shownPatches(), expected);
    EXPECT_TRUE (t.panelTree().isFilterActive());
    t.search ("");
    EXPECT_EQ (t.shownPatches().size(), 300u);
    EXPECT_FALSE (t.panelTree().isFilterActive());

    // A lock report: the search emptied, "All", unfiltered, after the post.
    t.search ("patch 4");
    // Both filters are set so the lock report has something to clear.
    ZDPresetViewTestAccess::styleFilter (*t.panel).menuFinished (3 + 59);
    EngineTestAccess::broadcast<&MIDIListener::lockScreenListener> (t.rig.engine);
    // The reset is posted rather than run inside the broadcast, so nothing changes until the pump
    // runs it.
    PatchPanelRig::pump();
    EXPECT_EQ (t.panel->searchText(), "");
    EXPECT_EQ (ZDPresetViewTestAccess::styleFilter (*t.panel).getSelectedIndex(), -1);
    EXPECT_EQ (ZDPresetViewTestAccess::styleFilter (*t.panel).getText(), "All");
    EXPECT_EQ (t.shownPatches().size(), 300u);
    EXPECT_FALSE (t.panelTree().isFilterActive());

    // The panel gone before the posted reset runs: nothing happens.
    EngineTestAccess::broadcast<&MIDIListener::lockScreenListener> (t.rig.engine);
    // The panel is destroyed between the post and the pump, so the pending reset must run without
    // reaching the destroyed panel.
    t.panel.reset();
    PatchPanelRig::pump();
}

TEST (PatchPanel, ClearOfThreeRowsAsksThenClearsThemOnTheUnit)
{
    PatchPanelRig t;
    t.rig.engine.setDeviceScreenLocked (0, true);
    t.selectRows ({12, 3, 7});
    // The rows are selected in the order 12, 3, 7 but come back sorted ascending.
    EXPECT_EQ (t.panelTree().getSelectedPresetRows(), juce::Array<int> ({3, 7, 12}));
    t.rig.unit.clearLog();
    t.panel->onPresetMenuResult (ZDPresetView::menuClear, 3);
    EXPECT_EQ (t.dialogs.shown,
               juce::StringArray ("Clear Patches? Are you sure to clear the selected 3 patches? [Cancel|OK]"));
    // Nothing is sent to the unit until the dialog is answered.
    EXPECT_EQ (t.rig.unit.receivedFrames().size(), 0u);

    // Index 1 is the OK button of "[Cancel|OK]". Confirming sends the whole frame sequence and
    // empties each record in the store at once.
    t.dialogs.answer (1);
    EXPECT_EQ (t.frameTexts(),
               juce::StringArray ({"00004800:0001", "00003700:00030000", "00003700:00070000", "00003700:000c0000",
                                   "00004d00:0003", "00004d00:0007", "00004d00:000c", "00000001:"}));
    for (int p : {3, 7, 12})
    {
        EXPECT_EQ (t.rig.presets.getPatch (p).getName(), "Empty");
        EXPECT_EQ (t.rig.presets.getPatch (p).get (PatchRecord::style), 0);
        EXPECT_EQ (t.rig.presets.getPatch (p).get (PatchRecord::dataLoaded), 0);
    }
    // Once the unit's replies are delivered, the store and the simulated unit must agree.
    t.deliver();
    t.expectStoreMatchesUnit();

    // Cancel: nothing.
    t.rig.unit.clearLog();
    t.selectRows ({20});
    t.panel->onPresetMenuResult (ZDPresetView::menuClear, 20);
    // The dialog list keeps growing, so the second dialog is at index 1. With one row selected,
    // the text uses the singular form.
    EXPECT_TRUE (t.dialogs.shown[1].contains ("Are you sure to clear the selected patch?"));
    // Index 0 is Cancel, so no frame is sent and the patch keeps its name.
    t.dialogs.answer (0);
    EXPECT_TRUE (t.frames().empty());
    EXPECT_EQ (t.rig.presets.getPatch (20).getName(), "Patch 20");
}

TEST (PatchPanel, CatalogStylesTheSelectedRowsAndClosesThem)
{
    PatchPanelRig t;
    t.rig.engine.setDeviceScreenLocked (0, true);
    t.selectRows ({9, 2});
    t.panelRow (9)->setOpen (true);
    t.rig.unit.clearLog();
    // menuFirstStyle + 14 sets style 14 on every visible selected row. It also closes the open row
    // and sets the style in the edit buffer.
    t.panel->onPresetMenuResult (ZDPresetView::menuFirstStyle + 14, 9);
    EXPECT_EQ (t.frameTexts(), juce::StringArray ({"00004800:0001", "00003700:0002000e", "00003700:0009000e",
                                                   "00004800:0000", "00000001:"}));
    EXPECT_FALSE (t.panelRow (9)->isOpen());
    EXPECT_EQ (t.rig.presets.getEditBuffer().get (PatchRecord::style), 14);
    t.deliver();
    EXPECT_EQ (t.rig.model.patches[2].style, 14);
    EXPECT_EQ (t.rig.model.patches[9].style, 14);

    // No visible selected row: only the edit buffer takes the style.
    t.search ("no such patch");
    // The search hides every row, so the selection has no visible rows. The same command then
    // sends no frames and only changes the edit buffer.
    t.rig.unit.clearLog();
    t.panel->onPresetMenuResult (ZDPresetView::menuFirstStyle + 5, 9);
    EXPECT_TRUE (t.frames().empty());
    EXPECT_EQ (t.rig.presets.getEditBuffer().get (PatchRecord::style), 5);
}

TEST (PatchPanel, CopyPasteAndTheEditorScreensActions)
{
    PatchPanelRig t;
    // Copying needs no dialog. Only a paste asks before it overwrites.
    t.panel->onPresetMenuResult (ZDPresetView::menuCopy, 5);
    t.panel->onPresetMenuResult (ZDPresetView::menuPaste, 9);
    EXPECT_EQ (t.dialogs.shown,
               juce::StringArray ("Copy Patches? Are you sure to overwrite the selected patch? [Cancel|OK]"));
    t.dialogs.answer (0);
    PatchPanelRig::pump();
    // After a cancel the clipboard has no paste target and the host is not told anything.
    EXPECT_EQ (t.panelTree().getClipboard().pasteTarget(), -1);
    EXPECT_TRUE (t.host.messages.isEmpty());

    t.panel->onPresetMenuResult (ZDPresetView::menuPaste, 9);
    t.dialogs.answer (1);
    PatchPanelRig::pump();
    EXPECT_EQ (t.panelTree().getClipboard().copySource(), 5);
    EXPECT_EQ (t.panelTree().getClipboard().pasteTarget(), 9);
    EXPECT_EQ (t.host.messages, juce::Array<int> ({ZDPresetView::MSG_PASTE_PRESET}));

    // Results 1, 2 and 3 each post one host message, seen in the order 232, 233, 231. Results 0,
    // -1 and 67 post nothing, and no command sends frames.
    t.host.messages.clear();
    for (int r : {1, 2, 3, 0, -1, 67})
        t.panel->onPresetMenuResult (r, 4);
    PatchPanelRig::pump();
    EXPECT_EQ (t.host.messages, juce::Array<int> ({232, 233, 231}));
    EXPECT_TRUE (t.frames().empty());
}

TEST (PatchPanel, OpenRowsShowTheInformationViewAndTheManagerIsBuiltOnce)
{
    PatchPanelRig t;
    auto* row = t.panelRow (10);
    row->setOpen (true);
    ASSERT_EQ (row->getNumSubItems(), 1);
    // The open row has one sub-item, and the component it creates is an information view for the
    // same patch index.
    auto view = row->getSubItem (0)->createItemComponent();
    auto* info = dynamic_cast<ZDPresetInformationView*> (view.get());
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getPatchIndex(), 10);

    // The style manager window is built once and parented to the host. OK detaches it, and opening
    // it again reuses that same window with no rows selected.
    t.panel->openStyleManager();
    auto* first = ZDPresetViewTestAccess::styleWindow (*t.panel);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getParentComponent(), &t.host);
    EditStyleTestAccess::okButton (*first).triggerClick();
    PatchPanelRig::pump();
    EXPECT_EQ (first->getParentComponent(), nullptr);
    t.panel->openStyleManager();
    EXPECT_EQ (ZDPresetViewTestAccess::styleWindow (*t.panel), first);
    EXPECT_EQ (first->getParentComponent(), &t.host);
    EXPECT_EQ (EditStyleTestAccess::styleList (*first).getNumSelectedRows(), 0);
}
