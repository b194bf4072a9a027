// A firmware update from the settings' Update Firmware page, in the
// program's main window against the simulated unit: the unit restarts in its
// update mode and the update runs by itself behind its window.
#include "app/EditorController.h"
#include "app/EditorWindows.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "shell/ShellRig.h"
#include "simunit/SimFrameCodec.h"
#include "simunit/UnitCodes.h"
#include "support/NamedPipe.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "update/model/FirmwareFixtures.h"
#include "update/model/VersionsManager.h"

#include <optional>

using Step = simunit::SimFirmwareUpdate::Step;

namespace
{
// The program's main window on the simulated unit, its firmware file
// written, the unit's update replies held back when the test asks.
struct UpdateRigBase : shelltest::ShellRig
{
    explicit UpdateRigBase (FirmwareFileLoader::WatchedRead firmwareRead = {})
        : shelltest::ShellRig (false, std::move (firmwareRead))
    {
        firmware = files.write ("kr600.bin", firmwaretest::makeFirmwareFile (sections));
        // Holding back the update's replies leaves the connection's own alone.
        faults.holds = [] (const juce::MidiMessage& m)
        { return simunit::SimFirmwareUpdate::isUpdateMessage (m.getRawData(), m.getRawDataSize()); };
    }

    // The unit's replies held back and let through one at a time, until it
    // has taken `packets` packets.
    bool sendPacketsOneByOne (int packets)
    {
        for (int i = 0; i < 200 && unit.updateMode.received (Step::packet) < packets; ++i)
        {
            faults.releaseHeld();
            clock.runPending();
            testsupport::pumpMessages (1);
        }
        return unit.updateMode.received (Step::packet) == packets;
    }

    // The link runs on the test's clock; the update's window goes once
    // JUCE's own timer has seen its thread end, in the machine's time.
    bool updateWindowGone()
    {
        const auto gone = [this] { return main->getProgressWindow() == nullptr; };
        return runUntil (gone, 100) || testsupport::pumpUntil (gone);
    }

    int updateMessages() const
    {
        int n = 0;
        for (auto s : {Step::query, Step::sectionStart, Step::metadata, Step::packet, Step::sectionEnd,
                       Step::deviceData, Step::verify})
            n += unit.updateMode.received (s);
        return n;
    }

    // The update window's Cancel.
    bool cancelUpdateWindow()
    {
        auto* window = main->getProgressWindow();
        if (window == nullptr)
            return false;
        juce::Button* cancel = nullptr;
        for (auto* child : window->getAlertWindow()->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                cancel = b;
        if (cancel == nullptr)
            return false;
        cancel->triggerClick();
        return testsupport::pumpUntil ([this] { return main->getProgressWindow() == nullptr; });
    }

    const std::map<int, firmwaretest::Bytes> sections = firmwaretest::fourSections();
    firmwaretest::TempFolder files;
    juce::File firmware;
};

// The editor shown on a unit in normal mode, the settings window open at
// its Update Firmware page with a firmware file chosen.
struct UpdateRig : UpdateRigBase
{
    UpdateRig()
    {
        EXPECT_TRUE (connect());
        main->getLaunchTips().setVisible (false);
        tick();
    }

    static SettingsWindow* settingsWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<SettingsWindow*> (desktop.getComponent (i)))
                return w;
        return nullptr;
    }

    UpdateFirmwareContent& openPageWithFile()
    {
        main->getMainView().getController().openSettingsWindow();
        testsupport::pumpMessages (5);
        auto* window = settingsWindow();
        EXPECT_NE (window, nullptr);
        auto& view = window->getSettingView();
        view.tab (4).triggerClick();
        testsupport::pumpMessages (20);
        auto& page = view.updateFirmware().getContent();
        dialogs.chosenFile = firmware;
        page.getFileChooser().getBrowseButton()->triggerClick();
        testsupport::pumpMessages (20);
        // Read off the message thread, handed over on the link's clock.
        testsupport::awaitThreads ("the settings page's firmware read",
                                   [&page] (int ms) { return page.getLoader().waitForThreads (ms); });
        clock.runPending();
        testsupport::pumpMessages (5);
        return page;
    }

    // Update clicked and both questions answered with Continue; runs until
    // the unit is back in its update mode and the update window shows.
    // `meanwhile` runs once the update is confirmed, before the unit restarts.
    bool confirmUpdate (UpdateFirmwareContent& page, std::function<void()> meanwhile = nullptr)
    {
        dialogs.answers = {1, 1};
        page.getUpdateButton().triggerClick();
        testsupport::pumpMessages (5);
        if (meanwhile)
            meanwhile();
        tick (UpdateFirmwareContent::confirmationDelayMs);
        return runUntil ([this] { return main->getProgressWindow() != nullptr; }, 100);
    }

    // The screen now, kept as an artifact of the update subsystem too.
    static void keepScreenshot (const juce::String& name)
    {
        const auto shot = shelltest::saveScreenshot (name);
        const auto kept = testsupport::artifactPicture ("update", name);
        kept.getParentDirectory().createDirectory();
        shot.copyFileTo (kept);
    }
};
} // namespace

