// The development build's own wiring, in the program's main window and in
// real time: the simulated unit with its believable state, its paced link,
// its update service and the files it writes to try. Every road a user of
// "Trying it without a unit" takes runs here, and its pictures are kept.
#include "app/EditorController.h"
#include "app/EditorWindows.h"
#include "app/kr60Application.h"
#include "devapp/DevUnit.h"
#include "devapp/RoadProgress.h"
#include "ir/IRWindows.h"
#include "patches/ImportPresetWindow.h"
#include "patches/model/PresetFile.h"
#include "shell/ShellFixtures.h"
#include "support/ScreenSetting.h"
#include "support/WindowSupport.h"
#include "update/model/FirmwareFixtures.h"
#include "update/model/FirmwareUpdate.h"
#include "widgets/TickCells.h"

#include <gtest/gtest.h>

namespace
{
// The dev build's unit, fast: it plugs in after 300 ms, paces at 1 ms and
// restarts in 300 ms. Dialogs are the test's, or the program's own.
struct DevRig
{
    explicit DevRig (bool realDialogs = false, int plugInAfterMs = 300) : recorded (realDialogs ? nullptr : &dialogs)
    {
        DevUnit::Options options;
        options.plugInAfterMs = plugInAfterMs;
        options.paceMs = 1;
        options.restartDelayMs = 300;
        options.filesFolder = files.folder;
        options.updateAnswer = juce::File (LUMORA_DEV_UPDATE_ANSWER);
        unit = std::make_unique<DevUnit> (options);
        auto wiring = unit->wiring();
        if (!realDialogs)
            wiring.dialogs = &dialogs;
        wiring.launcher = &launcher;
        window = std::make_unique<kr60Application::MainWindow> (kr60Application::windowTitle ("Lumora Deck", "1.0.2"),
                                                                [wiring] { return new MainComponent (wiring); });
        main = window->getMainComponent();
    }

    ~DevRig()
    {
        window = nullptr;
        testsupport::pumpMessages (50);
        unit = nullptr;
    }

    // The read-out over the paced link has ended and the editor shows.
    testing::AssertionResult editorShown()
    {
        auto shown =
            roadEnds ([this] { return main->getMainView().isVisible() && main->getTransferWindow() == nullptr; });
        main->getLaunchTips().setVisible (false);
        testsupport::pumpMessages (100);
        return shown;
    }

    // Until `arrived` holds, for as long as the road over the paced link
    // moves; a failure says where it stood.
    testing::AssertionResult roadEnds (const std::function<bool()>& arrived)
    {
        return devapp::roadEnds (*unit, *main, arrived, recorded);
    }

    EditorController& controller() { return main->getMainView().getController(); }

    // The settings from the editor's button, as the user opens them.
    SettingsWindow* openSettings()
    {
        main->getMainView().getSettingsButton().triggerClick();
        testsupport::pumpUntil ([] { return testsupport::findWindow<SettingsWindow>() != nullptr; });
        testsupport::pumpMessages (100);
        return testsupport::findWindow<SettingsWindow>();
    }

    static void keep (const juce::String& name)
    {
        const auto shot = shelltest::saveScreenshot (name);
        const auto kept = testsupport::artifactPicture ("devapp", name);
        kept.getParentDirectory().createDirectory();
        shot.copyFileTo (kept);
    }

    // Update clicked on the settings page with `file`, both questions
    // answered with Continue.
    void updateFromSettings (const juce::File& file)
    {
        auto* settings = openSettings();
        ASSERT_NE (settings, nullptr);
        settings->getSettingView().tab (4).triggerClick();
        testsupport::pumpMessages (20);
        auto& page = settings->getSettingView().updateFirmware().getContent();
        dialogs.chosenFile = file;
        page.getFileChooser().getBrowseButton()->triggerClick();
        // Update as the user sees it: once the file's version is on the page
        // and the button takes a click, however long the read takes.
        ASSERT_TRUE (testsupport::pumpUntil (
            [&] { return page.getVersionLabel().getText().isNotEmpty() && page.getUpdateButton().isEnabled(); }));
        dialogs.answers = {1, 1};
        page.getUpdateButton().triggerClick();
    }

