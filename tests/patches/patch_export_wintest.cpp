// Exporting patches into ".prst" files from the editor screen, against the
// simulated unit: names, the questions, the read of missing data, targets
// that take no file.
#include "app/ReadOnlyFolder.h"
#include "device/transfers/PatchRecordStream.h"
#include "patches/PatchFilesRig.h"
#include "patches/model/PatchExport.h"
#include "patches/model/PresetFile.h"

#include <atomic>
#include <future>

namespace
{
using patchestest::bytesOf;
using patchestest::PatchFilesRig;

// These are the two toggle labels as the recorder writes them, in braces and split by a bar, after
// the buttons.
const juce::String overwriteToggles = "{All Covered (Follow up with the same operation)|"
                                      "All Skip (Follow up with the same operation)}";

// Builds the exact line the recorder keeps for the overwrite question about one file: the base
// name, then the Skip and OK buttons, then the toggles.
juce::String overwriteQuestion (const juce::String& base)
{
    return "alert Export Patch / File already exists, replace or not?\n" + base + " [Skip|OK] " + overwriteToggles;
}

// Sets the first chain position's module type and algorithm code so that the export treats this
// patch as holding a user IR and asks its IR question.
void giveUserIR (PatchRecord& patch)
{
    patch.set (PatchRecord::moduleType.at (0), 7);
    patch.set (PatchRecord::algorithmCode.at (0), 0x0A100000);
}

// Lists every file and folder directly in the folder. The list is sorted with case (sort(false)),
// so whole lists compare in a fixed order.
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (PatchExport, FilesAreNamedAfterTheSlotAndTheNameAndHoldTheFileClassesBytes)
{
    // Patch 30's name tests the naming rules on raw bytes. 0x01 and 0x80 are dropped and 0xF7 ends
    // the name, so the file is "P10-1 Crun" and XY is never read.
    PatchFilesRig rig (
        [] (simunit::UnitModel& m)
        {
            m.patches[0].name = simunit::makeText ("Clean", 16);
            m.patches[29].name = simunit::makeText ("Lead", 16);
            m.patches[30].name = {'C', 'r', 0x01, 'u', 0x80, 'n', 0xF7, 'X', 'Y', 0, 0, 0, 0, 0, 0, 0};
            m.patches[299].name = simunit::makeText ("Last", 16);
        });
    const auto folder = rig.home.folder.getChildFile ("out");
    folder.createDirectory();
    // The patches are marked loaded so the export writes at once without first asking to read
    // them.
    rig.markLoaded ({0, 29, 30, 299});
    rig.selectRows ({0, 29, 30, 299});
    rig.exportInto (folder);
    ASSERT_TRUE (rig.waitForExportEnd());
    // Success is checked with contains, since other lines may be recorded too.
    EXPECT_TRUE (rig.dialogs.shown.contains ("alert Export Patch / Export success! [OK]"))
        << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (filesIn (folder),
               juce::StringArray ({"P00-1 Clean.prst", "P09-3 Lead.prst", "P10-1 Crun.prst", "P99-3 Last.prst"}));
    // Each file holds exactly the bytes PresetFile builds from the stored patch and its slot.
    EXPECT_EQ (bytesOf (folder.getChildFile ("P00-1 Clean.prst")),
               PresetFile::fromPatch (rig.presets().getPatch (0), 0).getBytes());
    EXPECT_EQ (bytesOf (folder.getChildFile ("P99-3 Last.prst")),
               PresetFile::fromPatch (rig.presets().getPatch (299), 299).getBytes());
}

TEST (PatchExport, NothingSelectedDoesNothing)
{
    PatchFilesRig rig;
    rig.selectRows ({});
    rig.exportInto (rig.home.folder);
    rig.tick();
    // With no rows selected there is no question, no alert and no frame to the unit.
    EXPECT_TRUE (rig.dialogs.shown.isEmpty()) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
}

TEST (PatchExport, UserIRsAreAskedAboutOnceAndASlashAnywhereWritesNothing)
{
    const juce::String irQuestion = "alert Export Patch / The patches you selected contain 3rd party IR files, which "
                                    "won't be exported. [Cancel|Continue]";
    // Builds the alert for one slot. The disallowed characters appear as "/ ", just as
    // disallowedCharacters returns them, so the line reads "OS:/  [OK]".
    const auto slashAlert = [] (const char* slot)
    {
        return juce::String ("alert Export Patch / ") + slot +
               "\nYour patch cannot be exported because it contains characters not allowed in your OS:/  [OK]";
    };
    // Each case gives the patches with a user IR, the patches named "AC/DC", the answers to the
    // questions in order, the lines recorded, and the number of files expected.
    const struct
    {
        std::vector<int> irPatches, slashPatches;
        std::deque<int> answers;
        juce::StringArray shown;
        int written;
    } cases[] = {
        {{4}, {}, {0}, {irQuestion}, 0},
        {{4, 5}, {}, {1}, {irQuestion, "alert Export Patch / Export success! [OK]"}, 3},
        // The check goes on after Continue.
        {{4}, {6}, {1}, {irQuestion, slashAlert ("P02-1")}, 0},
        {{}, {5}, {}, {slashAlert ("P01-3")}, 0},
    };
    // Case 1: Cancel writes nothing. Case 2: two IR patches still bring one question, and Continue
    // writes all three. Case 3: patch 6's slash stops everything after Continue. Case 4: slot
    // P01-3 comes from 5 / 3 = 1 and 5 % 3 + 1 = 3.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown.joinIntoString (" / "));
        PatchFilesRig rig;
        const auto folder = rig.home.folder.getChildFile ("out");
        folder.createDirectory();
        for (int p : c.irPatches)
            giveUserIR (rig.presets().getPatch (p));
        for (int p : c.slashPatches)
            rig.presets().getPatch (p).setText (PatchRecord::name, "AC/DC");
        // All three patches are loaded, so no read question comes between the IR question and the
        // slash check.
        rig.markLoaded ({4, 5, 6});
        rig.selectRows ({4, 5, 6});
        rig.dialogs.answers = c.answers;
        rig.exportInto (folder);
        // Only an export that writes has an end to wait for; the others are done after the tick.
        if (c.written > 0)
        {
            ASSERT_TRUE (rig.waitForExportEnd());
        }
        rig.tick();
        EXPECT_EQ (rig.dialogs.shown, c.shown) << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), c.written);
        // Whatever the outcome, no transfer window is left open.
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    }
}