TEST (FirmwareUpdateWindow, FromTheSettingsPageTheUnitRestartsAndIsUpdatedByItself)
{
    UpdateRig rig;
    auto& page = rig.openPageWithFile();
    EXPECT_TRUE (page.getUpdateButton().isEnabled());
    EXPECT_EQ (page.getVersionLabel().getText(), "The selected file is firmware V1.3.12");
    UpdateRig::keepScreenshot ("update_firmware_page_file_chosen");

    // Held replies make the update stop mid-way for its picture.
    rig.faults.holdHostward = true;
    ASSERT_TRUE (rig.confirmUpdate (page));
    EXPECT_EQ (rig.dialogs.count ("question Firmware Update / CAUTION"), 2);
    EXPECT_EQ (UpdateRig::settingsWindow(), nullptr);
    EXPECT_EQ (rig.unit.restarts(), 1);
    EXPECT_EQ (rig.main->getDevice().getRoad().getDeviceMode(), 0);

    ASSERT_TRUE (rig.sendPacketsOneByOne (6));
    auto* window = rig.main->getProgressWindow();
    ASSERT_NE (window, nullptr);
    // The window's own thread shows the count, when a busy machine runs it.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return window->getStatusText() == ProgressThread::statusText (5, 15); }))
        << window->getStatusText();
    UpdateRig::keepScreenshot ("update_firmware_progress_mid_update");

    rig.faults.holdHostward = false;
    rig.faults.releaseHeld();
    ASSERT_TRUE (rig.updateWindowGone());
    auto& unit = rig.unit.updateMode;
    EXPECT_EQ (unit.sectionsOpened(), (std::vector<int>{0, 1, 2, 16}));
    EXPECT_EQ (unit.sections(), rig.sections);
    EXPECT_TRUE (unit.verified());
    // Once to enter the update mode, once to start the new firmware.
    EXPECT_EQ (rig.unit.receivedPayloads (simunit::code::enterUpdateMode).size(), 2u);
    EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
    EXPECT_TRUE ((rig.main->getFirmwareUpdate().getRequestedFile() == juce::File()));
    EXPECT_TRUE (!rig.main->getFirmwareUpdate().isRunning());
    // No alert on the way: the questions and the chooser only.
    EXPECT_EQ (rig.dialogs.shown.size(), 3) << rig.dialogs.shown.joinIntoString ("\n");

    // The unit comes back running it, in normal mode.
    EXPECT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getRoad().getDeviceMode() == 1; }, 100));
    EXPECT_EQ (rig.unit.restarts(), 2);
}

// The page showed the version of the file as chosen; replaced while the
// unit restarts, the user is told it changed, and neither its old bytes nor
// its new ones are sent unseen.
TEST (FirmwareUpdateWindow, AFileReplacedAfterUpdateWasConfirmedIsToldAndNotSent)
{
    UpdateRig rig;
    auto& page = rig.openPageWithFile();
    EXPECT_EQ (page.getVersionLabel().getText(), "The selected file is firmware V1.3.12");
    ASSERT_TRUE (rig.confirmUpdate (
        page, [&] { rig.files.rewrite ("kr600.bin", firmwaretest::makeFirmwareFile (rig.sections, 1, 4, 0)); }));
    EXPECT_EQ (rig.unit.restarts(), 1);
    EXPECT_TRUE (rig.updateWindowGone());
    testsupport::pumpMessages (5);
    EXPECT_TRUE (rig.dialogs.shown.contains (
        "warning WARNING / The firmware file has changed since it was chosen. Please choose it again."))
        << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (rig.updateMessages(), 0);
    EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
}

// The unit's handshake is repeated until answered, so its entry into the
// update mode can be told again while the update runs: the update goes on
// in its own window.
TEST (FirmwareUpdateWindow, TheUpdateModeToldAgainMidUpdateChangesNothing)
{
    UpdateRig rig;
    auto& page = rig.openPageWithFile();
    rig.faults.holdHostward = true;
    ASSERT_TRUE (rig.confirmUpdate (page));
    ASSERT_TRUE (rig.sendPacketsOneByOne (3));
    auto* window = rig.main->getProgressWindow();
    ASSERT_NE (window, nullptr);

    rig.main->postCommandMessage (MainComponent::MSG_UPDATE_MODE_ENTERED);
    testsupport::pumpMessages (10);
    EXPECT_EQ (rig.main->getProgressWindow(), window);
    EXPECT_TRUE (rig.main->getFirmwareUpdate().isRunning());

    rig.faults.holdHostward = false;
    rig.faults.releaseHeld();
    ASSERT_TRUE (rig.updateWindowGone());
    EXPECT_EQ (rig.main->getFirmwareUpdate().getLastEnding(), FirmwareUpdateFlow::Ending::done);
    EXPECT_TRUE (rig.unit.updateMode.verified());
    EXPECT_EQ (rig.unit.updateMode.received (Step::query), 1);
    EXPECT_EQ (rig.dialogs.count ("warning"), 0) << rig.dialogs.shown.joinIntoString ("\n");
}