    using DevUnit = devapp::DevUnit;
    testsupport::StandaloneForX standalone;
    testsupport::ScopedTempHome home;
    testsupport::ScopedStagedResources resources;
    testsupport::TempFolder files{"lumora-dev-unit"};
    shelltest::RecordingDialogs dialogs;
    // The dialogs that record what was asked, unless the program's own show.
    const shelltest::RecordingDialogs* recorded;
    shelltest::RecordingLauncher launcher;
    std::unique_ptr<DevUnit> unit;
    std::unique_ptr<kr60Application::MainWindow> window;
    MainComponent* main = nullptr;
};

// The alert of that name once the road that brings it has come to it and
// it has had a moment to show, looked for again after that moment; null
// for none.
juce::AlertWindow* alertNamed (DevRig& rig, const juce::String& name)
{
    const auto find = [&name]() -> juce::AlertWindow*
    {
        auto* modal = juce::ModalComponentManager::getInstance();
        juce::AlertWindow* found = nullptr;
        for (int i = 0; i < modal->getNumModalComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*> (modal->getModalComponent (i)); a != nullptr)
                if (a->getName() == name)
                    found = a;
        return found;
    };
    EXPECT_TRUE (rig.roadEnds ([&find] { return find() != nullptr; })) << "waiting for the alert " << name;
    testsupport::pumpMessages (100);
    return find();
}

juce::MemoryBlock fetch (const juce::String& address)
{
    juce::MemoryBlock body;
    if (auto stream = juce::URL (address).createInputStream (
            juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (2000)))
        stream->readIntoMemoryBlock (body);
    return body;
}
} // namespace

// The settings pages and the CTRL/EXP window on the unit's believable state.
TEST (DevUnit, TheSettingsAndCtrlExpShowTheUnitsChosenOptions)
{
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    EXPECT_EQ (rig.main->getDevice().getPresets().getFirmwareVersion(), "1.2.0");
    // The unit's firmware is older than the newest: the question was asked.
    EXPECT_EQ (rig.dialogs.count ("question Firmware Update / New firmware version (1.4.0)"), 1)
        << rig.dialogs.shown.joinIntoString ("\n");
    DevRig::keep ("dev_unit_0_editor");

    auto* settings = rig.openSettings();
    ASSERT_NE (settings, nullptr);
    const char* pages[] = {"dev_unit_1_general", "dev_unit_2_midi", "dev_unit_3_global_eq"};
    for (int tab = 0; tab < 3; ++tab)
    {
        settings->getSettingView().tab (tab).triggerClick();
        testsupport::pumpMessages (150);
        DevRig::keep (pages[tab]);
    }
    settings->closeButtonPressed();
    testsupport::pumpMessages (100);

    rig.controller().openControlSettings();
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findWindow<CtrlAndEXPsWindow>() != nullptr; }));
    testsupport::pumpMessages (150);
    DevRig::keep ("dev_unit_4_ctrl_exp");
    auto* ctrl = testsupport::findWindow<CtrlAndEXPsWindow>();
    ASSERT_NE (ctrl, nullptr);
    ctrl->getControlAndEXP().getViewport().setViewPosition (0, 10000);
    testsupport::pumpMessages (150);
    DevRig::keep ("dev_unit_4_ctrl_exp_targets");
    rig.controller().closeOpenWindows();
    testsupport::pumpMessages (50);
}

