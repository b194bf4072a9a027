/*
 * Drives the editor's IR import, slot and rename dialogs against a simulated unit, and checks what
 * each window shows, which dialogs appear, what reaches the unit and when the unit's screen is
 * locked and freed. Each test builds an IRRig, which plays previews into a silent output and
 * stores uploads in the unit model. A test opens the preview through the file chooser, or opens
 * the slot window directly, and then drives their buttons and lists. The preview hands its ticked
 * files, in tick order, to the slot window, whose Load IR job pairs them with the ticked slots in
 * ascending slot order. Some tests save snapshots of the dialogs as artifacts, under two scale and
 * language settings.
 */
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "shell/ShellRig.h"
#include "simunit/UnitCodes.h"
#include "support/NamedPipe.h"
#include "support/ScreenPixels.h"
#include "support/ScreenSetting.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/InterfaceFont.h"
#include "widgets/TickCells.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace irtest;
using simunit::ByteVector;

namespace
{
using widgetstest::shownTicked;
using widgetstest::tickRow;
// Command code under which the simulated unit logs screen-lock requests; screenLocks and the
// counts below read the payloads filed under it.
constexpr std::uint32_t screenLockCode = 0x00000300;

// The editor on the simulated unit, the preview playing into the silent
// output.
struct IRRig : shelltest::EditorScreenRig
{
    // The preview output is replaced before any window can open, so playback never needs an audio
    // device. Uploads are stored in model.irSamples, which is where the tests read them back.
    IRRig()
    {
        controller().getIRImport().setPreviewOutput ([] { return std::make_unique<SilentAudioOutput>(); });
        simunit::storeUploadsInModel (unitBulk, model);
    }
    ~IRRig()
    {
        // Windows are closed while the rig's members still exist. The pump then lets deferred
        // deletions run before the rig is destroyed.
        controller().closeOpenWindows();
        testsupport::pumpMessages (5);
    }

    // A WAV of `samples` samples at 44.1 kHz, 24 bits, in the test's folder.
    juce::File wav (const juce::String& name, int samples = 2048, int bits = 24)
    {
        // With the defaults, 2048 samples at 44100 Hz last 2048 / 44100 ≈ 0.0464 s, which the
        // preview shows as "46 ms".
        const auto file = files.folder.getChildFile (name);
        writeWav (file, 44100.0, bits, {sine (440.0, 44100.0, samples, 0.8f)});
        return file;
    }
    juce::File raw (const juce::String& name, const Bytes& bytes)
    {
        // Writes the bytes exactly as given, so malformed or non-WAV content can sit under a .wav
        // name.
        const auto file = files.folder.getChildFile (name);
        writeBytes (file, bytes);
        return file;
    }

    // Chooses the files in the chooser and opens the preview.
    IRPreviewWindow* openPreview (const juce::Array<juce::File>& chosen)
    {
        // The recording chooser returns this array, and an empty array plays a cancelled chooser.
        // The result is null when no preview window opened, for example after a refused name.
        dialogs.chosenFiles = chosen;
        controller().getIRImport().chooseFiles();
        // One tick lets the preview window, opened after the chooser returns, come into being
        // before it is looked up.
        tick (1);
        return findWindow<IRPreviewWindow>();
    }

    LoadIRWindow* openSlots (const juce::Array<juce::File>& chosen)
    {
        // Skips the chooser and the preview and opens the slot window straight on these files.
        controller().getIRImport().openLoadIRWindow (chosen);
        tick (1);
        return findWindow<LoadIRWindow>();
    }

    int screenLocks (int state) const
    {
        int n = 0;
        // Counts the lock payloads whose second byte equals `state`. Payloads shorter than two
        // bytes never count.
        for (const auto& p : unit.receivedPayloads (screenLockCode))
            n += p.size() >= 2 && p[1] == state ? 1 : 0;
        return n;
    }

    // Every file made by wav and raw is written into this folder.
    testsupport::TempFolder files{"lumora-ir"};
};

} // namespace

