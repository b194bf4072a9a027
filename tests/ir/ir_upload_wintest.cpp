/*
 * Runs the slot window's Load IR job end to end on a ShellRig with a simulated unit. It checks how
 * the job ends when a file proves unusable or the cable is pulled, and saves pictures of the
 * resulting alerts in two languages. AudioFiles writes named byte files into a temporary folder.
 * openWithThreeSlotsTicked opens the slot window and ticks rows 4, 5 and 6 by clicking their
 * cells' select buttons, as a user would. The rows are then found again under the names shown in
 * the alerts: row 4 is name index 34, shown as "User IR 5".
 */
#include "app/EditorController.h"
#include "app/EditorWindows.h"
#include "app/MainView.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "shell/ShellRig.h"
#include "support/ScreenSetting.h"
#include "support/TestSupport.h"
#include "update/model/FirmwareUpdate.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

using namespace irtest;
using testsupport::findWindow;

namespace
{
// The alert shows this text followed by a newline and the file's name. The picture test passes it
// through translate.
const juce::String unsupportedText = "This IR file cannot be used. Choose a WAV file that holds audio. ";

// A temporary folder of named audio files, removed with it.
struct AudioFiles
{
    juce::File operator() (const juce::String& name, const Bytes& bytes) const
    {
        // Writes the bytes as given, so broken or audio-less WAVs can be made.
        const auto f = temp.folder.getChildFile (name);
        writeBytes (f, bytes);
        return f;
    }
    testsupport::TempFolder temp;
};

// The slot window for `files`, user slots 4, 5 and 6 ticked by clicks;
// null when the window or a slot's row is missing.
LoadIRWindow* openWithThreeSlotsTicked (MainView& view, const juce::Array<juce::File>& files)
{
    view.getController().getIRImport().openLoadIRWindow (files);
    auto* window = findWindow<LoadIRWindow>();
    if (window == nullptr)
        return nullptr;
    auto& list = window->getSlotChooser().getSlotList();
    for (int row : {4, 5, 6})
    {
        // A row's cell component exists only while the row is on-screen, so each row is scrolled
        // into view before its cell is fetched.
        list.scrollToEnsureRowIsOnscreen (row);
        // The lookup is null when no cell of this type shows the row.
        auto* cell = dynamic_cast<ZDPreviewIRListBoxViewCell*> (list.getComponentForRowNumber (row));
        if (cell == nullptr)
            return nullptr;
        // The tick goes through the cell's button, as a click would, rather than through the list
        // model.
        cell->getSelectButton().triggerClick();
        testsupport::pumpMessages (2);
    }
    return window;
}
} // namespace

// The whole program: the editor view sends the next pair when the unit has
// taken one; a file it cannot use at pair 2 ends the job with one alert
// saying what is wrong with it, the windows closed (the progress window
// too, opened for its conversion) and the unit's screen free.
TEST (IRUpload, AnUnusableSecondFileGivesOneAlertAndEndsTheJob)
{
    const AudioFiles file;
    // A WAV holding only a fmt chunk, with no audio.
    Bytes noAudio;
    putFmt (noAudio, 1, 2, 48000, 16);
    const struct
    {
        const char* name;
        Bytes bytes;
        juce::String text;
    } cases[] = {{"bad.wav", Bytes{'R', 'I', 'F', 'F'}, unsupportedText},
                 {"silent.wav", riff (noAudio), "This WAV file holds no audio. Choose a WAV file that holds audio. "}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The unusable file is second, so the first pair has reached the unit before the job
        // fails.
        const juce::Array<juce::File> files{file ("Open Back.wav", unitFormatWav ({10, 20, 30})),
                                            file (c.name, c.bytes), file ("Third.wav", unitFormatWav ({1}))};
        // A new rig for each case, so no state carries over from the previous case.
        shelltest::ShellRig rig;
        auto& view = rig.main->getMainView();
        ASSERT_TRUE (rig.connect());
        simunit::storeUploadsInModel (rig.unitBulk, rig.model);
        auto& device = rig.main->getDevice();
        auto& jobs = device.getLink().jobs;

        auto* window = openWithThreeSlotsTicked (view, files);
        ASSERT_NE (window, nullptr);
        window->getSlotChooser().getLoadIRButton().triggerClick();
        // Waits for the alert, then for the screen to be freed.
        ASSERT_TRUE (rig.runUntil ([&] { return !rig.dialogs.shown.isEmpty(); }, 400));
        ASSERT_TRUE (rig.runUntil ([&] { return !rig.unit.screenLocked; }, 400));
        // Twenty more steps would catch a late second alert.
        rig.runUntil ([] { return false; }, 20);

        EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("warning WARNING / " + c.text + "\n" + c.name));
        // Only the first pair was uploaded: one IR_DATA command.
        ASSERT_EQ (rig.unitBulk.uploads.size(), 1u);
        EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), 1);
        // Name index 34 (row 4) holds the first file's name without its extension.
        EXPECT_EQ (device.getIRs().getName (34), "Open Back");
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
        EXPECT_FALSE (jobs.uploadBatchActive());
        EXPECT_EQ (findWindow<LoadIRWindow>(), nullptr);
        EXPECT_EQ (view.getController().getIRImport().getRunningSlotDialog(), nullptr);
    }
}

