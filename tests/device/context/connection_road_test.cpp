#include "simunit/PatchExpectations.h"
#include "simunit/RoadRig.h"
#include "simunit/StoreExpectations.h"
#include "support/EventRecorder.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

using namespace simunit;
using testsupport::hexCode;

namespace
{
// Hears the patch edits and the refreshes the road announces.
struct EditListener : MIDIListener
{
    explicit EditListener (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~EditListener() override { engine.removeListener (this); }
    void presetEdited (bool edited) override { edits.add ((int)edited); }
    void requestGivenUp (int) override { ++givenUp; }
    void irNamesUpdated (short, bool) override { ++irNamesRefreshed; }
    MIDIMSGProcess& engine;
    juce::Array<int> edits;
    int givenUp = 0;
    int irNamesRefreshed = 0;
};

// The host's requests as the unit received them: "code index" for the
// FORMAT_RAW requests with a four-nibble index, "code" for those without.
juce::StringArray requestsReceived (const SimulatedUnit& unit)
{
    juce::StringArray out;
    for (const auto& r : unit.receivedFrames())
    {
        const auto& f = r.frame;
        if (f.format != formatRaw || f.command == CMD_BULK_PACKET_HOST)
            continue;
        auto line = hexCode (f.command);
        if (f.payload.size() == 4)
        {
            int index = 0;
            for (auto b : f.payload)
                index = (index << 4) | b;
            line << " " << index;
        }
        out.add (line);
    }
    return out;
}

int countSent (const SimulatedUnit& unit, CommandCode code) { return unit.countReceived (code); }
} // namespace

TEST (ConnectionRoad, EndsWithTheStoresEqualToTheUnitsModel)
{
    RoadRig rig;
    rig.model.currentPatch = 123;
    EditListener heard (rig.engine);
    ASSERT_TRUE (rig.connect());

    expectNamesMatch (rig.link.stores, rig.model);
    expectGlobalsMatch (rig.globals.getGlobalRecord(), rig.model);
    EXPECT_EQ (rig.presets.getCurrentPatch(), 123);
    expectPatchMatches (rig.presets.getPatch (123), rig.model.patches[123]);
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[123]);

    // The first download of a run refreshes the current patch quietly: the
    // edit buffer is loaded, the stored record not, and no edit is announced.
    EXPECT_TRUE (rig.presets.getEditBuffer().isDataLoaded());
    EXPECT_FALSE (rig.presets.getPatch (123).isDataLoaded());
    EXPECT_FALSE (rig.link.requests.quietNextPatchDownload());
    EXPECT_TRUE (heard.edits.isEmpty());
    EXPECT_EQ (heard.givenUp, 0);

    // The read-out's last request, then the global settings, then the patch.
    const auto requests = requestsReceived (rig.unit);
    const int dsp = requests.indexOf (hexCode (CMD_DSP_RESOURCES_DATA));
    ASSERT_GE (dsp, 0);
    EXPECT_EQ (requests[dsp + 1], hexCode (CMD_GLOBAL_DATA));
    EXPECT_EQ (requests[dsp + 2], hexCode (CMD_PATCH_DATA) + " 123");
    EXPECT_EQ (requests.size(), dsp + 3);
    EXPECT_EQ (rig.unitBulk.downloadsCompleted, 3);

    EXPECT_EQ (rig.shell.events,
               juce::StringArray ({"showConnectedScreen", "setUpdateButtonHidden 1", "showReadOutScreens",
                                   "post requestGlobalSettings", "closeTransferWindow", "post presetsLoaded"}));
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    EXPECT_TRUE (rig.manager.isCanSendUserMsg());
    EXPECT_TRUE (rig.unit.screenLocked); // until the editor's first refresh
    EXPECT_TRUE (rig.unit.failures().empty());
}

