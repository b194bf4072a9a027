#include "patches/model/PresetFile.h"
#include "simunit/PatchExpectations.h"
#include "simunit/RoadRig.h"
#include "simunit/StoreExpectations.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// The device link against the simulated unit with a fault layer between
// them, over seeds. Every run must end in one of: the stores equal the
// unit's model, or a failure reported with the data left whole. A stall
// without a report, a success with other data, or a record partly written
// fails the run. LUMORA_FAULT_SEEDS=<n> runs n seeds per family instead of
// the few CI runs, and prints the counts.

using namespace simunit;

namespace
{
enum class Outcome
{
    matched,
    reported,
    stalled,
    corrupted
};

const char* nameOf (Outcome o)
{
    switch (o)
    {
    case Outcome::matched:
        return "matched";
    case Outcome::reported:
        return "reported";
    case Outcome::stalled:
        return "stalled";
    case Outcome::corrupted:
        return "corrupted";
    }
    return "";
}

// Seeds per family: a few in CI, more through the environment.
std::vector<std::uint32_t> seeds (std::uint32_t first, int ciCount)
{
    int count = ciCount;
    if (const char* env = std::getenv ("LUMORA_FAULT_SEEDS"))
        count = juce::jmax (1, std::atoi (env));
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back (first + (std::uint32_t)i * 7919u);
    return out;
}

bool longRun() { return std::getenv ("LUMORA_FAULT_SEEDS") != nullptr; }

// True when the expectations hold; their failures are kept from the test.
bool holds (const std::function<void()>& expectations)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter quiet (
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        expectations();
    }
    return results.size() == 0;
}

bool sameBytes (const PatchRecord& a, const PatchRecord& b)
{
    // The loaded mark is the host's own, not the unit's data.
    PatchRecord x = a, y = b;
    x.setDataLoaded (false);
    y.setDataLoaded (false);
    return std::memcmp (x.data(), y.data(), (size_t)PatchRecord::numBytes) == 0;
}

bool isCode (const juce::MidiMessage& m, std::initializer_list<CommandCode> codes)
{
    const auto* d = m.getRawData();
    const int n = m.getRawDataSize();
    if (!SysEx::hasHeader (d, n) || n < SysEx::minimumFrameSize)
        return false;
    const auto code = SysEx::commandOf (d, n);
    for (auto c : codes)
        if (c == code)
            return true;
    return false;
}

bool isBulk (const juce::MidiMessage& m, bool)
{
    return isCode (m, {CMD_BULK_BEGIN, CMD_BULK_READY, CMD_BULK_PACKET_UNIT, CMD_BULK_PACKET_HOST, CMD_BULK_END});
}