// The cable pulled once the unit has taken the first pair: the windows close
// and one alert says what reached the unit.
TEST (IRUpload, APulledCableSaysWhichPairsReachedTheUnit)
{
    const AudioFiles file;
    const juce::Array<juce::File> files{file ("Open Back.wav", unitFormatWav ({10, 20, 30})),
                                        file ("Closed.wav", unitFormatWav ({4, 5, 6})),
                                        file ("Third.wav", unitFormatWav ({1}))};
    {
        shelltest::ShellRig rig;
        auto& view = rig.main->getMainView();
        ASSERT_TRUE (rig.connect());
        simunit::storeUploadsInModel (rig.unitBulk, rig.model);
        auto& jobs = rig.main->getDevice().getLink().jobs;

        auto* window = openWithThreeSlotsTicked (view, files);
        ASSERT_NE (window, nullptr);
        // Holding the unit's replies lets the test release them a few at a time.
        rig.faults.holdHostward = true;
        window->getSlotChooser().getLoadIRButton().triggerClick();
        // The unit's messages let through a few at a time: the cable goes while
        // the second item is on its way.
        for (int i = 0; i < 400 && jobs.irUpload().delivered() < 1; ++i)
        {
            rig.faults.releaseHeld();
            rig.tick();
            testsupport::pumpMessages (1);
        }
        // Exactly one pair was delivered when the cable goes.
        ASSERT_EQ (jobs.irUpload().delivered(), 1);

        rig.unit.unplug();
        // The held replies are dropped, so none arrives after the unplug.
        rig.faults.dropHeld();
        rig.faults.holdHostward = false;
        // Waits until the road's device mode reads -1.
        ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getDevice().getRoad().getDeviceMode() == -1; }, 100));
        testsupport::pumpMessages (20);
        EXPECT_EQ (findWindow<LoadIRWindow>(), nullptr);
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
        EXPECT_FALSE (jobs.uploadBatchActive());
        // The alert lists the pair that reached the unit and the two it never confirmed, under
        // their slot names.
        EXPECT_EQ (rig.dialogs.shown,
                   juce::StringArray ("warning WARNING / The IR upload was cut short: the connection to the unit "
                                      "was lost.\n\nReached the unit:\nOpen Back.wav -> User IR 5\n\nNot "
                                      "confirmed by the unit:\nClosed.wav -> User IR 6\nThird.wav -> User IR 7"));

        // Back again: the names shown are the unit's own.
        ASSERT_TRUE (rig.connect());
        EXPECT_EQ (rig.main->getDevice().getIRs().getName (34), "Open Back");
        EXPECT_NE (rig.main->getDevice().getIRs().getName (35), "Closed");
    }
}

// The alerts of jobs cut by a pulled cable, in both languages.
TEST (IRUpload, TheCutShortAlertPictures)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedSourceResources resources;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    // The cut-short batch is built by hand, with the same lines as the pulled-cable test.
    CutShortBatch cut;
    cut.kind = CutShortBatch::Kind::irUpload;
    cut.reached = {"Open Back.wav -> User IR 5"};
    cut.notConfirmed = {"Closed.wav -> User IR 6", "Third.wav -> User IR 7"};
    for (float rate : {1.0f, 1.2f})
    {
        testsupport::ScaleAndLanguage setting (rate);
        // Three alerts are pictured for each setting: the IR cut, and two firmware-update cuts.
        const std::pair<const char*, juce::String> alerts[] = {
            {"ir_upload_cut_alert", cut.message()},
            {"firmware_update_cut_alert", FirmwareUpdate::interruptedText()},
            {"firmware_update_cut_at_verify_alert", FirmwareUpdate::cutAtVerifyText()},
        };
        for (const auto& [name, text] : alerts)
        {
            ZDAlertWindowLookAndFeel alertLook;
            auto alert = AlertDialogService::makeAlert ("WARNING", text, {{"OK", 1}}, alertLook);
            alert->setTopLeftPosition (60, 60);
            alert->setVisible (true);
            // The alert is made modal without blocking, so the test keeps running while it paints.
            alert->enterModalState (false);
            testsupport::pumpMessages (10);
            if (rate > 1.0f)
            {
                // In the other language, no alert text may still contain the English phrase "the
                // unit".
                EXPECT_FALSE (text.contains ("the unit")) << name;
            }
            testsupport::savePng (testsupport::screenAround (*alert),
                                  testsupport::artifactPicture ("ir", juce::String (name) + setting.suffix));
            // The alert leaves the modal state and is released before the next one is made.
            alert->exitModalState (0);
            alert = nullptr;
            testsupport::pumpMessages (5);
        }
    }
}

// The alert as it shows, in both languages.
TEST (IRUpload, TheUnsupportedFileAlertPictures)
{
    testsupport::StandaloneForX standalone;
    const testsupport::ScopedSourceResources resources;
    const auto face = InterfaceFont::open();
    const auto look = DefaultLookAndFeel::install (face);
    for (float rate : {1.0f, 1.2f})
    {
        testsupport::ScaleAndLanguage setting (rate);
        ZDAlertWindowLookAndFeel alertLook;
        // The same shape as the live alert: the translated text, a newline, then the file's name.
        auto alert = AlertDialogService::makeAlert ("WARNING", juce::translate (unsupportedText) + "\nbad.wav",
                                                    {{"OK", 1}}, alertLook);
        alert->setTopLeftPosition (60, 60);
        alert->setVisible (true);
        alert->enterModalState (false);
        testsupport::pumpMessages (10);
        if (rate > 1.0f)
        {
            // In the other language, the text must actually have a translation.
            EXPECT_NE (juce::translate (unsupportedText), unsupportedText);
        }
        testsupport::savePng (testsupport::screenAround (*alert),
                              testsupport::artifactPicture ("ir", "ir_unsupported_alert" + setting.suffix));
        alert->exitModalState (0);
        alert = nullptr;
        testsupport::pumpMessages (5);
    }
}