// The writer works in the machine's time, the progress window's watchdog on
// the link's clock: a writer slower than the watchdog's 10 s of that clock
// (a starved thread on a busy machine) still ends in success, whether the
// clock ran before it for a read or not.
TEST (PatchExport, AWriterHeldPastTheWatchdogsTimeEndsInSuccessNotATimeOut)
{
    const struct
    {
        const char* name;
        bool loaded;
        std::deque<int> answers;
        const char* firstShown;
    } cases[] = {
        {"after the user-IR question",
         true,
         {1},
         "alert Export Patch / The patches you selected contain 3rd party IR files, which won't be exported. "
         "[Cancel|Continue]"},
        {"after a read of the patches",
         false,
         {1},
         "question Export Patch / Currently, you need to get the patch information first, which may take some "
         "time. [OK]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PatchFilesRig rig;
        const auto folder = rig.home.folder.getChildFile ("out");
        folder.createDirectory();
        // Only the first case loads the patches and gives patch 10 a user IR. In the second case
        // the read question comes first, and the read runs the link's clock before the writer
        // starts.
        if (c.loaded)
        {
            giveUserIR (rig.presets().getPatch (10));
            rig.markLoaded ({10, 11});
        }
        rig.selectRows ({10, 11});
        rig.dialogs.answers = c.answers;
        // The writer is held so that it outlasts the watchdog's time on the link's clock.
        rig.holdExportWriter (1500);
        rig.exportInto (folder);
        EXPECT_TRUE (rig.waitForExportEnd()) << rig.dialogs.shown.joinIntoString ("\n");
        rig.tick();
        // Success follows the first question directly, with no time-out alert recorded between
        // them.
        EXPECT_EQ (rig.dialogs.shown, juce::StringArray (c.firstShown, "alert Export Patch / Export success! [OK]"))
            << rig.dialogs.shown.joinIntoString ("\n");
        EXPECT_EQ (filesIn (folder).size(), 2);
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    }
}

// The program ends while a file is written to a stuck disk: its end waits
// for no write and kills no thread. The write in flight, once it returns,
// finishes its file whole and no file is started after it; the file written
// before stays whole, and no target is half written meanwhile.
TEST (PatchExport, TheProgramsEndWhileAFileIsWrittenWaitsForNoWrite)
{
    PatchFilesRig rig;
    const auto folder = rig.home.folder.getChildFile ("out");
    folder.createDirectory();
    rig.markLoaded ({10, 11, 12});
    rig.selectRows ({10, 11, 12});
    // holding tells the test that the second write has begun; release lets that write go on.
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> writes{0};
    std::atomic<bool> heldReturned{false};
    rig.controller().getPatchFiles().setExportFileWriter (
        [&] (const PresetFile& file, const juce::File& target)
        {
            // Writes are counted from 0. The first goes straight through; the second (count 1)
            // signals, then blocks until released before saving. Any later write would push the
            // count past 2.
            if (writes++ != 1)
                return file.save (target);
            holding.set_value();
            testsupport::awaitFuture ("the held write was not let go", released);
            const auto result = file.save (target);
            heldReturned = true;
            return result;
        });
    rig.exportInto (folder);
    // By now the first file is on disk, and the second write is blocked before its save.
    ASSERT_TRUE (testsupport::awaitFuture ("the second write has not started", holding.get_future()));
    const auto first = filesIn (folder);
    ASSERT_EQ (first.size(), 1);

    // The end of the program: its window and all it holds go.
    rig.main = nullptr;
    // Dropping the main component and the window is the program's end. Were the end to wait for
    // the held write, the test would hang here.
    rig.window = nullptr;
    // heldReturned is still false, so the end did not wait for the blocked write.
    EXPECT_FALSE (heldReturned) << "the program's end waited for the write in flight";
    EXPECT_EQ (filesIn (folder), first) << "a target half written";

    // Letting the write go; the writer thread must then finish on its own.
    release.set_value();
    ASSERT_TRUE (testsupport::awaitLetGoThreads ("the export's writer"));
    // A count of 2 means the held write was the last: no file was started after the end.
    EXPECT_EQ (writes, 2) << "a file was started after the end";
    const auto written = filesIn (folder);
    EXPECT_EQ (written.size(), 2);
    // Each file loads with no problem, so both were written whole.
    for (const auto& name : written)
    {
        PresetFile loaded;
        EXPECT_EQ (PresetFile::load (folder.getChildFile (name), loaded), PresetFile::Problem::none) << name;
    }
}

TEST (PatchExport, ExistingFilesAreReplacedOrKeptAsAnswered)
{
    // Patches 6, 7, 8 with files there already; a letter a file: R replaced, K kept.
    const struct
    {
        // Answers and toggles are taken in order, one of each per question: answer 1 is OK and 0
        // is Skip; toggle 0 is All Covered, 1 is All Skip, and -1 sets neither, so the third file
        // is still asked about. In case {0, 1}/{1, 0}, patch 6 is kept, then OK with All Covered
        // replaces 7 and 8 with no third question.
        std::deque<int> answers, toggles;
        int questions;
        const char* outcome;
    } cases[] = {
        {{1, 1, 1}, {}, 3, "RRR"},
        {{0, 0, 0}, {}, 3, "KKK"},
        {{0, 1, 0}, {}, 3, "KRK"},
        {{1}, {0}, 1, "RRR"}, // OK with "All Covered"
        {{1}, {1}, 1, "KKK"}, // OK with "All Skip"
        // Skip with "All Skip" on leaves out only this file; then OK with "All Covered".
        {{0, 1}, {1, 0}, 2, "KRR"},
        {{0, 1, 0}, {0, -1}, 3, "KRK"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outcome);
        PatchFilesRig rig;
        const auto folder = rig.home.folder.getChildFile ("out");
        folder.createDirectory();
        juce::StringArray bases;
        // The base names of patches 6, 7 and 8, each with an "old" file already in place.
        for (int p : {6, 7, 8})
        {
            bases.add (PatchExport::baseName (p, rig.presets().getPatch (p)));
            folder.getChildFile (bases[bases.size() - 1] + ".prst").replaceWithText ("old");
        }
        rig.markLoaded ({6, 7, 8});
        rig.selectRows ({6, 7, 8});
        rig.dialogs.answers = c.answers;
        rig.dialogs.toggles = c.toggles;
        rig.exportInto (folder);
        // A success alert is expected only when at least one file is replaced.
        const bool anyReplaced = juce::String (c.outcome).containsChar ('R');
        if (anyReplaced)
        {
            ASSERT_TRUE (rig.waitForExportEnd());
        }
        rig.tick();
        EXPECT_EQ (rig.dialogs.count ("alert Export Patch / File already exists"), c.questions);
        // The first question always names patch 6's file.
        EXPECT_EQ (rig.dialogs.shown[0], overwriteQuestion (bases[0]));
        EXPECT_EQ (rig.dialogs.count ("alert Export Patch / Export success!"), anyReplaced ? 1 : 0);
        for (int i = 0; i < 3; ++i)
        {
            const auto file = folder.getChildFile (bases[i] + ".prst");
            if (c.outcome[i] == 'R')
                EXPECT_EQ (file.getSize(), PresetFile::writtenFileSize) << i;
            else
                EXPECT_EQ (file.loadFileAsString(), "old") << i;
        }
        EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
    }
}

TEST (PatchExport, UnloadedPatchesAreReadAfterOneQuestionThenWrittenIntoTheSameFolder)
{
    PatchFilesRig rig;
    const auto folder = rig.home.folder.getChildFile ("out");
    folder.createDirectory();
    rig.selectRows ({10, 11});
    ASSERT_FALSE (rig.presets().getPatch (10).isDataLoaded());
    ASSERT_FALSE (rig.presets().getPatch (11).isDataLoaded());

    // Cancel reads nothing.
    rig.exportInto (folder);
    // No answer is queued, so the question is not confirmed and no read begins.
    rig.tick();
    EXPECT_EQ (rig.dialogs.shown,
               juce::StringArray ("question Export Patch / Currently, you need to get the patch information first, "
                                  "which may take some time. [OK]"));
    EXPECT_TRUE (rig.unit.receivedPayloads (simunit::code::patchData).empty());

    rig.dialogs.shown.clear();
    // The second run answers OK to the question, and the rows are selected again before it.
    rig.dialogs.answers = {1};
    rig.selectRows ({10, 11});
    rig.exportInto (folder);
    ASSERT_TRUE (rig.waitForExportEnd()) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (rig.dialogs.count ("question Export Patch"), 1);
    EXPECT_EQ (rig.dialogs.count ("alert Export Patch / Export success!"), 1);
    const auto reads = rig.unit.receivedPayloads (simunit::code::patchData);
    ASSERT_GE (reads.size(), 2u);
    // The reads follow row order, with the slot in the last byte of each payload: 10, then 11.
    EXPECT_EQ (reads[0], (simunit::ByteVector{0, 0, 0, 10}));
    EXPECT_EQ (reads[1], (simunit::ByteVector{0, 0, 0, 11}));
    EXPECT_EQ (filesIn (folder).size(), 2);
    for (int p : {10, 11})
        EXPECT_EQ (bytesOf (folder.getChildFile (PatchExport::baseName (p, rig.presets().getPatch (p)) + ".prst")),
                   PresetFile::fromPatch (rig.presets().getPatch (p), p).getBytes())
            << p;

    // The current patch is read again and stays marked unloaded.
    ASSERT_TRUE (rig.runUntil ([&] { return rig.unit.receivedPayloads (simunit::code::patchData).size() == 3; }));
    // The test waits, up to 50, for the link to go idle after the third read, which is of the
    // current patch.
    rig.runUntil ([&] { return rig.main->getDevice().getEngine().transmissionState() == TRANSMISSION_IDLE; }, 50);
    const int current = rig.presets().getCurrentPatch();
    EXPECT_EQ (rig.unit.receivedPayloads (simunit::code::patchData)[2],
               (simunit::ByteVector{0, 0, 0, (std::uint8_t)current}));
    rig.tick();
    // The current patch's data, though read, is still marked as not loaded.
    EXPECT_FALSE (rig.presets().getPatch (current).isDataLoaded());
}

TEST (PatchExport, TargetsThatTakeNoFileAreNamedAndNothingIsReportedAsSuccess)
{
    const auto failureAlert = [] (const juce::StringArray& names)
    {
        return "alert Export Patch / Export failed. These files could not be written:\n" + names.joinIntoString ("\n") +
               " [OK]";
    };
    PatchFilesRig rig;
    rig.markLoaded ({12, 13});
    rig.selectRows ({12, 13});
    const juce::StringArray names{PatchExport::baseName (12, rig.presets().getPatch (12)) + ".prst",
                                  PatchExport::baseName (13, rig.presets().getPatch (13)) + ".prst"};

    // Removed after it was chosen.
    const auto gone = rig.home.folder.getChildFile ("gone");
    // The folder "gone" is never made. Both files are named in one failure alert, and the export
    // creates no folder there.
    rig.exportInto (gone);
    ASSERT_TRUE (rig.waitForExportEnd());
    EXPECT_TRUE (rig.dialogs.shown.contains (failureAlert (names))) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_FALSE (gone.exists());

    // An empty folder at one target path stays a folder; the other file is written.
    rig.dialogs.shown.clear();
    const auto taken = rig.home.folder.getChildFile ("taken");
    // An empty folder takes the first target's name, so only that write fails while the second
    // file is written.
    ASSERT_TRUE (taken.getChildFile (names[0]).createDirectory().wasOk());
    // The current patch, read again after each export, is selected again and
    // stays unloaded.
    rig.markLoaded ({12, 13});
    rig.selectRows ({12, 13});
    rig.exportInto (taken);
    ASSERT_TRUE (rig.waitForExportEnd()) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_TRUE (rig.dialogs.shown.contains (failureAlert (names[0]))) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_TRUE (taken.getChildFile (names[0]).isDirectory());
    EXPECT_EQ (taken.getChildFile (names[1]).getSize(), PresetFile::writtenFileSize);

    // Made read-only after it was chosen: the existing file, replaced on OK, stays as it was.
    rig.dialogs.shown.clear();
    const auto folder = rig.home.folder.getChildFile ("read-only");
    folder.createDirectory();
    folder.getChildFile (names[0]).replaceWithText ("old");
    // ReadOnlyFolder makes the folder refuse writes while it lives; where the system still allows
    // writing, the rest of the test is skipped.
    apptest::ReadOnlyFolder readOnly (folder);
    if (readOnly.writable)
        GTEST_SKIP() << "no folder here refuses writes";
    // OK replaces the existing file, but the refused write leaves it reading "old", and both names
    // go into the failure alert.
    rig.dialogs.answers = {1};
    rig.markLoaded ({12, 13});
    rig.selectRows ({12, 13});
    rig.exportInto (folder);
    ASSERT_TRUE (rig.waitForExportEnd());
    EXPECT_TRUE (rig.dialogs.shown.contains (failureAlert (names))) << rig.dialogs.shown.joinIntoString ("\n");
    EXPECT_EQ (rig.dialogs.count ("alert Export Patch / Export success!"), 0);
    EXPECT_EQ (folder.getChildFile (names[0]).loadFileAsString(), "old");
    // Nothing new appears in the read-only folder.
    EXPECT_EQ (filesIn (folder), juce::StringArray (names[0]));
    rig.tick();
    EXPECT_EQ (rig.main->getTransferWindow(), nullptr);
}