TEST (ConnectionRoad, AfterAReconnectionTheFirstPatchDownloadIsQuietAgain)
{
    RoadRig rig;
    rig.model.currentPatch = 12;
    EditListener heard (rig.engine);
    ASSERT_TRUE (rig.connect());

    // The unit reports another current patch: an ordinary download.
    rig.modelUnit.send ({CMD_QUERY_CURRENT_PATCH, {0x00, 40}});
    ASSERT_TRUE (rig.runUntilPresetsLoaded (2));
    EXPECT_TRUE (rig.presets.getPatch (40).isDataLoaded());
    EXPECT_EQ (heard.edits, juce::Array<int> (0, 0)); // new number, then the download's end

    rig.unit.unplug();
    rig.ticks (1);
    EXPECT_FALSE (rig.road.isConnected());
    EXPECT_EQ (rig.road.getDeviceMode(), -1);
    EXPECT_TRUE (rig.link.requests.quietNextPatchDownload());
    EXPECT_EQ (rig.shell.count ("showDisconnected"), 1);
    // The records stay in memory.
    EXPECT_TRUE (rig.presets.getPatch (40).isDataLoaded());

    heard.edits.clear();
    rig.model.currentPatch = 77;
    rig.unit.plugIn();
    ASSERT_TRUE (rig.runUntilPresetsLoaded (3, 60));
    EXPECT_EQ (rig.presets.getCurrentPatch(), 77);
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[77]);
    EXPECT_FALSE (rig.presets.getPatch (77).isDataLoaded());
    EXPECT_TRUE (heard.edits.isEmpty());
    EXPECT_EQ (rig.shell.count ("showConnectedScreen"), 2);
}