TEST (FirmwareUpdateWindow, ACancelMidPacketsSendsNothingMore)
{
    UpdateRig rig;
    auto& page = rig.openPageWithFile();
    rig.faults.holdHostward = true;
    ASSERT_TRUE (rig.confirmUpdate (page));
    ASSERT_TRUE (rig.sendPacketsOneByOne (3));

    // The window's Cancel, while the third packet's acknowledgement is held.
    ASSERT_TRUE (rig.cancelUpdateWindow());
    testsupport::pumpMessages (20);
    EXPECT_TRUE (!rig.main->getFirmwareUpdate().isRunning());

    const int sent = rig.updateMessages();
    rig.faults.holdHostward = false;
    rig.faults.releaseHeld();
    rig.clock.advance (200000);
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.updateMessages(), sent);
    EXPECT_EQ (rig.unit.updateMode.received (Step::packet), 3);
    EXPECT_EQ (rig.unit.updateMode.received (Step::sectionEnd), 0);
    EXPECT_EQ (rig.unit.receivedPayloads (simunit::code::enterUpdateMode).size(), 1u);
    EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
    // No alert: the user ended it. The update button offers a new attempt.
    EXPECT_EQ (rig.dialogs.count ("warning"), 0);
    EXPECT_TRUE (rig.main->getConnectedView().getUpdateButton().isVisible());
}

TEST (FirmwareUpdateWindow, AUnitThatFallsSilentMidPacketsIsAnErrorNotASuccess)
{
    UpdateRig rig;
    auto& page = rig.openPageWithFile();
    rig.faults.holdHostward = true;
    ASSERT_TRUE (rig.confirmUpdate (page));
    ASSERT_TRUE (rig.sendPacketsOneByOne (4));

    // The acknowledgements never come: 20 s later the update has failed.
    rig.faults.dropHeld();
    const int sent = rig.updateMessages();
    rig.tick (FirmwareUpdate::replyTimeoutMs);
    EXPECT_TRUE (rig.updateWindowGone());
    EXPECT_TRUE (rig.dialogs.shown.contains ("warning WARNING / Update error!"))
        << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
    rig.faults.holdHostward = false;
    rig.clock.advance (200000);
    testsupport::pumpMessages (20);
    EXPECT_EQ (rig.updateMessages(), sent);
    EXPECT_EQ (rig.dialogs.count ("warning"), 1);
}

TEST (FirmwareUpdateWindow, APulledCableSaysTheUpdateWasCutAndWhatToDo)
{
    struct Case
    {
        const char* name;
        Step step;
        juce::String told;
    };
    const Case cases[] = {
        {"mid packets", Step::packet, FirmwareUpdate::interruptedText()},
        {"at the verify block", Step::verify, FirmwareUpdate::cutAtVerifyText()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig rig;
        auto& page = rig.openPageWithFile();
        rig.faults.holdHostward = true;
        ASSERT_TRUE (rig.confirmUpdate (page));
        for (int i = 0; i < 400 && rig.unit.updateMode.received (c.step) == 0; ++i)
        {
            rig.faults.releaseHeld();
            rig.clock.runPending();
            testsupport::pumpMessages (1);
        }
        ASSERT_EQ (rig.unit.updateMode.received (c.step), 1);

        rig.unit.unplug();
        rig.faults.dropHeld();
        ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getRoad().getDeviceMode() == -1; }, 100));
        EXPECT_TRUE (rig.updateWindowGone());
        EXPECT_TRUE (rig.main->getDisconnectedView().isVisible());
        EXPECT_EQ (rig.dialogs.count ("warning"), 1) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_TRUE (rig.dialogs.shown.contains ("warning WARNING / " + c.told))
            << rig.dialogs.shown.joinIntoString ("\n");

        // Nothing later: no time-out of the lost update.
        rig.clock.advance (200000);
        testsupport::pumpMessages (20);
        EXPECT_EQ (rig.dialogs.count ("warning"), 1) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
    }
}

namespace
{
// The unit waiting in its update mode behind the connection screen, whose
// update button takes a firmware file once the unit says it is ready.
struct UpdateModeRig : UpdateRigBase
{
    explicit UpdateModeRig (FirmwareFileLoader::WatchedRead firmwareRead = {})
        : UpdateRigBase (std::move (firmwareRead))
    {
        unit.mode = 0;
        unit.plugIn();
        EXPECT_TRUE (runUntil ([this] { return main->getConnectedView().getUpdateButton().isVisible(); }));
        dialogs.chosenFile = firmware;
    }

    // The update button, both cautions answered with Continue: the unit is
    // asked whether it is ready, and its answer opens the chooser.
    bool openChooser()
    {
        dialogs.answers = {1, 1};
        main->getConnectedView().getUpdateButton().triggerClick();
        return runUntil ([this] { return dialogs.count ("chooser") > 0; }, 20);
    }