// An IR from the files to try lands in a user slot and its name shows; a
// patch file goes into a place and shows in the tree.
TEST (DevUnit, AnIRUploadAndAPatchImportChangeTheUnit)
{
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    auto& device = rig.main->getDevice();

    rig.controller().getIRImport().openLoadIRWindow ({rig.unit->irFile()});
    auto* irWindow = testsupport::findWindow<LoadIRWindow>();
    ASSERT_NE (irWindow, nullptr);
    widgetstest::tickRow (irWindow->getSlotChooser().getSlotList(), 2);
    irWindow->getSlotChooser().getLoadIRButton().triggerClick();
    ASSERT_TRUE (rig.roadEnds ([&] { return device.getIRs().getName (32) == "Desk Cab 2x12"; }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return testsupport::findWindow<LoadIRWindow>() == nullptr; }));
    EXPECT_EQ (rig.unit->model.irNames[2], simunit::makeText ("Desk Cab 2x12", 32));
    EXPECT_FALSE (rig.unit->model.irSamples[2].empty());
    // The slot list shows the new name where the old one was.
    rig.controller().getIRImport().openLoadIRWindow ({rig.unit->irFile()});
    testsupport::pumpMessages (150);
    DevRig::keep ("dev_unit_5_ir_names_after_upload");
    rig.controller().closeOpenWindows();
    testsupport::pumpMessages (50);

    PatchRecord record = device.getPresets().getPatch (0);
    record.setText (PatchRecord::name, "Imported Lead");
    const auto file = rig.files.folder.getChildFile ("Imported Lead.prst");
    ASSERT_TRUE (PresetFile::fromPatch (record, 0).save (file).wasOk());
    rig.dialogs.chosenFiles = {file};
    rig.dialogs.answers = {1};
    rig.controller().importPresetChoose();
    testsupport::pumpMessages (20);
    auto* importWindow = testsupport::findWindow<ImportPresetWindow>();
    ASSERT_NE (importWindow, nullptr);
    auto& dialog = importWindow->getContent();
    // The current patch's row comes ticked; the file goes to place 7 instead.
    for (int row : dialog.getSelectedTargets().inTickOrder())
        widgetstest::tickRow (dialog.getTargetList(), row);
    widgetstest::tickRow (dialog.getTargetList(), 7);
    dialog.getImportButton().triggerClick();
    ASSERT_TRUE (rig.roadEnds ([&] { return device.getPresets().getPatch (7).getName() == "Imported Lead"; }));
    testsupport::pumpUntil ([&] { return rig.controller().getNumOpenWindows() == 0; });
    EXPECT_EQ (rig.unit->model.patches[7].name, simunit::makeText ("Imported Lead", 16));
    ASSERT_TRUE (rig.editorShown());
    DevRig::keep ("dev_unit_6_after_patch_import");
}

// A file for another model is refused once the unit waits in its update
// mode; the unit's update button then takes the right file, which runs to
// the end, and the unit comes back with the new version.
TEST (DevUnit, AFirmwareUpdateWithABadThenAGoodFile)
{
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    rig.dialogs.shown.clear();
    rig.updateFromSettings (rig.unit->otherModelFile());
    ASSERT_TRUE (rig.roadEnds (
        [&] { return rig.dialogs.count ("warning WARNING / The firmware file is not compatible") == 1; }));
    EXPECT_EQ (rig.unit->unit.restarts(), 1);
    EXPECT_EQ (rig.main->getDevice().getRoad().getDeviceMode(), 0);
    testsupport::pumpMessages (100);
    EXPECT_TRUE (rig.main->getConnectedView().getUpdateButton().isVisible());
    DevRig::keep ("dev_unit_7_update_mode_after_a_bad_file");

    rig.dialogs.chosenFile = rig.unit->firmwareFile();
    rig.dialogs.answers = {1, 1};
    rig.main->getConnectedView().getUpdateButton().triggerClick();
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.main->getProgressWindow() != nullptr; }));
    // The window's own timer shows the count.
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.unit->unit.updateMode.packetsAccepted() >= 60; }));
    testsupport::pumpMessages (300);
    DevRig::keep ("dev_unit_8_firmware_update");
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.unit->unit.updateMode.verified(); }));
    ASSERT_TRUE (rig.editorShown());
    EXPECT_EQ (rig.unit->unit.restarts(), 2);
    EXPECT_EQ (rig.main->getDevice().getPresets().getFirmwareVersion(), devapp::DevUnit::newFirmware);
    EXPECT_EQ (rig.dialogs.count ("warning"), 1) << rig.dialogs.shown.joinIntoString ("\n");
    // Up to date now: no question about new firmware.
    EXPECT_EQ (rig.dialogs.count ("question Firmware Update / New firmware"), 0);
}