TEST (IRDialogs, AFileNameOutsideTheRulesIsRefusedBeforeAnythingHappens)
{
    // Two names are refused: one holds a non-ASCII letter, the other ends in the DEL control
    // character.
    IRRig rig;
    for (const auto& name :
         {juce::String::fromUTF8 ("Caf\xc3\xa9.wav"), juce::String ("Del") + juce::juce_wchar (0x7f)})
    {
        SCOPED_TRACE (name);
        // The logs are cleared for each name so that each refusal is judged on its own.
        rig.dialogs.shown.clear();
        rig.unit.clearLog();
        // The bad name comes second, after a valid file: one bad name refuses the whole selection,
        // so no window opens.
        EXPECT_EQ (rig.openPreview ({rig.wav ("Good.wav"), rig.files.folder.getChildFile (name)}), nullptr);
        EXPECT_EQ (rig.dialogs.shown,
                   juce::StringArray ("chooser *.wav",
                                      "warning WARNING / The audio file name you selected contains unsupported "
                                      "characters. please try again."));
        // The folder setting stays empty because a folder is only remembered when a selection is
        // accepted.
        EXPECT_TRUE (readAppSetting (AppConstants::IRFilePath).isEmpty());
        EXPECT_EQ (rig.unit.countReceived (screenLockCode), 0);
        EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
    }

    // Cancelled: nothing either.
    rig.dialogs.shown.clear();
    // An empty choice is a cancelled chooser: only the chooser itself is recorded, and no lock is
    // sent.
    EXPECT_EQ (rig.openPreview ({}), nullptr);
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("chooser *.wav"));
    EXPECT_EQ (rig.unit.countReceived (screenLockCode), 0);

    // Accepted: the first file's folder is kept, the screen locked, the
    // chooser starts there next time.
    const auto sub = rig.files.folder.getChildFile ("sub");
    // The first file is put in a subfolder so its folder differs from the folder of Second.wav.
    // Only the first file's folder is saved.
    sub.createDirectory();
    const auto first = sub.getChildFile ("First.wav");
    writeWav (first, 44100.0, 24, {sine (100.0, 44100.0, 64, 0.5f)});
    auto* window = rig.openPreview ({first, rig.wav ("Second.wav")});
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (readAppSetting (AppConstants::IRFilePath), sub.getFullPathName());
    EXPECT_TRUE (rig.unit.screenLocked);
    EXPECT_EQ (window->getName(), "Import IR Files");
    EXPECT_EQ (window->getWidth(), 500);
    EXPECT_EQ (window->getHeight(), 330);
    // The preview opens modal, with a fixed size of 500 by 330.
    EXPECT_TRUE (window->isCurrentlyModal());
    rig.controller().getIRImport().closeIRWindows();
    rig.tick (1);
    // After the windows close, the chooser is opened again to see which folder it starts in.
    rig.controller().getIRImport().chooseFiles();
    EXPECT_EQ (rig.dialogs.startedIn, sub);
}

TEST (IRDialogs, ThePreviewShowsPlaysAndHandsOverTheTickedFilesInOrder)
{
    IRRig rig;
    // The lengths differ so that the labels tell the rows apart: Zero has 4410 samples (100 ms)
    // and Two has 100 samples at 16 bits.
    const juce::Array<juce::File> chosen{rig.wav ("Zero.wav", 4410), rig.wav ("One.wav"),
                                         rig.wav ("Two - a long file name.wav", 100, 16), rig.wav ("Three.wav")};
    auto* window = rig.openPreview (chosen);
    ASSERT_NE (window, nullptr);
    auto& preview = window->getPreview();
    // The first row is selected when the preview opens.
    EXPECT_EQ (preview.getFileList().getSelectedRow(), 0);
    // Row text is cut to 16 characters: "Two - a long fil" is exactly 16.
    EXPECT_EQ (preview.rowText (2), "Two - a long fil");

    // The 2048-sample file.
    preview.getNextButton().triggerClick();
    // The tick lets the new selection load its file before the labels are read.
    rig.tick (1);
    EXPECT_EQ (preview.getFileList().getSelectedRow(), 1);
    EXPECT_EQ (preview.getFormatLabel().getText(), "44100 Hz/24 bit");
    EXPECT_EQ (preview.getLengthLabel().getText(), "46 ms");
    // Waits until the thumbnail has read the whole file, so playback and zoom act on a loaded
    // file.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return preview.getThumbnail().isFullyLoaded(); }));

    // Play runs to the end of the file on the silent output, and the button
    // follows by itself.
    preview.getPlayButton().triggerClick();
    // The button turns on when play starts, and turns off by itself when the transport reaches the
    // end; no second click is made.
    testsupport::pumpMessages (2);
    EXPECT_TRUE (preview.getPlayButton().isOn());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return !preview.getPlayButton().isOn(); }));
    // The position passed 0.04 s, close to the file's 0.0464 s length.
    EXPECT_GT (preview.getTransport().getCurrentPosition(), 0.04);

    // Zoom shows the first half, then all of it.
    preview.getZoomSlider().setValue (0.5, juce::sendNotificationSync);
    // At zoom 0.5 the view starts at 0 and spans half the file: 2048 / 44100 / 2 ≈ 0.0232 s. Zoom
    // 0 spans all of it again.
    EXPECT_NEAR (preview.getThumbnail().getVisibleRange().getStart(), 0.0, 1e-9);
    EXPECT_NEAR (preview.getThumbnail().getVisibleRange().getLength(), 2048 / 44100.0 / 2, 1e-6);
    preview.getZoomSlider().setValue (0.0, juce::sendNotificationSync);
    EXPECT_NEAR (preview.getThumbnail().getVisibleRange().getLength(), 2048 / 44100.0, 1e-6);

    // Previous and next stop at the ends.
    preview.getNextButton().triggerClick();
    // From row 1, two clicks reach row 3, the last row; the third click shows that Next stops
    // there.
    preview.getNextButton().triggerClick();
    preview.getNextButton().triggerClick();
    rig.tick (1);
    EXPECT_EQ (preview.getFileList().getSelectedRow(), 3);
    EXPECT_EQ (preview.getFormatLabel().getText(), "44100 Hz/24 bit");
    // From row 3, three clicks reach row 0, and the fourth stays there. Row 0 is Zero.wav: 4410 /
    // 44100 = 0.1 s, shown as "100 ms".
    for (int i = 0; i < 4; ++i)
        preview.getPreviousButton().triggerClick();
    rig.tick (1);
    EXPECT_EQ (preview.getFileList().getSelectedRow(), 0);
    EXPECT_EQ (preview.getLengthLabel().getText(), "100 ms");

    // Import with nothing ticked.
    rig.dialogs.shown.clear();
    // Import with no ticks shows an alert and opens no slot window.
    preview.getImportButton().triggerClick();
    testsupport::pumpMessages (2);
    EXPECT_EQ (rig.dialogs.shown, juce::StringArray ("alert Import IR Files / No audio file selected [OK]"));
    EXPECT_EQ (rig.findWindow<LoadIRWindow>(), nullptr);

    // The order of the ticks is kept: the chosen rows read 3, 1, 2, not in row order.
    for (int row : {3, 1, 2})
        tickRow (preview.getFileList(), row);
    EXPECT_EQ (preview.getChosenRows(), juce::Array<int> ({3, 1, 2}));
    preview.getImportButton().triggerClick();
    rig.tick (1);
    auto* slots = rig.findWindow<LoadIRWindow>();
    ASSERT_NE (slots, nullptr);
    // The slot window receives the files in tick order.
    EXPECT_EQ (slots->getSlotChooser().getFiles(), juce::Array<juce::File> ({chosen[3], chosen[1], chosen[2]}));
    EXPECT_EQ (slots->getName(), " Load IR");
    EXPECT_EQ (slots->getWidth(), 420);
    EXPECT_EQ (slots->getHeight(), 419);
    // The preview stays open under the slot window.
    EXPECT_NE (rig.findWindow<IRPreviewWindow>(), nullptr);
}

