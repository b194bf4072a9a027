/*
 * Tests importing preset files into the unit through PresetImport, against a simulated unit that
 * records every frame and bulk upload it receives. ImportRig connects to the simulated unit,
 * downloads patches into the program's store, writes patch files into a temporary folder and
 * collects every file refusal. The tests cover a full export and import, refusal of damaged or
 * unreadable files, batches of several files, the user-IR question asked before anything is sent,
 * and reading each file only once when the batch starts. A batch is started with startImport and
 * then driven by ticks until the simulated unit has seen all traffic.
 */
#include "patches/model/PresetImport.h"
#include "simunit/PatchExpectations.h"
#include "simunit/PatchUploadDecoder.h"
#include "simunit/RoadRig.h"
#include "support/NamedPipe.h"
#include "support/TestSupport.h"

#include <functional>
#include <vector>

using simunit::ByteVector;
using simunit::RoadRig;

namespace
{
// Copies a memory block into the simulator's byte vector so uploads and files compare directly.
ByteVector bytesOf (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const std::uint8_t*> (b.getData());
    return ByteVector (p, p + b.getSize());
}

// The road connected, the unit answering the current-patch query that ends a
// batch, and patches downloaded from the unit into the program's store.
struct ImportRig : RoadRig
{
    // The rig expects to be connected before any test step runs.
    ImportRig()
    {
        EXPECT_TRUE (connect());
        // Gives the unit a handler for the current-patch query that ends each batch; the handler
        // ignores the frame, and the tests only count how often it arrives.
        unit.onRequest (CMD_QUERY_CURRENT_PATCH, [] (const simunit::SimFrame&) {});
        import.fileRefused = [this](const PresetImport::FileResult& r) { refusals.push_back (r);
    };
}

    // Asks the unit for one patch and ticks until the store has loaded exactly one more patch than
    // before.
    bool download (int patch)
{
    link.requests.requestPatchDownload (patch);
    return runUntilPresetsLoaded (shell.presetsLoaded + 1);
}

// Writes the stored patch as a file, as the export does.
juce::File exportPatch (int patch)
{
    // Files are named after the patch they came from, and the stored record is written with that
    // patch number.
    auto file = temp.folder.getChildFile ("patch" + juce::String (patch) + ".prst");
    EXPECT_TRUE (PresetFile::fromPatch (presets.getPatch (patch), patch).save (file).wasOk());
    return file;
}

juce::File writeBytes (const juce::String& name, const ByteVector& bytes)
{
    // Writes raw bytes, so tests can place damaged or foreign content under any name.
    auto file = temp.folder.getChildFile (name);
    EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    return file;
}

// Ticks long enough for a short batch to finish; tests pass larger counts when a batch must be
// completed first.
void runOut (int count = 200) { ticks (count); }

// A copy of every stored patch, used to prove a refused import changed nothing in the store.
std::vector<PatchRecord> snapshot() const
{
    std::vector<PatchRecord> all;
    for (int p = 0; p < PresetManager::numPatches; ++p)
        all.push_back (presets.getPatch (p));
    return all;
}

testsupport::TempFolder temp;
PresetImport import{engine, link};
// Filled by the import's fileRefused callback and cleared by tests between steps.
std::vector<PresetImport::FileResult> refusals;
}; // namespace

// The unit's reports of a patch carry every field a stream carries, the name
// and the style excepted.
void expectSameReports (const simunit::UnitModel& model, const simunit::UnitPatch& a, const simunit::UnitPatch& b)
{
    // Compares the report codes and payloads one by one, since the two patches differ in name and
    // style.
    const auto ra = model.patchReports (a), rb = model.patchReports (b);
    ASSERT_EQ (ra.size(), rb.size());
    for (size_t i = 0; i < ra.size(); ++i)
    {
        EXPECT_EQ (ra[i].code, rb[i].code);
        EXPECT_EQ (ra[i].payload, rb[i].payload) << std::hex << ra[i].code;
    }
}
} // namespace

