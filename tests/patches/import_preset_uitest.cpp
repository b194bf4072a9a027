// The "Import Patch" dialog built and painted without a display: ticks,
// the tally against the files, All Select and the pairing of slots and files.
#include "device/stores/PresetManager.h"
#include "patches/ImportPreset.h"
#include "shell/ShellFixtures.h"
#include "support/TestSupport.h"
#include "support/WindowSupport.h"

namespace
{
// Builds n paths named by consecutive letters under /patches; n = 3 gives A.prst, B.prst and
// C.prst. The files are never created on disk here, because these tests only count and pair them.
juce::Array<juce::File> someFiles (int n)
{
    juce::Array<juce::File> files;
    for (int i = 0; i < n; ++i)
        files.add (juce::File ("/patches/" + juce::String::charToString ((juce::juce_wchar) ('A' + i)) + ".prst"));
    return files;
}

// Builds an import dialog for numFiles files with rows already ticked, the way the tree's
// selection arrives, sized and laid out so its rows exist as components.
struct ImportDialogRig
{
    // The dialog receives presets and dialogs by reference, which works because those members are
    // declared before it and are therefore constructed first.
    ImportDialogRig (int numFiles, juce::Array<int> rows) : dialog (someFiles (numFiles), rows, presets, dialogs)
    {
        // Gives the dialog the size the import window checks, so the list has a height and can lay
        // out its visible rows.
        dialog.setSize (420, 419);
        // Rebuilds the list's rows, and the message pump lets any posted updates to the tally and
        // the cells run before the test reads them.
        dialog.getTargetList().updateContent();
        testsupport::pumpMessages (5);
    }

    // Returns null for a row that is not currently laid out as a component, which is why tick
    // scrolls the row into view before fetching its cell.
    ZDPreviewIRListBoxViewCell* cell (int row)
    {
        return dynamic_cast<ZDPreviewIRListBoxViewCell*> (dialog.getTargetList().getComponentForRowNumber (row));
    }
    // A click on the row's tick.
    void tick (int row)
    {
        // The list only builds components for rows on screen, so a far row such as 299 has to be
        // scrolled into view before it has a cell to click.
        dialog.getTargetList().scrollToEnsureRowIsOnscreen (row);
        auto* c = cell (row);
        ASSERT_NE (c, nullptr) << row;
        c->getSelectButton().triggerClick();
        testsupport::pumpMessages (5);
    }
    // Condenses the dialog's state into three strings, in order: the count text, whether the
    // warning shows, and whether Import is enabled.
    juce::StringArray summary()
    {
        return {dialog.getCountLabel().getText(), dialog.getWarningLabel().isVisible() ? "warning" : "no warning",
                dialog.getImportButton().isEnabled() ? "enabled" : "disabled"};
    }

    // Declared before dialog, so both are constructed before it and destroyed after it.
    PresetManager presets;
    shelltest::RecordingDialogs dialogs;
    ImportPreset dialog;
};
} // namespace

TEST (ImportPreset, TheTreesRowsAreTickedAndCountedAgainstTheFiles)
{
    // For each case: the number of files, the rows ticked in the tree, and the expected summary.
    // Import is enabled only when the count equals the number of files (2 of 2), and the warning
    // shows only when ticks exceed files (3 of 2).
    const struct
    {
        int files;
        juce::Array<int> rows;
        juce::StringArray summary;
    } cases[] = {
        {2, {1, 3}, {"2/2 patches selected", "no warning", "enabled"}},
        {3, {0}, {"1/3 patches selected", "no warning", "disabled"}},
        {3, {5, 8}, {"2/3 patches selected", "no warning", "disabled"}},
        {2, {5, 8, 9}, {"3/2 patches selected", "warning", "disabled"}},
        {2, {}, {"0/2 patches selected", "no warning", "disabled"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.summary[0]);
        ImportDialogRig rig (c.files, c.rows);
        EXPECT_EQ (rig.summary(), c.summary);
        // The tick order keeps the rows exactly as given, for example {5, 8, 9}, not re-sorted.
        EXPECT_EQ (rig.dialog.getSelectedTargets().inTickOrder(), c.rows);
        // Only the first eight rows are checked; rows without a built cell return null and are
        // skipped.
        for (int row = 0; row < 8; ++row)
            if (auto* cell = rig.cell (row))
            {
                EXPECT_EQ (cell->isTicked(), c.rows.contains (row)) << row;
            }
    }
}

TEST (ImportPreset, TicksChangeTheTallyAndImportPairsAscendingSlotsWithTheFilesInOrder)
{
    // Two files and nothing ticked, so the count starts at 0/2.
    ImportDialogRig rig (2, {});
    juce::Array<short> targets;
    juce::Array<juce::File> files;
    int imports = 0;
    rig.dialog.setOnImport (
        [&] (juce::Array<short> t, juce::Array<juce::File> f)
        {
            targets = t;
            files = f;
            ++imports;
        });

    // Ticking 17, 0 and 4 and then unticking 4 moves the count 1, 3, 2; only at 2/2 does the
    // warning go and Import become enabled.
    rig.tick (17);
    EXPECT_EQ (rig.summary(), juce::StringArray ({"1/2 patches selected", "no warning", "disabled"}));
    rig.tick (0);
    rig.tick (4);
    EXPECT_EQ (rig.summary(), juce::StringArray ({"3/2 patches selected", "warning", "disabled"}));
    rig.tick (4);
    EXPECT_EQ (rig.summary(), juce::StringArray ({"2/2 patches selected", "no warning", "enabled"}));
    EXPECT_EQ (rig.dialog.getSelectedTargets().inTickOrder(), juce::Array<int> ({17, 0}));

    rig.dialog.getImportButton().triggerClick();
    testsupport::pumpMessages (5);
    ASSERT_EQ (imports, 1);
    // The slots are passed ascending as {0, 17}, even though they were ticked 17 then 0, and the
    // files keep their order: A.prst goes to slot 0 and B.prst to slot 17.
    EXPECT_EQ (targets, juce::Array<short> ({0, 17}));
    EXPECT_EQ (files, someFiles (2));
    // A valid import raises no alert.
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
}

TEST (ImportPreset, ImportRefusesMoreSlotsThanFilesAndNoSlot)
{
    const struct
    {
        juce::Array<int> rows;
        const char* alert;
    } cases[] = {
        {{1, 2, 3},
         "alert Import Patch / The selected locations are already more than the patch files your "
         "selected. [OK]"},
        {{}, "alert Import Patch / Please select target locations that you want to import your patches [OK]"},
    };
    // Both cases would leave the Import button disabled, so the handler is called directly to
    // reach the refusal alerts.
    for (const auto& c : cases)
    {
        ImportDialogRig rig (2, c.rows);
        int imports = 0;
        rig.dialog.setOnImport ([&] (juce::Array<short>, juce::Array<juce::File>) { ++imports; });
        rig.dialog.onImportClicked();
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray (c.alert));
        EXPECT_EQ (imports, 0);
    }
}