    // A late answer to the readiness query, which the link repeats until it
    // is answered: the unit answers it once more.
    void unitAnswersReadyAgain()
    {
        unit.send (simunit::formatNibble, simunit::code::queryReady, {0x00, 0x01});
        tick();
        tick();
        testsupport::pumpMessages (5);
    }

    // The chosen file's read, done off the message thread, handed over.
    void chosenFileRead()
    {
        awaitFirmwareRead();
        clock.runPending();
        testsupport::pumpMessages (5);
    }

    // The link's next look for the unit's ports, alone: what waits on the
    // link's clock (the chosen file's read) waits on.
    void linkNoticesTheUnitGone()
    {
        main->getDevice().getEngine().getManager().fsm().fireEvent (MIDIUSBFsm::EVENT_TICK);
        testsupport::pumpMessages (5);
    }
};
} // namespace

// The readiness query is repeated until answered, so a late answer comes
// twice. Answered again with the chooser open, while the chosen file is
// read and while the packets go, it opens and starts nothing: one chooser,
// one update, which ends.
TEST (FirmwareUpdateWindow, InUpdateModeALateReadinessAnswerOpensAndStartsNothing)
{
    UpdateModeRig rig;
    rig.dialogs.holdFileChoosers = true;
    rig.faults.holdHostward = true;
    ASSERT_TRUE (rig.openChooser());
    const auto& flow = rig.main->getFirmwareUpdate();

    rig.unitAnswersReadyAgain();
    EXPECT_EQ (rig.dialogs.count ("chooser"), 1) << "at the choice";
    rig.dialogs.answerHeldFileChooser();
    testsupport::pumpMessages (5);
    // The window shows at the choice, before the read has ended.
    auto* window = rig.main->getProgressWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (flow.isReadingChoice());

    // The read's end waits on the link's clock: the answer as the road
    // posts it.
    rig.main->postCommandMessage (MainComponent::MSG_READY_IN_UPDATE_MODE);
    testsupport::pumpMessages (10);
    EXPECT_EQ (rig.dialogs.count ("chooser"), 1) << "during the read";
    EXPECT_EQ (rig.main->getProgressWindow(), window);
    EXPECT_EQ (rig.updateMessages(), 0);

    rig.chosenFileRead();
    ASSERT_TRUE (rig.sendPacketsOneByOne (3));
    rig.unitAnswersReadyAgain();
    EXPECT_EQ (rig.dialogs.count ("chooser"), 1) << "during the sending";
    EXPECT_EQ (rig.main->getProgressWindow(), window);

    rig.faults.holdHostward = false;
    rig.faults.releaseHeld();
    ASSERT_TRUE (rig.updateWindowGone());
    EXPECT_EQ (flow.getLastEnding(), FirmwareUpdateFlow::Ending::done);
    EXPECT_TRUE (rig.unit.updateMode.verified());
    EXPECT_EQ (rig.unit.updateMode.received (Step::query), 1);
    EXPECT_EQ (rig.unit.updateMode.sections(), rig.sections);
    EXPECT_EQ (rig.dialogs.count ("chooser"), 1);
    EXPECT_EQ (rig.dialogs.count ("warning"), 0) << rig.dialogs.shown.joinIntoString ("\n");
}

// A readiness question opens one chooser, whatever becomes of it: closed
// without a file, or its file refused, later answers to the same question
// open nothing; the update button asks anew and opens one again.
TEST (FirmwareUpdateWindow, InUpdateModeAReadinessQuestionOpensOneChooserWhateverBecomesOfIt)
{
    const juce::String updateError = "warning WARNING / Update error!";
    const struct
    {
        const char* name;
        // The choice, in the rig's folder; none is Cancel.
        const char* path;
        bool pipe;
        juce::StringArray warnings;
    } cases[] = {
        {"cancelled", nullptr, false, {}},
        {"a folder", "folder", false, {updateError}},
        {"a named pipe", "pipe.bin", true, {updateError}},
        {"a deleted file", "gone.bin", false, {updateError}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateModeRig rig;
        std::unique_ptr<testsupport::NamedPipe> pipe;
        rig.dialogs.chosenFile = c.path != nullptr ? rig.files.folder.getChildFile (c.path) : juce::File();
        if (c.pipe)
        {
            pipe = std::make_unique<testsupport::NamedPipe> (rig.dialogs.chosenFile);
        }
        else if (juce::String (c.path) == "folder")
        {
            ASSERT_TRUE (rig.dialogs.chosenFile.createDirectory());
        }
        ASSERT_TRUE (rig.openChooser());
        testsupport::pumpMessages (5);
        EXPECT_EQ (rig.dialogs.count ("warning"), c.warnings.size()) << rig.dialogs.shown.joinIntoString ("\n");

        rig.unitAnswersReadyAgain();
        rig.unitAnswersReadyAgain();
        EXPECT_EQ (rig.dialogs.count ("chooser"), 1) << "late answers";
        EXPECT_EQ (rig.dialogs.count ("warning"), c.warnings.size()) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (rig.main->getProgressWindow(), nullptr);
        EXPECT_EQ (rig.main->getFirmwareUpdate().getState(), FirmwareUpdateFlow::State::idle);
        ASSERT_TRUE (rig.main->getConnectedView().getUpdateButton().isVisible());

        // The update button again: a new question, a new chooser, and the
        // update with a good file.
        rig.dialogs.chosenFile = rig.firmware;
        rig.dialogs.answers = {1, 1};
        rig.main->getConnectedView().getUpdateButton().triggerClick();
        ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count ("chooser") == 2; }, 20));
        rig.chosenFileRead();
        ASSERT_TRUE (rig.updateWindowGone());
        EXPECT_EQ (rig.main->getFirmwareUpdate().getLastEnding(), FirmwareUpdateFlow::Ending::done);
        EXPECT_TRUE (rig.unit.updateMode.verified());
        EXPECT_EQ (rig.dialogs.count ("warning"), c.warnings.size()) << rig.dialogs.shown.joinIntoString ("\n");
    }
}