TEST (IRDialogs, AllSelectInThePreviewKeepsEarlierTicksFirst)
{
    IRRig rig;
    auto* window = rig.openPreview ({rig.wav ("A.wav"), rig.wav ("B.wav"), rig.wav ("C.wav"), rig.wav ("D.wav")});
    ASSERT_NE (window, nullptr);
    auto& preview = window->getPreview();
    // Row 2 is ticked by hand before All Select is clicked.
    tickRow (preview.getFileList(), 2);
    preview.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    // The earlier tick stays first, and All Select appends the remaining rows in ascending order.
    EXPECT_EQ (preview.getChosenRows(), juce::Array<int> ({2, 0, 1, 3}));
    EXPECT_TRUE (shownTicked (preview.getFileList(), 3));
    // A second click of All Select clears every tick, including the one made by hand.
    preview.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    EXPECT_TRUE (preview.getChosenRows().isEmpty());
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE (shownTicked (preview.getFileList(), row)) << row;
}

TEST (IRDialogs, FilesTheWavReaderRefusesAreListedAndShowADash)
{
    IRRig rig;
    // Builds an AIFF in memory, to be saved under a .wav name.
    juce::MemoryBlock aiff;
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::AiffAudioFormat().createWriterFor (
            new juce::MemoryOutputStream (aiff, false), 44100.0, 1, 16, {}, 0));
        // The inner scope destroys the writer before the block's bytes are read, so everything it
        // wrote is in the block.
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 512);
        buffer.clear();
        writer->writeFromAudioSampleBuffer (buffer, 0, 512);
    }
    const auto* aiffBytes = static_cast<const juce::uint8*> (aiff.getData());
    // Three unreadable files: a RIFF header cut short, AIFF content, and an empty file, followed
    // by one good WAV.
    const juce::Array<juce::File> chosen{
        rig.raw ("corrupt.wav", Bytes{'R', 'I', 'F', 'F', 0xff, 0xff, 0xff, 0x7f, 'W', 'A', 'V', 'E', 'f', 'm', 't'}),
        rig.raw ("aiff.wav", Bytes (aiffBytes, aiffBytes + aiff.getSize())), rig.raw ("empty.wav", {}),
        rig.wav ("good.wav")};
    auto* window = rig.openPreview (chosen);
    ASSERT_NE (window, nullptr);
    auto& preview = window->getPreview();
    // Unreadable files are still listed: all four rows are there.
    EXPECT_EQ (preview.getNumRows(), 4);
    // Each unreadable row shows dashes and has no file in the transport, and Play leaves the
    // button off.
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (preview.getFileList().getSelectedRow(), row);
        EXPECT_EQ (preview.getFormatLabel().getText(), "-");
        EXPECT_EQ (preview.getLengthLabel().getText(), "-");
        EXPECT_FALSE (preview.getTransport().hasFile());
        preview.getPlayButton().triggerClick();
        testsupport::pumpMessages (5);
        EXPECT_FALSE (preview.getPlayButton().isOn());
        preview.getNextButton().triggerClick();
        rig.tick (1);
    }
    // The fourth row, the good file, loads normally.
    EXPECT_EQ (preview.getFormatLabel().getText(), "44100 Hz/24 bit");
    EXPECT_TRUE (preview.getTransport().hasFile());
}

