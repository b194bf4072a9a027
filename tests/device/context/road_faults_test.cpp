#include "patches/model/PresetFile.h"
#include "simunit/PatchExpectations.h"
#include "simunit/RoadRig.h"
#include "simunit/StoreExpectations.h"

#include <gtest/gtest.h>

// The connection road where one frame goes missing or the unit goes away at
// a bad moment: each case ends in a report or a whole reconnection.

using namespace simunit;

namespace
{
struct Heard : MIDIListener
{
    explicit Heard (MIDIMSGProcess& e) : engine (e) { engine.addListener (this); }
    ~Heard() override { engine.removeListener (this); }
    void requestGivenUp (int command) override { givenUp.add (command); }
    MIDIMSGProcess& engine;
    juce::Array<int> givenUp;
};

bool isCode (const juce::MidiMessage& m, CommandCode code)
{
    const auto* d = m.getRawData();
    const int n = m.getRawDataSize();
    return SysEx::hasHeader (d, n) && n >= SysEx::minimumFrameSize && SysEx::commandOf (d, n) == code;
}

// The patches the host asked the unit to download, in order.
std::vector<int> patchDownloadsAsked (const SimulatedUnit& unit)
{
    std::vector<int> out;
    for (const auto& r : unit.receivedFrames())
        if (r.frame.format == formatRaw && r.frame.command == CMD_PATCH_DATA && r.frame.payload.size() == 4)
        {
            int index = 0;
            for (auto b : r.frame.payload)
                index = (index << 4) | b;
            out.push_back (index);
        }
    return out;
}

// Drops the first `count` frames of `code` the unit sends.
void dropFromUnit (RoadRig& rig, CommandCode code, int count)
{
    auto left = std::make_shared<int> (count);
    rig.faults.mayTouch = [code, left] (const juce::MidiMessage& m, bool towardHost)
    { return towardHost && isCode (m, code) && (*left)-- > 0; };
    rig.faults.setFaults (1, {100}, {});
}
} // namespace

TEST (RoadFaults, ALostReadinessAnswerIsAskedForAgainAndANeverAnsweredOneIsGivenUp)
{
    {
        RoadRig rig;
        Heard heard (rig.engine);
        dropFromUnit (rig, CMD_QUERY_READY, 1);
        ASSERT_TRUE (rig.connect());
        EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_READY), 2);
        EXPECT_TRUE (heard.givenUp.isEmpty());
    }
    {
        // A spoiled answer (a mode other than 0 or 1; it has no checked
        // checksum) counts as none: asked again.
        RoadRig rig;
        Heard heard (rig.engine);
        int answers = 0;
        rig.unit.onRequest (CMD_QUERY_READY,
                            [&] (const SimFrame&)
                            {
                                const std::uint8_t mode = answers++ == 0 ? 7 : 1;
                                rig.unit.send (formatNibble, CMD_QUERY_READY, {0x00, mode});
                            });
        ASSERT_TRUE (rig.connect());
        EXPECT_EQ (answers, 2);
        EXPECT_TRUE (heard.givenUp.isEmpty());
    }
    {
        RoadRig rig;
        Heard heard (rig.engine);
        rig.unit.ignoreRequest (CMD_QUERY_READY);
        rig.unit.plugIn();
        rig.ticks (30);
        EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_READY), 1 + MIDIMSGProcess::requestRetryLimit);
        EXPECT_EQ (heard.givenUp, juce::Array<int> ((int)CMD_QUERY_READY));
    }
}

TEST (RoadFaults, ALostGlobalSettingsAnswerIsGivenUpWithoutARepeat)
{
    RoadRig rig;
    Heard heard (rig.engine);
    rig.unit.onRequest (CMD_GLOBAL_DATA, [] (const SimFrame&) {});
    rig.unit.plugIn();
    rig.ticks (100);
    EXPECT_EQ (rig.unit.countReceived (CMD_GLOBAL_DATA), 1);
    EXPECT_EQ (heard.givenUp, juce::Array<int> ((int)CMD_GLOBAL_DATA));
}

TEST (RoadFaults, AReplugWithinOneScanIsADisconnectionAndAWholeReconnection)
{
    RoadRig rig;
    rig.model.currentPatch = 31;
    ASSERT_TRUE (rig.connect());
    rig.model.currentPatch = 32;
    rig.unit.unplug();
    rig.unit.plugIn(); // before the next scan
    ASSERT_TRUE (rig.runUntilPresetsLoaded (2, 200));
    EXPECT_EQ (rig.shell.count ("showDisconnected"), 1);
    EXPECT_EQ (rig.shell.count ("showConnectedScreen"), 2);
    expectNamesMatch (rig.link.stores, rig.model);
    expectGlobalsMatch (rig.globals.getGlobalRecord(), rig.model);
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[32]);
}