// What the program's listeners heard that ends a run.
struct Reports : MIDIListener
{
    explicit Reports (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~Reports() override { engine.removeListener (this); }
    void requestGivenUp (int command) override
    {
        if (givenUp++ == 0)
            completedAtGiveUp = completed;
        lastGivenUp = command;
    }
    void bigData_transmission_complete (TRANSMISSION_TYPE, TRANSMISSION_STATE) override { ++completed; }
    void bigData_transmission_next() override
    {
        if (onNext)
            onNext();
    }
    MIDIMSGProcess& engine;
    int givenUp = 0, completed = 0, lastGivenUp = 0, completedAtGiveUp = 0;
    std::function<void()> onNext;
};

// A rig whose unit tolerates the frames the faults spoil.
struct FaultRig : RoadRig
{
    FaultRig()
    {
        unit.onFailure = [] (const juce::String&) {};
        unitBulk.onProtocolFault = [] (const std::string&) {};
    }
};

struct Tally
{
    std::map<Outcome, int> counts;
    void add (Outcome o) { ++counts[o]; }
    void print (const char* family) const
    {
        if (!longRun())
            return;
        std::printf ("[faults] %s:", family);
        for (auto o : {Outcome::matched, Outcome::reported, Outcome::stalled, Outcome::corrupted})
            std::printf (" %s %d", nameOf (o), counts.count (o) ? counts.at (o) : 0);
        std::printf ("\n");
    }
};

//==============================================================================
// A whole connection: the handshake, the readiness query, the read-out, the
// global settings and the current patch.
Outcome runConnection (std::uint32_t seed, LinkFaults toHost, LinkFaults toUnit)
{
    FaultRig rig;
    rig.model.currentPatch = (int)(seed % 300);
    Reports heard (rig.engine);
    rig.faults.setFaults (seed, toHost, toUnit);
    rig.unit.plugIn();
    for (int i = 0; i < 3000 && rig.shell.presetsLoaded == 0 && heard.givenUp == 0; ++i)
        rig.ticks (1);
    rig.faults.clearFaults();
    rig.ticks (20);

    const auto& model = rig.model;
    if (rig.shell.presetsLoaded > 0)
    {
        const bool same = holds (
            [&]
            {
                expectNamesMatch (rig.link.stores, model);
                expectGlobalsMatch (rig.globals.getGlobalRecord(), model);
                EXPECT_EQ (rig.presets.getCurrentPatch(), model.currentPatch);
                expectPatchMatches (rig.presets.getEditBuffer(), model.patches[(size_t)model.currentPatch]);
            });
        return same ? Outcome::matched : Outcome::corrupted;
    }
    if (heard.givenUp > 0)
    {
        // Whatever came of the current patch is whole: blank or the unit's.
        const auto& buffer = rig.presets.getEditBuffer();
        const bool whole = sameBytes (buffer, PatchRecord()) ||
                           holds ([&] { expectPatchMatches (buffer, model.patches[(size_t)model.currentPatch]); });
        return whole ? Outcome::reported : Outcome::corrupted;
    }
    if (std::getenv ("LUMORA_FAULT_DEBUG"))
        std::printf ("stall seed %u: tx %d/%d handshake %d mode %d last %08x resend %d shell [%s] sent %d\n", seed,
                     (int)rig.engine.transmissionState(), (int)rig.engine.transmissionType(),
                     (int)rig.engine.handshakeState(), rig.engine.deviceMode(),
                     (unsigned)rig.engine.lastRequestCommand(),
                     (int)rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND),
                     rig.shell.events.joinIntoString (",").toRawUTF8(), (int)rig.unit.receivedFrames().size());
    return Outcome::stalled;
}

struct ConnectionCase
{
    const char* name;
    LinkFaults toHost, toUnit;
};

const ConnectionCase connectionCases[] = {
    {"drops", {20, 0, 0, 0}, {20, 0, 0, 0}},        {"duplicates", {0, 10, 0, 0}, {0, 10, 0, 0}},
    {"corruption", {0, 0, 2, 0}, {0, 0, 2, 0}},     {"late frames", {0, 0, 0, 10}, {0, 0, 0, 10}},
    {"everything", {20, 10, 2, 5}, {20, 10, 2, 5}},
};

//==============================================================================
// One patch download of a patch other than the current one, with a bulk
// fault at a packet and faults on the bulk frames, while the unit reports a
// new volume of its current patch in the middle.
enum class DownloadRoad
{
    patchList,  // the patch list loads a patch's data
    exportRead, // an export reads a patch it has not loaded
    // The roads that download the patch becoming current: the live report
    // would be about the patch downloading, whose order against the
    // download the unit does not define, so none is sent on them.
    selected,  // the host selects the patch
    unitReport // the unit reports another current patch
};

const char* nameOf (DownloadRoad road)
{
    switch (road)
    {
    case DownloadRoad::patchList:
        return "download, patch list";
    case DownloadRoad::exportRead:
        return "download, export read";
    case DownloadRoad::selected:
        return "download, selected";
    case DownloadRoad::unitReport:
        return "download, unit's report";
    }
    return "";
}