TEST (IRDialogs, SlotsArePairedInAscendingOrderAndTheUnitHoldsTheThreeIRs)
{
    IRRig rig;
    // Slot name index 38 shows in row 8 as "09". Row r lists name index r + 30 under the number r
    // + 1.
    rig.main->getDevice().getIRs().rename (38, "Nine");
    rig.main->getDevice().getIRs().rename (39, "Ten");
    const juce::Array<juce::File> chosen{rig.wav ("First.wav", 10), rig.wav ("Second.wav", 20),
                                         rig.wav ("Third.wav", 30)};
    auto* window = rig.openSlots (chosen);
    ASSERT_NE (window, nullptr);
    auto& slots = window->getSlotChooser();
    // Before any tick the counter reads 0 of 3 files, and Load IR is disabled.
    EXPECT_EQ (slots.getCounterLabel().getText(), "0/3 IR files selected");
    EXPECT_FALSE (slots.getLoadIRButton().isEnabled());
    EXPECT_EQ (slots.rowText (8), " 09       Nine");
    EXPECT_EQ (slots.rowText (9), " 10       Ten");

    // Ticked out of order on purpose. The job pairs files with slots ascending: rows 2, 7 and 40
    // get First, Second and Third.
    for (int row : {7, 2, 40})
        tickRow (slots.getSlotList(), row);
    EXPECT_EQ (slots.getCounterLabel().getText(), "3/3 IR files selected");
    EXPECT_TRUE (slots.getWarningLabel().getText().isEmpty());
    EXPECT_TRUE (slots.getLoadIRButton().isEnabled());

    // A fourth tick, then taken back.
    tickRow (slots.getSlotList(), 11);
    EXPECT_EQ (slots.getCounterLabel().getText(), "4/3 IR files selected");
    EXPECT_EQ (slots.getWarningLabel().getText(),
               "The selected locations are already more than the IR files your selected.");
    EXPECT_FALSE (slots.getLoadIRButton().isEnabled());
    tickRow (slots.getSlotList(), 11);
    EXPECT_TRUE (slots.getWarningLabel().getText().isEmpty());
    EXPECT_TRUE (slots.getLoadIRButton().isEnabled());

    juce::StringArray shown;
    // A copy of the transfer-window callbacks gets a showProgress that records each distinct
    // "current/total". The copy is then installed back.
    auto progressWindow = rig.controller().getTransferWindow();
    progressWindow.showProgress = [&shown] (int current, int total)
    { shown.addIfNotAlreadyThere (juce::String (current) + "/" + juce::String (total)); };
    rig.controller().setTransferWindow (progressWindow);
    slots.getLoadIRButton().triggerClick();
    // The second press, made while the job runs, starts no second job: only three IR_DATA commands
    // reach the unit.
    slots.getLoadIRButton().triggerClick(); // pressed twice: one job
    // The rig is stepped until the slot window closes itself at the end of the job, within 600
    // steps.
    ASSERT_TRUE (rig.runUntil ([&] { return rig.findWindow<LoadIRWindow>() == nullptr; }, 600));
    ASSERT_TRUE (rig.runUntil ([&] { return !rig.unit.screenLocked; }, 400));
    // The job's progress counted the pairs where the view shows it.
    EXPECT_EQ (shown, juce::StringArray ({"1/3", "2/3", "3/3"}));
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), 3);
    // The sample counts show the pairing. Row 2 got First (10 samples), row 7 got Second (20) and
    // row 40 got Third (30). Their names sit at 32, 37 and 70, which is row + 30.
    EXPECT_EQ (rig.model.irSamples[2].size(), 10u);
    EXPECT_EQ (rig.model.irSamples[7].size(), 20u);
    EXPECT_EQ (rig.model.irSamples[40].size(), 30u);
    auto& irs = rig.main->getDevice().getIRs();
    EXPECT_EQ (irs.getName (32), "First");
    EXPECT_EQ (irs.getName (37), "Second");
    EXPECT_EQ (irs.getName (70), "Third");
    // Once the job ends, no slot dialog is left running and no window is open.
    EXPECT_EQ (rig.controller().getIRImport().getRunningSlotDialog(), nullptr);
    EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
}

