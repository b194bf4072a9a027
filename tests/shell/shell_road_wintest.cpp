/*
 * Drives the whole program through ShellRig and a simulated unit, following the user's road:
 * plugging in, the read-out behind progress windows, the editor's first look, the transfer
 * watchdog, alerts, the firmware update button, the help window and quitting with windows open.
 * Most tests advance the rig's clock with tick or runUntil, then pump messages so posted work and
 * deferred deletions run before the checks. WindowWatch records each distinct title and status of
 * the transfer window. patchNibbles builds the tail of the patch request the unit should receive.
 */
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "patches/model/PresetFile.h"
#include "shell/ShellRig.h"
#include "simunit/PatchExpectations.h"
#include "update/UpdateFixtures.h"
#include "update/model/VersionsManager.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

using shelltest::ShellRig;

namespace
{
constexpr int transferTimeout = MainComponent::transferTimeoutMs;
// Compared exactly with what the dialogs rig records: the kind, then title and message separated
// by " / ", trailing space included.
const juce::String timeoutAlert = "warning WARNING / Data transferring timeout, please try again. ";

// The transfer window's title and status text, each time they change: it
// looks once the link's listeners have heard each progress text, and when asked.
struct WindowWatch : MIDIListener
{
    // Listens on the engine for its whole life; the destructor removes it so the engine never
    // calls a destroyed watch.
    explicit WindowWatch (MainComponent& m) : main (m) { main.getDevice().getEngine().addListener (this); }
    ~WindowWatch() override { main.getDevice().getEngine().removeListener (this); }
    void progressTextChanged (int, juce::String) override
    {
        // Posting the look, rather than looking at once, lets the other listeners act on the same
        // text first, including the one that opens or retitles the window, so the recorded line
        // reflects that text.
        main.getDevice().getEngine().post ([this] { look (main); });
    }
    MainComponent& main;

    void look (MainComponent& main)
    {
        if (auto* w = main.getTransferWindow())
        {
            const auto line = w->getTitle() + " | " + w->getMessage();
            // Only consecutive repeats are dropped: lines A, A, B, A are kept as A, B, A.
            if (seen.isEmpty() || seen[seen.size() - 1] != line)
                seen.add (line);
        }
    }
    juce::StringArray seen;
};
// CMD_PATCH_DATA's four index nibbles, checksum and end, as the unit sees them.
juce::String patchNibbles (int patch)
{
    // The nibbles are taken from the patch number, high first: patch 42 (0x2A) gives 0, 0, 2 and
    // 0xA.
    juce::uint8 bytes[] = {0x21,
                           0x25,
                           0x7F,
                           0x4B,
                           0x52,
                           0x02,
                           0x58,
                           0x11,
                           0x03,
                           0x00,
                           0x03,
                           0x00,
                           (juce::uint8) ((patch >> 12) & 15),
                           (juce::uint8) ((patch >> 8) & 15),
                           (juce::uint8) ((patch >> 4) & 15),
                           (juce::uint8) (patch & 15)};
    int sum = 0;
    // Every byte counts one more than its value; the sum is cut to its low eight bits and sent as
    // two nibbles, high then low.
    for (auto b : bytes)
        sum += b + 1;
    sum &= 0xff;
    const juce::uint8 tail[] = {(juce::uint8) (sum >> 4), (juce::uint8) (sum & 15), 0xF7};
    // Only the four index nibbles and the tail are returned, each byte as two uppercase hex
    // digits, so 42 starts "0000020A", followed by the two checksum nibbles and F7; test 363 adds
    // the fixed front itself.
    return (juce::String::toHexString (bytes + 12, 4, 0) + juce::String::toHexString (tail, 3, 0)).toUpperCase();
}
} // namespace