TEST (PresetImport, ExportThenImportChangesOnlyTheTargetNumberAndTheCrc)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    simunit::expectPatchMatches (rig.presets.getPatch (5), rig.model.patches[5]);
    const auto file = rig.exportPatch (5);
    // Marks patch 120 as loaded so the test can see the import clear it afterwards.
    rig.presets.getPatch (120).setDataLoaded (true);
    const auto exported = rig.presets.getPatch (5);
    rig.unit.clearLog();

    // One file into one target; startImport returns true here because no question is pending.
    ASSERT_TRUE (rig.import.startImport ({120}, {file}));
    rig.runOut();
    // The target and the announcement go out once each.
    EXPECT_EQ (rig.unit.countReceived (CMD_UPLOAD_TARGET_PATCH), 1);
    EXPECT_EQ (rig.unit.countReceived (CMD_PATCH_DATA), 1);

    ASSERT_EQ (rig.unitBulk.uploads.size(), 1u);
    const auto& upload = rig.unitBulk.uploads[0];
    EXPECT_EQ (upload.announcement, simunit::SimBulkTransfers::codePatchData);
    EXPECT_EQ (upload.targetPatch, 120);
    // The bulk upload carries the file minus its header, the same size as makeUploadBody produces.
    EXPECT_EQ ((int)upload.bytes.size(), PresetFile::writtenFileSize - PresetFileHeader::size);

    // Decodes the upload as the unit would, checking its record count, trailer and the patch
    // numbers in the name and style records.
    const auto decoded = simunit::decodePatchUpload (upload.bytes);
    ASSERT_TRUE (decoded.has_value());
    EXPECT_EQ (decoded->records, 70);
    EXPECT_TRUE (decoded->crcHolds);
    EXPECT_EQ (decoded->styleRecordIndex, 120);
    EXPECT_EQ (decoded->nameRecordIndex, 5); // the name keeps the patch it came from
    EXPECT_EQ (decoded->patch.name, rig.model.patches[5].name);
    EXPECT_EQ (decoded->patch.style, rig.model.patches[5].style);
    expectSameReports (rig.model, decoded->patch, rig.model.patches[5]);

    // Beyond the two changes the upload is the file's body byte for byte.
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    const auto fileBytes = bytesOf (written);
    // The last 8 bytes hold the style record's patch number and the trailer, the only places
    // allowed to differ; the file's body starts at offset 17.
    int differing = 0;
    for (size_t k = 0; k < upload.bytes.size() - 8; ++k)
        differing += upload.bytes[k] != fileBytes[k + 17] ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // The target's loaded flag is cleared, so the store no longer treats its old copy as current.
    EXPECT_EQ (rig.presets.getPatch (120).get (PatchRecord::dataLoaded), 0);
    // The source patch in the store is untouched by exporting and importing it.
    EXPECT_TRUE (rig.presets.getPatch (5) == exported);
    EXPECT_EQ (rig.import.importedPatches, juce::Array<short> (120));
    // The batch ended as every finished batch does.
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_CURRENT_PATCH), 1);
    EXPECT_TRUE (rig.refusals.empty());
    EXPECT_TRUE (rig.unit.failures().empty());
}