TEST (IRDialogs, AllSelectWithTwoFilesAndALongSlotName)
{
    IRRig rig;
    // A 20-character name at index 39 shows in row 9 cut to 16 characters.
    rig.main->getDevice().getIRs().rename (39, "ABCDEFGHIJKLMNOPQRST");
    auto* window = rig.openSlots ({rig.wav ("A.wav"), rig.wav ("B.wav")});
    ASSERT_NE (window, nullptr);
    auto& slots = window->getSlotChooser();
    EXPECT_EQ (slots.rowText (9), " 10       ABCDEFGHIJKLMNOP");

    // All Select ticks all 50 rows. That is more than the two files, so the counter reads 50/2,
    // the warning shows and Load IR is disabled.
    slots.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    EXPECT_EQ (slots.getChosenSlots().size(), 50);
    EXPECT_EQ (slots.getCounterLabel().getText(), "50/2 IR files selected");
    EXPECT_FALSE (slots.getWarningLabel().getText().isEmpty());
    EXPECT_FALSE (slots.getLoadIRButton().isEnabled());
    EXPECT_TRUE (shownTicked (slots.getSlotList(), 0));
    EXPECT_TRUE (shownTicked (slots.getSlotList(), 49));

    // Off: every row, also one scrolled back into view, shows no tick.
    slots.getAllSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    EXPECT_EQ (slots.getCounterLabel().getText(), "0/2 IR files selected");
    EXPECT_FALSE (shownTicked (slots.getSlotList(), 49));
    EXPECT_FALSE (shownTicked (slots.getSlotList(), 0));
}

// Cancel, the close button and Escape of either window all close both and
// free the unit's screen.
TEST (IRDialogs, EveryWayOutClosesBothWindowsAndFreesTheScreen)
{
    IRRig rig;
    // Six ways out, three on each window. Each must close both windows.
    const std::function<void (IRPreviewWindow&, LoadIRWindow&)> ways[] = {
        [] (IRPreviewWindow&, LoadIRWindow& w) { w.getSlotChooser().getCancelButton().triggerClick(); },
        [] (IRPreviewWindow&, LoadIRWindow& w) { w.closeButtonPressed(); },
        [] (IRPreviewWindow&, LoadIRWindow& w) { w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
        [] (IRPreviewWindow& p, LoadIRWindow&) { p.getPreview().getCancelButton().triggerClick(); },
        [] (IRPreviewWindow& p, LoadIRWindow&) { p.closeButtonPressed(); },
        [] (IRPreviewWindow& p, LoadIRWindow&) { p.escapeKeyPressed(); },
    };
    int way = 0;
    for (const auto& close : ways)
    {
        SCOPED_TRACE (way++);
        // Each way starts from a fresh preview, with row 0 ticked and imported, so both windows
        // are open when it runs.
        auto* preview = rig.openPreview ({rig.wav ("A.wav")});
        ASSERT_NE (preview, nullptr);
        ASSERT_TRUE (rig.unit.screenLocked);
        tickRow (preview->getPreview().getFileList(), 0);
        preview->getPreview().getImportButton().triggerClick();
        rig.tick (1);
        auto* slots = rig.findWindow<LoadIRWindow>();
        ASSERT_NE (slots, nullptr);
        close (*preview, *slots);
        rig.tick (1);
        EXPECT_EQ (rig.findWindow<LoadIRWindow>(), nullptr);
        EXPECT_EQ (rig.findWindow<IRPreviewWindow>(), nullptr);
        // The unit's screen must be unlocked within 20 steps of the close.
        EXPECT_TRUE (rig.runUntil ([&] { return !rig.unit.screenLocked; }, 20));
        EXPECT_EQ (rig.controller().getNumOpenWindows(), 0);
    }
}

// A close while the job runs ends it: nothing more goes to the unit, even
// when its answers to the pair in flight come in afterwards.
TEST (IRDialogs, AJobCutShortByACloseSendsNothingMore)
{
    IRRig rig;
    auto* window = rig.openSlots ({rig.wav ("A.wav", 10), rig.wav ("B.wav", 20), rig.wav ("C.wav", 30)});
    ASSERT_NE (window, nullptr);
    for (int row : {0, 1, 2})
        tickRow (window->getSlotChooser().getSlotList(), row);
    // Holding the unit's replies lets the first IR_DATA arrive while its answer never reaches the
    // host, so the job stays at pair 1.
    rig.faults.holdHostward = true;
    window->getSlotChooser().getLoadIRButton().triggerClick();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.unit.countReceived (CMD_IR_DATA) == 1; }, 20));
    ASSERT_NE (rig.controller().getIRImport().getRunningSlotDialog(), nullptr);
    // The window is closed while the job is still running.
    window->closeButtonPressed();
    rig.tick (1);
    EXPECT_EQ (rig.findWindow<LoadIRWindow>(), nullptr);
    EXPECT_EQ (rig.controller().getIRImport().getRunningSlotDialog(), nullptr);
    // The close also ended the upload batch on the link.
    EXPECT_FALSE (rig.main->getDevice().getLink().jobs.uploadBatchActive());

    // Every frame counted after this point was sent after the close.
    const auto framesAtClose = rig.unit.receivedFrames().size();
    rig.faults.holdHostward = false;
    // The held replies to the pair in flight are released, and the rig runs on. They must not
    // restart the job.
    rig.faults.releaseHeld();
    rig.runUntil ([] { return false; }, 60);
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), 1);
    for (size_t i = framesAtClose; i < rig.unit.receivedFrames().size(); ++i)
        ADD_FAILURE() << "sent after the close: "
                      << juce::String::toHexString ((int)rig.unit.receivedFrames()[i].frame.command);
    EXPECT_FALSE (rig.unit.screenLocked);
    // No slot in the model holds samples, so not even the pair in flight was stored.
    for (const auto& samples : rig.model.irSamples)
        EXPECT_TRUE (samples.empty());
}

