// The rig's waits for the program's threads: a thread that does not end
// fails the test, named, at the rig's patience instead of hanging it.
#include "app/EditorController.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "patches/PatchFilesRig.h"
#include "shell/ShellRig.h"
#include "update/model/FirmwareFixtures.h"
#include "widgets/TickCells.h"

#include <gtest/gtest-spi.h>

namespace
{
// How long a thread is held: far past the rig's patience in these tests,
// so only a wait that gives up in time ends before it.
constexpr int heldMs = testsupport::patientMs;
constexpr int rigPatienceMs = 300;

// A few ticks of a rig whose program thread is held: they fail once, naming
// it, and return long before the thread is let go.
void expectTicksNameTheHeldThread (shelltest::ShellRig& rig, const std::string& named)
{
    rig.threadPatienceMs = rigPatienceMs;
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_NONFATAL_FAILURE (rig.runUntil ([] { return false; }, 3), named);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32)heldMs / 2);
}

// An IR conversion (a file not in the unit's form), which the rig's clock
// holds at its hand-over.
void startHeldConversion (shelltest::ShellRig& rig, const firmwaretest::TempFolder& files)
{
    ASSERT_TRUE (rig.connect());
    const auto file = files.folder.getChildFile ("Cab.wav");
    irtest::writeWav (file, 48000.0, 16, {{0.5f, -0.25f, 0.125f, 0.0f}});
    auto& ir = rig.main->getMainView().getController().getIRImport();
    ir.openLoadIRWindow ({file});
    auto* window = testsupport::findWindow<LoadIRWindow>();
    ASSERT_NE (window, nullptr);
    widgetstest::tickRow (window->getSlotChooser().getSlotList(), 4);
    rig.clock.hold (heldMs);
    window->getSlotChooser().getLoadIRButton().triggerClick();
    ASSERT_TRUE (
        testsupport::pumpUntil ([&ir] { return ir.waitForConversions (0) == OffThreadWork::Waited::running; }));
}

// The read of a firmware file chosen in update mode, held likewise.
void startHeldFirmwareRead (shelltest::ShellRig& rig, const firmwaretest::TempFolder& files)
{
    rig.unit.mode = 0;
    rig.unit.plugIn();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.main->getConnectedView().getUpdateButton().isVisible(); }));
    rig.dialogs.chosenFile = files.write ("kr600.bin", firmwaretest::makeFirmwareFile (firmwaretest::fourSections()));
    rig.dialogs.holdFileChoosers = true;
    rig.dialogs.answers = {1, 1};
    rig.main->getConnectedView().getUpdateButton().triggerClick();
    ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count ("chooser") > 0; }, 20));
    rig.clock.hold (heldMs);
    rig.dialogs.answerHeldFileChooser();
    ASSERT_TRUE (testsupport::pumpUntil (
        [&rig] { return rig.main->getFirmwareDialogs().waitForFileRead (0) == OffThreadWork::Waited::running; }));
}

// The IR preview's read of the file it shows first, held likewise.
void startHeldPreviewRead (shelltest::ShellRig& rig, const firmwaretest::TempFolder& files)
{
    const auto file = files.folder.getChildFile ("Cab.wav");
    irtest::writeWav (file, 48000.0, 16, {{0.5f, -0.25f, 0.125f, 0.0f}});
    auto& ir = rig.main->getMainView().getController().getIRImport();
    ir.setPreviewOutput ([] { return std::make_unique<SilentAudioOutput>(); });
    rig.dialogs.chosenFiles = {file};
    rig.clock.hold (heldMs);
    ir.chooseFiles();
    ASSERT_NE (testsupport::findWindow<IRPreviewWindow>(), nullptr);
    ASSERT_TRUE (
        testsupport::pumpUntil ([&ir] { return ir.waitForPreviewRead (0) == OffThreadWork::Waited::running; }));
}

const struct HeldThread
{
    const char* name;
    void (*start) (shelltest::ShellRig&, const firmwaretest::TempFolder&);
} clockHeldThreads[] = {{"the IR conversion", startHeldConversion},
                        {"the IR preview's file read", startHeldPreviewRead},
                        {"the chosen firmware file's read", startHeldFirmwareRead}};

std::string notEndedIn300Ms (const char* thread) { return std::string (thread) + " has not ended in 300 ms"; }
} // namespace

// The four threads a tick waits for, each held in turn: an IR conversion,
// the IR preview's file read and the read of a firmware file chosen in
// update mode (at their hand-over on the rig's clock), and the export's
// writer (at its first file).
TEST (ShellRig, ATickFailsNamingAProgramThreadThatDoesNotEnd)
{
    for (const auto& held : clockHeldThreads)
    {
        SCOPED_TRACE (held.name);
        shelltest::ShellRig rig;
        firmwaretest::TempFolder files;
        held.start (rig, files);
        ASSERT_FALSE (HasFatalFailure());
        expectTicksNameTheHeldThread (rig, notEndedIn300Ms (held.name));
        // Let go: the rig's end waits for it.
        rig.clock.release();
        rig.main->getMainView().getController().closeOpenWindows();
    }
    {
        SCOPED_TRACE ("the export's writer");
        patchestest::PatchFilesRig rig;
        const auto folder = rig.home.folder.getChildFile ("out");
        folder.createDirectory();
        rig.markLoaded ({10, 11});
        rig.selectRows ({10, 11});
        rig.holdExportWriter (heldMs);
        rig.exportInto (folder);
        auto& files = rig.controller().getPatchFiles();
        ASSERT_TRUE (files.isExportWriting());
        expectTicksNameTheHeldThread (rig, "the export's writer has not ended in 300 ms");
        // The clock run past the transfer's watchdog lets the writer go.
        rig.clock.advance (MainComponent::transferTimeoutMs + 2 * MIDIManager::tickIntervalMs);
        EXPECT_TRUE (testsupport::pumpUntil ([&files] { return !files.isExportWriting(); }));
    }
}

// The program's end joins its threads. The rig's end waits for them with its
// limit first: a thread held past it fails the test, named, at once, and the
// rig lets it go before the program's end joins it.
TEST (ShellRig, ItsEndFailsNamingAProgramThreadThatDoesNotEnd)
{
    for (const auto& held : clockHeldThreads)
    {
        SCOPED_TRACE (held.name);
        firmwaretest::TempFolder files;
        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_NONFATAL_FAILURE (
            {
                shelltest::ShellRig rig;
                held.start (rig, files);
                rig.threadPatienceMs = rigPatienceMs;
            },
            notEndedIn300Ms (held.name));
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32)heldMs / 2);
    }
}