TEST (ImportPreset, AllSelectTicksEverySlotAndClearsThemAgain)
{
    // Three files with row 7 already ticked; All Select ticks every one of the 300 slots but keeps
    // 7 first in the tick order.
    ImportDialogRig rig (3, {7});
    rig.dialog.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.summary(), juce::StringArray ({"300/3 patches selected", "warning", "disabled"}));
    EXPECT_EQ (rig.dialog.getSelectedTargets().inTickOrder().getFirst(), 7);
    EXPECT_EQ (rig.dialog.getSelectedTargets().size(), 300);
    // Samples the start, middle and end of the list, scrolling each row into view so its cell
    // exists.
    for (int row : {0, 150, 299})
    {
        rig.dialog.getTargetList().scrollToEnsureRowIsOnscreen (row);
        ASSERT_NE (rig.cell (row), nullptr);
        EXPECT_TRUE (rig.cell (row)->isTicked()) << row;
    }
    // A single tick off leaves the toggle on.
    rig.tick (299);
    EXPECT_EQ (rig.summary()[0], "299/3 patches selected");
    EXPECT_TRUE (rig.dialog.getAllSelectButton().getToggleState());

    // A second click on the toggle clears every tick, including the row that was ticked before.
    rig.dialog.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.summary(), juce::StringArray ({"0/3 patches selected", "no warning", "disabled"}));
    for (int row : {299, 0})
    {
        rig.dialog.getTargetList().scrollToEnsureRowIsOnscreen (row);
        EXPECT_FALSE (rig.cell (row)->isTicked()) << row;
    }
}

TEST (ImportPreset, RowsShowTheSlotAndTheStoredNameAndTheListOpensOnTheTreesSelection)
{
    PresetManager presets;
    // The name bytes run on past "Clean"; nameText keeps only "Clean" and drops the 0xF7 byte and
    // everything after it.
    const std::uint8_t name[] = {'C', 'l', 'e', 'a', 'n', 0xF7, 'X', 'Y'};
    presets.getPatch (30).setTextBytes (PatchRecord::name, name, 8);
    // Here the zero and 0x09 bytes are dropped without ending the name, so nameText gives "Abc".
    const std::uint8_t gap[] = {'A', 0, 'b', 0x09, 'c'};
    presets.getPatch (299).setTextBytes (PatchRecord::name, gap, 5);
    shelltest::RecordingDialogs dialogs;
    ImportPreset dialog (someFiles (1), {3, 200}, presets, dialogs);
    dialog.setSize (420, 419);

    // Three slots per bank: slot 29 is bank 29/3 = 9, position 29%3 + 1 = 3, giving P09-3; slot 30
    // starts bank 10 at P10-1.
    EXPECT_EQ (ImportPreset::slotText (0), "P00-1");
    EXPECT_EQ (ImportPreset::slotText (29), "P09-3");
    EXPECT_EQ (ImportPreset::slotText (30), "P10-1");
    EXPECT_EQ (ImportPreset::slotText (299), "P99-3");
    EXPECT_EQ (dialog.nameText (30), "Clean");
    EXPECT_EQ (dialog.nameText (299), "Abc");
    // The row above the last one ticked in the tree is on screen.
    const int rowHeight = dialog.getTargetList().getRowHeight();
    const int top = dialog.getTargetList().getViewport()->getViewPositionY() / rowHeight;
    const int shown = dialog.getTargetList().getViewport()->getViewHeight() / rowHeight;
    EXPECT_TRUE (199 >= top && 199 < top + shown) << top;

    // Paints into an offscreen ARGB image, so the dialog can be drawn and saved as a PNG without a
    // display.
    juce::Image picture (juce::Image::ARGB, 420, 419, true);
    juce::Graphics g (picture);
    dialog.paintEntireComponent (g, true);
    testsupport::savePng (picture, testsupport::binaryDir().getChildFile ("screenshots/import_preset_headless.png"));
}