// From the settings page with the right file: the unit hears the update
// mode command before its port closes, restarts and is updated.
TEST (DevUnit, AFirmwareUpdateFromTheSettingsPage)
{
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    rig.updateFromSettings (rig.unit->firmwareFile());
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.main->getProgressWindow() != nullptr; }));
    EXPECT_EQ (rig.unit->unit.restarts(), 1);
    ASSERT_TRUE (rig.roadEnds ([&] { return rig.unit->unit.restarts() == 2; }));
    ASSERT_TRUE (rig.editorShown());
    EXPECT_EQ (rig.main->getDevice().getPresets().getFirmwareVersion(), "1.4.0");
    EXPECT_EQ (rig.dialogs.count ("warning"), 0) << rig.dialogs.shown.joinIntoString ("\n");
}

// A road that stands still fails once nothing new has come for the wait's
// limit, whatever the road's length, and says where it stood: the update
// window's count, the packets the unit took and every alert.
TEST (DevUnit, AWaitOnAStalledUpdateSaysWhereItStood)
{
    using Step = simunit::SimFirmwareUpdate::Step;
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    rig.dialogs.shown.clear();
    rig.updateFromSettings (rig.unit->firmwareFile());
    auto& update = rig.unit->unit.updateMode;
    ASSERT_TRUE (rig.roadEnds ([&] { return update.packetsAccepted() >= 10; }));
    // The unit takes no packet from here on, and answers none.
    update.overrideReply (Step::packet, {}, 1000);

    const auto started = juce::Time::getMillisecondCounter();
    const auto stalled = devapp::roadEnds (
        *rig.unit, *rig.main, [] { return false; }, &rig.dialogs, 1000);
    ASSERT_FALSE (stalled);
    // Well before the update itself gives up on the unit.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32)FirmwareUpdate::replyTimeoutMs);
    auto* window = rig.main->getProgressWindow();
    ASSERT_NE (window, nullptr);
    const juce::String said = stalled.message();
    const auto count = juce::String (update.packetsAccepted()) + "/";
    EXPECT_TRUE (window->getStatusText().contains (count)) << window->getStatusText();
    for (const auto& part :
         {juce::String ("the road brought nothing new for 1000 ms"),
          "the update window: \"" + window->getStatusText().replace ("\n", " ") + "\"",
          "the update's packets: " + juce::String (update.received (Step::packet)) + " sent, " +
              juce::String (update.packetsAccepted()) + " taken",
          juce::String ("alerts seen on the screen: none"),
          "alerts and questions asked:\n  chooser *.bin\n  " + firmwaretest::cautionQuestion.replace ("\n", " ") +
              "\n  " + firmwaretest::backupQuestion.replace ("\n", " ")})
        EXPECT_TRUE (said.contains (part)) << "missing: " << part << "\nin: " << said;

    // Cancelled, the update ends.
    for (auto* child : window->getAlertWindow()->getChildren())
        if (auto* cancel = dynamic_cast<juce::TextButton*> (child))
            cancel->triggerClick();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return rig.main->getProgressWindow() == nullptr; }));
}

