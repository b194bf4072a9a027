// How the editor's multi-step jobs end when the simulated unit falls silent
// or answers too late: each job's end is told once, whatever the watchdog,
// the link's give-ups, the read-back after them and the late answers do.
#include "app/EditorController.h"
#include "ir/IRFixtures.h"
#include "ir/IRWindows.h"
#include "patches/PatchFilesRig.h"
#include "patches/model/PresetFile.h"

namespace
{
using patchestest::PatchFilesRig;

const juce::String timeOut = "warning WARNING / Data transferring timeout, please try again. ";

// A patch file of the first patch, as the export writes it.
juce::File patchFileIn (PatchFilesRig& rig, const juce::File& folder)
{
    const auto file = folder.getChildFile ("a.prst");
    EXPECT_TRUE (PresetFile::fromPatch (rig.presets().getPatch (0), 0).save (file).wasOk());
    return file;
}

// One IR file uploaded into the first user slot, as the slot window's
// Load IR sends it.
void uploadAnIR (PatchFilesRig& rig, const juce::File& folder)
{
    const auto wav = folder.getChildFile ("ir.wav");
    irtest::writeBytes (wav, irtest::unitFormatWav ({10, 20, 30}));
    rig.controller().getIRImport().openLoadIRWindow ({wav});
    juce::Component::SafePointer<LoadIRWindow> window (testsupport::findWindow<LoadIRWindow>());
    ASSERT_NE (window, nullptr);
    auto* slot =
        dynamic_cast<ZDPreviewIRListBoxViewCell*> (window->getSlotChooser().getSlotList().getComponentForRowNumber (0));
    ASSERT_NE (slot, nullptr);
    slot->getSelectButton().triggerClick();
    testsupport::pumpMessages (2);
    ASSERT_NE (window, nullptr);
    window->getSlotChooser().getLoadIRButton().triggerClick();
}
} // namespace

// A silent unit never answers; a late one answers everything 2.5 s late,
// after the link has given the request up. Each job started once ends in
// one time-out; an import started again while the first one's read-back
// still waits ends in a time-out of its own. The clock then runs a minute
// on: nothing more is told, no progress window is left and the unit's
// screen is free.
TEST (TransferEndings, EachJobEndsInOneTimeOutWhenTheUnitFallsSilentOrAnswersLate)
{
    testsupport::TempFolder files;
    enum class Unit
    {
        silent,
        late
    };
    const struct
    {
        const char* name;
        Unit unit;
        std::function<void (PatchFilesRig&)> start;
        int timeOuts;
    } cases[] = {
        {"import", Unit::silent,
         [&] (PatchFilesRig& rig)
         { rig.controller().getPatchFiles().filesDropped (10, {patchFileIn (rig, files.folder)}); },
         1},
        {"import", Unit::late,
         [&] (PatchFilesRig& rig)
         { rig.controller().getPatchFiles().filesDropped (10, {patchFileIn (rig, files.folder)}); },
         1},
        {"import again after the first one's time-out", Unit::silent,
         [&] (PatchFilesRig& rig)
         {
             const auto file = patchFileIn (rig, files.folder);
             rig.controller().getPatchFiles().filesDropped (10, {file});
             ASSERT_TRUE (rig.runUntil ([&] { return rig.dialogs.count (timeOut) == 1; }, 100));
             rig.controller().getPatchFiles().filesDropped (11, {file});
         },
         2},
        {"export read", Unit::silent,
         [&] (PatchFilesRig& rig)
         {
             rig.selectRows ({5, 6});
             rig.dialogs.answers = {1};
             rig.exportInto (files.folder);
         },
         1},
        {"export read", Unit::late,
         [&] (PatchFilesRig& rig)
         {
             rig.selectRows ({5, 6});
             rig.dialogs.answers = {1};
             rig.exportInto (files.folder);
         },
         1},
        {"patch settings read before a save", Unit::silent, [] (PatchFilesRig& rig) { rig.controller().savePreset(); },
         1},
        {"patch settings read before a save", Unit::late, [] (PatchFilesRig& rig) { rig.controller().savePreset(); },
         1},
        {"IR upload", Unit::silent, [&] (PatchFilesRig& rig) { uploadAnIR (rig, files.folder); }, 1},
        {"IR upload", Unit::late, [&] (PatchFilesRig& rig) { uploadAnIR (rig, files.folder); }, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (c.unit == Unit::silent ? ", silent unit" : ", late unit"));
        PatchFilesRig rig;
        simunit::storeUploadsInModel (rig.unitBulk, rig.model);
        if (c.unit == Unit::silent)
            rig.faults.holdHostward = true;
        else
            rig.faults.setFaults (1, {0, 0, 0, 100, 2500}, {});
        c.start (rig);
        if (HasFatalFailure())
            return;
        for (int ms = 0; ms < 60000; ms += MIDIManager::tickIntervalMs)
            rig.tick();
        testsupport::pumpMessages (20);
        EXPECT_EQ (rig.dialogs.count (timeOut), c.timeOuts) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
        EXPECT_EQ (rig.engine().transmissionState(), TRANSMISSION_IDLE);
        EXPECT_FALSE (rig.unit.screenLocked);
    }
}
