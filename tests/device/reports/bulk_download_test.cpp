/*
 * Drives whole patch and settings downloads through a simulated data link and checks what lands in
 * the preset store, the global record and the listener callbacks. Each TEST_F builds a fresh
 * PatchDownloadTest: the rig is connected, the simulated unit serves downloads from its model in
 * packets of 256 nibbles, and a CompletionCounter records completions, give-ups, algorithm states
 * and edit-state changes. A test makes a request, then calls runOut, which ticks the rig sixty
 * times so the exchange can finish or give up. Faults injected into the unit's bulk transfers or
 * its frames show that failed, abandoned or late downloads leave stored records as they were.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/PatchExpectations.h"

#include <gtest/gtest.h>

using namespace simunit;

namespace
{
// Every field a download carries: the name and what the patch reports carry.
void expectCarriedFieldsEqual (const PatchRecord& p, const UnitPatch& m)
{
    // The name is compared as 16 raw bytes, so the padding after the text must match as well as
    // the visible characters.
    EXPECT_EQ (std::vector<std::uint8_t> (p.textBytes (PatchRecord::name), p.textBytes (PatchRecord::name) + 16),
               m.name);
    expectPatchMatches (p, m);
}

// Records what the engine tells its listeners (each completed transfer type, each give-up, each
// algorithm state change and each edit flag) so tests can compare the lists after runOut.
struct CompletionCounter : MIDIListener
{
    explicit CompletionCounter (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~CompletionCounter() override { engine.removeListener (this); }
    void bigData_transmission_complete (TRANSMISSION_TYPE type, TRANSMISSION_STATE) override
    {
        // The type is kept as an int so a test can compare the whole list, in order, with a
        // juce::Array<int> of expected types.
        completions.add ((int)type);
    }
    void requestGivenUp (int) override { ++givenUp; }
    void algorithmStateChanged (int, int, int) override { ++algorithmStates; }
    void presetEdited (bool modified) override { edits.add (modified); }
    MIDIMSGProcess& engine;
    juce::Array<int> completions;
    juce::Array<bool> edits;
    int givenUp = 0;
    int algorithmStates = 0;
};

struct PatchDownloadTest : ::testing::Test
{
    PatchDownloadTest()
    {
        rig.connectQuietly();
        // Sets how many nibbles each download packet carries; the export test raises it to 512.
        unitBulk.downloadPacketNibbles = 256;
        serveDownloadsFromModel (unitBulk, rig.model);
    }

    void runOut()
    {
        // Ticking one step at a time, sixty times, gives retries and timeouts room to run; a
        // download that has neither completed nor given up by then fails the checks that follow.
        for (int i = 0; i < 60; ++i)
            rig.ticks (1);
    }

    DataLinkRig rig;
    SimBulkTransfers unitBulk{rig.unit};
    // Declared after rig, so it is built once the engine exists and destroyed before it, which
    // keeps addListener and removeListener paired on a live engine.
    CompletionCounter heard{rig.engine};
};
} // namespace

TEST_F (PatchDownloadTest, Patch299ArrivesEqualToTheModel)
{
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (299));
    runOut();
    expectCarriedFieldsEqual (rig.presets.getPatch (299), rig.model.patches[299]);
    // Exactly one completion, of the patch data type, and the unit counted one finished download.
    EXPECT_EQ (heard.completions, juce::Array<int> ({(int)TRANSMISSION_PATCH_DATA}));
    EXPECT_EQ (heard.givenUp, 0);
    EXPECT_EQ (unitBulk.downloadsCompleted, 1);
}

// A download that fails leaves every stored patch as it was.
TEST_F (PatchDownloadTest, FailedDownloadsChangeNoRecord)
{
    // Each tuple is a fault, the packet index passed as at, and a repeat count. Each of the five
    // must end the download of patch 299 with a give-up.
    for (auto [fault, at, times] : {std::tuple{BulkFault::badCrc, 0, 100}, std::tuple{BulkFault::stall, 3, 1},
                                    std::tuple{BulkFault::endWithAbort, 2, 1}, std::tuple{BulkFault::dropPacket, 1, 20},
                                    std::tuple{BulkFault::endWithRestart, 0, 100}})
    {
        SCOPED_TRACE ((int)fault);
        // All five faults share one fixture, so the snapshot of every patch and the edit buffer,
        // and givenUp, are taken fresh each round; completions is never reset, which is why each
        // round still requires it empty.
        std::vector<PatchRecord> before;
        for (int i = 0; i < PresetManager::numPatches; ++i)
            before.push_back (rig.presets.getPatch (i));
        const auto editBuffer = rig.presets.getEditBuffer();
        heard.givenUp = 0;

        unitBulk.injectFault (fault, at, times);
        ASSERT_TRUE (rig.link.requests.requestPatchDownload (299));
        runOut();

        // One give-up and no completion; then every stored patch and the edit buffer are compared
        // with the snapshot.
        EXPECT_EQ (heard.givenUp, 1);
        EXPECT_TRUE (heard.completions.isEmpty());
        for (int i = 0; i < PresetManager::numPatches; ++i)
            EXPECT_TRUE (rig.presets.getPatch (i) == before[(size_t)i]) << "patch " << i;
        EXPECT_TRUE (rig.presets.getEditBuffer() == editBuffer);
    }
}

TEST_F (PatchDownloadTest, SelectingAnotherPatchMidDownloadFillsOnlyThatPatch)
{
    const auto before299 = rig.presets.getPatch (299);
    // The stall at packet 3 holds the transfer of 299 open, so the request for patch 5 arrives
    // mid-download.
    unitBulk.injectFault (BulkFault::stall, 3);
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (299));
    rig.ticks (1);
    // Asking for patch 5 abandons 299: only 5 may be filled, one completion may be heard, and the
    // abandoned transfer must not count as a give-up.
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (5));
    runOut();

    expectCarriedFieldsEqual (rig.presets.getPatch (5), rig.model.patches[5]);
    EXPECT_TRUE (rig.presets.getPatch (299) == before299);
    EXPECT_EQ (heard.completions.size(), 1);
    EXPECT_EQ (heard.givenUp, 0);
}

// The unit's last packet of the old download arrives after the host asked
// for another patch: it fills nothing, and only the new patch completes.
TEST_F (PatchDownloadTest, LatePacketOfAnAbandonedDownloadFillsNothing)
{
    const auto before299 = rig.presets.getPatch (299);
    unitBulk.injectFault (BulkFault::stall, 3);
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (299));
    rig.ticks (1);
    // Packet 3 of the transfer of 299 is captured now so it can be sent by hand after the host has
    // moved on.
    const auto latePacket = unitBulk.packetFrame (3);

    rig.unit.scheduleFaults ({FrameFault::delay}); // the new download's BEGIN comes later
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (5));
    // The captured packet is delivered before patch 5's delayed BEGIN, so it belongs to no running
    // download and must complete nothing.
    rig.unit.sendBytes (latePacket);
    rig.deliver();
    EXPECT_TRUE (heard.completions.isEmpty());
    runOut();

    expectCarriedFieldsEqual (rig.presets.getPatch (5), rig.model.patches[5]);
    EXPECT_TRUE (rig.presets.getPatch (299) == before299);
    EXPECT_EQ (heard.completions.size(), 1);
}

// An export reads its unloaded patches one after the other: each end asks
// for the next, the last completes, and progress counts patches.
TEST_F (PatchDownloadTest, ExportReadBatchAdvancesAndCompletes)
{
    // Plays the view that drives an export: on each bigData_transmission_next it asks for the next
    // patch the fetch job yields, and it keeps each distinct progress pair once, as
    // "current/total".
    struct MainViewStandIn : MIDIListener
    {
        MainViewStandIn (DataLinkRig& r) : rig (r) { rig.engine.addListener (this); }
        ~MainViewStandIn() override { rig.engine.removeListener (this); }
        void bigData_transmission_next() override
        {
            rig.link.requests.requestPatchDownload (rig.link.jobs.fetch().advance());
        }
        void transferProgress (short current, short total) override
        {
            progress.addIfNotAlreadyThere (juce::String (current) + "/" + juce::String (total));
        }
        DataLinkRig& rig;
        juce::StringArray progress;
    } mainView (rig);

    unitBulk.downloadPacketNibbles = 512;
    // The job lists 7, 150 and 299; the first request is made here and each following one by
    // mainView.
    rig.link.jobs.fetch().start ({7, 150, 299});
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (7));
    runOut();

    for (int patch : {7, 150, 299})
        expectCarriedFieldsEqual (rig.presets.getPatch (patch), rig.model.patches[(size_t)patch]);
    // Only the last patch of the batch reports a completion, though the unit finished three
    // downloads.
    EXPECT_EQ (heard.completions, juce::Array<int> ({(int)TRANSMISSION_PATCH_DATA}));
    EXPECT_EQ (mainView.progress, juce::StringArray ({"1/3", "2/3", "3/3"}));
    EXPECT_EQ (unitBulk.downloadsCompleted, 3);
}

// Downloaded settings take the road of live reports: the global record ends
// as the same reports sent one by one leave it.
TEST_F (PatchDownloadTest, GlobalSettingsDownloadLandsAsLiveReportsDo)
{
    // The engine is put in the receiving state for global settings before the raw request, so the
    // incoming download is handled as that transfer.
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_GLOBAL_SETTINGS, true);
    rig.engine.send (Request::raw (CMD_GLOBAL_DATA));
    runOut();
    EXPECT_EQ (heard.completions, juce::Array<int> ({(int)TRANSMISSION_GLOBAL_SETTINGS}));

    // A second rig gets the same settings as separate live reports; the first check proves its
    // record differs beforehand, so the final equality can't pass trivially.
    DataLinkRig live;
    live.connectQuietly();
    EXPECT_FALSE (live.globals.getGlobalRecord() == rig.globals.getGlobalRecord());
    live.modelUnit.sendAll (globalDownloadReports (live.model));
    live.deliver();
    EXPECT_TRUE (live.globals.getGlobalRecord() == rig.globals.getGlobalRecord());
}

TEST_F (PatchDownloadTest, DspResourcesDownloadTellsEveryAlgorithmState)
{
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DSP_RESOURCES, true);
    rig.engine.sendRequest (CMD_DSP_RESOURCES_DATA, {});
    runOut();
    EXPECT_EQ (heard.completions, juce::Array<int> ({(int)TRANSMISSION_PATCH_DSP_RESOURCES}));
    // One algorithm state change per DSP resources report in the model; the lower bound of 12
    // keeps a near-empty model from passing.
    EXPECT_EQ (heard.algorithmStates, (int)dspResourcesReports (rig.model).size());
    EXPECT_GT (heard.algorithmStates, 12);
}

// The end of a single download: the patch is loaded, the current patch's edit
// buffer gets the copy and its edit state is cleared.
TEST_F (PatchDownloadTest, ASelectedPatchArrivesLoadedInStoreAndEditBuffer)
{
    ASSERT_TRUE (rig.link.requests.selectPatch (12));
    runOut();
    const auto& stored = rig.presets.getPatch (12);
    expectCarriedFieldsEqual (stored, rig.model.patches[12]);
    EXPECT_TRUE (stored.isDataLoaded());
    EXPECT_TRUE (rig.presets.getEditBuffer() == stored);
    // A single presetEdited(false) clears the edit state, and a requested patch of -1 shows no
    // request is left pending.
    EXPECT_EQ (heard.edits, juce::Array<bool> ({false}));
    EXPECT_EQ (rig.presets.getRequestedPatch(), -1);
}

TEST_F (PatchDownloadTest, AQuietDownloadLeavesThePatchUnloadedAndTheEditStateAlone)
{
    // The quiet flag covers one download: the patch stays unloaded, no edit event is sent, and the
    // flag is cleared afterwards.
    rig.link.requests.markNextDownloadQuiet();
    rig.link.requests.selectPatch (12);
    runOut();
    EXPECT_FALSE (rig.presets.getPatch (12).isDataLoaded());
    EXPECT_TRUE (rig.presets.getEditBuffer().isDataLoaded());
    EXPECT_FALSE (rig.link.requests.quietNextPatchDownload());
    EXPECT_TRUE (heard.edits.isEmpty());
}

TEST_F (PatchDownloadTest, AnAppliedTemplateKeepsThePatchEdited)
{
    // With a template applied the patch is loaded but no presetEdited is sent, so the edited state
    // stays as the template left it; the flag is cleared after use.
    rig.link.requests.markTemplateApplied();
    rig.link.requests.selectPatch (12);
    runOut();
    EXPECT_TRUE (rig.presets.getPatch (12).isDataLoaded());
    EXPECT_FALSE (rig.link.requests.templateApplied());
    EXPECT_TRUE (heard.edits.isEmpty());
}

TEST_F (PatchDownloadTest, ADownloadOfAnotherPatchLeavesTheEditBufferAndItsEditState)
{
    // Patch 3 is current and its edit buffer holds an edited name; a download of patch 40 must
    // fill only 40 and leave the buffer and its edit state alone.
    rig.presets.makeCurrent (3);
    rig.presets.getEditBuffer().setText (PatchRecord::name, "Working");
    rig.presets.setCurrentPatchEdited (true);
    const auto buffer = rig.presets.getEditBuffer();
    rig.link.requests.requestPatchDownload (40);
    runOut();
    expectCarriedFieldsEqual (rig.presets.getPatch (40), rig.model.patches[40]);
    EXPECT_TRUE (rig.presets.getPatch (40).isDataLoaded());
    EXPECT_TRUE (rig.presets.getEditBuffer() == buffer);
    EXPECT_TRUE (heard.edits.isEmpty());
}