Outcome runDownload (std::uint32_t seed, DownloadRoad road)
{
    FaultRig rig;
    const int current = (int)(seed % 300);
    rig.model.currentPatch = current;
    if (!rig.connect())
        return Outcome::stalled;
    Reports heard (rig.engine);
    juce::Random random ((juce::int64)seed);

    const int target = (current + 1 + random.nextInt (298)) % 300;
    const auto before = rig.presets.getPatch (target);
    const auto storedCurrent = rig.presets.getPatch (current);
    const BulkFault kinds[] = {BulkFault::none,  BulkFault::dropPacket,   BulkFault::corruptPacket,
                               BulkFault::stall, BulkFault::endWithAbort, BulkFault::endWithRestart,
                               BulkFault::badCrc};
    rig.unitBulk.downloadPacketNibbles = 256;
    rig.unitBulk.injectFault (kinds[random.nextInt ((int)std::size (kinds))], random.nextInt (30),
                              1 + random.nextInt (3));
    rig.faults.mayTouch = isBulk;
    rig.faults.setFaults (seed, {10, 10, 2, 5}, {10, 10, 2, 5});

    // The live report goes out once the host asks for its second packet.
    const auto liveVolume = (std::int16_t) (1000 + (int)(seed % 500));
    const bool becomesCurrent = road == DownloadRoad::selected || road == DownloadRoad::unitReport;
    bool reported = becomesCurrent; // none on these roads
    rig.tap.onHostSent = [&] (const juce::MidiMessage& m)
    {
        if (reported || !isCode (m, {CMD_BULK_PACKET_HOST}))
            return;
        reported = true;
        rig.model.editBuffer = rig.model.servedPatch (current);
        rig.model.editBuffer.volume = liveVolume;
        rig.model.editBufferEdited = true;
        std::vector<std::uint8_t> payload;
        putU16 (payload, liveVolume);
        rig.modelUnit.send ({CMD_PATCH_VOLUME, payload});
    };

    if (road == DownloadRoad::exportRead)
    {
        rig.link.jobs.fetch().start ({(short)target}, [&rig] { rig.shell.add ("export read ended"); });
        rig.link.requests.requestPatchDownload (target);
    }
    else if (road == DownloadRoad::selected)
    {
        rig.link.requests.selectPatch (target);
    }
    else if (road == DownloadRoad::unitReport)
    {
        rig.model.currentPatch = target;
        std::vector<std::uint8_t> payload;
        putU16 (payload, target);
        rig.modelUnit.send ({CMD_QUERY_CURRENT_PATCH, payload});
    }
    else
    {
        rig.link.requests.requestPatchDownload (target);
    }
    const int loadsBefore = rig.shell.presetsLoaded;
    int exportsDone = 0;
    for (int i = 0; i < 400; ++i)
    {
        rig.ticks (1);
        exportsDone = rig.shell.count ("export read ended");
        if (heard.givenUp > 0 || rig.shell.presetsLoaded > loadsBefore || exportsDone > 0)
            break;
    }
    rig.faults.clearFaults();
    rig.ticks (20);

    const auto& stored = rig.presets.getPatch (target);
    const auto& buffer = rig.presets.getEditBuffer();
    // The live report lands in the edit buffer, nowhere else.
    const bool liveHeld = becomesCurrent || !reported || buffer.get (PatchRecord::volume) == liveVolume;
    const bool currentWhole = sameBytes (rig.presets.getPatch (current), storedCurrent);
    const bool done = rig.shell.presetsLoaded > loadsBefore || exportsDone > 0;
    if (done && heard.givenUp == 0)
    {
        const bool same =
            stored.isDataLoaded() && holds ([&] { expectPatchMatches (stored, rig.model.patches[(size_t)target]); }) &&
            (!becomesCurrent || holds ([&] { expectPatchMatches (buffer, rig.model.patches[(size_t)target]); }));
        return same && liveHeld && currentWhole ? Outcome::matched : Outcome::corrupted;
    }
    if (heard.givenUp > 0)
        return sameBytes (stored, before) && liveHeld && currentWhole ? Outcome::reported : Outcome::corrupted;
    return Outcome::stalled;
}