TEST (ShellRoad, ReadsTheUnitOutBehindProgressWindowsAndShowsTheEditor)
{
    ShellRig rig;
    // The unit's current patch, which the read-out must request and whose index appears in the
    // expected request.
    rig.model.currentPatch = 42;
    EXPECT_TRUE (rig.main->getDisconnectedView().isVisible());
    shelltest::saveScreenshot ("shell_1_disconnected");

    WindowWatch watch (*rig.main);
    bool shotTaken = false;
    rig.unit.plugIn();
    ASSERT_TRUE (rig.runUntil (
        [&]
        {
            // Looking on each tick as well catches window states that no progress text announced.
            watch.look (*rig.main);
            // Taken only the first time a transfer window exists, so the picture shows the loading
            // state.
            if (!shotTaken && rig.main->getTransferWindow() != nullptr)
            {
                // Let the window lay itself out and paint before the picture.
                testsupport::pumpMessages (150);
                shelltest::saveScreenshot ("shell_2_loading");
                shotTaken = true;
            }
            return rig.main->getMainView().isVisible();
        }));
    EXPECT_TRUE (shotTaken);
    EXPECT_TRUE (watch.seen.contains ("Loading... | Getting global settings")) << watch.seen.joinIntoString ("; ");
    EXPECT_TRUE (watch.seen.contains ("Loading... | Getting patch data")) << watch.seen.joinIntoString ("; ");

    // The global settings' raw request, then the current patch.
    EXPECT_TRUE (rig.sent ("F021257F4B5202581103000400"
                           "0E00F7"));
    EXPECT_TRUE (rig.sent ("F021257F4B5202581103000300" + patchNibbles (42))) << rig.hostSent.joinIntoString ("\n");

    // The end of the read-out: the editor, the tips once per version.
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    EXPECT_FALSE (rig.main->getConnectedView().isVisible());
    EXPECT_FALSE (rig.main->getDisconnectedView().isVisible());
    EXPECT_TRUE (rig.main->getLaunchTips().isVisible());
    // The version written at the read-out's end is what suppresses the tips on the next read-out
    // of the same version, as in test 454.
    EXPECT_EQ (readAppSetting (AppConstants::softwareVersion), "102");
    EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_TRUE (rig.unit.failures().empty());
    shelltest::saveScreenshot ("shell_4_editor_with_tips");

    // Another patch download's end while the editor shows only refreshes.
    rig.main->getLaunchTips().setVisible (false);
    // With the tips hidden, a second presets-loaded message must neither bring them back nor leave
    // the editor.
    rig.main->postCommandMessage (MainComponent::MSG_PRESETS_LOADED);
    testsupport::pumpMessages (20);
    EXPECT_FALSE (rig.main->getLaunchTips().isVisible());
    EXPECT_TRUE (rig.main->getMainView().isVisible());
    shelltest::saveScreenshot ("shell_5_editor");
}

TEST (ShellRoad, TheEditorShowsTheCurrentPatchFromItsFirstPaint)
{
    // What the editor screen holds the moment it is made visible, which is
    // what its first paint draws.
    struct FirstLook : juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component& c) override
        {
            // The cast is valid because this listener is only ever added to the main view.
            auto& view = static_cast<MainView&> (c);
            // Only the first change to visible is recorded; later shows and every hide are
            // ignored.
            if (!view.isVisible() || seen)
                return;
            seen = true;
            selected = view.getPatchPanel().getPresetTree().getSelectedPresetRows();
            volume = view.getVolumeSlider().getValue();
            rows = (int)view.getPatchPanel().getPresetTree().getTreeView().patchRows().size();
        }
        bool seen = false;
        juce::Array<int> selected;
        // -1 marks "not yet seen"; the ASSERT on seen below catches a view that was never shown.
        double volume = -1;
        int rows = 0;
    };

    ShellRig rig;
    rig.model.currentPatch = 42;
    FirstLook first;
    rig.main->getMainView().addComponentListener (&first);
    ASSERT_TRUE (rig.connect());
    testsupport::pumpMessages (50);
    // Removed before the listener leaves scope, so the view never calls into a destroyed
    // FirstLook.
    rig.main->getMainView().removeComponentListener (&first);

    auto& view = rig.main->getMainView();
    ASSERT_TRUE (first.seen);
    EXPECT_EQ (first.selected, juce::Array<int> ({42}));
    EXPECT_EQ (first.selected, view.getPatchPanel().getPresetTree().getSelectedPresetRows());
    EXPECT_EQ (first.volume, view.getVolumeSlider().getValue());
    EXPECT_EQ (first.rows, (int)view.getPatchPanel().getPresetTree().getTreeView().patchRows().size());
    EXPECT_EQ (first.rows, PresetManager::numPatches);
}