// The unit in its update mode never answers the readiness question in time:
// the link gives it up, the user is told once (each time it is given up)
// and the update button is back, and the answers that come late open no
// chooser. Answered in time, the button's question opens one.
TEST (FirmwareUpdateWindow, InUpdateModeAnUnansweredReadinessQuestionIsToldAndALateAnswerOpensNothing)
{
    UpdateModeRig rig;
    int heldAnswers = 0;
    rig.faults.holds = [&heldAnswers] (const juce::MidiMessage& m)
    {
        const auto frame = simunit::SimFrameCodec::decode (m.getRawData(), m.getRawDataSize());
        const bool answer = frame && frame->command == simunit::code::queryReady;
        heldAnswers += answer ? 1 : 0;
        return answer;
    };
    rig.faults.holdHostward = true;
    const auto updateButton = [&rig]() -> juce::Button& { return rig.main->getConnectedView().getUpdateButton(); };
    const auto warnings = [&rig]
    {
        juce::StringArray w;
        for (const auto& s : rig.dialogs.shown)
            if (s.startsWith ("warning"))
                w.add (s);
        return w;
    };
    const juce::String told = "warning WARNING / " + FirmwareUpdateDialogs::readinessUnansweredText();
    // The update button clicked, both cautions answered with Continue.
    const auto clickUpdate = [&]
    {
        rig.dialogs.answers = {1, 1};
        ASSERT_TRUE (testsupport::clickThroughPeer (updateButton()));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return !updateButton().isVisible(); })) << "asking";
    };

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE (round);
        clickUpdate();
        ASSERT_TRUE (rig.runUntil ([&] { return warnings().size() == round; }));
        juce::StringArray toldEachTime;
        for (int i = 0; i < round; ++i)
            toldEachTime.add (told);
        EXPECT_EQ (warnings(), toldEachTime);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return updateButton().isVisible(); }));

        // The answers come late: a fixed stretch, as nothing may follow.
        ASSERT_GT (heldAnswers, 0);
        heldAnswers = 0;
        rig.faults.releaseHeld();
        for (int i = 0; i < 10; ++i)
            rig.tick();
        EXPECT_EQ (rig.dialogs.count ("chooser"), 0) << "a late answer";
        EXPECT_EQ (warnings().size(), round) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_TRUE (updateButton().isVisible());
        EXPECT_EQ (rig.main->getFirmwareUpdate().getState(), FirmwareUpdateFlow::State::idle);
    }

    // Answered in time: one chooser, and the update with the chosen file.
    rig.faults.holdHostward = false;
    clickUpdate();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count ("chooser") == 1; }));
    rig.chosenFileRead();
    ASSERT_TRUE (rig.updateWindowGone());
    EXPECT_EQ (rig.main->getFirmwareUpdate().getLastEnding(), FirmwareUpdateFlow::Ending::done);
    EXPECT_TRUE (rig.unit.updateMode.verified());
    EXPECT_EQ (rig.dialogs.count ("chooser"), 1);
    EXPECT_EQ (warnings().size(), 2) << rig.dialogs.shown.joinIntoString ("\n");
}