TEST (ConnectionRoad, ModeAndReadinessDecideWhatFollows)
{
    struct Case
    {
        const char* what;
        std::function<void (RoadRig&)> setUp;
        std::function<void (ConnectionRoad&)> act;
        const char* shellEvents;
        int readyQueries;
        int readOutRequests;
        bool gateOpen; // deviceReady opens it whatever its answer
    };
    auto none = [] (RoadRig&) {};
    const Case cases[] = {
        {"normal mode twice", none,
         [] (ConnectionRoad& road)
         {
             road.deviceStateChanged (1);
             road.deviceStateChanged (1);
         },
         "showConnectedScreen,setUpdateButtonHidden 1,setUpdateButtonHidden 1", 2, 0, false},
        {"not ready", none, [] (ConnectionRoad& road) { road.deviceReady (false); }, "", 0, 0, true},
        // What follows the update mode is the firmware update's to decide.
        {"update mode", none, [] (ConnectionRoad& road) { road.deviceStateChanged (0); },
         "showConnectedScreen,setUpdateButtonHidden 0,post updateModeEntered", 0, 0, false},
        {"a mode the unit does not have", none, [] (ConnectionRoad& road) { road.deviceStateChanged (2); },
         "showConnectedScreen", 0, 0, false},
        {"ready in update mode", none,
         [] (ConnectionRoad& road)
         {
             road.deviceStateChanged (0);
             road.deviceReady (true);
         },
         "showConnectedScreen,setUpdateButtonHidden 0,post updateModeEntered,post readyInUpdateMode", 0, 0, true},
        {"ready in normal mode", none,
         [] (ConnectionRoad& road)
         {
             road.deviceStateChanged (1);
             road.deviceReady (true);
         },
         "showConnectedScreen,setUpdateButtonHidden 1,showReadOutScreens", 1, 1, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoadRig rig;
        rig.shell.road = nullptr; // posted commands are only written down
        // The ports open, but the unit answers nothing: the road hears only
        // what the case tells it.
        for (auto code : {CMD_HANDSHAKE, CMD_QUERY_READY, CMD_TEMPLATE_NAMES})
            rig.unit.onRequest (code, [] (const SimFrame&) {});
        rig.unit.plugIn();
        rig.ticks (1);
        rig.unit.clearLog();
        c.setUp (rig);

        c.act (rig.road);
        rig.clock.runPending();
        EXPECT_EQ (rig.shell.events.joinIntoString (","), c.shellEvents);
        EXPECT_EQ (countSent (rig.unit, CMD_QUERY_READY), c.readyQueries);
        EXPECT_EQ (countSent (rig.unit, CMD_TEMPLATE_NAMES), c.readOutRequests);
        EXPECT_EQ (rig.manager.isCanSendUserMsg(), c.gateOpen);
    }
}

// A job's end is what its starter gave it (here a line in the log); only the
// road's own transfers lead the road on.
TEST (ConnectionRoad, TheEndOfATransferGoesToItsJobsStarterElseToTheRoad)
{
    struct Case
    {
        const char* what;
        std::function<void (RoadRig&)> setUp;
        TRANSMISSION_TYPE type;
        TRANSMISSION_STATE state;
        const char* shellEvents;
        const char* request; // the first the host asked the unit for afterwards
    };
    auto nothing = [] (RoadRig&) {};
    auto importing = [] (RoadRig& r)
    {
        r.link.jobs.beginUploadBatch();
        r.link.jobs.import().start ({3}, {juce::File ("/tmp/a.prst")}, nullptr, [&r] { r.shell.add ("import ended"); });
    };
    auto uploadingIRs = [] (RoadRig& r)
    {
        r.link.jobs.beginUploadBatch();
        // Its ending runs once the batch is over.
        r.link.jobs.irUpload().start (
            {3}, {juce::File ("/tmp/a.wav")}, nullptr,
            [&r] { r.shell.add (r.link.jobs.uploadBatchActive() ? "too early" : "IR upload ended"); });
    };
    auto settingsRead = [] (RoadRig& r)
    { r.link.jobs.patchSettings().start ([&r] { r.shell.add ("settings read"); }); };
    const Case cases[] = {
        {"IR upload batch", uploadingIRs, TRANSMISSION_IR_DATA, TRANSMISSION_SENDING, "IR upload ended", ""},
        {"patch import batch", importing, TRANSMISSION_PATCH_DATA, TRANSMISSION_SENDING, "import ended", ""},
        {"a batch ended by a transfer not its own", importing, TRANSMISSION_IR_DATA, TRANSMISSION_SENDING, "", ""},
        {"other upload batch", importing, TRANSMISSION_GLOBAL_SETTINGS, TRANSMISSION_SENDING, "", ""},
        {"IR upload of no job", nothing, TRANSMISSION_IR_DATA, TRANSMISSION_SENDING, "", ""},
        {"DSP resources", nothing, TRANSMISSION_PATCH_DSP_RESOURCES, TRANSMISSION_RECEIVING,
         "post requestGlobalSettings", ""},
        {"patch settings with their ending", settingsRead, TRANSMISSION_PATCH_SETTINGS, TRANSMISSION_RECEIVING,
         "settings read", ""},
        {"patch settings nobody asked for", nothing, TRANSMISSION_PATCH_SETTINGS, TRANSMISSION_RECEIVING, "", ""},
        {"patch names", nothing, TRANSMISSION_PATCH_NAMES, TRANSMISSION_RECEIVING, "", ""},
        {"patch types", nothing, TRANSMISSION_PATCH_TYPES, TRANSMISSION_RECEIVING, "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoadRig rig;
        ASSERT_TRUE (rig.connect());
        rig.shell.road = nullptr; // posted commands are only written down
        rig.unit.onRequest (CMD_QUERY_CURRENT_PATCH, [] (const SimFrame&) {});
        EditListener heard (rig.engine);
        rig.unit.clearLog();
        rig.shell.events.clear();
        c.setUp (rig);

        rig.link.transferEnded (c.type, c.state);
        rig.ticks (1);
        EXPECT_EQ (rig.shell.events.joinIntoString (","), c.shellEvents);
        EXPECT_EQ (requestsReceived (rig.unit)[0], c.request);
        EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
        EXPECT_TRUE (rig.link.jobs.import().files().isEmpty());
        EXPECT_TRUE (rig.link.jobs.irUpload().files().isEmpty());
        // The ending runs once; nothing on the way tells an edit.
        EXPECT_FALSE (rig.link.jobs.patchSettings().pending());
        EXPECT_TRUE (heard.edits.isEmpty());
    }
}

// The whole end of a transfer runs, the patch requests' step included: the
// export's end is its job's alone, so no edit state or quiet flag changes.
// The read's ending runs last, the screen already free.
TEST (ConnectionRoad, AnExportsReadEndsWithItsLastPatchLoaded)
{
    RoadRig rig;
    ASSERT_TRUE (rig.connect());
    EditListener heard (rig.engine);
    rig.presets.makeCurrent (9);
    rig.presets.setRequestedPatch (9);
    rig.link.requests.markNextDownloadQuiet();
    rig.link.jobs.fetch().start ({5, 9},
                                 [&rig]
                                 {
                                     rig.shell.add ("export read ended");
                                     EXPECT_FALSE (rig.engine.screenLocked());
                                     EXPECT_TRUE (rig.presets.getPatch (9).isDataLoaded());
                                 });
    rig.link.jobs.fetch().advance();
    rig.shell.events.clear();

    rig.link.transferEnded (TRANSMISSION_PATCH_DATA, TRANSMISSION_RECEIVING);
    EXPECT_TRUE (rig.shell.events.isEmpty()); // not before the listeners have had the end
    rig.clock.runPending();
    EXPECT_TRUE (rig.presets.getPatch (9).isDataLoaded());
    EXPECT_FALSE (rig.presets.getPatch (5).isDataLoaded());
    EXPECT_FALSE (rig.link.jobs.fetch().active());
    EXPECT_TRUE (rig.link.jobs.fetch().patches().isEmpty());
    EXPECT_EQ (rig.link.jobs.fetch().index(), 0);
    EXPECT_FALSE (rig.unit.screenLocked);
    EXPECT_EQ (rig.shell.events, juce::StringArray ({"export read ended"}));
    EXPECT_TRUE (rig.link.requests.quietNextPatchDownload());
    EXPECT_TRUE (heard.edits.isEmpty());
}

TEST (ConnectionRoad, SelectingAnotherPatchMidDownloadChangesNeitherWrongly)
{
    RoadRig rig;
    ASSERT_TRUE (rig.connect());
    const auto before200 = rig.presets.getPatch (200);
    rig.unitBulk.injectFault (BulkFault::stall, 3);
    rig.unitBulk.downloadPacketNibbles = 256;

    ASSERT_TRUE (rig.link.requests.selectPatch (200));
    rig.ticks (1);
    ASSERT_TRUE (rig.link.requests.selectPatch (5));
    ASSERT_TRUE (rig.runUntilPresetsLoaded (2));
    rig.ticks (60);

    EXPECT_EQ (rig.shell.presetsLoaded, 2);
    EXPECT_EQ (rig.presets.getCurrentPatch(), 5);
    expectPatchMatches (rig.presets.getPatch (5), rig.model.patches[5]);
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[5]);
    EXPECT_TRUE (rig.presets.getPatch (5).isDataLoaded());
    EXPECT_TRUE (rig.presets.getPatch (200) == before200);
}

TEST (ConnectionRoad, TheUnitsCurrentPatchReport)
{
    RoadRig rig;
    ASSERT_TRUE (rig.connect());
    EditListener heard (rig.engine);
    rig.shell.events.clear();
    rig.unit.clearLog();

    // While files are uploaded the report is not followed.
    rig.link.jobs.beginUploadBatch();
    rig.road.currentPresetNumberChanged (40);
    rig.link.jobs.endUploadBatch();
    // Numbers that name no patch are dropped.
    rig.road.currentPresetNumberChanged (300);
    rig.road.currentPresetNumberChanged (-1);
    EXPECT_TRUE (rig.shell.events.isEmpty());
    EXPECT_TRUE (requestsReceived (rig.unit).isEmpty());
    EXPECT_EQ (rig.presets.getCurrentPatch(), rig.model.currentPatch);

    // The current patch again: asked for anew, no edit state dropped.
    const int current = rig.presets.getCurrentPatch();
    rig.road.currentPresetNumberChanged ((short)current);
    EXPECT_TRUE (heard.edits.isEmpty());
    ASSERT_TRUE (rig.runUntilPresetsLoaded (2));
    EXPECT_EQ (heard.edits, juce::Array<int> (0));

    // Another patch: its edits are dropped first, then it is asked for.
    heard.edits.clear();
    rig.presets.getPatch (250).setDataLoaded (true);
    rig.road.currentPresetNumberChanged (250);
    EXPECT_EQ (heard.edits, juce::Array<int> (0));
    EXPECT_EQ (rig.presets.getCurrentPatch(), 250);
    EXPECT_TRUE (rig.presets.getEditBuffer() == rig.presets.getPatch (250));
    ASSERT_TRUE (rig.runUntilPresetsLoaded (3));
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[250]);
    EXPECT_EQ (rig.shell.count ("closeOpenWindows"), 2);
    EXPECT_EQ (requestsReceived (rig.unit).joinIntoString (","),
               hexCode (CMD_PATCH_DATA) + " " + juce::String (current) + "," + hexCode (CMD_PATCH_DATA) + " 250");
}

