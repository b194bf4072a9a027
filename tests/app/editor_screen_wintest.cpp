// The editor screen in the program's main window against the simulated unit:
// its commands, its answers to the unit's events and its windows.
#include "app/EditorWindows.h"
#include "app/ReadOnlyFolder.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "ctrlexp/CtrlExpFixtures.h"
#include "effects/model/DataManager.h"
#include "ir/IRWindows.h"
#include "patches/ImportPresetWindow.h"
#include "patches/PatchViewsTestAccess.h"
#include "patches/model/PatchExport.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/ScreenPixels.h"
#include "support/WindowStacking.h"

namespace
{
using apptest::ReadOnlyFolder;
using simunit::ByteVector;

// The editor on the simulated unit, with the frames the unit received.
struct EditorRig : shelltest::EditorScreenRig
{
    // The payloads of the frames the unit received with this command, with
    // the inner checksum of a frame sent during a transfer left out.
    std::vector<ByteVector> received (std::uint32_t command) const { return unit.receivedPayloads (command); }
    std::vector<std::uint32_t> commands() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& r : unit.receivedFrames())
            out.push_back (r.frame.command);
        return out;
    }

    // The unit reports something of its own.
    void report (std::uint32_t command, ByteVector payload)
    {
        unit.send (simunit::formatNibble, command, payload);
        tick (1);
    }
};

ByteVector first2 (const ByteVector& payload)
{
    return ByteVector (payload.begin(), payload.begin() + juce::jmin<size_t> (2, payload.size()));
}

} // namespace

TEST (EditorScreen, VolumePasteAndTheSettingsButtonReachTheUnit)
{
    EditorRig rig;
    shelltest::saveScreenshot ("editor_0_after_connecting");
    rig.unit.ignoreRequest (simunit::code::patchCopy);

    rig.view().getVolumeSlider().setValue (100, juce::sendNotificationSync);
    ASSERT_EQ (rig.received (simunit::code::patchVolume).size(), 1u);
    EXPECT_EQ (first2 (rig.received (simunit::code::patchVolume)[0]), (ByteVector{0x00, 0x64}));
    EXPECT_EQ ((int)rig.presets().getEditBuffer().get (PatchRecord::volume), 100);
    EXPECT_EQ (rig.model.editBuffer.volume, 100);

    // Paste without a copy sends nothing; 5 onto 260 copies and selects 260.
    rig.unit.clearLog();
    rig.view().handleCommandMessage (EditorController::MSG_PASTE_PRESET);
    EXPECT_TRUE (rig.commands().empty());
    rig.view().getPatchPanel().getPresetTree().getClipboard().copy (5);
    rig.view().getPatchPanel().getPresetTree().getClipboard().setPasteTarget (260);
    rig.view().handleCommandMessage (EditorController::MSG_PASTE_PRESET);
    EXPECT_EQ (rig.commands(), (std::vector<std::uint32_t>{simunit::code::patchCopy, simunit::code::currentPatch}));
    EXPECT_EQ (rig.received (simunit::code::patchCopy)[0], (ByteVector{0x00, 0x05, 0x01, 0x04}));
    EXPECT_EQ (first2 (rig.received (simunit::code::currentPatch)[0]), (ByteVector{0x01, 0x04}));

    // "set": the screen held, the settings asked for; their arrival opens the window.
    rig.unit.clearLog();
    rig.view().getSettingsButton().triggerClick();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.commands(), (std::vector<std::uint32_t>{simunit::code::screenLock, simunit::code::globalBlock}));
    EXPECT_EQ (first2 (rig.received (simunit::code::screenLock)[0]), (ByteVector{0x00, 0x01}));
    ASSERT_TRUE (rig.runUntil ([&] { return rig.findWindow<SettingsWindow>() != nullptr; }, 20));
    auto* settings = rig.findWindow<SettingsWindow>();
    EXPECT_EQ (settings->getName(), " Settings");
    EXPECT_EQ (settings->getBounds().getWidth(), 770);
    EXPECT_EQ (settings->getBounds().getHeight(), 541);
    EXPECT_EQ (settings->getTitleBarHeight(), 40);
    EXPECT_EQ (rig.controller().getNumOpenWindows(), 1);
    shelltest::saveScreenshot ("editor_2_settings");

    // Closing it releases the unit's screen once it is gone.
    rig.unit.clearLog();
    settings->closeButtonPressed();
    rig.tick (1);
    ASSERT_EQ (rig.received (simunit::code::screenLock).size(), 1u);
    EXPECT_EQ (first2 (rig.received (simunit::code::screenLock)[0]), (ByteVector{0x00, 0x00}));
    EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
}

TEST (EditorScreen, PatchSettingsAreAskedForUntilAnsweredThenTheirWindowOpens)
{
    EditorRig rig;
    rig.presets().setCurrentPatch (120);
    rig.unit.onRequest (simunit::code::patchSettingsData, [] (const simunit::SimFrame&) {});
    rig.controller().openControlSettings();
    EXPECT_TRUE (rig.main->getDevice().getLink().jobs.patchSettings().pending());
    ASSERT_EQ (rig.received (simunit::code::patchSettingsData).size(), 1u);
    EXPECT_EQ (rig.received (simunit::code::patchSettingsData)[0], (ByteVector{0x00, 0x00, 0x07, 0x08}));
    rig.tick (MIDIMSGProcess::resendIntervalMs);
    EXPECT_EQ (rig.received (simunit::code::patchSettingsData).size(), 2u);
}

TEST (EditorScreen, TheCtrlExpReadEndsInItsWindow)
{
    EditorRig rig;
    rig.presets().setCurrentPatch (120);
    rig.controller().openControlSettings();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.findWindow<CtrlAndEXPsWindow>() != nullptr; }, 100));
    auto* window = rig.findWindow<CtrlAndEXPsWindow>();
    EXPECT_EQ (window->getName(), "CTRL/EXP");
    EXPECT_EQ (window->getWidth(), 830);
    EXPECT_FALSE (rig.main->getDevice().getLink().jobs.patchSettings().pending());
    shelltest::saveScreenshot ("editor_4_ctrl_exp");
    rig.controller().closeOpenWindows();
    EXPECT_EQ (rig.findWindow<CtrlAndEXPsWindow>(), nullptr);
}