// The link's give-up of the readiness query, heard once the question is no
// longer the user's to hear of: answered, its chooser open, or the update it
// led to running. The flow refuses it, and the user is told nothing: the
// chooser, and the update after it, go on as they were.
TEST (FirmwareUpdateWindow, InUpdateModeAReadinessGiveUpTheFlowRefusesIsNotTold)
{
    const int queryReady = simunit::code::queryReady;
    for (const bool running : {false, true})
    {
        SCOPED_TRACE (running ? "the update running" : "the chooser open");
        UpdateModeRig rig;
        rig.dialogs.holdFileChoosers = true;
        ASSERT_TRUE (rig.openChooser());
        if (running)
        {
            rig.faults.holdHostward = true;
            rig.dialogs.answerHeldFileChooser();
            rig.chosenFileRead();
            ASSERT_TRUE (rig.sendPacketsOneByOne (2));
        }

        rig.tell<&MIDIListener::requestGivenUp> (queryReady);
        rig.tick();
        EXPECT_EQ (rig.dialogs.count ("warning"), 0) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_FALSE (rig.main->getConnectedView().getUpdateButton().isVisible());
        EXPECT_EQ (rig.main->getFirmwareUpdate().getState(),
                   running ? FirmwareUpdateFlow::State::running : FirmwareUpdateFlow::State::choosing);

        if (!running)
        {
            rig.dialogs.answerHeldFileChooser();
            rig.chosenFileRead();
        }
        rig.faults.holdHostward = false;
        rig.faults.releaseHeld();
        ASSERT_TRUE (rig.updateWindowGone());
        EXPECT_EQ (rig.main->getFirmwareUpdate().getLastEnding(), FirmwareUpdateFlow::Ending::done);
        EXPECT_TRUE (rig.unit.updateMode.verified());
        EXPECT_EQ (rig.dialogs.count ("chooser"), 1);
        EXPECT_EQ (rig.dialogs.count ("warning"), 0) << rig.dialogs.shown.joinIntoString ("\n");
    }
}

// The chooser opened while the unit was in its update mode, answered once
// it has gone or come back in its normal mode: nothing starts and the user
// is told why.
TEST (FirmwareUpdateWindow, InUpdateModeAChoiceAfterTheUnitHasLeftItStartsNothing)
{
    const struct
    {
        const char* name;
        // The mode the unit comes back in; none: it stays away.
        std::optional<int> backIn;
        juce::String told;
    } cases[] = {
        {"the unit gone", std::nullopt, "warning WARNING / No device connection."},
        {"back in normal mode", 1, "warning WARNING / " + FirmwareUpdateDialogs::notInUpdateModeText()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateModeRig rig;
        rig.dialogs.holdFileChoosers = true;
        ASSERT_TRUE (rig.openChooser());
        rig.unit.unplug();
        ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getRoad().getDeviceMode() == -1; }, 100));
        if (c.backIn)
        {
            rig.unit.mode = *c.backIn;
            rig.unit.plugIn();
            ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getMainView().isVisible(); }));
        }
        rig.dialogs.shown.clear();

        rig.dialogs.answerHeldFileChooser();
        testsupport::pumpMessages (5);
        rig.awaitFirmwareRead();
        for (int i = 0; i < 10; ++i)
            rig.tick (1000);
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray (c.told));
        EXPECT_EQ (rig.main->getProgressWindow(), nullptr);
        EXPECT_EQ (rig.main->getFirmwareUpdate().getState(), FirmwareUpdateFlow::State::idle);
        EXPECT_EQ (rig.updateMessages(), 0);
    }
}

namespace
{
// The program's read of the file chosen in update mode, held before its
// first piece after the header until the test lets it go; it counts the
// pieces read after that.
struct HeldFirmwareRead
{
    FirmwareFileLoader::WatchedRead reader()
    {
        return [this] (const juce::File& file, const FirmwareFile::HeaderRead& headerRead,
                       const FirmwareFile::Stopped& stopped)
        {
            return FirmwareFileLoader::readFirmwareFileWatched (
                file, headerRead,
                [this, &stopped]
                {
                    if (!held.exchange (true))
                    {
                        holding = true;
                        testsupport::awaitEvent ("the held firmware read was not let go", released);
                        holding = false;
                    }
                    if (stopped())
                        return true;
                    ++piecesRead;
                    return false;
                });
        };
    }
    void letGo() { released.signal(); }

    std::atomic<bool> held{false}, holding{false};
    std::atomic<int> piecesRead{0};
    juce::WaitableEvent released{true};
};
} // namespace