//==============================================================================
// A patch-file import of three files with lost, duplicated and late
// acknowledgements (and readiness and end frames).
Outcome runImport (std::uint32_t seed, LinkFaults toHost)
{
    FaultRig rig;
    rig.model.currentPatch = 5;
    if (!rig.connect())
        return Outcome::stalled;
    storeUploadsInModel (rig.unitBulk, rig.model);
    rig.unitBulk.uploadPacketNibbles = 512;
    Reports heard (rig.engine);

    const juce::Array<short> targets{(short)(20 + seed % 50), (short)(100 + seed % 50), (short)(200 + seed % 50)};
    std::vector<juce::MemoryBlock> bodies;
    for (int i = 0; i < targets.size(); ++i)
    {
        PatchRecord patch;
        patch.set (PatchRecord::volume, 300 + i);
        patch.set (PatchRecord::tempo, 90 + i);
        patch.setText (PatchRecord::name, "Import " + juce::String (i));
        bodies.push_back (PresetFile::fromPatch (patch, targets[i]).makeUploadBody (targets[i]));
    }

    auto& jobs = rig.link.jobs;
    jobs.import().start (targets, {juce::File ("/a.prst"), juce::File ("/b.prst"), juce::File ("/c.prst")});
    jobs.beginUploadBatch();
    int running = 0;
    heard.onNext = [&]
    {
        jobs.import().advance();
        const int i = running = jobs.import().index();
        rig.link.bulk.startPatchUpload (bodies[(size_t)i], targets[i]);
    };
    rig.faults.mayTouch = [] (const juce::MidiMessage& m, bool towardHost) {
        return towardHost && isCode (m, {CMD_BULK_READY, CMD_BULK_PACKET_UNIT, CMD_BULK_END});
    };
    rig.faults.setFaults (seed, toHost, {});
    rig.link.bulk.startPatchUpload (bodies[0], targets[0]);

    for (int i = 0; i < 600 && heard.completed == 0 && heard.givenUp == 0; ++i)
        rig.ticks (1);
    rig.faults.clearFaults();
    rig.ticks (40);

    // Whatever the unit stored, the mirror of those patches shows it once read back.
    const bool batchOver = !jobs.uploadBatchActive();
    if (heard.completed > 0 && heard.givenUp == 0)
    {
        bool same = rig.unitBulk.uploads.size() == bodies.size();
        for (size_t i = 0; same && i < bodies.size(); ++i)
            same = rig.unitBulk.uploads[i].targetPatch == targets[(int)i] &&
                   rig.unitBulk.uploads[i].bytes ==
                       ByteVector ((const std::uint8_t*)bodies[i].getData(),
                                   (const std::uint8_t*)bodies[i].getData() + bodies[i].getSize());
        return same && batchOver ? Outcome::matched : Outcome::corrupted;
    }
    if (heard.givenUp > 0)
    {
        // The upload given up is read back: whether the unit stored it or
        // not, the mirror shows what it holds.
        // (A give-up after the batch's end is of what followed it.)
        const int t = targets[running];
        const auto& stored = rig.presets.getPatch (t);
        const bool mirrorHolds =
            heard.completedAtGiveUp > 0 || holds ([&] { expectPatchMatches (stored, rig.model.patches[(size_t)t]); });
        if (std::getenv ("LUMORA_FAULT_DEBUG") && !(batchOver && mirrorHolds))
            std::printf (
                "import seed %u: batch %d mirror %d uploads %d given %d (%08x) running %d completed %d asked %s\n",
                seed, (int)!batchOver, (int)mirrorHolds, (int)rig.unitBulk.uploads.size(), heard.givenUp,
                (unsigned)heard.lastGivenUp, running, heard.completed,
                juce::String (rig.unit.countReceived (CMD_PATCH_DATA)).toRawUTF8());
        return batchOver && mirrorHolds ? Outcome::reported : Outcome::corrupted;
    }
    return Outcome::stalled;
}