TEST (EditorScreen, TheCtrlExpWindowFromThePatchBarShowsAndEditsTheUnitsPatch)
{
    EditorRig rig;
    // The unit's current patch: "Dual Delay" at A1 with its Sync 2 on, target
    // 0 on its Time 2.
    ctrlexptest::write (ctrlexptest::Patch{}, rig.model.editBuffer);
    rig.model.editBuffer.moduleParams[0][11] = simunit::floatBits (1.0f);
    rig.model.editBufferEdited = true;

    rig.view().getOperationBar().findButton ("control")->triggerClick();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.findWindow<CtrlAndEXPsWindow>() != nullptr; }, 100));
    auto* window = rig.findWindow<CtrlAndEXPsWindow>();
    auto& page = window->getControlAndEXP().getCurrentSettings();
    rig.tick();
    EXPECT_EQ (page.getAssigns()[2].switchCombo->getText(), "EXP On/Off");
    EXPECT_EQ (page.getTargets()[0].algorithmCombo->getText(), "Dual Delay");
    EXPECT_EQ (page.getTargets()[0].paramCombo->getText(), "Time 2");
    EXPECT_FALSE (page.getTargets()[0].moduleCombo->isItemEnabled (5));

    // Choosing Time 2 again shows it synced: note divisions 0..10.
    rig.unit.clearLog();
    page.getTargets()[0].paramCombo->setSelectedId (1, juce::sendNotificationSync);
    page.getTargets()[0].paramCombo->setSelectedId (CtrlExpRules::lastWithParam (page.getTargets()[0].widgets, 4) + 1,
                                                    juce::sendNotificationSync);
    rig.tick (1);
    EXPECT_EQ (page.getTargets()[0].maxBox->getValueCode(), "0x99999999");
    EXPECT_EQ (rig.received (simunit::code::expParam).back(), (ByteVector{0x00, 0x00, 0x00, 0x04}));
    EXPECT_EQ (rig.model.editBuffer.expParam[0], 4);
    // The targets lie below the fold: the viewport scrolls to them.
    window->getControlAndEXP().getViewport().setViewPosition (0, page.getHeight());
    testsupport::pumpMessages (20);
    EXPECT_GT (window->getControlAndEXP().getViewport().getViewPositionY(), 0);
    shelltest::saveScreenshot ("ctrl_exp_1_synced_target");
    window->getControlAndEXP().getViewport().setViewPosition (0, 0);

    // A list open over the window.
    page.getAssigns()[0].moduleCombo->showPopup();
    rig.tick (1);
    testsupport::pumpMessages (50);
    shelltest::saveScreenshot ("ctrl_exp_2_module_list");
    juce::PopupMenu::dismissAllActiveMenus();
    testsupport::pumpMessages (20);

    // The unit reports a switch target of its own: shown, not sent back.
    rig.unit.clearLog();
    rig.model.editBuffer.assignSwitch[1] = 13;
    rig.modelUnit.sendCtrlExpReport (simunit::code::assignSwitch, 1);
    rig.tick (1);
    EXPECT_EQ (page.getAssigns()[1].switchCombo->getText(), "TAP TEMPO");
    EXPECT_TRUE (rig.commands().empty());

    window->closeButtonPressed();
    rig.tick (1);
    EXPECT_EQ (rig.findWindow<CtrlAndEXPsWindow>(), nullptr);
}

TEST (EditorScreen, WindowsTakeTheUIScale)
{
    EditorRig rig;
    ConstVar::getInstance()->rate = 1.2f;
    rig.controller().openSettingsWindow();
    rig.controller().openControlSettingsWindow();
    auto* settings = rig.findWindow<SettingsWindow>();
    auto* ctrl = rig.findWindow<CtrlAndEXPsWindow>();
    ASSERT_NE (settings, nullptr);
    ASSERT_NE (ctrl, nullptr);
    EXPECT_EQ (settings->getBounds().getWidth(), 924);
    EXPECT_EQ (settings->getBounds().getHeight(), 649);
    EXPECT_EQ (ctrl->getBounds().getWidth(), 996);
    EXPECT_EQ (ctrl->getBounds().getHeight(), 600);
    EXPECT_EQ (settings->getTitleBarHeight(), 48);
    EXPECT_EQ (ctrl->getTitleBarHeight(), 48);
    rig.controller().closeOpenWindows();
    ConstVar::getInstance()->rate = 1.0f;
}

TEST (EditorScreen, DroppedFilesWrapPastTheLastPatch)
{
    struct Case
    {
        int row, files;
        juce::Array<short> targets;
    };
    const Case cases[] = {
        {298, 3, {298, 299, 0}},
        {0, 302, {}}, // checked below: every target a patch
        {300, 1, {}},
        {-1, 1, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " with " + juce::String (c.files));
        EditorRig rig;
        juce::Array<juce::File> files;
        for (int i = 0; i < c.files; ++i)
            files.add (rig.home.folder.getChildFile ("p" + juce::String (i) + ".prst"));
        // The files do not exist: the first is refused, nothing is sent.
        rig.controller().getPatchFiles().filesDropped (c.row, files);
        const auto& targets = rig.main->getDevice().getLink().jobs.import().targets();
        if (c.row == 0)
        {
            ASSERT_EQ (targets.size(), 302);
            for (auto t : targets)
                EXPECT_TRUE (PresetManager::isValidPatch (t));
            EXPECT_EQ (targets[300], 0);
        }
        else if (!PresetManager::isValidPatch (c.row))
        {
            EXPECT_TRUE (rig.commands().empty());
        }
        else
        {
            EXPECT_EQ (targets, c.targets);
        }
        rig.tick (1);
    }
}

TEST (EditorScreen, UserIRsAreDeletedAndRenamedOnlyInTheirSlots)
{
    EditorRig rig;
    rig.unit.ignoreRequest (simunit::code::irDelete);
    rig.unit.ignoreRequest (simunit::code::irName);
    auto& irs = rig.main->getDevice().getIRs();

    rig.dialogs.answers = {1};
    rig.controller().irRenameRequested (UserIRAction::remove, 30, "Cab");
    EXPECT_EQ (rig.received (simunit::code::irDelete)[0], (ByteVector{0x00, 0x1E}));
    EXPECT_EQ (irs.getName (30), "User IR 1");

    // Cancelled: nothing.
    rig.unit.clearLog();
    rig.controller().irRenameRequested (UserIRAction::remove, 31, "Cab");
    EXPECT_TRUE (rig.commands().empty());

    struct Case
    {
        juce::String name;
        juce::String stored;
    };
    const Case cases[] = {{"Amber", "Amber"}, {"0123456789012345678901234567890123456789", "0123456789012345"}};
    for (const auto& c : cases)
    {
        rig.unit.clearLog();
        rig.controller().irRenameRequested (UserIRAction::rename, 45, irs.getName (45));
        auto* window = rig.findWindow<IRRenameWindow>();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 430);
        window->getRename().getNameLabel().setText (c.name, juce::dontSendNotification);
        window->getRename().getSaveButton().triggerClick();
        testsupport::pumpMessages (5);
        const auto sent = rig.received (simunit::code::irName);
        ASSERT_EQ (sent.size(), 1u);
        ASSERT_EQ (sent[0].size(), 34u);
        ByteVector expected{0x00, 0x2D};
        for (int i = 0; i < 32; ++i)
            expected.push_back (i < c.stored.length() ? (std::uint8_t)c.stored[i] : 0);
        EXPECT_EQ (sent[0], expected);
        EXPECT_EQ (irs.getName (45), c.stored);
        EXPECT_EQ (rig.findWindow<IRRenameWindow>(), nullptr);
    }

    // A slot without a user name: no question, no window, nothing sent.
    rig.unit.clearLog();
    rig.dialogs.shown.clear();
    rig.controller().irRenameRequested (UserIRAction::remove, 29, "Factory");
    rig.controller().irRenameRequested (UserIRAction::rename, 80, "Factory");
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    EXPECT_EQ (rig.findWindow<IRRenameWindow>(), nullptr);
    EXPECT_TRUE (rig.commands().empty());
}

TEST (EditorScreen, OverloadIsAcknowledgedAndItsTakeBackClosesOnlyItsAlert)
{
    EditorRig rig;
    rig.unit.ignoreRequest (simunit::code::dspOverload);
    rig.dialogs.answers = {1};
    rig.report (simunit::code::dspOverload, {0x00, 0x01});
    EXPECT_EQ (rig.dialogs.shown[0],
               "alert WARNING / System overload. Please try to reorganize your effect chain. [OK]");
    ASSERT_EQ (rig.received (simunit::code::dspOverload).size(), 1u);
    EXPECT_EQ (first2 (rig.received (simunit::code::dspOverload)[0]), (ByteVector{0x00, 0x02}));

    rig.dialogs.shown.clear();
    rig.report (simunit::code::dspOverload, {0x00, 0x02});
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("dismiss " + juce::String (EditorController::overloadAlertTag)));
}

