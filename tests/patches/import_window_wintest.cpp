// The "Import Patch" window opened from the editor screen against the
// simulated unit: the tree's rows ticked, files loaded into the ticked
// slots, broken files refused.
#include "patches/ImportPresetWindow.h"
#include "patches/PatchFilesRig.h"
#include "patches/model/PresetFile.h"

namespace
{
using patchestest::PatchFilesRig;

// Opens the window through the import notice and the chooser.
ImportPresetWindow* openImportWindow (PatchFilesRig& rig, const juce::Array<juce::File>& files)
{
    // The chooser returns these files and answer 1 is queued for the import notice; the alert
    // record is cleared afterwards so tests see only what happens next.
    rig.dialogs.chosenFiles = files;
    rig.dialogs.answers = {1};
    rig.controller().importPresetChoose();
    testsupport::pumpMessages (20);
    rig.dialogs.shown.clear();
    return rig.findWindow<ImportPresetWindow>();
}

// A patch file named after its patch, written as the export writes it.
juce::File patchFile (PatchFilesRig& rig, const juce::String& fileName, const char* patchName)
{
    // Copies patch 0 and gives it the wanted name, then saves it with the same PresetFile path the
    // export uses, so the file reads back as valid.
    PatchRecord record = rig.presets().getPatch (0);
    record.setText (PatchRecord::name, patchName);
    const auto file = rig.home.folder.getChildFile (fileName);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE (PresetFile::fromPatch (record, 0).save (file).wasOk());
    return file;
}

ZDPreviewIRListBoxViewCell* cellOf (ImportPreset& dialog, int row)
{
    // Only rows on screen have cells, so the row is scrolled into view before its component is
    // looked up.
    dialog.getTargetList().scrollToEnsureRowIsOnscreen (row);
    return dynamic_cast<ZDPreviewIRListBoxViewCell*> (dialog.getTargetList().getComponentForRowNumber (row));
}

void tick (ImportPreset& dialog, int row)
{
    auto* cell = cellOf (dialog, row);
    ASSERT_NE (cell, nullptr) << row;
    cell->getSelectButton().triggerClick();
    testsupport::pumpMessages (5);
}
} // namespace

TEST (ImportWindow, OpensOnTheTreesRowsWithoutTitleBarAndCancelClosesIt)
{
    PatchFilesRig rig;
    // Rows 1 and 3 are selected in the tree first, and the window opens with them already ticked.
    rig.selectRows ({1, 3});
    auto* window =
        openImportWindow (rig, {rig.home.folder.getChildFile ("a.prst"), rig.home.folder.getChildFile ("b.prst")});
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    EXPECT_EQ (window->getName(), "Import Patch");
    EXPECT_EQ (window->getWidth(), 420);
    EXPECT_EQ (window->getHeight(), 419);
    // Inside the window's one-pixel frame, from the top.
    EXPECT_EQ (window->getContent().getBounds(), window->getLocalBounds().reduced (1));
    auto& dialog = window->getContent();
    EXPECT_EQ (dialog.getSelectedTargets().inTickOrder(), juce::Array<int> ({1, 3}));
    EXPECT_EQ (dialog.getCountLabel().getText(), "2/2 patches selected");
    EXPECT_TRUE (dialog.getImportButton().isEnabled());
    EXPECT_FALSE (dialog.getWarningLabel().isVisible());
    for (int row : {0, 1, 2, 3, 4})
        EXPECT_EQ (cellOf (dialog, row)->isTicked(), row == 1 || row == 3) << row;
    // Selecting row 2 highlights it before the screenshot.
    dialog.getTargetList().selectRow (2);
    testsupport::pumpMessages (50);
    shelltest::saveScreenshot ("import_patch");

    dialog.getCancelButton().triggerClick();
    testsupport::pumpMessages (10);
    EXPECT_EQ (rig.findWindow<ImportPresetWindow>(), nullptr);
    EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
    // Cancel sends nothing to the unit.
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
}

