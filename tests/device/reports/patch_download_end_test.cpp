/*
 * Checks how a patch download finishes when the simulated unit serves patches from its model
 * through bulk transfers. DownloadEndRig connects, wires the bulk server to the model and records
 * every presetEdited value; runOut advances the rig by 40 single ticks so the download completes.
 * The tests cover a selected patch, a quiet download, an applied template and a download of a
 * patch other than the current one.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/ModelBulkStreams.h"
#include "simunit/PatchExpectations.h"

#include <gtest/gtest.h>

using namespace simunit;

namespace
{
struct EditListener : MIDIListener
{
    explicit EditListener (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~EditListener() override { engine.removeListener (this); }
    void presetEdited (bool modified) override { edits.add (modified); }
    MIDIMSGProcess& engine;
    juce::Array<bool> edits;
};

struct DownloadEndRig
{
    // All three members are built before this body runs, so the listener already hears events
    // raised while connecting.
    DownloadEndRig()
    {
        rig.connectQuietly();
        serveDownloadsFromModel (unitBulk, rig.model);
    }
    void runOut()
    {
        for (int i = 0; i < 40; ++i)
            rig.ticks (1);
    }
    DataLinkRig rig;
    SimBulkTransfers unitBulk{rig.unit};
    EditListener heard{rig.engine};
};
} // namespace

TEST (PatchDownloadEnd, ASelectedPatchArrivesLoadedInStoreAndEditBuffer)
{
    DownloadEndRig r;
    ASSERT_TRUE (r.rig.link.requests.selectPatch (12));
    r.runOut();
    const auto& stored = r.rig.presets.getPatch (12);
    expectPatchMatches (stored, r.rig.model.patches[12]);
    EXPECT_TRUE (stored.isDataLoaded());
    EXPECT_EQ (r.rig.presets.editBuffer, stored);
    // Selecting loads the patch into store and buffer and reports it once as unedited; the
    // requested patch is then reset to -1.
    EXPECT_EQ (r.heard.edits, juce::Array<bool> ({false}));
    EXPECT_EQ (r.rig.presets.getRequestedPatch(), -1);
}

TEST (PatchDownloadEnd, QuietDownloadsAndAppliedTemplatesKeepTheirOwnEnd)
{
    {
        DownloadEndRig r;
        // A quiet download fills only the edit buffer, clears its own flag and raises no
        // presetEdited.
        r.rig.engine.quietNextPatchDownload = true;
        r.rig.link.requests.selectPatch (12);
        r.runOut();
        EXPECT_FALSE (r.rig.presets.getPatch (12).isDataLoaded());
        EXPECT_TRUE (r.rig.presets.editBuffer.isDataLoaded());
        EXPECT_FALSE (r.rig.engine.quietNextPatchDownload);
        EXPECT_TRUE (r.heard.edits.isEmpty());
    }
    {
        DownloadEndRig r;
        // With a template applied the store is filled, the flag is cleared and no edit event is
        // raised.
        r.rig.presets.templateApplied = true;
        r.rig.link.requests.selectPatch (12);
        r.runOut();
        EXPECT_TRUE (r.rig.presets.getPatch (12).isDataLoaded());
        EXPECT_FALSE (r.rig.presets.templateApplied);
        EXPECT_TRUE (r.heard.edits.isEmpty());
    }
}

TEST (PatchDownloadEnd, ADownloadOfAnotherPatchLeavesTheEditBufferAndItsEditState)
{
    DownloadEndRig r;
    r.rig.presets.makeCurrent (3);
    r.rig.presets.editBuffer.setText (PatchRecord::name, "Working");
    r.rig.presets.currentPatchEdited = true;
    const auto buffer = r.rig.presets.editBuffer;
    r.rig.link.requests.requestPatchDownload (40);
    r.runOut();
    expectPatchMatches (r.rig.presets.getPatch (40), r.rig.model.patches[40]);
    EXPECT_TRUE (r.rig.presets.getPatch (40).isDataLoaded());
    // Patch 3's renamed, edited buffer comes through the download of patch 40 unchanged.
    EXPECT_EQ (r.rig.presets.editBuffer, buffer);
    EXPECT_TRUE (r.heard.edits.isEmpty());
}