TEST (ShellRoad, TheSecondReadOutOfAVersionShowsNoTips)
{
    ShellRig rig;
    // The version the read-out would write is already stored, so no tips should follow.
    ASSERT_TRUE (writeAppSetting (AppConstants::softwareVersion, "102"));
    ASSERT_TRUE (rig.connect());
    testsupport::pumpMessages (20);
    EXPECT_FALSE (rig.main->getLaunchTips().isVisible());
}

TEST (ShellRoad, TheWatchdogRestartsOnEveryReportBeforeTheLast)
{
    struct Case
    {
        const char* name;
        // Reports are spaced by 4000 ms ticks, the first made straight after the progress text.
        std::vector<std::pair<int, int>> reports; // (current, total) at 0 ms, then every 4000 ms
        int quietAfterLastMs;                     // the window still stands this long after the last report
        int timeoutAfterLastMs;                   // and is gone this long after it (with one alert)
    };
    // Worked cases: "running" reports at 0 and 4000, and the window falls 10000 ms after the last
    // report. "last report is the total" reports 10 of 10 at 4000, which restarts nothing, so the
    // window falls 6000 ms after it, 10000 ms after the report at 0. With no count the time runs
    // from the progress text.
    const Case cases[] = {
        {"running", {{1, 10}, {2, 10}}, 9999, 10000},
        {"last report is the total", {{1, 10}, {10, 10}}, 5999, 6000},
        {"no count yet", {}, 9999, 10000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShellRig rig;
        // A connected road in normal mode with nothing running.
        ASSERT_TRUE (rig.connect());
        // A connected program with nothing running must not time out even after the whole watchdog
        // period.
        rig.tick (transferTimeout);
        ASSERT_TRUE (rig.dialogs.shown.isEmpty());

        rig.tell<&MIDIListener::progressTextChanged> (0, "Getting patch data");
        ASSERT_NE (rig.main->getTransferWindow(), nullptr);
        for (size_t i = 0; i < c.reports.size(); ++i)
        {
            if (i > 0)
                rig.tick (4000);
            const auto [current, total] = c.reports[i];
            rig.tell<&MIDIListener::transferProgress> ((short)current, (short)total);
        }
        rig.tick (c.quietAfterLastMs);
        EXPECT_NE (rig.main->getTransferWindow(), nullptr);
        // Ticks the remaining 1 ms in each case, across the edge where the window must fall.
        rig.tick (c.timeoutAfterLastMs - c.quietAfterLastMs);
        testsupport::pumpMessages (20);
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
        // Exactly one alert, the time-out's.
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray (timeoutAlert));
    }
}

TEST (ShellRoad, ProgressIsEndlessUntilACountIsKnownAndStaysInRange)
{
    ShellRig rig;
    rig.tell<&MIDIListener::progressTextChanged> (0, "Getting patch data");
    auto* window = rig.main->getTransferWindow();
    ASSERT_NE (window, nullptr);
    // -1 is the endless state: no count known.
    EXPECT_EQ (window->currentProgress(), -1.0);
    // A zero total keeps it endless rather than dividing by it.
    window->reportProgress (5, 0);
    EXPECT_EQ (window->currentProgress(), -1.0);
    window->reportProgress (3, 4);
    EXPECT_DOUBLE_EQ (window->currentProgress(), 0.75);
    // A current past the total is clamped to 1.0.
    window->reportProgress (7, 4);
    EXPECT_DOUBLE_EQ (window->currentProgress(), 1.0);

    // A second text only changes the status; the title stays.
    rig.tell<&MIDIListener::progressTextChanged> (1, "Getting IR data");
    EXPECT_EQ (rig.main->getTransferWindow(), window);
    EXPECT_EQ (window->getTitle(), "Loading...");
    EXPECT_EQ (window->getMessage(), "Getting IR data");
}