TEST (IRDialogs, RenameKeepsTheUnitsRulesAndSendsTheName)
{
    IRRig rig;
    rig.unit.ignoreRequest (simunit::code::irName);
    // Opens the rename dialog for name index 32 with its current name.
    rig.controller().irRenameRequested (UserIRAction::rename, 32, "User IR 3");
    auto* window = rig.findWindow<IRRenameWindow>();
    ASSERT_NE (window, nullptr);
    auto& rename = window->getRename();
    // The field ends its edit, deleting its editor, whenever it loses the
    // keyboard, and opens one anew when its window gets it (a window manager
    // hands it over in its own time): the editor is looked up after each
    // wait, never kept.
    const auto editor = [&rename] { return rename.getNameLabel().getCurrentTextEditor(); };

    // Typing stops at 16, once the caret is in the field as the user sees it.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return editor() != nullptr && editor()->hasKeyboardFocus (false); }));
    // Twenty letters are inserted, and the field keeps the first 16.
    editor()->setText ({});
    editor()->insertTextAtCaret ("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ (editor()->getText(), "ABCDEFGHIJKLMNOP");

    // Emptied: Save is disabled; one character enables it again.
    editor()->setText ({}, true);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return !rename.getSaveButton().isEnabled(); }));
    ASSERT_NE (editor(), nullptr) << "the edit ended";
    editor()->insertTextAtCaret ("C");
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return rename.getSaveButton().isEnabled(); }));
    // Passing true discards the edit before the label's text is set directly.
    rename.getNameLabel().hideEditor (true);

    // An accented letter at position 5 keeps the first four on commit.
    rename.getNameLabel().setText (juce::String::fromUTF8 ("Lead\xc3\xa9 Amp"), juce::sendNotificationSync);
    EXPECT_EQ (rename.getNameLabel().getText(), "Lead");
    // Save refuses what is left of a disallowed character: red, nothing sent.
    rename.getNameLabel().setText (juce::String::fromUTF8 ("Dark\xc3\xa9"), juce::dontSendNotification);
    rename.getSaveButton().triggerClick();
    testsupport::pumpMessages (2);
    EXPECT_EQ (rename.getNameLabel().getText(), "Dark");
    EXPECT_EQ (rename.getHintLabel().findColour (juce::Label::textColourId), juce::Colour (0xffe04949));
    EXPECT_EQ (rig.unit.countReceived (simunit::code::irName), 0);

    rename.getNameLabel().setText ("Clean Amp", juce::dontSendNotification);
    rename.getSaveButton().triggerClick();
    testsupport::pumpMessages (5);
    const auto sent = rig.unit.receivedPayloads (simunit::code::irName);
    ASSERT_EQ (sent.size(), 1u);
    // Payload: the slot number 32 as two bytes (0x00, 0x20), then the name. The 9 bytes of "Clean
    // Amp" make 11 in all, padded with zeros to 34, which leaves a 32-byte name field.
    ByteVector expected{0x00, 0x20, 'C', 'l', 'e', 'a', 'n', ' ', 'A', 'm', 'p'};
    expected.resize (34, 0);
    EXPECT_EQ (sent[0], expected);
    // Saving updates the device's name list and closes the dialog.
    EXPECT_EQ (rig.main->getDevice().getIRs().getName (32), "Clean Amp");
    EXPECT_EQ (rig.findWindow<IRRenameWindow>(), nullptr);
}

// Captures the whole component, including areas beyond the screen.
juce::Image snapshot (juce::Component& window) { return window.createComponentSnapshot (window.getLocalBounds()); }