TEST (PresetImport, BrokenFilesAreRefusedWithTheAlertAndNothingIsSent)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    const auto good = bytesOf (PresetFile::fromPatch (rig.presets.getPatch (5), 5).getBytes());
    // Recomputes the header checksum nibbles as the file test's helper does, so framing damage is
    // not caught as a checksum error first.
    auto fixChecksum = [] (ByteVector& b)
    {
        std::uint8_t sum = 0;
        for (size_t i = 17; i < b.size(); ++i)
            sum = (std::uint8_t) (sum + b[i]);
        b[15] = sum >> 4;
        b[16] = sum & 0x0F;
    };

    using P = PresetFile::Problem;
    const struct
    {
        const char* name;
        std::function<void (ByteVector&)> damage;
        P problem;
    } cases[] = {
        {"short", [] (ByteVector& b) { b.resize (12); }, P::tooShort},
        {"header alone", [] (ByteVector& b) { b.resize (17), b[15] = b[16] = 0; }, P::badFraming},
        {"wrong magic", [] (ByteVector& b) { b[0] = 'X'; }, P::wrongMagic},
        {"wrong version", [] (ByteVector& b) { b[14] = 2; }, P::wrongVersion},
        {"record byte changed", [] (ByteVector& b) { b[40] ^= 0x10; }, P::wrongChecksum},
        {"CRC byte changed", [] (ByteVector& b) { b.back() ^= 0x01; }, P::wrongChecksum},
        {"record past the end", [&] (ByteVector& b) { b[17] = b[18] = 0xFF, fixChecksum (b); }, P::badFraming},
        {"last record not the style", [&] (ByteVector& b) { b[b.size() - 10] = 0x38, fixChecksum (b); }, P::badFraming},
        {"cut inside a record", [&] (ByteVector& b) { b.resize (b.size() - 10), fixChecksum (b); }, P::badFraming},
    };

    // Marking a target as loaded lets the snapshot show that a refused import does not clear it.
    rig.presets.getPatch (120).setDataLoaded (true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = good;
        c.damage (bytes);
        // Each case gets its own file named after it, so a refusal can be matched to its file
        // name.
        const auto file = rig.writeBytes (juce::String (c.name).replaceCharacter (' ', '_') + ".prst", bytes);
        const auto before = rig.snapshot();
        rig.unit.clearLog();
        rig.refusals.clear();

        // A batch whose only file is refused does not start, so startImport returns false.
        EXPECT_FALSE (rig.import.startImport ({120}, {file}));
        rig.runOut (20);

        // Exactly one refusal per bad file, never sent, carrying the fixed alert text and the
        // file's name.
        ASSERT_EQ (rig.refusals.size(), 1u);
        EXPECT_EQ (rig.refusals[0].problem, c.problem);
        EXPECT_FALSE (rig.refusals[0].sent);
        EXPECT_EQ (rig.refusals[0].alertTitle, "WARNING");
        EXPECT_EQ (rig.refusals[0].alertMessage, "Wrong patch file. Please check the patch file type or make sure "
                                                 "this file is compatible with your device.");
        EXPECT_EQ (rig.refusals[0].fileName, file.getFileName());
        // Nothing reaches the unit, the store is unchanged, no batch is left running and no files
        // are queued.
        EXPECT_TRUE (rig.unit.receivedFrames().empty());
        EXPECT_TRUE (rig.unitBulk.uploads.empty());
        EXPECT_TRUE (rig.snapshot() == before);
        EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
        EXPECT_TRUE (rig.link.jobs.import().files().isEmpty());
    }

    // A file that cannot be read gets the same alert, at once: a named pipe
    // (which would block its reader) and a folder too.
    testsupport::NamedPipe pipe (rig.temp.folder.getChildFile ("pipe.prst"));
    ASSERT_TRUE (pipe.wasMade());
    const auto folder = rig.temp.folder.getChildFile ("folder.prst");
    ASSERT_TRUE (folder.createDirectory());
    // A missing file, a named pipe and a folder are each refused as unreadable straight from
    // startImport, without ticking.
    for (const auto& file : {rig.temp.folder.getChildFile ("missing.prst"), pipe.file, folder})
    {
        SCOPED_TRACE (file.getFileName());
        rig.refusals.clear();
        EXPECT_FALSE (rig.import.startImport ({120}, {file}));
        ASSERT_EQ (rig.refusals.size(), 1u);
        EXPECT_EQ (rig.refusals[0].alertTitle, "WARNING");
        EXPECT_EQ (rig.refusals[0].problem, PresetFile::Problem::unreadable);
        EXPECT_EQ (rig.refusals[0].fileName, file.getFileName());
    }
    // The pipe was never opened for reading, so the import did not block on it.
    EXPECT_FALSE (pipe.readerWasBlocked());
    EXPECT_TRUE (rig.unit.failures().empty());
}

TEST (PresetImport, ABatchAdvancesFileByFileAndCompletes)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    ASSERT_TRUE (rig.download (6));
    const auto first = rig.exportPatch (5), second = rig.exportPatch (6);
    juce::StringArray progress;
    // Records any transfer progress the engine reports to its listeners, which the test expects to
    // stay empty.
    struct Progress : MIDIListener
    {
        Progress (MIDIMSGProcess& e, juce::StringArray& l) : engine (e), lines (l) { engine.addListener (this); }
        ~Progress() override { engine.removeListener (this); }
        void transferProgress (short current, short total) override
        {
            lines.addIfNotAlreadyThere (juce::String (current) + "/" + juce::String (total));
        }
        MIDIMSGProcess& engine;
        juce::StringArray& lines;
    } heard (rig.engine, progress);

    // The view's progress window counts the files; the engine's listeners
    // hear none of it.
    juce::StringArray shown;
    // The import's own progress callback, counting files from 1 to the batch's total.
    rig.import.showProgress = [&shown] (int current, int total)
    { shown.addIfNotAlreadyThere (juce::String (current) + "/" + juce::String (total)); };
    // Targets pair with files by position: the first file goes to 299, the second to 0.
    ASSERT_TRUE (rig.import.startImport ({299, 0}, {first, second}));
    rig.runOut();

    ASSERT_EQ (rig.unitBulk.uploads.size(), 2u);
    const int sources[] = {5, 6}, targets[] = {299, 0};
    for (int i = 0; i < 2; ++i)
    {
        const auto& upload = rig.unitBulk.uploads[(size_t)i];
        EXPECT_EQ (upload.targetPatch, targets[i]);
        const auto decoded = simunit::decodePatchUpload (upload.bytes);
        ASSERT_TRUE (decoded.has_value());
        EXPECT_TRUE (decoded->crcHolds);
        EXPECT_EQ (decoded->styleRecordIndex, targets[i]);
        EXPECT_EQ (decoded->patch.name, rig.model.patches[(size_t)sources[i]].name);
        // Each target's loaded flag is cleared after its upload.
        EXPECT_EQ (rig.presets.getPatch (targets[i]).get (PatchRecord::dataLoaded), 0);
    }
    EXPECT_EQ (shown, juce::StringArray ({"1/2", "2/2"}));
    EXPECT_TRUE (progress.isEmpty());
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    // The current-patch query is sent once for the whole batch, not once per file.
    EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_CURRENT_PATCH), 1);
    EXPECT_EQ (rig.import.importedPatches, juce::Array<short> ({299, 0}));
}