TEST (ConnectionRoad, TheGlobalSettingsRequestWaitsForTheGateAndIsNotRepeated)
{
    RoadRig rig;
    rig.unit.onRequest (CMD_GLOBAL_DATA, [] (const SimFrame&) {});
    // Not ready yet: the gate stays shut.
    rig.unit.ignoreRequest (CMD_QUERY_READY);
    rig.unit.plugIn();
    rig.ticks (1);
    rig.unit.clearLog();

    ASSERT_FALSE (rig.manager.isCanSendUserMsg());
    rig.road.requestGlobalSettings();
    EXPECT_EQ (countSent (rig.unit, CMD_GLOBAL_DATA), 0);
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_RECEIVING);
    EXPECT_EQ (rig.engine.transmissionType(), TRANSMISSION_GLOBAL_SETTINGS);

    rig.manager.openSendGate();
    rig.road.requestGlobalSettings();
    rig.ticks (10);
    const auto frames = rig.unit.receivedFrames();
    ASSERT_EQ (countSent (rig.unit, CMD_GLOBAL_DATA), 1);
    for (const auto& f : frames)
    {
        if (f.frame.command == CMD_GLOBAL_DATA)
        {
            EXPECT_EQ (juce::String::toHexString (f.frame.bytes.data(), (int)f.frame.bytes.size(), 0).toUpperCase(),
                       "F021257F4B52025811030004000E00F7");
        }
    }
}