TEST (EditorScreen, ATakenBackOverloadLeavesOtherModalWindowsOpen)
{
    // The program's own alerts: the overload alert is open while another
    // modal window (a transfer window) is up.
    testsupport::StandaloneForX standalone;
    AlertDialogService dialogs;
    ZDAlertWindowLookAndFeel look;
    juce::DocumentWindow other ("Transfer", juce::Colours::black, 0, true);
    other.setBounds (10, 10, 200, 100);
    other.enterModalState (false);
    int result = -1;
    dialogs.showAlert (
        "WARNING", "System overload.", {{"OK", 1}}, look, [&] (int answer) { result = answer; }, "overload");
    testsupport::pumpMessages (20);
    ASSERT_NE (dialogs.shownAlert(), nullptr);
    dialogs.dismissAlert ("overload");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return result != -1; }));
    EXPECT_EQ (result, 0);
    EXPECT_EQ (dialogs.shownAlert(), nullptr);
    EXPECT_TRUE (other.isCurrentlyModal (false));
    other.exitModalState (0);
}

TEST (EditorScreen, TheCurrentPatchReleasesTheScreenOnTheLinksClockOrReadsImportedNamesBack)
{
    EditorRig rig;
    rig.unit.ignoreRequest (simunit::code::dspUsage);
    rig.engine().setDeviceScreenLocked (1, true);
    for (auto* cell : rig.view().getChainEditor().getCells())
        cell->setSelected (false);
    rig.unit.clearLog();
    rig.controller().currentPresetUpdated();
    EXPECT_TRUE (rig.received (simunit::code::screenLock).empty());
    // No module cell selected: no DSP usage asked for.
    EXPECT_TRUE (rig.received (simunit::code::dspUsage).empty());
    rig.clock.advance (EditorController::unlockDelayMs - 1);
    EXPECT_TRUE (rig.received (simunit::code::screenLock).empty());
    rig.clock.advance (1);
    ASSERT_EQ (rig.received (simunit::code::screenLock).size(), 1u);
    EXPECT_EQ (first2 (rig.received (simunit::code::screenLock)[0]), (ByteVector{0x00, 0x00}));
    EXPECT_FALSE (rig.engine().screenLocked());

    // The selected cell's chain position is asked for, not the module it
    // holds (module 9 at position 3 here).
    rig.unit.clearLog();
    auto& patch = rig.presets().getEditBuffer();
    const int third = patch.get (PatchRecord::chainOrder.at (3));
    const int ninth = patch.get (PatchRecord::chainOrder.at (9));
    patch.set (PatchRecord::chainOrder.at (3), ninth);
    patch.set (PatchRecord::chainOrder.at (9), third);
    rig.view().getChainEditor().refreshChain();
    auto* cell = rig.view().getChainEditor().getCells()[3];
    cell->setSelected (true);
    ASSERT_EQ (cell->getModule(), ninth);
    ASSERT_NE (ninth, 3);
    rig.controller().currentPresetUpdated();
    ASSERT_EQ (rig.received (simunit::code::dspUsage).size(), 1u);
    EXPECT_EQ (rig.received (simunit::code::dspUsage)[0], (ByteVector{0x00, 0x00, 0x00, 0x03}));
    cell->setSelected (false);
    rig.clock.advance (EditorController::unlockDelayMs);

    rig.unit.clearLog();
    rig.controller().getPatchFiles().setImportedPatches ({5, 9});
    rig.controller().currentPresetUpdated();
    EXPECT_TRUE (rig.controller().getPatchFiles().getImportedPatches().isEmpty());
    ASSERT_TRUE (rig.runUntil ([&] { return rig.received (simunit::code::patchName).size() >= 2; }, 20));
    EXPECT_EQ (rig.received (simunit::code::patchName)[0], (ByteVector{0x00, 0x00, 0x00, 0x05}));
    EXPECT_EQ (rig.received (simunit::code::patchName)[1], (ByteVector{0x00, 0x00, 0x00, 0x09}));
}

TEST (EditorScreen, ALockReportClosesTheWindowsAndShowsTheLockScreen)
{
    EditorRig rig;
    rig.controller().openSettingsWindow();
    ASSERT_NE (rig.findWindow<SettingsWindow>(), nullptr);
    shelltest::saveScreenshot ("editor_1_after_connecting_with_settings");

    rig.report (simunit::code::deviceLocked, {0x00, 0x01});
    EXPECT_EQ (rig.findWindow<SettingsWindow>(), nullptr);
    EXPECT_EQ (rig.findWindow<BasicWindow>(), nullptr);
    rig.clock.advance (EditorController::lockScreenDelayMs);
    testsupport::pumpMessages (5);
    auto* lock = rig.findWindow<BasicWindow>();
    ASSERT_NE (lock, nullptr);
    EXPECT_EQ (lock->getName(), "Data transferring, please wait...");
    EXPECT_EQ (lock->getDataTransferView().getHintText(), "Click X button to return to main menu");
    // The chevrons have started running.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return lock->getDataTransferView().getShownFrame().isValid(); }));
    shelltest::saveScreenshot ("editor_3_lock_screen");

    // Its close button: the screen held, the read-out from its first request.
    rig.unit.clearLog();
    lock->closeButtonPressed();
    EXPECT_EQ (rig.findWindow<BasicWindow>(), nullptr);
    ASSERT_FALSE (rig.received (simunit::code::screenLock).empty());
    EXPECT_EQ (first2 (rig.received (simunit::code::screenLock)[0]), (ByteVector{0x00, 0x01}));
    ASSERT_FALSE (rig.received (simunit::code::templateNames).empty());
    EXPECT_EQ (rig.received (simunit::code::templateNames)[0], (ByteVector{0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE (rig.runUntil ([&] { return rig.view().isVisible() && rig.main->getTransferWindow() == nullptr; }));
}

TEST (EditorScreen, ADisconnectionClosesTheLockScreenSendingNothing)
{
    EditorRig rig;
    rig.report (simunit::code::deviceLocked, {0x00, 0x01});
    rig.clock.advance (EditorController::lockScreenDelayMs);
    testsupport::pumpMessages (5);
    ASSERT_NE (rig.findWindow<BasicWindow>(), nullptr);
    rig.unit.unplug();
    rig.tick();
    rig.tick();
    EXPECT_EQ (rig.findWindow<BasicWindow>(), nullptr);
    EXPECT_TRUE (rig.received (simunit::code::templateNames).empty());
}

TEST (EditorScreen, TheLockScreenWaitsForAViewThatIsStillShownAndConnected)
{
    EditorRig rig;
    rig.report (simunit::code::deviceLocked, {0x00, 0x01});
    rig.unit.unplug();
    rig.tick();
    rig.clock.advance (EditorController::lockScreenDelayMs);
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.findWindow<BasicWindow>(), nullptr);
}

TEST (EditorScreen, TheResetWindowHasNoHintAndGoesAtTheResetsEnd)
{
    EditorRig rig;
    rig.report (simunit::code::factoryReset, {0x00, 0x01});
    auto* reset = rig.findWindow<ResetFactoryWindow>();
    ASSERT_NE (reset, nullptr);
    EXPECT_EQ (reset->getName(), "ResetFactory");
    EXPECT_TRUE (reset->getDataTransferView().getHintText().isEmpty());
    EXPECT_TRUE (rig.presets().hasFactoryResetOccurred());
    shelltest::saveScreenshot ("editor_5_factory_reset");
    rig.report (simunit::code::factoryReset, {0x00, 0x00});
    EXPECT_EQ (rig.findWindow<ResetFactoryWindow>(), nullptr);
}

TEST (EditorScreen, NameDialogsCloseTheirWindowAfterTheirOwnHandler)
{
    EditorRig rig;
    rig.controller().renamePreset();
    auto* window = rig.findWindow<InputNameWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Edit Patch Name");
    EXPECT_EQ (window->getInputName().getName(), "Edit Patch Name");
    EXPECT_EQ (window->getWidth(), 420);
    shelltest::saveScreenshot ("editor_6_name_window");
    controls (window->getInputName()).closeCallback();
    EXPECT_NE (rig.findWindow<InputNameWindow>(), nullptr);
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.findWindow<InputNameWindow>(), nullptr);

    rig.controller().saveEffectChainTemplate();
    auto* templates = rig.findWindow<SaveEffectSloatWindow>();
    ASSERT_NE (templates, nullptr);
    EXPECT_EQ (templates->getName(), "Save Effect Chain Template");
    shelltest::saveScreenshot ("editor_7_template_window");
    controls (templates->getSaveEffectSloat()).closeCallback();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.findWindow<SaveEffectSloatWindow>(), nullptr);
}