TEST (PresetImport, ARefusedFileEndsTheBatchAndKeepsWhatWasLoaded)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    const auto good = rig.exportPatch (5);
    // Forty bytes is longer than a header, so the check that fails is the magic.
    const auto broken = rig.writeBytes ("broken.prst", ByteVector (40, 0x55));

    // The broken second file stops the batch: the first file is still sent, and the third, though
    // good, is not.
    ASSERT_TRUE (rig.import.startImport ({10, 11, 12}, {good, broken, good}));
    rig.runOut();

    ASSERT_EQ (rig.unitBulk.uploads.size(), 1u);
    EXPECT_EQ (rig.unitBulk.uploads[0].targetPatch, 10);
    ASSERT_EQ (rig.refusals.size(), 1u);
    EXPECT_EQ (rig.refusals[0].problem, PresetFile::Problem::wrongMagic);
    EXPECT_EQ (rig.refusals[0].fileName, "broken.prst");
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    // The current patch is read again, as after a finished batch.
    EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_CURRENT_PATCH), 1);
    // Only the target that was actually sent is listed as imported.
    EXPECT_EQ (rig.import.importedPatches, juce::Array<short> (10));
}

TEST (PresetImport, TheUserIRQuestionComesFirstAndItsCancelSendsNothing)
{
    ImportRig rig;
    // The same module settings as in the file test, which the writer flags as a user IR.
    auto record = rig.presets.getPatch (5);
    record.set (PatchRecord::moduleType.at (4), 7);
    record.set (PatchRecord::algorithmCode.at (4), 0x0A100000);
    const auto withIR = rig.temp.folder.getChildFile ("ir.prst");
    ASSERT_TRUE (PresetFile::fromPatch (record, 5).save (withIR).wasOk());
    const auto plain = rig.exportPatch (6);

    int asked = 0;
    // Asks once per batch and answers no; the batch must then send nothing and refuse no file.
    rig.import.checkImportPresetIRState = [&] (std::function<void (bool)> goOn)
    {
        ++asked;
        EXPECT_TRUE (rig.import.batchNeedsIRQuestion());
        goOn (false);
    };
    rig.unit.clearLog();
    // With the answer still undecided at return, startImport reports false, and a no answer leaves
    // it that way.
    EXPECT_FALSE (rig.import.startImport ({7, 8}, {plain, withIR}));
    rig.runOut (20);
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    EXPECT_TRUE (rig.refusals.empty());

    // Once answered, the batch no longer asks.
    rig.import.checkImportPresetIRState = [&] (std::function<void (bool)> goOn)
    {
        const bool ask = rig.import.batchNeedsIRQuestion();
        rig.link.jobs.import().setWarnThirdPartyIR (false);
        goOn (ask);
    };
    // The answer is given inside the call, so startImport returns true for this batch.
    EXPECT_TRUE (rig.import.startImport ({7}, {withIR}));
    EXPECT_FALSE (rig.import.batchNeedsIRQuestion());

    // An answer given later loads the batch then; an answer to a batch that
    // was replaced meanwhile does nothing.
    std::vector<std::function<void (bool)>> open;
    // Keeps each answer callback unanswered so the test can answer it later.
    rig.import.checkImportPresetIRState = [&] (std::function<void (bool)> goOn) { open.push_back (goOn); };
    // Lets the previous batch finish before the two new ones are started.
    rig.runOut (400);
    rig.unit.clearLog();
    // The callback is still invoked with plain files, and while its answer is pending startImport
    // returns false.
    EXPECT_FALSE (rig.import.startImport ({9}, {plain}));
    EXPECT_FALSE (rig.import.startImport ({10}, {plain}));
    ASSERT_EQ (open.size(), 2u);
    // The first batch was replaced by the second, so answering its question sends nothing.
    open[0](true);
    rig.runOut (20);
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
    // Answering the current batch's question starts it, and frames reach the unit.
    open[1](true);
    rig.runOut (200);
    EXPECT_FALSE (rig.unit.receivedFrames().empty());
}