TEST (ShellRoad, AStalledDownloadOrASilentUnitGivesOneAlert)
{
    struct Case
    {
        const char* name;
        std::function<void (ShellRig&)> arrange;
    };
    const Case cases[] = {
        {"download stalls",
         [] (ShellRig& rig)
         {
             // Small packets with a stall injected on the second one, so the download starts and
             // then stops answering.
             rig.unitBulk.downloadPacketNibbles = 64;
             rig.unitBulk.injectFault (simunit::BulkFault::stall, 2);
         }},
        {"global settings never answered", [] (ShellRig& rig) { rig.unit.onRequest (CMD_GLOBAL_DATA, [] (auto&) {}); }},
        {"read-out request given up", [] (ShellRig& rig) { rig.unit.onRequest (CMD_TEMPLATE_NAMES, [] (auto&) {}); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShellRig rig;
        c.arrange (rig);
        rig.unit.plugIn();
        // The result is not asserted: the check on the shown dialogs below fails if no alert came.
        rig.runUntil ([&] { return rig.dialogs.shown.size() > 0; }, 400);
        // Long after: still one alert, no window, no watchdog.
        for (int i = 0; i < 10; ++i)
            rig.tick (10000);
        testsupport::pumpMessages (20);
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray (timeoutAlert));
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
        EXPECT_FALSE (rig.main->getMainView().isVisible());
    }
}

TEST (ShellRoad, AnUploadWhoseEndIsLostGivesOneAlertAndIsReadBackAfterIt)
{
    ShellRig rig;
    ASSERT_TRUE (rig.connect());
    simunit::storeUploadsInModel (rig.unitBulk, rig.model);
    // The unit stores the patch, but its end never arrives.
    rig.faults.mayTouch = [] (const juce::MidiMessage& m, bool towardHost)
    {
        const auto* d = m.getRawData();
        const int n = m.getRawDataSize();
        return towardHost && SysEx::hasHeader (d, n) && n >= SysEx::minimumFrameSize &&
               SysEx::commandOf (d, n) == CMD_BULK_END;
    };
    rig.faults.setFaults (1, {100}, {});
    // The read-back then takes more than one turn: its second packet is
    // asked for again.
    rig.unitBulk.downloadPacketNibbles = 256;
    rig.unitBulk.injectFault (simunit::BulkFault::dropPacket, 1);
    PatchRecord patch;
    patch.set (PatchRecord::volume, 345);
    rig.main->getDevice().getLink().bulk.startPatchUpload (PresetFile::fromPatch (patch, 77).makeUploadBody (77), 77);

    rig.runUntil ([&] { return rig.dialogs.shown.size() > 0; }, 100);
    // Cleared after the alert so the read-back itself runs undisturbed.
    rig.faults.clearFaults();
    for (int i = 0; i < 20; ++i)
        rig.tick();
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray (timeoutAlert));
    // The upload happened exactly once even though the host never heard its end.
    ASSERT_EQ (rig.unitBulk.uploads.size(), 1u);
    // The time-out's clean-up did not drop the read-back.
    const auto& stored = rig.main->getDevice().getPresets().getPatch (77);
    EXPECT_TRUE (stored.isDataLoaded());
    simunit::expectPatchMatches (stored, rig.model.patches[77]);
}

TEST (ShellRoad, UnpluggingClosesTheWindowSilently)
{
    ShellRig rig;
    rig.unitBulk.downloadPacketNibbles = 64;
    // The stall holds the download, and so the transfer window, open until the unplug.
    rig.unitBulk.injectFault (simunit::BulkFault::stall, 2);
    rig.unit.plugIn();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getTransferWindow() != nullptr; }));
    rig.unit.unplug();
    rig.tick();
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    // A watchdog still running would alert during the 50000 ms of ticks below.
    EXPECT_FALSE (rig.main->isWatchdogRunning());
    for (int i = 0; i < 5; ++i)
        rig.tick (10000);
    EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_TRUE (rig.main->getDisconnectedView().isVisible());
}

TEST (ShellRoad, TheUpdateButtonInFirmwareUpdateMode)
{
    ShellRig rig;
    rig.unit.mode = 0;
    rig.unit.plugIn();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getConnectedView().getUpdateButton().isVisible(); }));
    EXPECT_TRUE (rig.main->getConnectedView().isVisible());
    shelltest::saveScreenshot ("shell_3_update_mode");

    // Cancel at either caution keeps the button.
    for (const auto& answers : {std::deque<int>{0}, std::deque<int>{1, 0}})
    {
        rig.dialogs.answers = answers;
        rig.dialogs.shown.clear();
        rig.main->getConnectedView().getUpdateButton().triggerClick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (rig.dialogs.count ("question Firmware Update / CAUTION"), (int)answers.size());
        EXPECT_TRUE (rig.main->getConnectedView().getUpdateButton().isVisible());
    }

    // Continue twice: the unit is asked whether it is ready, then a file.
    rig.dialogs.answers = {1, 1};
    rig.main->getConnectedView().getUpdateButton().triggerClick();
    testsupport::pumpMessages (20);
    // Hidden while the unit is asked whether it is ready.
    EXPECT_FALSE (rig.main->getConnectedView().getUpdateButton().isVisible());
    ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count ("chooser") > 0; }, 20));
    EXPECT_TRUE (rig.dialogs.shown.contains ("chooser *.bin"));
    // Cancelled chooser in update mode: the button comes back.
    testsupport::pumpMessages (20);
    EXPECT_TRUE (rig.main->getConnectedView().getUpdateButton().isVisible());
}