// The three dialogs as they show, with the staged pictures.
TEST (IRDialogs, Pictures)
{
    // Staged resources make the pictures use the staged images.
    const testsupport::ScopedStagedResources resources;
    IRRig rig;
    // An impulse response's shape: a sharp start dying away.
    auto impulse = [&] (const juce::String& name, float decay)
    {
        std::vector<float> samples (2048);
        juce::Random random (7);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.9f * std::exp (-decay * (float)i / 2048.0f) * (random.nextFloat() * 2.0f - 1.0f);
        const auto file = rig.files.folder.getChildFile (name);
        writeWav (file, 44100.0, 24, {samples});
        return file;
    };
    auto* preview = rig.openPreview ({impulse ("Open Back 4x12.wav", 6.0f), impulse ("Small Room.wav", 3.0f),
                                      impulse ("Vintage Greenback 2x12.wav", 9.0f)});
    ASSERT_NE (preview, nullptr);
    // The thumbnail must be fully loaded, or the picture would show a partial waveform.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return preview->getPreview().getThumbnail().isFullyLoaded(); }));
    tickRow (preview->getPreview().getFileList(), 0);
    tickRow (preview->getPreview().getFileList(), 2);
    // Thirty message rounds let the ticks and the thumbnail paint before the snapshot.
    testsupport::pumpMessages (30);
    testsupport::savePng (snapshot (*preview), testsupport::artifactPicture ("ir", "ir_preview"));

    preview->getPreview().getImportButton().triggerClick();
    rig.tick (1);
    auto* slots = rig.findWindow<LoadIRWindow>();
    ASSERT_NE (slots, nullptr);
    tickRow (slots->getSlotChooser().getSlotList(), 1);
    tickRow (slots->getSlotChooser().getSlotList(), 4);
    // Scrolling back to row 0 puts the top of the list in the picture.
    slots->getSlotChooser().getSlotList().scrollToEnsureRowIsOnscreen (0);
    testsupport::pumpMessages (30);
    testsupport::savePng (snapshot (*slots), testsupport::artifactPicture ("ir", "ir_load_slots"));
    // The IR windows are closed before the rename dialog is opened.
    rig.controller().getIRImport().closeIRWindows();
    rig.tick (1);

    rig.controller().irRenameRequested (UserIRAction::rename, 32, "User IR 3");
    auto* rename = rig.findWindow<IRRenameWindow>();
    ASSERT_NE (rename, nullptr);
    testsupport::pumpMessages (30);
    testsupport::savePng (snapshot (*rename), testsupport::artifactPicture ("ir", "ir_rename"));
}

TEST (IRDialogs, ThePreviewAsksItsOpenerAndDeletesItselfOnceTheOpenerHasGone)
{
    IRRig rig;
    const auto file = rig.wav ("Cab.wav");
    bool openerThere = true;
    juce::StringArray asked;
    // The first callback is asked on each close and returns whether the opener is still there. The
    // second receives the files to load.
    IRPreviewWindow::Calls calls{[&]
                                 {
                                     asked.add ("close");
                                     return openerThere;
                                 },
                                 [&] (juce::Array<juce::File> files) { asked.add ("load " + files[0].getFileName()); }};
    // The SafePointer becomes null once the window deletes itself.
    juce::Component::SafePointer<IRPreviewWindow> window (
        new IRPreviewWindow ("Import IR Files", juce::Colour (OpenWindows::windowBackground), {file},
                             std::make_unique<SilentAudioOutput>(), rig.clock, rig.dialogs, calls));

    // The slot dialog opens once the Import click has returned.
    window->onImportFilesChosen ({file});
    EXPECT_TRUE (asked.isEmpty());
    rig.tick (1);
    EXPECT_EQ (asked, juce::StringArray ("load Cab.wav"));

    // The opener closes the IR windows; once it has gone, the window goes alone.
    window->closeButtonPressed();
    EXPECT_EQ (asked, juce::StringArray ({"load Cab.wav", "close"}));
    ASSERT_NE (window, nullptr);
    openerThere = false;
    // With the opener gone, Escape is handled and the window deletes itself.
    EXPECT_TRUE (window->escapeKeyPressed());
    EXPECT_EQ (window, nullptr);
    // getComponent is null here, so this delete does nothing unless the window stayed.
    delete window.getComponent();
}