TEST (EditorScreen, AnEditedPatchAsksToBeSavedBeforeItChanges)
{
    EditorRig rig;
    rig.controller().presetWillChange();
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());

    rig.presets().setCurrentPatchEdited (true);
    rig.dialogs.answers = {1};
    rig.controller().presetWillChange();
    EXPECT_EQ (rig.dialogs.shown[0], "alert Save / Previous patch has been changed, do you want to save the patch? "
                                     "[Don't Save|Save]");
    auto* window = rig.findWindow<InputNameWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Save Patch");
    EXPECT_FALSE (rig.presets().isCurrentPatchEdited());
    rig.controller().closeOpenWindows();
}

// A switch from the patch list leaves an edited patch only once the save
// question is settled: at once after "Don't Save", after the name window
// has closed after "Save".
TEST (EditorScreen, AnEditedPatchIsLeftOnceTheSaveQuestionIsSettled)
{
    EditorRig rig;
    const int first = rig.presets().getCurrentPatch();
    const int second = (first + 5) % PresetManager::numPatches, third = (first + 7) % PresetManager::numPatches;

    rig.presets().setCurrentPatchEdited (true);
    rig.dialogs.answers = {0};
    EXPECT_TRUE (rig.link().requests.selectPatch (second));
    EXPECT_EQ (rig.dialogs.count ("alert Save / "), 1);
    EXPECT_EQ (rig.presets().getCurrentPatch(), second);

    rig.tick();
    rig.presets().setCurrentPatchEdited (true);
    rig.dialogs.answers = {1};
    EXPECT_TRUE (rig.link().requests.selectPatch (third));
    EXPECT_EQ (rig.dialogs.count ("alert Save / "), 2);
    auto* window = rig.findWindow<InputNameWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (rig.presets().getCurrentPatch(), second);
    controls (window->getInputName()).closeCallback();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.presets().getCurrentPatch(), third);
    EXPECT_EQ (rig.findWindow<InputNameWindow>(), nullptr);
    // Asked once: the switch itself asks nothing more.
    EXPECT_EQ (rig.dialogs.count ("alert Save / "), 2);
}

TEST (EditorScreen, QuittingWithWindowsOpenLeavesNothingBehind)
{
    auto rig = std::make_unique<EditorRig>();
    rig->controller().openSettingsWindow();
    rig->controller().openNameWindow ("Save Patch");
    rig->report (simunit::code::factoryReset, {0x00, 0x01});
    rig->report (simunit::code::deviceLocked, {0x00, 0x01});
    rig->controller().lockScreenListener();
    rig->unit.clearLog();
    rig = nullptr;
    testsupport::pumpMessages (20);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST (EditorScreen, EveryOtherCommandIdAndButtonChangesNothing)
{
    EditorRig rig;
    rig.view().handleCommandMessage (EditorController::MSG_COPY_PRESET);
    rig.view().handleCommandMessage (1234);
    juce::TextButton other ("other");
    rig.view().buttonClicked (&other);
    // At the first patch there is no previous one.
    rig.presets().setCurrentPatch (0);
    rig.controller().previousPreset();
    EXPECT_TRUE (rig.commands().empty());
    testsupport::pumpMessages (5);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty());
    EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
}

TEST (EditorScreen, AnExportReadPassesOverAnEntryThatIsNoPatch)
{
    EditorRig rig;
    rig.unit.onRequest (simunit::code::patchData, [] (const simunit::SimFrame&) {});
    auto& link = rig.main->getDevice().getLink();
    auto& fetch = link.jobs.fetch();
    link.requests.startExportRead (fetch, {400, 5}, nullptr);
    const auto asked = rig.received (simunit::code::patchData).size();
    fetch.nextStep()();
    EXPECT_EQ (fetch.index(), 1);
    ASSERT_EQ (rig.received (simunit::code::patchData).size(), asked + 1);
    EXPECT_EQ (rig.received (simunit::code::patchData).back(), (ByteVector{0x00, 0x00, 0x00, 0x05}));
    rig.main->getDevice().getEngine().clearPendingTransfers();
}

TEST (EditorScreen, ImportAsksThenOpensOneWindowWithTheChosenFiles)
{
    EditorRig rig;
    const auto folder = rig.home.folder.getChildFile ("patches");
    folder.createDirectory();
    for (auto name : {"a.prst", "b.prst", "c.prst"})
        rig.dialogs.chosenFiles.add (folder.getChildFile (name));

    // Cancelled: nothing follows.
    rig.controller().importPresetChoose();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("question Import Patch / Please select patch file (with a \".prst\" suffix). [OK]"));

    rig.dialogs.answers = {1};
    rig.controller().importPresetChoose();
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.dialogs.count ("chooser *.prst"), 1);
    EXPECT_EQ (readAppSetting ("ImportFilePath"), folder.getFullPathName());
    auto* window = rig.findWindow<ImportPresetWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getFiles(), rig.dialogs.chosenFiles);
    EXPECT_EQ (window->getWidth(), 420);
    EXPECT_EQ (window->getHeight(), 419);
    rig.controller().closeOpenWindows();
}