TEST (ConnectionRoad, DisconnectionCleansUpOnceEvenWhenItClosesThePortsItself)
{
    RoadRig rig;
    ASSERT_TRUE (rig.connect());
    rig.unitBulk.injectFault (BulkFault::stall, 1);
    rig.link.requests.requestPatchDownload (33);
    rig.ticks (1);
    rig.engine.setDeviceLocked (LockState::locked);
    rig.link.jobs.fetch().start ({});
    rig.shell.events.clear();

    // As the application's shutdown does, with the ports still open.
    rig.road.deviceDisconnected();
    EXPECT_EQ (rig.shell.events, juce::StringArray ("showDisconnected"));
    EXPECT_EQ (rig.manager.fsm().getCurrentState(), MIDIUSBFsm::FSM_BACKOFF);
    EXPECT_FALSE (rig.road.isConnected());
    EXPECT_EQ (rig.road.getDeviceMode(), -1);
    EXPECT_TRUE (rig.link.requests.quietNextPatchDownload());
    EXPECT_EQ (rig.engine.deviceLocked(), LockState::unlocked);
    EXPECT_FALSE (rig.link.jobs.fetch().active());
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);

    // Nothing of the dropped download lands while the ports stay closed,
    // not even its remaining packets handed to the engine directly.
    const auto before = rig.presets.getPatch (33);
    const int packets = rig.unitBulk.downloadPacketCount();
    ASSERT_GT (packets, 2);
    for (int n = 1; n < packets; ++n)
    {
        const auto frame = rig.unitBulk.packetFrame (n);
        rig.engine.messageReceived (juce::MidiMessage (frame.data(), (int)frame.size()));
    }
    rig.ticks (MIDIUSBFsm::backoffLimit - 2);
    EXPECT_TRUE (rig.presets.getPatch (33) == before);
    EXPECT_FALSE (rig.presets.getPatch (33).isDataLoaded());
    EXPECT_EQ (rig.shell.presetsLoaded, 1);
}

// Repeated frames from the unit (handshake, readiness, every reply and bulk
// packet, the ends of the downloads) neither fork the road nor end it twice.
TEST (ConnectionRoad, DuplicatedFramesTakeTheRoadOnce)
{
    for (std::uint32_t seed : {3u, 41u, 2026u})
    {
        SCOPED_TRACE (seed);
        RoadRig rig;
        rig.model.currentPatch = 45;
        rig.unit.setRandomFaults (seed, {0, 20});
        ASSERT_TRUE (rig.connect());
        rig.ticks (50);

        EXPECT_EQ (rig.shell.presetsLoaded, 1);
        EXPECT_EQ (rig.shell.count ("post requestGlobalSettings"), 1);
        EXPECT_EQ (countSent (rig.unit, CMD_GLOBAL_DATA), 1);
        EXPECT_EQ (countSent (rig.unit, CMD_PATCH_DATA), 1);
        EXPECT_EQ (rig.unitBulk.downloadsCompleted, 3);
        expectNamesMatch (rig.link.stores, rig.model);
        expectGlobalsMatch (rig.globals.getGlobalRecord(), rig.model);
        expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[45]);
    }
}