// A road that only repeats itself brings nothing new, however busy the
// link: the wait fails once nothing new has come for its limit. One that
// brings something new all the while and never arrives fails at the wait's
// total. Each says where the road stood. The host caught in a loop is the
// test's, on the unit's own port, and stops by itself after a while.
TEST (DevUnit, AWaitOnARoadThatRepeatsItselfOrNeverArrivesSaysWhereItStood)
{
    using simunit::SimFrameCodec;
    namespace code = simunit::code;
    struct Case
    {
        const char* name;
        // What the host sends the n-th time.
        std::function<simunit::ByteVector (int n)> frame;
        int stillMs, totalMs;
        const char* said;
        // Some of the unit's last frames the failure names.
        const char* lastFrames;
    };
    const Case cases[] = {
        {"two requests in turn, again and again",
         [] (int n)
         { return SimFrameCodec::encode (simunit::formatRaw, n % 2 == 0 ? code::queryReady : code::deviceStatus, {}); },
         1000, devapp::roadTotalMs, "the road brought nothing new for 1000 ms", "20700 3900 20700 3900"},
        {"a new request each time",
         [] (int n) { return SimFrameCodec::encode (simunit::formatRaw, code::deviceStatus, SimFrameCodec::u16 (n)); },
         testsupport::patientMs, 2000, "the road has not arrived in 2000 ms", "20700 20700 20700"},
    };
    DevRig rig;
    ASSERT_TRUE (rig.editorShown());
    auto& unit = rig.unit->unit;
    unit.ignoreRequest (code::queryReady);
    unit.ignoreRequest (code::deviceStatus);
    const auto ports = unit.getOutputPorts();
    ASSERT_FALSE (ports.isEmpty());
    const auto host = unit.openOutput (ports[0].identifier);
    ASSERT_NE (host, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Far past the case's limits: a wait that outlasts it missed them.
        constexpr juce::uint32 loopMs = 15000;
        const auto started = juce::Time::getMillisecondCounter();
        int sent = 0;
        auto loop = rig.unit->clock.createTimer (
            [&]
            {
                if (juce::Time::getMillisecondCounter() - started < loopMs)
                {
                    const auto bytes = c.frame (sent++);
                    host->sendMessageNow (juce::MidiMessage (bytes.data(), (int)bytes.size()));
                }
            });
        loop->startTimer (20);
        const auto ended = devapp::roadEnds (
            *rig.unit, *rig.main, [] { return false; }, &rig.dialogs, c.stillMs, c.totalMs);
        loop = nullptr;
        ASSERT_FALSE (ended);
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, loopMs / 2);
        const juce::String said = ended.message();
        for (const auto* part : {c.said, "the unit: plugged in, mode 1, restarts 0"})
            EXPECT_TRUE (said.contains (part)) << "missing: " << part << "\nin: " << said;
        EXPECT_TRUE (said.fromFirstOccurrenceOf ("the last:", false, false).contains (c.lastFrames)) << said;
    }
}

// The service's two prompts in the program's own alerts: the new software
// at start, the new firmware after the read-out; "Download Now" opens the
// service's addresses, and the firmware's gives the file to try.
TEST (DevUnit, TheUpdateServicesTwoPrompts)
{
    DevRig rig (true, 1500);
    auto* software = alertNamed (rig, "Software Update");
    ASSERT_NE (software, nullptr);
    DevRig::keep ("dev_unit_9_software_prompt");
    software->exitModalState (1);
    testsupport::pumpMessages (50);
    ASSERT_EQ (rig.launcher.opened.size(), 1);
    EXPECT_EQ (rig.launcher.opened[0], rig.unit->serviceAddress ("/download/software"));

    juce::Component::SafePointer<juce::AlertWindow> firmware (alertNamed (rig, "Firmware Update"));
    ASSERT_NE (firmware, nullptr);
    rig.main->getLaunchTips().setVisible (false);
    testsupport::pumpMessages (50);
    DevRig::keep ("dev_unit_10_firmware_prompt");
    ASSERT_NE (firmware, nullptr);
    firmware->exitModalState (1);
    testsupport::pumpMessages (50);
    ASSERT_EQ (rig.launcher.opened.size(), 2);
    EXPECT_EQ (rig.launcher.opened[1], rig.unit->serviceAddress ("/download/firmware"));
    juce::MemoryBlock good;
    rig.unit->firmwareFile().loadFileAsData (good);
    EXPECT_EQ (fetch (rig.launcher.opened[1]), good);

    // Then the offer to update now, declined.
    auto* now = alertNamed (rig, "Firmware Update");
    ASSERT_NE (now, nullptr);
    now->exitModalState (0);
    testsupport::pumpMessages (50);
}