TEST (RoadFaults, NothingIsGivenUpForAUnitThatHasGone)
{
    // The commands a whole connection asks, in order of first use.
    std::vector<std::uint32_t> asked;
    {
        RoadRig rig;
        ASSERT_TRUE (rig.connect());
        for (const auto& r : rig.unit.receivedFrames())
            if (std::find (asked.begin(), asked.end(), r.frame.command) == asked.end())
                asked.push_back (r.frame.command);
    }
    // Unplugged while each of them waits for an answer the unit never gives.
    std::vector<std::uint32_t> unpluggedWhileWaiting;
    for (const auto command : asked)
    {
        SCOPED_TRACE (juce::String::toHexString ((int)command));
        RoadRig rig;
        Heard heard (rig.engine);
        rig.unit.ignoreRequest (command);
        rig.unit.plugIn();
        const auto waiting = [&rig, command]
        {
            return rig.engine.lastRequestCommand() == command &&
                   (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND) ||
                    rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_DOWNLOAD));
        };
        for (int ms = 0; ms < 4000 && !waiting(); ms += 10)
            rig.clock.advance (10);
        if (!waiting())
            continue; // not a request the host waits on
        unpluggedWhileWaiting.push_back (command);
        rig.unit.unplug();
        rig.ticks (30);
        EXPECT_TRUE (heard.givenUp.isEmpty());
        EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));
        EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_DOWNLOAD));
    }
    // The readiness query is repeated until answered; the read-out's own
    // steps move on by their answers and leave no resend behind.
    EXPECT_NE (std::find (unpluggedWhileWaiting.begin(), unpluggedWhileWaiting.end(), (std::uint32_t)CMD_QUERY_READY),
               unpluggedWhileWaiting.end());
}

namespace
{
juce::MemoryBlock importBody (int target, int volume)
{
    PatchRecord patch;
    patch.set (PatchRecord::volume, volume);
    patch.setText (PatchRecord::name, "Imported");
    return PresetFile::fromPatch (patch, target).makeUploadBody (target);
}
} // namespace

TEST (RoadFaults, AGivenUpUploadEndsItsBatchAtOnce)
{
    RoadRig rig;
    rig.model.currentPatch = 4;
    ASSERT_TRUE (rig.connect());
    Heard heard (rig.engine);
    auto& jobs = rig.link.jobs;
    jobs.import().start ({20, 21}, {juce::File ("/a.prst"), juce::File ("/b.prst")});
    jobs.beginUploadBatch();
    rig.unitBulk.injectFault (BulkFault::stall, 0);
    rig.link.bulk.startPatchUpload (importBody (20, 300), 20);
    rig.ticks (30);
    ASSERT_EQ (heard.givenUp.size(), 1);
    EXPECT_FALSE (jobs.uploadBatchActive());
    EXPECT_TRUE (jobs.import().files().isEmpty());
    // The target is read back: the mirror shows what the unit holds.
    EXPECT_EQ (patchDownloadsAsked (rig.unit).back(), 20);

    // The unit's current-patch reports are heard again at once.
    rig.modelUnit.send ({CMD_QUERY_CURRENT_PATCH, {0x00, 40}});
    rig.ticks (20);
    EXPECT_EQ (patchDownloadsAsked (rig.unit).back(), 40);
    EXPECT_EQ (rig.presets.getCurrentPatch(), 40);
    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[40]);
}

TEST (RoadFaults, AnUploadWhoseEndIsLostIsReportedAndReadBack)
{
    RoadRig rig;
    rig.model.currentPatch = 4;
    ASSERT_TRUE (rig.connect());
    storeUploadsInModel (rig.unitBulk, rig.model);
    Heard heard (rig.engine);
    dropFromUnit (rig, CMD_BULK_END, 1);
    rig.link.bulk.startPatchUpload (importBody (77, 345), 77);
    rig.ticks (40);

    ASSERT_EQ (rig.unitBulk.uploads.size(), 1u); // the unit holds it
    EXPECT_EQ (heard.givenUp, juce::Array<int> ((int)CMD_BULK_PACKET_HOST));
    EXPECT_EQ (patchDownloadsAsked (rig.unit).back(), 77);
    EXPECT_EQ (rig.model.patches[77].volume, 345);
    expectPatchMatches (rig.presets.getPatch (77), rig.model.patches[77]);
    EXPECT_TRUE (rig.presets.getPatch (77).isDataLoaded());
}