// Chosen in the chooser, a named pipe would block the message thread when
// the preview or the upload opens it; a folder or a file without read
// permission cannot be read either. The preview says so, the upload refuses
// them, and the screen goes on.
TEST (IRDialogs, APipeAFolderOrAnUnreadableFileSaysItCannotBeReadAndNothingStops)
{
    const testsupport::ScopedStagedResources resources;
    IRRig rig;
    // A named pipe with a .wav name; opening it for reading would wait for a writer.
    testsupport::NamedPipe pipe (rig.files.folder.getChildFile ("x.wav"));
    ASSERT_TRUE (pipe.wasMade());
    const auto folder = rig.files.folder.getChildFile ("folder.wav");
    ASSERT_TRUE (folder.createDirectory());
    const auto locked = rig.wav ("locked.wav");
    ::chmod (locked.getFullPathName().toRawUTF8(), 0);
    const auto good = rig.wav ("good.wav");

    auto* window = rig.openPreview ({pipe.file, folder, locked, good});
    ASSERT_NE (window, nullptr);
    auto& preview = window->getPreview();
    // A user who can read the file anyway is allowed for: the unreadable checks on the locked row
    // are skipped then.
    const bool rootReadsAnything = ::access (locked.getFullPathName().toRawUTF8(), R_OK) == 0;
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (preview.getFileList().getSelectedRow(), row);
        if (row < 2 || !rootReadsAnything)
        {
            EXPECT_EQ (preview.getThumbnail().getPlaceholderText(), "The selected file cannot be read");
            EXPECT_EQ (preview.getFormatLabel().getText(), "-");
            EXPECT_FALSE (preview.getTransport().hasFile());
        }
        preview.getNextButton().triggerClick();
        rig.tick (1);
    }
    // Reaching row 3, the good file loads, with a length above zero.
    EXPECT_TRUE (preview.getTransport().hasFile());
    EXPECT_GT (preview.getThumbnail().getTotalLength(), 0.0);
    // Back to the pipe.
    for (int row = 3; row > 0; --row)
        preview.getPreviousButton().triggerClick();
    rig.tick (1);
    EXPECT_EQ (preview.getFileList().getSelectedRow(), 0);
    EXPECT_EQ (preview.getThumbnail().getPlaceholderText(), "The selected file cannot be read");
    rig.controller().getIRImport().closeIRWindows();
    rig.tick (1);

    // The upload stops at the pipe with its alert; the unit hears nothing.
    auto* slots = rig.openSlots ({pipe.file});
    ASSERT_NE (slots, nullptr);
    // One slot is ticked for the pipe alone, and the log is cleared so that only the upload's
    // traffic counts.
    tickRow (slots->getSlotChooser().getSlotList(), 3);
    rig.unit.clearLog();
    slots->getSlotChooser().getLoadIRButton().triggerClick();
    rig.tick (1);
    testsupport::pumpMessages (5);
    // The alert is shown exactly once.
    EXPECT_EQ (rig.dialogs.count ("warning WARNING / This IR file cannot be used."), 1)
        << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_DATA), 0);

    // A RIFF file holding a fmt chunk and no audio data.
    irtest::Bytes noAudio;
    irtest::putFmt (noAudio, 1, 2, 48000, 16);
    const auto silentWav = rig.files.folder.getChildFile ("silent.wav");
    irtest::writeBytes (silentWav, irtest::riff (noAudio));

    // In both languages.
    for (float rate : {1.0f, 1.2f})
    {
        // Each setting is scoped to its own round of the loop.
        const testsupport::ScaleAndLanguage screen (rate);
        rig.dialogs.shown.clear();
        auto* shown = rig.openPreview ({pipe.file, good});
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getPreview().getThumbnail().getPlaceholderText(),
                   rate > 1.0f ? juce::String::fromUTF8 (u8"无法读取所选文件") : "The selected file cannot be read");
        testsupport::pumpMessages (30);
        testsupport::savePng (snapshot (*shown),
                              testsupport::artifactPicture ("ir", "ir_preview_unreadable" + screen.suffix));
        rig.controller().getIRImport().closeIRWindows();
        rig.tick (1);

        // A WAV without audio says so in its place.
        auto* silent = rig.openPreview ({silentWav, good});
        ASSERT_NE (silent, nullptr);
        EXPECT_EQ (silent->getPreview().getThumbnail().getPlaceholderText(),
                   rate > 1.0f ? juce::String::fromUTF8 (u8"所选 WAV 文件不含音频")
                               : "The selected WAV file holds no audio");
        testsupport::pumpMessages (30);
        testsupport::savePng (snapshot (*silent),
                              testsupport::artifactPicture ("ir", "ir_preview_no_audio" + screen.suffix));
        rig.controller().getIRImport().closeIRWindows();
        rig.tick (1);
    }
    // No read of the pipe blocked during the test.
    EXPECT_FALSE (pipe.readerWasBlocked());
}

// Once the rename dialog has closed, the editor under it shows again what it
// showed before it opened: no picture of its "Save" is left over the patch
// volume for a click to land on.
TEST (IRDialogs, TheRenameDialogLeavesNoPictureOnTheEditor)
{
    IRRig rig;
    // The editor screen on the display first: on a busy machine the window
    // can still show the screen before it for longer than a settling wait.
    ASSERT_TRUE (testsupport::paintedOnScreen (*rig.main));
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    // The baseline is the whole primary display before the dialog opens.
    const auto before = testsupport::settledScreenPixels (screen);

    rig.controller().irRenameRequested (UserIRAction::rename, 32, "User IR 3");
    auto* window = rig.findWindow<IRRenameWindow>();
    ASSERT_NE (window, nullptr);
    const auto area = window->getScreenBounds();
    // Waits until over 20% of the dialog's area differs from the baseline, which shows the dialog
    // has really been drawn.
    EXPECT_TRUE (testsupport::pumpUntil (
        [&] {
            return testsupport::differingShare (before.getClippedImage (area), testsupport::screenPixels (area)) > 0.2;
        }));

    rig.controller().closeOpenWindows();
    // After the close, that area must match the baseline again, with at most 1% of its pixels
    // differing.
    EXPECT_TRUE (testsupport::screenShowsSoon (
        area, [&] { return before.getClippedImage (area); }, 0.01));
    // The full screen after the close is saved for inspection.
    const auto after = testsupport::screenPixels (screen);
    testsupport::savePng (after, testsupport::binaryDir().getChildFile ("screenshots/ir_rename_closed.png"));
}