TEST (ImportWindow, FilesGoIntoTheTickedSlotsInAscendingOrder)
{
    PatchFilesRig rig;
    // Makes the simulated unit write each upload into its model, so the stored names can be
    // checked.
    simunit::storeUploadsInModel (rig.unitBulk, rig.model);
    rig.selectRows ({10});
    const auto a = patchFile (rig, "a.prst", "Alpha"), b = patchFile (rig, "b.prst", "Bravo");
    auto* window = openImportWindow (rig, {a, b});
    ASSERT_NE (window, nullptr);
    // Unticking the pre-ticked row 10 gives 0/2; ticking 200 and then 10 gives 2/2, yet uploads go
    // to 10 first and then 200, in ascending order.
    tick (window->getContent(), 10);
    EXPECT_EQ (window->getContent().getCountLabel().getText(), "0/2 patches selected");
    tick (window->getContent(), 200);
    tick (window->getContent(), 10);
    EXPECT_EQ (window->getContent().getCountLabel().getText(), "2/2 patches selected");
    window->getContent().getImportButton().triggerClick();
    // Waits for both uploads to arrive, then for the window to close before the checks.
    ASSERT_TRUE (rig.runUntil ([&] { return rig.unitBulk.uploads.size() == 2; }));
    rig.runUntil ([&] { return rig.controller().getNumOpenWindows() == 0; });

    EXPECT_EQ (rig.unitBulk.uploads[0].targetPatch, 10);
    EXPECT_EQ (rig.unitBulk.uploads[1].targetPatch, 200);
    EXPECT_EQ (rig.model.patches[10].name, simunit::makeText ("Alpha", 16));
    EXPECT_EQ (rig.model.patches[200].name, simunit::makeText ("Bravo", 16));
    EXPECT_EQ (rig.findWindow<ImportPresetWindow>(), nullptr);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
}

TEST (ImportWindow, APulledCableClosesTheWindowsAndSaysWhichFilesReachedTheUnit)
{
    PatchFilesRig rig;
    simunit::storeUploadsInModel (rig.unitBulk, rig.model);
    rig.selectRows ({10, 11, 12});
    const auto a = patchFile (rig, "a.prst", "Alpha"), b = patchFile (rig, "b.prst", "Bravo"),
               c = patchFile (rig, "c.prst", "Charlie");
    auto* window = openImportWindow (rig, {a, b, c});
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (window->getContent().getCountLabel().getText(), "3/3 patches selected");
    // Holds the unit's messages to the host, so the loop below can let them through a few at a
    // time.
    rig.faults.holdHostward = true;
    window->getContent().getImportButton().triggerClick();
    auto& import = rig.main->getDevice().getLink().jobs.import();
    // The unit's messages let through a few at a time: the cable goes while
    // the second item is on its way.
    for (int i = 0; i < 400 && import.delivered() < 1; ++i)
    {
        rig.faults.releaseHeld();
        rig.tick();
        testsupport::pumpMessages (1);
    }
    ASSERT_EQ (import.delivered(), 1);

    // Unplugs the unit and drops whatever is still held, so the second item's confirmation never
    // arrives.
    rig.unit.unplug();
    rig.faults.dropHeld();
    rig.faults.holdHostward = false;
    // Waits up to 100 rounds for the device mode to read -1.
    ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getRoad().getDeviceMode() == -1; }, 100));
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.findWindow<ImportPresetWindow>(), nullptr);
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    // Slots 10, 11 and 12 are written as P03-2, P03-3 and P04-1 (for example 10/3 = 3 and 10%3 + 1
    // = 2). Only a.prst was confirmed; b and c are listed as not confirmed.
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("warning WARNING / The patch import was cut short: the connection to the unit was "
                                  "lost.\n\nReached the unit:\na.prst -> P03-2\n\nNot confirmed by the unit:\n"
                                  "b.prst -> P03-3\nc.prst -> P04-1"));
}