TEST (EditorScreen, ExportAsksForAFolderReadsThePatchAndWritesItsFile)
{
    EditorRig rig;
    // A folder that is not there: the warning, nothing exported.
    rig.dialogs.answers = {1};
    rig.dialogs.chosenFile = rig.home.folder.getChildFile ("gone");
    rig.controller().exportPresetChoose (true);
    testsupport::pumpMessages (5);
    EXPECT_TRUE (rig.dialogs.shown.contains ("alert WARNING / Wrong file path. Please try again. [OK]"));
    EXPECT_TRUE (rig.controller().getPatchFiles().getExportFolder().isEmpty());

    const auto folder = rig.home.folder.getChildFile ("exports");
    folder.createDirectory();
    rig.dialogs.chosenFile = folder;
    rig.dialogs.shown.clear();
    rig.dialogs.answers = {1, 1};
    // The read and the writing show their progress in the shell's window,
    // which the read's end closes.
    juce::StringArray shown;
    const auto note = [&shown] (const juce::String& line)
    {
        if (shown.isEmpty() || shown[shown.size() - 1] != line)
            shown.add (line);
    };
    const auto window = rig.controller().getTransferWindow();
    rig.controller().setTransferWindow ({[note, show = window.showProgress] (int current, int total)
                                         {
                                             note (juce::String (current) + "/" + juce::String (total));
                                             show (current, total);
                                         },
                                         [note, close = window.close]
                                         {
                                             note ("closed");
                                             close();
                                         }});
    rig.controller().exportPresetChoose (true);
    ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count ("alert Export Patch / Export success!") == 1; }, 100));
    EXPECT_EQ (shown, juce::StringArray ({"1/1", "closed", "1/1"}));
    // The read of the unloaded patch went on into the chosen folder: the
    // notice, the read's question, one chooser.
    EXPECT_EQ (rig.dialogs.count ("question Export Patch"), 2);
    EXPECT_EQ (rig.dialogs.count ("folder chooser"), 1);
    EXPECT_EQ (readAppSetting ("ExportFilePath"), folder.getFullPathName());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.prst"), 1);
    rig.tick (1);
    EXPECT_FALSE (rig.received (simunit::code::queryCurrentPatch).empty());
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);

    // The menu's export asks again, even right after one.
    rig.dialogs.shown.clear();
    rig.view().handleCommandMessage (EditorController::MSG_SHOW_EXPORT_PRESET);
    EXPECT_EQ (rig.dialogs.count ("question Export Patch"), 1);
}

TEST (EditorScreen, AnExportThatWritesNothingNamesTheFilesAndLeavesNoneBehind)
{
    EditorRig rig;
    const auto exportOnce = [&rig] (const juce::File& folder)
    {
        rig.dialogs.chosenFile = folder;
        rig.dialogs.shown.clear();
        rig.dialogs.answers = {1, 1};
        rig.controller().exportPresetChoose (true);
        // The read of the patch runs on the link's clock; each tick waits for
        // the writer first.
        return rig.runUntil ([&rig] { return rig.dialogs.count ("alert Export Patch") == 1; }, 100);
    };
    const auto failureAlert = [] (const juce::String& fileName)
    { return "alert Export Patch / Export failed. These files could not be written:\n" + fileName + " [OK]"; };

    // A folder that takes no file.
    ReadOnlyFolder readOnly (rig.home.folder.getChildFile ("read-only"));
    if (readOnly.writable)
        GTEST_SKIP() << "no folder here refuses writes";
    ASSERT_TRUE (exportOnce (readOnly.folder));
    const int patch = rig.view().getPatchPanel().getPresetTree().getSelectedPresetRows().getFirst();
    const auto fileName = PatchExport::baseName (patch, rig.presets().getPatch (patch)) + ".prst";
    EXPECT_TRUE (rig.dialogs.shown.contains (failureAlert (fileName))) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (rig.dialogs.count ("alert Export Patch / Export success!"), 0);
    EXPECT_EQ (readOnly.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    rig.tick (1);
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);

    // A folder whose file would replace a folder of that name (holding a
    // file): written in full to a temporary file, then refused; nothing of
    // it stays and the folder is kept.
    const auto taken = rig.home.folder.getChildFile ("taken");
    ASSERT_TRUE (taken.getChildFile (fileName).getChildFile ("keep.txt").create().wasOk());
    ASSERT_TRUE (exportOnce (taken));
    EXPECT_TRUE (rig.dialogs.shown.contains (failureAlert (fileName))) << rig.dialogs.shown.joinIntoString ("\n");
    juce::StringArray left;
    for (const auto& f : taken.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        left.add (f.getFileName());
    EXPECT_EQ (left, juce::StringArray (fileName));
    EXPECT_TRUE (taken.getChildFile (fileName).getChildFile ("keep.txt").existsAsFile());

    // The next export that writes its file says so again.
    const auto good = rig.home.folder.getChildFile ("good");
    good.createDirectory();
    ASSERT_TRUE (exportOnce (good));
    EXPECT_EQ (rig.dialogs.count ("alert Export Patch / Export success!"), 1);
    EXPECT_TRUE (good.getChildFile (fileName).existsAsFile());
}

TEST (EditorScreen, TheFileChoosersStartInDocumentsOrElseTheHomeFolder)
{
    EditorRig rig;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_EQ (home, rig.home.folder);
    const auto startOfImport = [&rig]
    {
        rig.dialogs.answers = {1};
        rig.controller().importPresetChoose();
        testsupport::pumpMessages (5);
        return rig.dialogs.startedIn;
    };
    const auto startOfExport = [&rig]
    {
        rig.dialogs.answers = {1};
        rig.controller().exportPresetChoose (true);
        testsupport::pumpMessages (5);
        return rig.dialogs.startedIn;
    };

    // No "Documents": the home folder.
    EXPECT_EQ (startOfImport(), home);
    EXPECT_EQ (startOfExport(), home);

    const auto documents = home.getChildFile ("Documents");
    ASSERT_TRUE (documents.createDirectory());
    EXPECT_EQ (startOfImport(), documents);
    EXPECT_EQ (startOfExport(), documents);

    // A stored folder that has gone, with "Documents" gone too.
    writeAppSetting ("ImportFilePath", home.getChildFile ("gone").getFullPathName());
    ASSERT_TRUE (documents.deleteRecursively());
    EXPECT_EQ (startOfImport(), home);
    EXPECT_EQ (rig.dialogs.count ("chooser *.prst"), 3);
    EXPECT_EQ (rig.dialogs.count ("folder chooser"), 2);
}

TEST (EditorScreen, TheImportStartsWherePatchesWereLastExportedOrImported)
{
    EditorRig rig;
    const auto startOfImport = [&rig]
    {
        rig.dialogs.chosenFiles.clear();
        rig.dialogs.answers = {1};
        rig.controller().importPresetChoose();
        testsupport::pumpMessages (5);
        return rig.dialogs.startedIn;
    };
    const auto exportTo = [&rig] (const juce::File& folder)
    {
        ASSERT_TRUE (folder.createDirectory());
        rig.dialogs.chosenFile = folder;
        rig.dialogs.shown.clear();
        rig.dialogs.answers = {1, 1};
        rig.controller().exportPresetChoose (true);
        ASSERT_TRUE (
            rig.runUntil ([&] { return rig.dialogs.count ("alert Export Patch / Export success!") == 1; }, 100));
    };
    EXPECT_EQ (startOfImport(), rig.home.folder);

    const auto exported = rig.home.folder.getChildFile ("exported");
    exportTo (exported);
    EXPECT_EQ (startOfImport(), exported);

    const auto elsewhere = rig.home.folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    rig.dialogs.chosenFiles = {elsewhere.getChildFile ("a.prst")};
    rig.dialogs.answers = {1};
    rig.controller().importPresetChoose();
    testsupport::pumpMessages (5);
    rig.controller().closeOpenWindows();
    EXPECT_EQ (startOfImport(), elsewhere);

    const auto again = rig.home.folder.getChildFile ("again");
    exportTo (again);
    EXPECT_EQ (startOfImport(), again);
    // The export's own chooser starts where the export went last.
    rig.dialogs.answers = {1};
    rig.controller().exportPresetChoose (true);
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.dialogs.startedIn, again);
}