// The window shows at the choice, while the file is read (seconds for a
// large file); its Cancel or the unit's loss end the update then as at any
// other moment, the read stops at its next piece, and it starts nothing.
TEST (FirmwareUpdateWindow, InUpdateModeTheWindowShowsAtTheChoiceAndEndsWhileTheFileIsRead)
{
    const struct
    {
        const char* name;
        std::function<void (UpdateModeRig&)> end;
        juce::StringArray warnings;
    } cases[] = {
        {"the window's Cancel", [] (UpdateModeRig& rig) { ASSERT_TRUE (rig.cancelUpdateWindow()); }, {}},
        {"the unit's loss",
         [] (UpdateModeRig& rig)
         {
             rig.unit.unplug();
             rig.linkNoticesTheUnitGone();
         },
         {"warning WARNING / " + FirmwareUpdate::interruptedText()}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeldFirmwareRead read;
        UpdateModeRig rig (read.reader());
        // Several pieces long.
        rig.dialogs.chosenFile = rig.files.write ("large.bin", firmwaretest::severalPiecesLong());
        rig.dialogs.holdFileChoosers = true;
        ASSERT_TRUE (rig.openChooser());
        rig.dialogs.answerHeldFileChooser();
        // Let go before the rig goes, whatever fails: the rig waits for the read.
        const struct LetGo
        {
            HeldFirmwareRead& read;
            ~LetGo() { read.letGo(); }
        } letGoAtTheEnd{read};
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return read.holding.load(); }))
            << "the read never asked whether it was still wanted";
        ASSERT_NE (rig.main->getProgressWindow(), nullptr);
        ASSERT_TRUE (rig.main->getFirmwareUpdate().isReadingChoice());
        rig.dialogs.shown.clear();

        c.end (rig);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return rig.main->getProgressWindow() == nullptr; }));
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return rig.dialogs.shown.size() >= c.warnings.size(); }));
        EXPECT_FALSE (rig.main->getFirmwareUpdate().isRunning());
        const bool lost = rig.main->getDevice().getRoad().getDeviceMode() == -1;
        EXPECT_EQ (rig.main->getConnectedView().getUpdateButton().isVisible(), !lost);

        read.letGo();
        EXPECT_EQ (rig.awaitFirmwareRead(), OffThreadWork::Waited::ended);
        EXPECT_EQ (read.piecesRead, 0) << "the dropped read went on";
        rig.chosenFileRead();
        for (int i = 0; i < 10; ++i)
            rig.tick (10000);
        EXPECT_EQ (rig.main->getProgressWindow(), nullptr);
        EXPECT_FALSE (rig.main->getFirmwareUpdate().isRunning());
        EXPECT_EQ (rig.updateMessages(), 0);
        EXPECT_EQ (rig.dialogs.shown, c.warnings);
    }
}

// The update mode's two posted steps, the unit's entry and its readiness
// answer, may come after the unit has gone: they show and open nothing.
TEST (FirmwareUpdateWindow, TheUpdateModesPostedStepsAfterTheUnitHasGoneDoNothing)
{
    for (const int message : {MainComponent::MSG_UPDATE_MODE_ENTERED, MainComponent::MSG_READY_IN_UPDATE_MODE})
    {
        SCOPED_TRACE (message);
        UpdateModeRig rig;
        rig.unit.unplug();
        ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getDisconnectedView().isVisible(); }, 50));
        rig.dialogs.shown.clear();

        rig.main->postCommandMessage (message);
        testsupport::pumpMessages (10);
        rig.tick();
        EXPECT_TRUE (rig.main->getDisconnectedView().isVisible());
        EXPECT_FALSE (rig.main->getConnectedView().isVisible());
        EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (rig.main->getProgressWindow(), nullptr);
        EXPECT_EQ (rig.main->getFirmwareUpdate().getState(), FirmwareUpdateFlow::State::idle);
    }
}

namespace
{
// The editor shown on a unit in normal mode whose firmware is older than the
// service's latest, with the firmware's download address.
struct NewFirmwareRig : shelltest::ShellRig
{
    NewFirmwareRig()
    {
        EXPECT_TRUE (connect());
        main->getLaunchTips().setVisible (false);
        tick();
        main->getDevice().getPresets().setFirmwareVersion ("1.0.0");
        VersionList records;
        auto record = std::make_unique<SoftwareInfo>();
        record->productID = ConstVar::getInstance()->deviceProductId;
        record->latestFirmware->version = "1.2.3";
        record->latestFirmware->fileURL = fileURL;
        addSoftware (records, std::move (record));
        main->getVersions().swapRecords (records);
        dialogs.shown.clear();
        unit.clearLog();
    }

    void offer()
    {
        main->postCommandMessage (MainComponent::MSG_CHECK_NEW_FIRMWARE);
        testsupport::pumpMessages (20);
        // A chosen file is read off the message thread; the cautions follow
        // on the link's clock.
        awaitFirmwareRead();
        clock.runPending();
        testsupport::pumpMessages (20);
    }

    const juce::String fileURL{"https://downloads.lumora-deck.example/firmware/kr600-1.2.3.bin"};
    firmwaretest::TempFolder files;
};

const juce::String offerText =
    "question Firmware Update / New firmware version (1.2.3) detected. Download now? [Download Now]";
const juce::String updateNowText = "question Firmware Update / Do you need to update firmware now? [Update Now]";
} // namespace

TEST (NewFirmwareOffer, DownloadNowHandsTheFileAddressToTheLauncherThenAsksAboutUpdating)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        juce::StringArray shown;
        bool opened;
    };
    const Case cases[] = {
        {"cancel", {0}, {offerText}, false},
        {"download, not now", {1, 0}, {offerText, updateNowText}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NewFirmwareRig rig;
        rig.launcher.opened.clear();
        rig.dialogs.answers = c.answers;
        // The address goes out before the question about updating comes.
        int questionsWhenOpened = -1;
        rig.launcher.onOpen = [&] (const juce::String&) { questionsWhenOpened = rig.dialogs.count ("question"); };
        rig.offer();
        EXPECT_EQ (rig.dialogs.shown, c.shown);
        EXPECT_EQ (questionsWhenOpened, c.opened ? 1 : -1);
        EXPECT_EQ (rig.launcher.opened, c.opened ? juce::StringArray (rig.fileURL) : juce::StringArray());
        EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
        EXPECT_TRUE (rig.unit.receivedFrames().empty());
    }
}