// A damaged file whose flag byte is set was asked about as holding user IRs
// and only then refused: the files are tested first, and only a file the
// batch will send is asked about.
TEST (PresetImport, OnlyFilesThatWillBeSentAreAskedAboutTheirIRs)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    auto record = rig.presets.getPatch (5);
    record.set (PatchRecord::moduleType.at (4), 7);
    record.set (PatchRecord::algorithmCode.at (4), 0x0A100000);
    const auto withIR = rig.temp.folder.getChildFile ("ir.prst");
    ASSERT_TRUE (PresetFile::fromPatch (record, 5).save (withIR).wasOk());
    const auto plain = rig.exportPatch (5);
    // The flag set, a record byte changed: the checksum no longer holds.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (withIR.loadFileAsData (bytes));
    // Changes a record byte without fixing the checksum, so this file is refused with
    // wrongChecksum while its flag byte still says user IR.
    bytes[40] = (char)(bytes[40] ^ 0x10);
    const auto damaged = rig.temp.folder.getChildFile ("damaged.prst");
    ASSERT_TRUE (damaged.replaceWithData (bytes.getData(), bytes.getSize()));

    const struct
    {
        const char* name;
        juce::Array<juce::File> files;
        bool asked;
        size_t uploads;
    } cases[] = {
        {"a damaged file alone", {damaged}, false, 0},
        {"a damaged file after a plain one", {plain, damaged}, false, 1},
        {"a damaged file before one with IRs", {damaged, withIR}, false, 0},
        {"a file with IRs before a damaged one", {withIR, damaged}, true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Lets anything left from the previous case finish before the logs are cleared.
        rig.runOut (400);
        rig.refusals.clear();
        rig.unitBulk.uploads.clear();
        int asked = 0;
        // As the editor asks: only when the batch needs the question.
        rig.import.checkImportPresetIRState = [&] (std::function<void (bool)> goOn)
        {
            // Counts only the calls where the batch needs the question, as an editor would.
            if (rig.import.batchNeedsIRQuestion())
                ++asked;
            goOn (true);
        };
        juce::Array<short> targets;
        for (int i = 0; i < c.files.size(); ++i)
            targets.add ((short)(20 + i));
        rig.import.startImport (targets, c.files);
        rig.runOut (400);
        EXPECT_EQ (asked, c.asked ? 1 : 0);
        EXPECT_EQ (rig.unitBulk.uploads.size(), c.uploads);
        ASSERT_EQ (rig.refusals.size(), 1u);
        EXPECT_EQ (rig.refusals[0].problem, PresetFile::Problem::wrongChecksum);
        EXPECT_EQ (rig.refusals[0].fileName, "damaged.prst");
    }
}

// Each file is read once: what was tested is what is sent, whatever becomes
// of the file on disk meanwhile.
TEST (PresetImport, EachFileIsReadOnceAndSentAsItWasTested)
{
    ImportRig rig;
    ASSERT_TRUE (rig.download (5));
    ASSERT_TRUE (rig.download (6));
    const auto first = rig.exportPatch (5), second = rig.exportPatch (6);
    // What the unit must receive for the second file: its content as exported, into target 11.
    const auto expected = PresetFile::fromPatch (rig.presets.getPatch (6), 6).makeUploadBody (11);

    ASSERT_TRUE (rig.import.startImport ({10, 11}, {first, second}));
    // The second file spoilt while the first one is sent.
    ASSERT_TRUE (second.replaceWithText ("no patch"));
    rig.runOut();

    EXPECT_TRUE (rig.refusals.empty());
    ASSERT_EQ (rig.unitBulk.uploads.size(), 2u);
    EXPECT_EQ (rig.unitBulk.uploads[1].targetPatch, 11);
    EXPECT_EQ (rig.unitBulk.uploads[1].bytes, bytesOf (expected));
}