TEST (EditorScreen, TheWarningForADamagedFileInAnImportBatchNamesIt)
{
    EditorRig rig;
    testsupport::TempFolder files;
    const auto damaged = files.folder.getChildFile ("damaged.prst");
    ASSERT_TRUE (damaged.replaceWithText ("TSRP, but nothing a patch file holds"));
    const auto next = files.folder.getChildFile ("next.prst");
    ASSERT_TRUE (next.replaceWithText ("never read"));
    rig.controller().getPatchFiles().filesDropped (10, {damaged, next});
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.dialogs.count ("alert WARNING / Wrong patch file. Please check the patch file type or make sure "
                                  "this file is compatible with your device.\ndamaged.prst [OK]"),
               1)
        << rig.dialogs.shown.joinIntoString ("\n");
}

TEST (EditorScreen, TheSettingsUpdateStartClosesTheWindowsAndSendsTheUnitToUpdateMode)
{
    EditorRig rig;
    rig.unit.ignoreRequest (simunit::code::enterUpdateMode);
    rig.controller().openSettingsWindow();
    auto* settings = rig.findWindow<SettingsWindow>();
    ASSERT_NE (settings, nullptr);
    // The page's hand-over, both cautions answered with Continue.
    rig.dialogs.answers = {1, 1};
    rig.controller().requestFirmwareUpdate (juce::File ("/firmware/kr600.bin"), nullptr);
    EXPECT_TRUE (rig.main->getFirmwareUpdate().isRequested());
    EXPECT_EQ (rig.main->getFirmwareUpdate().getRequestedFile().getFullPathName(), "/firmware/kr600.bin");
    testsupport::pumpMessages (5);
    EXPECT_EQ (rig.findWindow<SettingsWindow>(), nullptr);
    EXPECT_EQ (rig.received (simunit::code::enterUpdateMode).size(), 1u);
    EXPECT_EQ (rig.main->getDevice().getManager().fsm().getCurrentState(), (int)MIDIUSBFsm::FSM_BACKOFF);
}

TEST (EditorScreen, TheEffectBrowserFollowsTheChainAgainstTheUnit)
{
    EditorRig rig;
    auto& view = rig.view();
    auto& browser = view.getEffectBrowser();
    auto& chain = view.getChainEditor();
    auto& patch = rig.presets().getEditBuffer();
    const auto& catalogue = *DataManager::getInstance();
    auto* dly = catalogue.getModel (10);
    ASSERT_NE (dly, nullptr);
    for (auto* c : catalogue.effectModels)
        for (auto* a : c->algorithms)
            a->state = 0;

    // The module on A2 becomes a delay with its sync switch on and 1/4 stored.
    const int module = patch.get (PatchRecord::chainOrder.at (1));
    patch.set (PatchRecord::moduleType.at (module), 10);
    patch.set (PatchRecord::algorithmCode.at (module), dly->algorithms[0]->code);
    patch.setFloat (PatchRecord::moduleParams.at (module, 4), 1.0f);
    patch.setFloat (PatchRecord::moduleParams.at (module, 1), 4.0f);
    chain.refreshChain();
    rig.unit.clearLog();
    chain.cellClicked (chain.getCells()[1]);
    browser.cellClicked (chain.getCells()[1]);
    rig.tick (2);
    EXPECT_EQ (rig.received (simunit::code::dspUsage), (std::vector<ByteVector>{{0x00, 0x00, 0x00, 0x01}}));
    EXPECT_NE (browser.getDspValue(), -1);
    EXPECT_EQ (browser.getCategoryList().getSelectedRow(), 11);
    ASSERT_NE (browser.getNormalView().getShownAlgorithm(), nullptr);
    EXPECT_EQ (browser.getNormalView().getShownAlgorithm()->name, "Analog Delay M");
    for (auto* k : browser.getNormalView().getWidgets()->getKnobs())
        if (k->getParamId() == 1)
        {
            EXPECT_EQ (k->getTextFromValue (k->getValue()), "1/4");
        }
    testsupport::pumpMessages (5);
    shelltest::saveScreenshot ("editor_8_browser_delay_synced");

    // The IR category chosen in the browser: the chain view applies it, the
    // browser lists it with the stored user IR names.
    rig.main->getDevice().getIRs().rename (34, "Studio Cab");
    rig.unit.clearLog();
    browser.getCategoryList().selectRow (8);
    rig.tick (2);
    EXPECT_EQ (patch.get (PatchRecord::moduleType.at (module)), 7);
    EXPECT_EQ (browser.getAlgorithmListModel().getAlgorithmSet(), catalogue.getModel (7));
    EXPECT_EQ (browser.getAlgorithmListModel().rowName (34), "Studio Cab");
    ASSERT_NE (browser.getNormalView().getImportIRButton(), nullptr);
    testsupport::pumpMessages (5);
    shelltest::saveScreenshot ("editor_9_browser_ir_listed");
}

namespace
{
void clickAt (EditorRig& rig, juce::Point<int> screenPos)
{
    ASSERT_TRUE (testsupport::PeerMouse (*rig.window, 5).click (screenPos));
}

// What a window manager does when the window that had the keyboard goes: it
// hands the keyboard to the window under it, which then hears of it from the
// display. The display alone gives it to nobody.
void keyboardBackTo (juce::Component& window)
{
    window.getPeer()->grabFocus();
    testsupport::pumpMessages (5);
}

// A key as the system delivers it: to whatever has the keyboard focus. The
// link's clock then moves past the tree's key block.
void pressKey (EditorRig& rig, int keyCode)
{

    auto* peer = rig.window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleKeyPress (juce::KeyPress (keyCode));
    rig.tick (ZDTreeView::keyBlockMs + 10);
}

juce::Point<int> patchRowOnScreen (EditorRig& rig, int slot)
{
    auto& tree = rig.view().getPatchPanel().getPresetTree().getTreeView();
    for (auto* row : tree.patchRows())
        if (row->getPatchIndex() == slot)
            return tree.localPointToGlobal (row->getItemPosition (true).getCentre());
    ADD_FAILURE() << "no row for patch " << slot;
    return {};
}
} // namespace