TEST (ShellRoad, TheUpdateActionWithoutAUnitSaysConnectError)
{
    ShellRig rig;
    rig.dialogs.answers = {1, 1};
    // Called directly, with no unit plugged in, so both cautions are passed before the connect
    // error is the third dialog.
    rig.main->getConnectedView().buttonClicked (&rig.main->getConnectedView().getUpdateButton());
    ASSERT_EQ (rig.dialogs.shown.size(), 3);
    EXPECT_EQ (rig.dialogs.shown[2], "warning WARNING / Connect error!");
}

TEST (ShellRoad, NewFirmwareIsOfferedOnlyWhenNewerAndWanted)
{
    // Records as (product id, latest firmware version).
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> records;
        juce::String doNotShow;
        bool offered;
    };
    // The installed firmware is 1.0.0 in every case. Only product 6 is looked at, and only its
    // first record, so a leading "-1" hides a later newer version; a version equal to 1.0.0, or
    // with only two numbers, offers nothing.
    const Case cases[] = {
        {"newer", {{3, "9.9.9"}, {6, "1.2.3"}}, "0", true},
        {"tips off", {{6, "1.2.3"}}, "1", false},
        {"no product 6", {{3, "1.2.3"}}, "0", false},
        {"only the first record of the product counts", {{6, "-1"}, {6, "1.2.3"}}, "0", false},
        {"same version", {{6, "1.0.0"}}, "0", false},
        {"two numbers", {{6, "1.3"}}, "0", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShellRig rig;
        rig.main->getDevice().getPresets().setFirmwareVersion ("1.0.0");
        auto records = updatefixtures::firmwareRecords (c.records);
        rig.main->getVersions().swapRecords (records);
        // "1" means the user asked not to be told, which suppresses an otherwise newer version.
        ASSERT_TRUE (writeUpdateSetting (AppConstants::donotShowUpdateTips, c.doNotShow));
        // One answer of 1 chooses Download Now, which must open exactly one link through the
        // launcher.
        rig.dialogs.answers = {1};
        rig.main->postCommandMessage (MainComponent::MSG_CHECK_NEW_FIRMWARE);
        testsupport::pumpMessages (20);
        if (c.offered)
        {
            EXPECT_EQ (rig.dialogs.shown[0], "question Firmware Update / New firmware version (1.2.3) "
                                             "detected. Download now? [Download Now]");
            EXPECT_EQ (rig.launcher.opened.size(), 1);
        }
        else
        {
            EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
        }
    }
}

TEST (ShellRoad, TheHelpWindowOpensAtItsSizeAndConnectingClosesIt)
{
    ShellRig rig;
    auto& screen = rig.main->getDisconnectedView();
    screen.getInfoButton().triggerClick();
    testsupport::pumpMessages (50);
    auto* help = screen.getHelpWindow();
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->getWidth(), 600);
    EXPECT_EQ (help->getHeight(), 605);
    EXPECT_TRUE (help->isCurrentlyModal());
    shelltest::saveScreenshot ("shell_6_help_window");

    // Its own close button deletes it a turn later, once.
    help->getContent().getCloseButton().triggerClick();
    // Its close button deletes the window a turn later, so messages are pumped before the pointer
    // is checked.
    testsupport::pumpMessages (50);
    EXPECT_EQ (screen.getHelpWindow(), nullptr);

    screen.getInfoButton().triggerClick();
    testsupport::pumpMessages (20);
    ASSERT_NE (screen.getHelpWindow(), nullptr);
    rig.unit.plugIn();
    // Connecting while the help window is open must close it.
    ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getConnectedView().isVisible(); }, 30));
    EXPECT_EQ (screen.getHelpWindow(), nullptr);
}