TEST (NewFirmwareOffer, UpdateNowTakesAFileAndTwoCautionsThenSendsTheUnitToUpdateMode)
{
    struct Case
    {
        const char* name;
        std::deque<int> answers;
        bool fileExists;
        juce::StringArray after;
        bool requested;
    };
    const Case cases[] = {
        {"no such file",
         {1, 1},
         false,
         {"chooser *.bin", "warning WARNING / Wrong firmware file or damaged firmware file. Please reselect."},
         false},
        {"cancel at the first caution", {1, 1, 0}, true, {"chooser *.bin", firmwaretest::cautionQuestion}, false},
        {"cancel at the second caution",
         {1, 1, 1, 0},
         true,
         {"chooser *.bin", firmwaretest::cautionQuestion, firmwaretest::backupQuestion},
         false},
        {"continue twice",
         {1, 1, 1, 1},
         true,
         {"chooser *.bin", firmwaretest::cautionQuestion, firmwaretest::backupQuestion},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NewFirmwareRig rig;
        rig.unit.ignoreRequest (simunit::code::enterUpdateMode);
        const auto file = c.fileExists ? rig.files.write ("kr600.bin", firmwaretest::makeFirmwareFile ({}))
                                       : rig.files.folder.getChildFile ("gone.bin");
        rig.dialogs.chosenFile = file;
        rig.dialogs.answers = c.answers;
        rig.offer();
        auto expected = juce::StringArray (offerText, updateNowText);
        expected.addArray (c.after);
        EXPECT_EQ (rig.dialogs.shown, expected);
        const auto& firmware = rig.main->getFirmwareUpdate();
        EXPECT_EQ (firmware.isRequested(), c.requested);
        EXPECT_EQ (firmware.getRequestedFile().getFullPathName(),
                   c.requested ? file.getFullPathName() : juce::String());
        EXPECT_EQ (rig.unit.receivedPayloads (simunit::code::enterUpdateMode).size(), c.requested ? 1u : 0u);
        // The choice is kept for the next chooser when the file is there.
        if (c.fileExists)
        {
            EXPECT_EQ (readAppSetting (AppConstants::FirmwareDir), file.getFullPathName());
        }
    }
}

// A named pipe (whose reading would block the editor) or a folder is no
// firmware file: the warning at once, no caution, nothing read.
TEST (NewFirmwareOffer, UpdateNowRefusesAPipeOrAFolderAtOnce)
{
    for (const char* name : {"x.bin", "folder.bin"})
    {
        SCOPED_TRACE (name);
        NewFirmwareRig rig;
        rig.unit.ignoreRequest (simunit::code::enterUpdateMode);
        const auto file = rig.files.folder.getChildFile (name);
        std::optional<testsupport::NamedPipe> pipe;
        if (juce::String (name) == "x.bin")
            ASSERT_TRUE (pipe.emplace (file).wasMade());
        else
            ASSERT_TRUE (file.createDirectory());
        rig.dialogs.chosenFile = file;
        rig.dialogs.answers = {1, 1, 1, 1};
        rig.offer();
        EXPECT_EQ (rig.dialogs.shown,
                   juce::StringArray (offerText, updateNowText, "chooser *.bin",
                                      "warning WARNING / Wrong firmware file or damaged firmware file. Please "
                                      "reselect."));
        EXPECT_FALSE (rig.main->getFirmwareUpdate().isRequested());
        EXPECT_TRUE (rig.unit.receivedPayloads (simunit::code::enterUpdateMode).empty());
        if (pipe)
        {
            EXPECT_FALSE (pipe->readerWasBlocked());
        }
    }
}

// The offer's road sends what was read when the file was chosen, as every
// road does: a file written before the unit is back in its update mode is
// told, and nothing of it is sent.
TEST (NewFirmwareOffer, AFileChangedBeforeTheUnitIsBackIsToldAndNotSent)
{
    const juce::String changed =
        "warning WARNING / The firmware file has changed since it was chosen. Please choose it again.";
    for (const bool change : {false, true})
    {
        SCOPED_TRACE (change ? "changed" : "unchanged");
        NewFirmwareRig rig;
        rig.dialogs.chosenFile =
            rig.files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
        rig.dialogs.answers = {1, 1, 1, 1};
        rig.offer();
        ASSERT_TRUE (rig.main->getFirmwareUpdate().isRequested());
        if (change)
            rig.files.rewrite ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections(), 1, 4, 0));

        ASSERT_TRUE (rig.runUntil (
            [&] { return rig.main->getFirmwareUpdate().isRunning() || !rig.main->getFirmwareUpdate().isRequested(); },
            200));
        rig.tick (10);
        testsupport::pumpMessages (5);
        EXPECT_GE (rig.unit.restarts(), 1);
        EXPECT_EQ (rig.dialogs.shown.contains (changed), change) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (rig.unit.updateMode.received (Step::query), change ? 0 : 1);
    }
}