// A click on a patch row gives the patch list the keyboard, and a patch
// switch gives it back after a window took it (the download's progress
// window): the arrows then step through the patches, applied once after the
// pause. A browser list takes the arrows only after it was clicked, not
// because the system handed the window's keyboard back to it.
TEST (EditorScreen, ArrowsStepThePatchListAfterARowClickAndABrowserListOnlyAfterItsClick)
{
    EditorRig rig;
    auto* peer = rig.window->getPeer();
    ASSERT_NE (peer, nullptr);
    auto& list = rig.view().getEffectBrowser().getAlgorithmList();
    auto& tree = rig.view().getPatchPanel().getPresetTree().getTreeView();
    const auto current = [&] { return rig.presets().getCurrentPatch(); };
    const int start = current();
    rig.window->toFront (true);
    testsupport::pumpMessages (20);

    // The shown algorithm clicked (nothing changes), then the window left
    // and entered again: the system remembers the list as its focus.
    const int shown = list.getSelectedRow();
    ASSERT_GE (shown, 0);
    const auto shownRow = list.localPointToGlobal (list.getRowPosition (shown, true).getCentre());
    clickAt (rig, shownRow);
    EXPECT_TRUE (list.hasKeyboardFocus (true));
    peer->handleFocusLoss();
    peer->handleFocusGain();
    testsupport::pumpMessages (5);
    rig.unit.clearLog();

    // A row clicked; the switch's window takes the keyboard, then goes.
    clickAt (rig, patchRowOnScreen (rig, start + 2));
    EXPECT_TRUE (tree.hasKeyboardFocus (true));
    {
        juce::TextEditor field;
        field.setSize (200, 30);
        testsupport::HostWindow other (&field, {300, 300});
        other.toFront (true);
        field.grabKeyboardFocus();
        testsupport::pumpMessages (5);
    }
    ASSERT_TRUE (rig.runUntil ([&] { return current() == start + 2; }, 20));
    rig.runUntil ([&] { return rig.engine().transmissionState() == TRANSMISSION_IDLE; }, 20);
    keyboardBackTo (*rig.window);

    for (int i = 0; i < 3; ++i)
        pressKey (rig, juce::KeyPress::downKey);
    rig.tick (ZDTreeView::applyDelayMs);
    ASSERT_TRUE (rig.runUntil ([&] { return current() == start + 5; }, 20));
    EXPECT_TRUE (rig.received (simunit::code::moduleAlgorithm).empty());
    EXPECT_FALSE (rig.presets().isCurrentPatchEdited());
    rig.runUntil ([&] { return rig.engine().transmissionState() == TRANSMISSION_IDLE; }, 20);
    // This switch's window too had the keyboard.
    keyboardBackTo (*rig.window);
    EXPECT_TRUE (tree.hasKeyboardFocus (true));

    // The list clicked: now the arrows are its own and the patch stays.
    clickAt (rig, list.localPointToGlobal (list.getRowPosition (list.getSelectedRow(), true).getCentre()));
    EXPECT_TRUE (list.hasKeyboardFocus (true));
    rig.unit.clearLog();
    pressKey (rig, juce::KeyPress::downKey);
    rig.tick (ZDTreeView::applyDelayMs + MIDIManager::tickIntervalMs);
    EXPECT_EQ (current(), start + 5);
    EXPECT_TRUE (rig.received (simunit::code::currentPatch).empty());
    juce::ModifierKeys::currentModifiers = {};
}

// Every request of a patch switch asks for the selected cell's chain
// position, whichever module the old or the new patch holds there.
TEST (EditorScreen, APatchSwitchAsksForTheDspUsageOfTheSelectedPositionOnly)
{
    EditorRig rig;
    auto& chain = rig.view().getChainEditor();
    auto& tree = rig.view().getPatchPanel().getPresetTree();
    chain.cellClicked (chain.getCells()[4]);
    rig.view().getEffectBrowser().cellClicked (chain.getCells()[4]);
    rig.tick (2);
    const auto switchTo = [&] (int patch)
    {
        rig.unit.clearLog();
        tree.selectPatch (*tree.getTreeView().patchRows()[(size_t)patch]);
        const auto module = rig.model.patches[(size_t)patch].chainOrder[4];
        return rig.runUntil (
            [&]
            {
                return rig.presets().getCurrentPatch() == patch &&
                       rig.engine().transmissionState() == TRANSMISSION_IDLE &&
                       rig.presets().getEditBuffer().get (PatchRecord::chainOrder.at (4)) == module;
            },
            20);
    };
    const int first = rig.presets().getCurrentPatch() + 1;
    ASSERT_TRUE (switchTo (first));
    ASSERT_TRUE (switchTo (first + 7));
    rig.tick (2);
    ASSERT_NE (rig.model.patches[(size_t)first].chainOrder[4], 4);
    ASSERT_NE (rig.model.patches[(size_t)first + 7].chainOrder[4], 4);
    const auto asked = rig.received (simunit::code::dspUsage);
    ASSERT_FALSE (asked.empty());
    for (const auto& payload : asked)
        EXPECT_EQ (payload, (ByteVector{0x00, 0x00, 0x00, 0x04}));
}

namespace
{
// Lies over the whole editor and notes a paint in which the awaited state
// holds: the window was drawn with it.
struct PaintProbe : juce::Component
{
    PaintProbe()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    void paint (juce::Graphics&) override { painted = painted || (awaited && awaited()); }
    void await (std::function<bool()> state)
    {
        painted = false;
        awaited = std::move (state);
    }

    std::function<bool()> awaited;
    bool painted = false;
};
} // namespace

TEST (EditorScreen, EverySwitchTheUnitReportsEndsWithAPaintOfTheNewPatch)
{
    EditorRig rig;
    PaintProbe probe;
    rig.main->addAndMakeVisible (probe);
    probe.setBounds (rig.main->getLocalBounds());
    auto& presets = rig.presets();
    // Patch i is downloaded by its switch; patch i - 1 is already loaded.
    for (int i = 1; i <= 8; ++i)
        for (const int patch : {i, i - 1})
        {
            const auto whole = [&presets, patch]
            {
                return presets.getCurrentPatch() == patch && presets.getRequestedPatch() < 0 &&
                       presets.getPatch (patch).isDataLoaded();
            };
            probe.await (whole);
            rig.modelUnit.sendCurrentPatch (patch);
            ASSERT_TRUE (rig.runUntil (whole, 50)) << "patch " << patch;
            // The views were told; the window must follow with a paint of
            // its own, not wait for some later event: what is posted now
            // delivered, what is asked to repaint now painted.
            testsupport::pumpMessages();
            testsupport::paintPendingNow (*rig.window);
            EXPECT_TRUE (probe.painted) << "patch " << patch;
        }
    rig.main->removeChildComponent (&probe);
}