TEST (ImportWindow, AllSelectWithThreeFilesWarnsAndDisablesImport)
{
    PatchFilesRig rig;
    // One tree row against three files gives 1/3; All Select then ticks all 300 slots, which
    // exceeds the file count.
    rig.selectRows ({0});
    auto* window =
        openImportWindow (rig, {rig.home.folder.getChildFile ("a.prst"), rig.home.folder.getChildFile ("b.prst"),
                                rig.home.folder.getChildFile ("c.prst")});
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getContent().getCountLabel().getText(), "1/3 patches selected");
    window->getContent().getAllSelectButton().triggerClick();
    testsupport::pumpMessages (10);
    EXPECT_EQ (window->getContent().getCountLabel().getText(), "300/3 patches selected");
    EXPECT_TRUE (window->getContent().getWarningLabel().isShowing());
    EXPECT_FALSE (window->getContent().getImportButton().isEnabled());
    shelltest::saveScreenshot ("import_patch_all_select");
    // Closes the window so it does not outlive the rig.
    rig.controller().closeOpenWindows();
}

TEST (ImportWindow, ABrokenFileIsRefusedOnceClosesTheWindowsAndKeepsTheFilesBefore)
{
    PatchFilesRig probe;
    // A separate rig used only to obtain the bytes of a valid exported patch; each case damages
    // its own copy of them.
    const auto goodBytes = PresetFile::fromPatch (probe.presets().getPatch (0), 0).getBytes();
    // Copies the good bytes and applies one change to the copy, leaving goodBytes unchanged for
    // the next case.
    const auto bytes = [&goodBytes] (std::function<void (juce::MemoryBlock&)> damage)
    {
        auto b = goodBytes;
        damage (b);
        return b;
    };
    // Each case's name says which check its file is meant to fail; setSize (70000, true) pads the
    // file with zero bytes to past 64 KiB.
    const struct
    {
        const char* name;
        juce::MemoryBlock content; // none for the directory and the link
    } cases[] = {
        {"short", bytes ([] (juce::MemoryBlock& b) { b.setSize (12); })},
        {"bare header", bytes ([] (juce::MemoryBlock& b) { b.setSize (17); })},
        {"wrong magic", bytes ([] (juce::MemoryBlock& b) { b[0] = 'X'; })},
        {"wrong version", bytes ([] (juce::MemoryBlock& b) { b[14] = 2; })},
        {"wrong checksum", bytes ([] (juce::MemoryBlock& b) { b[40] = (char)(b[40] ^ 0x10); })},
        {"over 64 KiB", bytes ([] (juce::MemoryBlock& b) { b.setSize (70000, true); })},
        {"a directory", {}},
        {"unreadable", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig for each case, so uploads, alerts and windows start empty.
        PatchFilesRig rig;
        simunit::storeUploadsInModel (rig.unitBulk, rig.model);
        rig.selectRows ({20, 21});
        const auto good = patchFile (rig, "good.prst", "Good");
        auto broken = rig.home.folder.getChildFile (juce::String (c.name) + ".prst");
        // The directory and link cases carry no content; they are made on disk instead of being
        // written.
        if (juce::String (c.name) == "a directory")
            broken.createDirectory();
        else if (juce::String (c.name) == "unreadable")
            // Permissions do not stop root: a link to nothing cannot be opened by anyone.
            rig.home.folder.getChildFile ("nowhere.prst").createSymbolicLink (broken, true);
        else
            broken.replaceWithData (c.content.getData(), c.content.getSize());

        // The good file comes first, so it is uploaded to slot 20 before the broken one is read.
        auto* window = openImportWindow (rig, {good, broken});
        ASSERT_NE (window, nullptr);
        window->getContent().getImportButton().triggerClick();
        // Waits for the warning alert, then up to 50 rounds for the screen lock to lift.
        rig.runUntil ([&] { return rig.dialogs.count ("alert WARNING") > 0; });
        rig.runUntil ([&] { return !rig.main->getDevice().getEngine().screenLocked(); }, 50);

        // The broken file raises exactly one alert, and only the good file reached the unit.
        EXPECT_EQ (rig.dialogs.count ("alert WARNING"), 1) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (rig.findWindow<ImportPresetWindow>(), nullptr);
        EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
        EXPECT_FALSE (rig.main->getDevice().getEngine().screenLocked());
        ASSERT_EQ (rig.unitBulk.uploads.size(), 1u);
        EXPECT_EQ (rig.unitBulk.uploads[0].targetPatch, 20);
        EXPECT_EQ (rig.model.patches[20].name, simunit::makeText ("Good", 16));
    }
}
