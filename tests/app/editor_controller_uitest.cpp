// The editor screen's controller with a stand-in screen on the simulated
// unit: what it asks of the screen, and what it sends on the screen's answers.
#include "app/EditorController.h"
#include "settings/SettingsPageRig.h"
#include "shell/ShellFixtures.h"
#include "simunit/RoadRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

namespace
{
using simunit::ByteVector;

// Records what the controller asks and answers from its fields.
struct ScreenStandIn : EditorController::Screen
{
    bool isOnScreen() const override { return onScreen; }
    bool isOnDesktop() const override { return onScreen; }
    // The controller's posted commands land here, so a test sees them in order among the screen's
    // other calls.
    void postCommand (int commandId) override { asked.add ("post " + juce::String (commandId)); }
    juce::Array<int> selectedPatches() const override { return selected; }
    const PatchClipboard& patchClipboard() const override { return clipboard; }
    int selectedChainPosition() const override { return chainPosition; }
    void showPatchVolume (int volume) override { asked.add ("volume " + juce::String (volume)); }
    void syncEffectBrowser() override { asked.add ("sync browser"); }
    void effectBrowserPatchSwitched() override { asked.add ("browser: patch switched"); }

    bool onScreen = true;
    juce::Array<int> selected;
    PatchClipboard clipboard;
    // -1 means no chain slot is selected; the first test expects no usage request in that case.
    int chainPosition = -1;
    juce::StringArray asked;
};

struct ControllerRig
{
    // Every test starts from a connected unit with an empty log, so receivedPayloads counts only
    // the frames that the test itself causes.
    ControllerRig()
    {
        EXPECT_TRUE (rig.connect());
        rig.unit.clearLog();
    }

    simunit::RoadRig rig;
    shelltest::RecordingDialogs dialogs;
    settingstest::PageRig settings;
    ViewEvents viewEvents;
    ScreenStandIn screen;
    // Declared last because members are built in declaration order: the device, dialogs, settings,
    // events and screen must exist before the controller takes them.
    EditorController controller{rig.device, dialogs, settings.services(), viewEvents, screen};
};
} // namespace

TEST (EditorController, TheCurrentPatchIsShownThroughTheScreenAndTheSelectedSlotsUsageAskedFor)
{
    struct Case
    {
        int chainPosition;
        size_t usageRequests;
    };
    // -1 gives no usage request; slot 3 gives exactly one.
    for (const auto c : {Case{-1, 0u}, Case{3, 1u}})
    {
        SCOPED_TRACE (c.chainPosition);
        ControllerRig r;
        r.rig.device.getPresets().getEditBuffer().set (PatchRecord::volume, 42);
        r.screen.chainPosition = c.chainPosition;
        r.controller.currentPresetUpdated();
        // Both the volume and the patch-switch notice go to the screen at once, before any tick.
        EXPECT_EQ (r.screen.asked, juce::StringArray ({"volume 42", "browser: patch switched"}));
        // Two ticks let the queued usage request reach the simulated unit.
        r.rig.ticks (2);
        const auto usage = r.rig.unit.receivedPayloads (simunit::code::dspUsage);
        ASSERT_EQ (usage.size(), c.usageRequests);
        if (c.usageRequests > 0)
        {
            // The request names the chain position taken from the screen (3), not a module number.
            EXPECT_EQ (usage[0], (ByteVector{0x00, 0x00, 0x00, 0x03}));
        }

        r.screen.asked.clear();
        // A volume change alone only shows the volume again; the browser is not told.
        r.controller.patchVolumeChanged();
        EXPECT_EQ (r.screen.asked, juce::StringArray ("volume 42"));
    }
}

TEST (EditorController, CommandsComeBackThroughTheScreenAndPasteUsesItsClipboard)
{
    ControllerRig r;
    // The unit does not answer copy requests here, so the test checks only what was sent.
    r.rig.unit.ignoreRequest (simunit::code::patchCopy);

    // An OK to the import question posts the chooser's command to the screen.
    r.dialogs.answers.push_back (1);
    r.controller.importPresetChoose();
    r.controller.handleCommandMessage (EditorController::MSG_SYNC_EFFECT_BROWSER);
    EXPECT_EQ (r.screen.asked.joinIntoString (","),
               "post " + juce::String ((int)EditorController::MSG_IMPORT_PRESET_FILES) + ",sync browser");

    // The paste reads the screen's clipboard, so copying 5 onto 260 here drives the request.
    r.screen.clipboard.copy (5);
    r.screen.clipboard.setPasteTarget (260);
    r.controller.handleCommandMessage (EditorController::MSG_PASTE_PRESET);
    r.rig.ticks (2);
    ASSERT_EQ (r.rig.unit.receivedPayloads (simunit::code::patchCopy).size(), 1u);
    EXPECT_EQ (r.rig.unit.receivedPayloads (simunit::code::patchCopy)[0], (ByteVector{0x00, 0x05, 0x01, 0x04}));
}