//==============================================================================
// An unplug at a random moment of the connection, replugged after a second or
// within one scan of the ports; nothing may be reported for the unit that left.
Outcome runUnplug (std::uint32_t seed, bool withinOneScan)
{
    FaultRig rig;
    juce::Random random ((juce::int64)seed);
    rig.model.currentPatch = (int)(seed % 300);
    Reports heard (rig.engine);
    rig.unit.plugIn();
    rig.ticks (random.nextInt (80));
    const int loadsBefore = rig.shell.presetsLoaded;

    rig.clock.advance (random.nextInt (MIDIManager::tickIntervalMs));
    rig.unit.unplug();
    if (!withinOneScan)
        rig.ticks (5);
    const int givenUpWhileGone = heard.givenUp;
    rig.unit.plugIn();

    for (int i = 0; i < 600 && rig.shell.presetsLoaded == loadsBefore && heard.givenUp == 0; ++i)
        rig.ticks (1);
    rig.ticks (20);

    if (givenUpWhileGone > 0)
        return Outcome::corrupted; // a report for a unit that is gone
    if (rig.shell.presetsLoaded > loadsBefore)
    {
        const auto& model = rig.model;
        const bool same = holds (
            [&]
            {
                expectNamesMatch (rig.link.stores, model);
                expectGlobalsMatch (rig.globals.getGlobalRecord(), model);
                EXPECT_EQ (rig.presets.getCurrentPatch(), model.currentPatch);
                expectPatchMatches (rig.presets.getEditBuffer(), model.patches[(size_t)model.currentPatch]);
            });
        return same ? Outcome::matched : Outcome::corrupted;
    }
    return heard.givenUp > 0 ? Outcome::reported : Outcome::stalled;
}

void expectNoStallOrCorruption (Outcome o, std::uint32_t seed)
{
    EXPECT_NE (o, Outcome::stalled) << "seed " << seed;
    EXPECT_NE (o, Outcome::corrupted) << "seed " << seed;
}
} // namespace

TEST (LinkFaults, AWholeConnectionEndsMatchedOrReported)
{
    for (const auto& c : connectionCases)
    {
        SCOPED_TRACE (c.name);
        Tally tally;
        for (auto seed : seeds (11, 3))
        {
            const auto o = runConnection (seed, c.toHost, c.toUnit);
            tally.add (o);
            expectNoStallOrCorruption (o, seed);
        }
        tally.print (c.name);
    }
}

TEST (LinkFaults, APatchDownloadWithALiveReportEndsMatchedOrReportedByEveryRoad)
{
    for (auto road :
         {DownloadRoad::patchList, DownloadRoad::exportRead, DownloadRoad::selected, DownloadRoad::unitReport})
    {
        SCOPED_TRACE (nameOf (road));
        Tally tally;
        for (auto seed : seeds (5, 5))
        {
            const auto o = runDownload (seed, road);
            tally.add (o);
            expectNoStallOrCorruption (o, seed);
        }
        tally.print (nameOf (road));
    }
}

TEST (LinkFaults, AnImportWithSpoiledAcknowledgementsEndsMatchedOrReported)
{
    const ConnectionCase cases[] = {
        {"import, lost", {10, 0, 0, 0}, {}},
        {"import, duplicated", {0, 20, 0, 0}, {}},
        {"import, late", {0, 0, 0, 15}, {}},
        {"import, all three", {10, 15, 0, 10}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tally tally;
        for (auto seed : seeds (3, 4))
        {
            const auto o = runImport (seed, c.toHost);
            tally.add (o);
            expectNoStallOrCorruption (o, seed);
        }
        tally.print (c.name);
    }
}

TEST (LinkFaults, AnUnplugAtAnyMomentIsFollowedByAWholeReconnection)
{
    for (bool withinOneScan : {false, true})
    {
        SCOPED_TRACE (withinOneScan ? "within one scan" : "after a second");
        Tally tally;
        for (auto seed : seeds (7, 6))
        {
            const auto o = runUnplug (seed, withinOneScan);
            tally.add (o);
            EXPECT_EQ (o, Outcome::matched) << "seed " << seed << ": " << nameOf (o);
        }
        tally.print (withinOneScan ? "unplug, within one scan" : "unplug, after a second");
    }
}