// The views repaint only what a switch changes (the chain's lines that come
// or go, the patch list's rows, the browser's lists when the DSP value greys
// out other rows): after each switch, to a patch downloaded or already
// loaded, routed otherwise, at another DSP value, below the list's view or
// moved up by the closing of a row's information, and after a DSP value
// reported alone, the screen shows there what a fresh paint of the editor
// draws, and the list shows the current patch's row.
TEST (EditorScreen, AfterEverySwitchTheScreenShowsWhatAFreshPaintDraws)
{
    EditorRig rig;
    // The unit's states for the algorithms: each DSP value below greys out
    // other rows. Put back after the test.
    const auto& catalogue = *DataManager::getInstance();
    std::vector<std::pair<AlgorithmModel*, int>> states;
    for (auto* c : catalogue.effectModels)
        for (auto* a : c->algorithms)
        {
            states.emplace_back (a, a->state);
            a->state = (int)(states.size() * 37 % 100);
        }
    const auto putBack = juce::ScopeGuard{[&states]
                                          {
                                              for (auto [a, state] : states)
                                                  a->state = state;
                                          }};
    auto& view = rig.view();
    auto& chain = view.getChainEditor();
    auto& browser = view.getEffectBrowser();
    chain.cellClicked (chain.getCells()[4]);
    browser.cellClicked (chain.getCells()[4]);
    rig.tick (2);
    const auto showsFreshPaint = [&rig]
    {
        auto* window = rig.window.get();
        auto& v = rig.view();
        auto& b = v.getEffectBrowser();
        bool fresh = true;
        for (juce::Component* part : {(juce::Component*)&v.getPatchPanel(), (juce::Component*)&v.getChainEditor(),
                                      (juce::Component*)&b.getCategoryList(), (juce::Component*)&b.getSubCategoryList(),
                                      (juce::Component*)&b.getAlgorithmList()})
        {
            const auto area = window->getLocalArea (part, part->getLocalBounds());
            const auto shows = testsupport::screenShowsSoon (
                window->localAreaToGlobal (area),
                [window, area] { return window->createComponentSnapshot (area).convertedToFormat (juce::Image::RGB); },
                1.0e-4);
            EXPECT_TRUE (shows) << part->getName() << " at " << area.toString();
            fresh = fresh && shows;
        }
        return fresh;
    };
    ASSERT_TRUE (showsFreshPaint());
    auto& presets = rig.presets();
    auto& list = view.getPatchPanel().getPresetTree().getTreeView();
    const auto rowOf = [&list] (int patch) -> ZDValueTreeItem*
    {
        for (auto* row : list.patchRows())
            if (row->getPatchIndex() == patch)
                return row;
        return nullptr;
    };
    struct Step
    {
        int patch, dspUsage;
        // A row opened first, lying above the part of the list in view; the
        // switch then goes to the top row in view, which the switch's
        // closing of the open row moves up (-1: none).
        int openedAbove = -1;
    };
    // Patches next to each other differ in their split and mixer; 0 and 1
    // are loaded on their second visit; 40 lies below the list's view.
    for (auto step :
         {Step{1, 60}, Step{0, 60}, Step{1, 20}, Step{2, 20}, Step{40, 90}, Step{-1, 60, 1}, Step{2, 90}, Step{0, 5}})
    {
        if (step.openedAbove >= 0)
        {
            auto* opened = rowOf (step.openedAbove);
            ASSERT_NE (opened, nullptr);
            ASSERT_LE (opened->getItemPosition (true).getBottom(), 0);
            opened->setOpen (true);
            rig.tick (2);
            for (auto* row : list.patchRows())
                if (row->getItemPosition (true).getY() >= 0)
                {
                    step.patch = row->getPatchIndex();
                    break;
                }
            ASSERT_GT (step.patch, step.openedAbove);
        }
        SCOPED_TRACE (step.patch);
        rig.model.dspUsage = step.dspUsage;
        const auto whole = [&presets, &step]
        {
            return presets.getCurrentPatch() == step.patch && presets.getRequestedPatch() < 0 &&
                   presets.getPatch (step.patch).isDataLoaded();
        };
        rig.modelUnit.sendCurrentPatch (step.patch);
        ASSERT_TRUE (rig.runUntil (whole, 50));
        rig.tick (2);
        EXPECT_TRUE (showsFreshPaint());
        // The list shows the current patch's row whole.
        auto* current = rowOf (step.patch);
        ASSERT_NE (current, nullptr);
        const auto place = current->getItemPosition (true);
        EXPECT_GE (place.getY(), 0);
        EXPECT_LE (place.getBottom(), list.getViewport()->getViewHeight());
        // A DSP value reported on its own, after the switch was painted.
        ByteVector usage;
        simunit::putU16 (usage, 4);
        simunit::putU32 (usage, (std::uint32_t) (100 - step.dspUsage));
        rig.report (simunit::code::dspUsage, usage);
        EXPECT_TRUE (showsFreshPaint());
    }
    // Every row selected, then a switch: each of them loses its selection.
    view.getPatchPanel().getPresetTree().selectAllPresets();
    rig.tick (2);
    rig.modelUnit.sendCurrentPatch (1);
    ASSERT_TRUE (rig.runUntil ([&presets] { return presets.getCurrentPatch() == 1; }, 50));
    rig.tick (2);
    EXPECT_TRUE (showsFreshPaint());
}

namespace
{
// Counts its paints: the window painted the area it lies over.
struct CountingProbe : juce::Component
{
    CountingProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};
} // namespace

// JUCE repaints the whole patch list on any change of selection; a switch
// with no row moving repaints the rows it changes and leaves the others.
TEST (EditorScreen, ASwitchRepaintsThePatchRowsItChangesAndNoOthers)
{
    EditorRig rig;
    auto& presets = rig.presets();
    const auto switchTo = [&rig, &presets] (int patch)
    {
        rig.modelUnit.sendCurrentPatch (patch);
        return rig.runUntil (
            [&presets, patch]
            {
                return presets.getCurrentPatch() == patch && presets.getRequestedPatch() < 0 &&
                       presets.getPatch (patch).isDataLoaded();
            },
            50);
    };
    ASSERT_TRUE (switchTo (1));
    ASSERT_TRUE (switchTo (2));
    rig.tick (2);
    auto& list = rig.view().getPatchPanel().getPresetTree().getTreeView();
    CountingProbe changed, untouched;
    for (auto* row : list.patchRows())
        for (auto [patch, probe] : {std::pair{1, &changed}, std::pair{8, &untouched}})
            if (row->getPatchIndex() == patch)
            {
                rig.main->addAndMakeVisible (*probe);
                probe->setBounds (rig.main->getLocalArea (&list, row->getItemPosition (true)).reduced (0, 2));
            }
    ASSERT_FALSE (untouched.getBounds().isEmpty());
    // What the switches and the probes asked for painted before counting,
    // and what the switch asks for painted before reading the counts: a
    // stretch of time holds neither on a busy machine.
    testsupport::pumpMessages();
    testsupport::paintPendingNow (*rig.window);
    changed.paints = untouched.paints = 0;

    ASSERT_TRUE (switchTo (1));
    testsupport::pumpMessages();
    testsupport::paintPendingNow (*rig.window);
    EXPECT_GT (changed.paints, 0);
    EXPECT_EQ (untouched.paints, 0);
    rig.main->removeChildComponent (&changed);
    rig.main->removeChildComponent (&untouched);
}

// A routing block's source box the user clicked keeps the keyboard across
// patch switches that change the block's display, as long as the block shows.
TEST (EditorScreen, ARoutingBlocksSourceBoxKeepsTheKeyboardAcrossSwitches)
{
    EditorRig rig;
    auto& presets = rig.presets();
    auto& chain = rig.view().getChainEditor();
    // The window holds the keyboard, as a user's does.
    rig.window->getPeer()->grabFocus();
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return testsupport::hasKeyboardFocus (*rig.window) && rig.window->getPeer()->isFocused(); }));
    testsupport::handleDisplayEvents();
    testsupport::pumpMessages (20);
    int changedWhileFocused = 0;
    for (int patch = 1; patch <= 12; ++patch)
    {
        SCOPED_TRACE (patch);
        for (int i = 1; i <= 3; ++i)
        {
            auto* block = chain.routingBlock (i);
            if (!block->isShowing())
                continue;
            block->getSourceBox().grabKeyboardFocus();
            if (!block->getSourceBox().hasKeyboardFocus (false))
                continue;
            const auto before = block->getDisplayMode();
            rig.modelUnit.sendCurrentPatch (patch);
            ASSERT_TRUE (rig.runUntil (
                [&presets, patch]
                {
                    return presets.getCurrentPatch() == patch && presets.getRequestedPatch() < 0 &&
                           presets.getPatch (patch).isDataLoaded();
                },
                50));
            rig.tick (2);
            if (block->isVisible())
            {
                // A download's progress window takes the keyboard while it shows.
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return block->getSourceBox().hasKeyboardFocus (false); }))
                    << "block " << i;
                changedWhileFocused += block->getDisplayMode() != before ? 1 : 0;
            }
            break;
        }
    }
    EXPECT_GT (changedWhileFocused, 0);
}