TEST (ShellRoad, QuittingWithWindowsOpenLeavesNothingBehind)
{
    // Called first to drop assertions logged by earlier tests.
    testsupport::takeLoggedAssertions();
    {
        ShellRig rig;
        rig.main->getDisconnectedView().getInfoButton().triggerClick();
        rig.tell<&MIDIListener::progressTextChanged> (0, "Getting patch data");
        rig.tell<&MIDIListener::dataRequestStateChanged> (true, "Reading...", "Patch settings");
        ASSERT_NE (rig.main->getTransferWindow(), nullptr);
        ASSERT_NE (rig.main->getDataRequestWindow(), nullptr);
        // After the disconnect a further progress text and a posted time-out arrive, and then the
        // rig is destroyed with all of it still pending.
        rig.main->deviceDisconnected();
        rig.tell<&MIDIListener::progressTextChanged> (0, "Getting patch data");
        rig.main->postCommandMessage (MainComponent::MSG_TRANSFER_TIMEOUT);
    }
    // Pumped after the scope so deferred deletions and posted messages run after the program has
    // gone; any JUCE assertion they raise is logged and fails the check.
    testsupport::pumpMessages (200);
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}

TEST (ShellRoad, AProgressWindowCancelledFromOutsideLeavesNoPointerBehind)
{
    ShellRig rig;
    rig.tell<&MIDIListener::progressTextChanged> (0, "Getting patch data");
    rig.tell<&MIDIListener::dataRequestStateChanged> (true, "Reading...", "Patch settings");
    ASSERT_NE (rig.main->getTransferWindow(), nullptr);
    // Any modal cancel completes JUCE's progress windows, which delete themselves.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] { return rig.main->getTransferWindow() == nullptr && rig.main->getDataRequestWindow() == nullptr; }));
    // Later reports open a new window instead of touching a deleted one.
    rig.tell<&MIDIListener::transferProgress> (1, 2);
    rig.tell<&MIDIListener::progressTextChanged> (0, "Getting IR data");
    ASSERT_NE (rig.main->getTransferWindow(), nullptr);
    EXPECT_EQ (rig.main->getTransferWindow()->getMessage(), "Getting IR data");
}

TEST (ShellAlerts, TheProgramsAlertFollowsTheConvention)
{
    testsupport::StandaloneForX standalone;
    // A shared singleton: the rate is set for this alert and restored at the end so later tests
    // see 1.0.
    ConstVar::getInstance()->rate = 1.5f;
    ZDAlertWindowLookAndFeel look;
    auto alert = AlertDialogService::makeAlert ("WARNING", "Update error!", {{"Cancel", 0}, {"Continue", 1}}, look);
    EXPECT_EQ (alert->getName(), "WARNING");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (alert->findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff292724));
    EXPECT_EQ (&alert->getLookAndFeel(), &look);
    int buttons = 0;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            ++buttons;
            EXPECT_EQ (button->getWidth(), 150);
            EXPECT_EQ (button->getHeight(), 42);
        }
    EXPECT_EQ (buttons, 2);
    // The alert is destroyed before the rate is restored.
    alert = nullptr;
    ConstVar::getInstance()->rate = 1.0f;
}

TEST (ShellAlerts, QuittingWithAQuestionOpenLeavesNothingBehind)
{
    testsupport::takeLoggedAssertions();
    {
        testsupport::StandaloneForX standalone;
        testsupport::ScopedTempHome home;
        testsupport::ScopedStagedResources resources;
        ManualScheduler clock;
        simunit::SimulatedUnit unit{clock};
        // Built without ShellRig so the program uses its own real alert windows instead of the
        // rig's recorded dialogs.
        MainComponent::Wiring wiring;
        wiring.transport = &unit;
        wiring.clock = &clock;
        wiring.updateService = UpdateService::none();
        // The program's own dialogs: real alert windows.
        MainComponent main (wiring);
        main.getConnectedView().getUpdateButton().triggerClick();
        testsupport::pumpMessages (50);
        // The caution question must still be open when main is destroyed at the end of this scope.
        EXPECT_NE (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        shelltest::saveScreenshot ("shell_7_caution");
    }
    testsupport::pumpMessages (200);
    // Destroying the program with a modal question open must log no JUCE assertions, even after
    // the pump.
    EXPECT_TRUE (testsupport::takeLoggedAssertions().isEmpty());
}
