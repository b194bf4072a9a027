/*
 * Checks how patch reports from the simulated unit are stored: live reports edit the edit buffer
 * and notify views, while replayed download reports fill the patch that was requested. PatchRig
 * starts connected with an empty frame log and event list. replay frames reports in the nibble
 * format and passes them through replayDownloadedFrame, so they are handled as download data, and
 * deliver processes the pending traffic. Further tests cover clamped patch numbers, a partial name
 * read and malformed reports that must change no record and raise no event. The last test sends
 * host edits to the unit and asks the values back.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/PatchExpectations.h"
#include "simunit/SimFrameCodec.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

using simunit::DataLinkRig;
using simunit::expectPatchMatches;
using simunit::UnitPatch;
using testsupport::EventRecorder;
using P = PatchRecord;

namespace
{
// Returns a field's stored integer as unsigned, so float fields compare bit for bit with the exact
// 32-bit pattern that was sent.
std::uint32_t bits (const PatchRecord& r, RecordEntry e) { return (std::uint32_t)r.get (e); }

struct PatchRig : DataLinkRig
{
    // Clearing after connecting drops the connection's frames and events, so each test counts only
    // its own.
    PatchRig()
    {
        connectQuietly();
        unit.clearLog();
        heard.events.clear();
    }
    // Records of a whole download, as the bulk transfer hands them over:
    // framed by the unit, dispatched as the download's, not as live reports.
    void replay (const std::vector<simunit::Report>& reports)
    {
        for (const auto& r : reports)
        {
            // Each report is framed as the unit would send it before it goes down the download
            // path.
            const auto bytes = simunit::SimFrameCodec::encode (simunit::formatNibble, r.code, r.payload);
            engine.replayDownloadedFrame (juce::MidiMessage (bytes.data(), (int)bytes.size()));
        }
    }
    testsupport::EventRecorder heard{engine};
};
} // namespace

TEST (PatchReports, ADownloadFillsThePatchThatWasAskedForWhateverBecomesCurrent)
{
    PatchRig rig;
    rig.presets.makeCurrent (3);
    const auto bufferBefore = rig.presets.getEditBuffer();
    // The download request reaches the unit for patch 7 alone.
    ASSERT_TRUE (rig.link.requests.requestPatchDownload (7));
    EXPECT_EQ (rig.modelUnit.patchDataRequests, std::vector<int>{7});
    // The user moves on while the patch arrives.
    rig.presets.makeCurrent (4);
    rig.replay (rig.model.patchReports (rig.model.patches[7]));
    rig.deliver();

    // The data lands in patch 7 though patch 4 is now current; patches 3 and 4 stay default and
    // the edit buffer equals the copy taken before.
    expectPatchMatches (rig.presets.getPatch (7), rig.model.patches[7]);
    EXPECT_EQ (rig.presets.getPatch (3), PatchRecord());
    EXPECT_EQ (rig.presets.getPatch (4), PatchRecord());
    EXPECT_EQ (rig.presets.getEditBuffer(), bufferBefore);
    // Only the routing of chain B is told during a transfer.
    EXPECT_EQ (rig.heard.events,
               juce::StringArray ({"progressTextChanged 0 [Getting patch data]", "chainRoutingChanged"}));
}

TEST (PatchReports, WithUnsavedEditsTheDownloadOfTheCurrentPatchGoesToTheEditBuffer)
{
    PatchRig rig;
    rig.presets.getPatch (7).setText (P::name, "Stored");
    rig.presets.makeCurrent (7);
    // An unsaved edit on the current patch sends its download to the edit buffer, leaving the
    // stored "Stored" copy as it was.
    rig.presets.setCurrentPatchEdited (true);
    const auto stored = rig.presets.getPatch (7);
    rig.link.requests.requestPatchDownload (7);
    rig.replay (rig.model.patchReports (rig.model.patches[7]));
    rig.deliver();

    expectPatchMatches (rig.presets.getEditBuffer(), rig.model.patches[7]);
    EXPECT_EQ (rig.presets.getPatch (7), stored);
}

TEST (PatchReports, LiveReportsEditTheBufferAndTellTheirViews)
{
    struct Case
    {
        simunit::Report report;
        std::vector<const char*> told;
    };
    // Cases run in order on one rig, so the checks after the loop see every report applied; an
    // empty told list means the report is stored without an event.
    const std::vector<Case> cases{
        {{CMD_PATCH_VOLUME, {0x00, 0x42}}, {"patchVolumeChanged"}},
        {{CMD_PATCH_TEMPO, {0x00, 0x78}}, {"patchTempoChanged"}},
        {{CMD_CHAIN_SPLIT_POSITION, {0x00, 0x02}}, {}},
        {{CMD_PATCH_3701, {0x00, 0x3B}}, {}},
        {{CMD_CONTROL_ASSIGN_MODULE, {0x00, 0x02, 0x00, 0x04}}, {"updateExpViewDataListener 01000200 2"}},
        {{CMD_CONTROL_ASSIGN_MODULE_TYPE, {0x00, 0x02, 0x00, 0x07}}, {}},
        {{CMD_CONTROL_ASSIGN_PARAM, {0x00, 0x01, 0x00, 0x09}}, {"updateExpViewDataListener 01000500 1"}},
        {{CMD_CONTROL_ASSIGN_SWITCH, {0x00, 0x00, 0xFF, 0xFF}}, {"updateExpViewDataListener 01000600 0"}},
        {{CMD_CTRL_EXP_TARGET_MODULE, {0x00, 0x03, 0x00, 0x05}}, {"updateExpViewDataListener 01001300 3"}},
        {{CMD_CTRL_EXP_TARGET_MIN, {0x00, 0x03, 0x3F, 0x00, 0x00, 0x00}}, {"updateExpViewDataListener 01001700 3"}},
        {{CMD_CTRL_EXP_TARGET_CURVE, {0x00, 0x01, 0x40, 0x00, 0x00, 0x00}}, {"updateExpViewDataListener 01001900 1"}},
        {{CMD_MODULE_ALGORITHM, {0x00, 0x03, 0x0A, 0x00, 0x01, 0x02}}, {"moduleAlgorithmChanged 3"}},
        // the same code again tells nobody
        {{CMD_MODULE_ALGORITHM, {0x00, 0x03, 0x0A, 0x00, 0x01, 0x02}}, {}},
        {{CMD_MODULE_PARAMETER, {0x00, 0x05, 0x00, 0x18, 0x3D, 0xCC, 0xCC, 0xCD}}, {"moduleParameterChanged 5 24"}},
        {{CMD_CHAIN_IO_0F01, {0x00, 0x00, 0x00, 0x00, 0x00, 0x02}}, {}},
        {{CMD_CHAIN_IO_0F01, {0x00, 0x01, 0x00, 0x00, 0x00, 0x01}}, {"chainRoutingChanged"}},
        {{CMD_CTRL_SWITCH_TARGETS, {0x00, 0x00}}, {"updateExpViewDataListener 02000500 0"}},
        {{simunit::code::patch2A00, {0x12, 0x34}}, {}},
        {{simunit::code::code01000700, {}}, {}},
    };
    PatchRig rig;
    for (const auto& c : cases)
    {
        rig.heard.events.clear();
        // Live reports go through the model unit and deliver, not replay, so they count as edits
        // of the current patch.
        rig.modelUnit.send (c.report);
        rig.deliver();
        juce::StringArray expected;
        for (auto* t : c.told)
            expected.add (t);
        // The hex code names the failing report.
        EXPECT_EQ (rig.heard.events, expected) << std::hex << c.report.code;
    }
    const auto& b = rig.presets.getEditBuffer();
    EXPECT_EQ (b.get (P::volume), 0x42);
    // The CMD_PATCH_3701 payload 0x00 0x3B gives 59.
    EXPECT_EQ (b.get (P::style), 59);
    EXPECT_EQ (b.get (P::controlAssignModule.at (2)), 4);
    // 0xFF 0xFF in the value half reads back as -1, so two-byte values are taken as signed.
    EXPECT_EQ (b.get (P::controlAssignSwitch.at (0)), -1);
    EXPECT_FLOAT_EQ (b.getFloat (P::ctrlExpTargetMin.at (3)), 0.5f);
    EXPECT_EQ (bits (b, P::moduleParams.at (5, 24)), 0x3DCCCCCDu);
    // The two CMD_CHAIN_IO_0F01 reports set chain 1 to 1 and chain 0 to 2; only the chain 1 report
    // raised an event.
    EXPECT_EQ (b.get (P::outputTarget.at (1)), 1);
    EXPECT_EQ (b.get (P::outputTarget.at (0)), 2);
    // No live report touches any of the 300 stored patches.
    for (int p = 0; p < 300; ++p)
        ASSERT_EQ (rig.presets.getPatch (p), PatchRecord()) << p;
}

TEST (PatchReports, AModuleParameterReportIsReadByItsLengthNotByTheTransferState)
{
    PatchRig rig;
    rig.presets.makeCurrent (5);
    // Patch 0 downloads while patch 5 is current.
    rig.link.requests.requestPatchDownload (0);
    auto& target = rig.presets.getPatch (0);
    // A live single-parameter change during a download is the current
    // patch's: it lands in the edit buffer, not in the patch downloading,
    // and the views hear it.
    rig.modelUnit.send ({CMD_MODULE_PARAMETER, {0x00, 0x02, 0x00, 0x07, 0x3F, 0x80, 0x00, 0x00}});
    rig.deliver();
    const auto& buffer = rig.presets.getEditBuffer();
    EXPECT_FLOAT_EQ (buffer.getFloat (P::moduleParams.at (2, 7)), 1.0f);
    // The live value lands only at module 2, parameter 7 of the edit buffer; patch 0, patch 5 and
    // the buffer's other 24 parameters stay zero.
    for (int p = 0; p < 25; ++p)
    {
        EXPECT_EQ (target.get (P::moduleParams.at (2, p)), 0) << p;
        EXPECT_EQ (rig.presets.getPatch (5).get (P::moduleParams.at (2, p)), 0) << p;
        if (p != 7)
        {
            EXPECT_EQ (buffer.get (P::moduleParams.at (2, p)), 0) << p;
        }
    }
    EXPECT_EQ (rig.heard.count ("moduleParameterChanged"), 1);

    // The block form keeps every bit of its 25 values.
    simunit::Report block{CMD_MODULE_PARAMETER, {}};
    // A block is a 16-bit module number, 11 here, followed by 25 32-bit values: 102 bytes against
    // the 8 of the single form.
    simunit::putU16 (block.payload, 11);
    for (int p = 0; p < 25; ++p)
        simunit::putU32 (block.payload, 0x3DCCCCCDu + (std::uint32_t)p);
    // Replayed as download data, so it goes to patch 0, the requested one.
    rig.replay ({block});
    rig.deliver();
    for (int p = 0; p < 25; ++p)
        EXPECT_EQ (bits (target, P::moduleParams.at (11, p)), 0x3DCCCCCDu + (std::uint32_t)p);
}

TEST (PatchReports, InputSourceComesAsSixteenOrThirtyTwoBits)
{
    PatchRig rig;
    // The payload length picks the width: four bytes give a 16-bit value read as signed, so 0xFFFF
    // becomes -1 and 0xFFFE becomes -2, while six bytes give a 32-bit value, here 0x00010005.
    rig.modelUnit.sendAll ({{CMD_CHAIN_IO_0D00, {0x00, 0x00, 0xFF, 0xFF}},
                            {CMD_CHAIN_IO_0D00, {0x00, 0x01, 0x00, 0x01, 0x00, 0x05}},
                            {CMD_CHAIN_IO_0F00, {0x00, 0x01, 0xFF, 0xFE}}});
    rig.deliver();
    EXPECT_EQ (rig.presets.getEditBuffer().get (P::inputSource.at (0)), -1);
    EXPECT_EQ (rig.presets.getEditBuffer().get (P::inputSource.at (1)), 0x00010005);
    EXPECT_EQ (rig.presets.getEditBuffer().get (P::outputTarget.at (1)), -2);
}

TEST (PatchReports, PatchNamesAreClampedIntoTheListAndFollowTheCurrentPatch)
{
    PatchRig rig;
    // Patch 12 is current, so its name report also reaches the edit buffer.
    rig.presets.makeCurrent (12);
    rig.modelUnit.sendAll ({
        {CMD_PATCH_NAME, {0x01, 0x2C, 'F', 'a', 'r', 0}},                     // 300 -> 299
        {CMD_PATCH_NAME, {0xFF, 0xFF, 'N', 'e', 'g', 0}},                     // -1 -> 0
        {CMD_PATCH_NAME, {0x00, 0x0C, 'C', 'l', 'e', 'a', 'n', 0, 'x', 'x'}}, // current
        {CMD_PATCH_NAME, {0x00, 0x05, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
    });
    rig.deliver();
    EXPECT_EQ (rig.presets.getPatch (299).getName(), "Far");
    EXPECT_EQ (rig.presets.getPatch (0).getName(), "Neg");
    // Expected bytes are "Clean" then zeros, so the "xx" after the terminator must not be kept in
    // either copy.
    const std::uint8_t clean[16] = {'C', 'l', 'e', 'a', 'n'};
    EXPECT_EQ (0, std::memcmp (rig.presets.getPatch (12).textBytes (P::name), clean, 16));
    EXPECT_EQ (0, std::memcmp (rig.presets.getEditBuffer().textBytes (P::name), clean, 16));
    // Sixteen characters fill the field with no terminator and are kept whole.
    EXPECT_EQ (rig.presets.getPatch (5).getName(), "ABCDEFGHIJKLMNOP");
    // One list event per name, carrying the clamped index.
    EXPECT_EQ (rig.heard.events, juce::StringArray ({"presetListItemChanged 0 299", "presetListItemChanged 0 0",
                                                     "presetListItemChanged 0 12", "presetListItemChanged 0 5"}));
}

TEST (PatchReports, APartialNameReadAsksPatchByPatchThenReadsTheStyles)
{
    PatchRig rig;
    // Starts a read of the names of patches 5, 9 and 12 only.
    ASSERT_TRUE (rig.link.patchReports.startPartialNameRead ({5, 9, 12}));
    rig.deliver();

    std::vector<int> names;
    for (const auto& r : rig.unit.receivedFrames())
        if (r.frame.command == CMD_PATCH_NAME)
            names.push_back ((r.frame.payload[2] << 4) | r.frame.payload[3]);
    EXPECT_EQ (names, (std::vector<int>{5, 9, 12}));
    // After the names every one of the 300 styles is asked for, and no IR names.
    EXPECT_EQ (rig.unit.countReceived (CMD_PATCH_STYLE), 300);
    EXPECT_EQ (rig.unit.countReceived (CMD_IR_NAME), 0);
    for (int p : {5, 9, 12})
        EXPECT_EQ (rig.presets.getPatch (p).getName(), "Patch " + juce::String (p));
    // Patches outside the list keep an empty name.
    EXPECT_EQ (rig.presets.getPatch (6).getName(), "");
    EXPECT_EQ (rig.presets.getPatch (299).get (P::style), rig.model.patches[299].style);

    const auto& e = rig.heard.events;
    // Progress counts up through 1 and 2 of 3 but never reports 3 of 3; the read finishes with
    // transferFinished.
    EXPECT_LT (e.indexOf ("transferProgress 1 3"), e.indexOf ("transferProgress 2 3"));
    EXPECT_FALSE (e.contains ("transferProgress 3 3"));
    EXPECT_EQ (e[e.size() - 1], "transferFinished");
    // At the end the job list is empty, the engine idle and the unit's screen unlocked.
    EXPECT_TRUE (rig.link.jobs.partialRead().isEmpty());
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    EXPECT_FALSE (rig.unit.screenLocked);
}

TEST (PatchReports, HostileReportsLeaveEveryRecordUnchanged)
{
    PatchRig rig;
    // The edit buffer's chain 0 selects input source 7 and output target 3,
    // which have no blocks.
    rig.modelUnit.sendAll (
        {{CMD_CHAIN_IO_0D00, {0x00, 0x00, 0x00, 0x07}}, {CMD_CHAIN_IO_0F01, {0x00, 0x00, 0x00, 0x00, 0x00, 0x03}}});
    rig.deliver();
    // Drops the setup's events so the final check covers only the malformed reports.
    rig.heard.events.clear();
    // Gives stored patch 0, the patch requested in the loop below, routing values of its own
    // before the snapshot.
    rig.presets.getPatch (0).set (P::inputSource.at (0), -1);
    rig.presets.getPatch (0).set (P::outputTarget.at (0), 3);
    // Snapshots of the edit buffer and all 300 patches that every report below is checked against.
    const auto buffer = rig.presets.getEditBuffer();
    std::vector<PatchRecord> stored;
    for (int p = 0; p < 300; ++p)
        stored.push_back (rig.presets.getPatch (p));

    // Builds a payload from the given head bytes followed by `values` copies of one 32-bit
    // pattern, so the head and the count can be varied separately.
    auto block = [] (std::initializer_list<std::uint8_t> head, int values)
    {
        simunit::ByteVector payload (head);
        for (int v = 0; v < values; ++v)
            simunit::putU32 (payload, 0x41200000);
        return payload;
    };
    // Each entry is malformed for its code: payloads shorter than the form needs, indices past
    // their tables such as parameter 0x19 = 25 where parameters run 0 to 24, and blocks whose
    // value count differs from the one accepted, like 24 where module blocks take 25.
    const std::vector<simunit::Report> hostile{
        {CMD_PATCH_VOLUME, {0x01}},
        {CMD_CONTROL_ASSIGN_MODULE, {0x00, 0x03, 0x00, 0x01}},
        {CMD_CONTROL_ASSIGN_PARAM, {0xFF, 0xFF, 0x00, 0x01}},
        {CMD_CONTROL_ASSIGN_ALGORITHM, {0x00, 0x01, 0x00, 0x01}},
        {CMD_MODULE_SELECT, {0x00, 0x0C, 0x00, 0x01}},
        {CMD_MODULE_SWITCH, {0x7F, 0xFF, 0x00, 0x01}},
        {CMD_MODULE_ALGORITHM, {0x00, 0x0C, 0x0A, 0x00, 0x00, 0x01}},
        {CMD_MODULE_PARAMETER, {0x00, 0x00, 0x00, 0x19, 0x3F, 0x80, 0x00, 0x00}},
        {CMD_MODULE_PARAMETER, {0x00, 0x0C, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}},
        {CMD_MODULE_PARAMETER, {0x00, 0x01, 0x00, 0x01, 0x3F, 0x80}},
        {CMD_MODULE_PARAMETER, block ({0x00, 0x0C}, 25)},
        {CMD_CHAIN_IO_0D00, {0x00, 0x02, 0x00, 0x01}},
        {CMD_CHAIN_IO_0D00, {0x00, 0x01, 0x00, 0x01, 0x00}},
        {CMD_CHAIN_IO_0F00, {0x00, 0x02, 0x00, 0x01}},
        {CMD_CHAIN_IO_0F01, {0x00, 0x02, 0x00, 0x00, 0x00, 0x01}},
        {simunit::code::splitParameter, {0x00, 0x19, 0x3F, 0x80, 0x00, 0x00}},
        {simunit::code::mixerParameter, {0x00, 0x19, 0x3F, 0x80, 0x00, 0x00}},
        {CMD_CTRL_EXP_TARGET_MODULE, {0x00, 0x04, 0x00, 0x01}},
        {CMD_CTRL_EXP_TARGET_MAX, {0x00, 0x04, 0x3F, 0x80, 0x00, 0x00}},
        {CMD_CTRL_EXP_TARGET_CURVE, {0x00, 0x01, 0x3F, 0x80}},
        {CMD_CTRL_SWITCH_TARGETS, block ({0x00, 0x0D}, 7)},
        {CMD_CTRL_SWITCH_TARGETS, block ({0x00, 0x0C}, 5)},
        {CMD_PATCH_INPUT_PARAMS, block ({0x00, 0x00}, 25)},
        {CMD_PATCH_INPUT_PARAMS, block ({0x00, 0x02}, 25)},
        {CMD_PATCH_OUTPUT_PARAMS, block ({0x00, 0x00}, 25)},
        {CMD_PATCH_OUTPUT_PARAMS, block ({0x00, 0x01}, 24)},
        {CMD_PATCH_SPLIT_PARAMS, block ({}, 24)},
        {CMD_PATCH_MIXER_PARAMS, block ({0x00}, 24)},
        {CMD_CHAIN_ORDER, simunit::ByteVector (22, 0x00)},
        {CMD_PATCH_AUTHOR, simunit::ByteVector (19, 'a')},
        {CMD_PATCH_NOTE, simunit::ByteVector (49, 'n')},
        {CMD_PATCH_NAME, {0x00, 0x05, 'S', 'h', 'o', 'r', 't'}},
        {CMD_PATCH_NAME, {0x00}},
    };
    // Each report is tried once with no transfer running and once with a patch-data download in
    // progress.
    for (bool downloading : {false, true})
    {
        rig.engine.setTransmissionStateValue (downloading ? TRANSMISSION_RECEIVING : TRANSMISSION_IDLE,
                                              downloading ? TRANSMISSION_PATCH_DATA : TRANSMISSION_NONE);
        // Patch 0 is the requested patch in both passes.
        rig.presets.setRequestedPatch (0);
        for (const auto& r : hostile)
        {
            rig.modelUnit.send (r);
            rig.deliver();
            // ASSERT stops at the first report that changes anything and names its code.
            ASSERT_EQ (rig.presets.getEditBuffer(), buffer) << std::hex << r.code;
            for (int p = 0; p < 300; ++p)
                ASSERT_EQ (rig.presets.getPatch (p), stored[(size_t)p]) << std::hex << r.code << " patch " << p;
        }
    }
    // No malformed report may raise any event either.
    EXPECT_TRUE (rig.heard.events.isEmpty()) << rig.heard.events.joinIntoString (", ");
}

// The host's patch volume and routing choices land in the unit's edit
// buffer; asked back, the unit reports what it holds and the host stores it.
TEST (PatchReports, VolumeAndRoutingEditsReachTheUnitAndComeBackWhenAskedFor)
{
    PatchRig rig;
    // Host commands go to the simulated unit, which applies them to its model's edit buffer and
    // marks it edited.
    rig.engine.send (PatchCommands::volume (77));
    rig.engine.send (PatchCommands::inputSource (1, 5));
    rig.engine.send (PatchCommands::outputTarget (0, 2));
    rig.deliver();
    EXPECT_EQ (rig.model.editBuffer.volume, 77);
    EXPECT_EQ (rig.model.editBuffer.inputSource[1], 5u);
    EXPECT_EQ (rig.model.editBuffer.outputTarget[0], 2u);
    EXPECT_TRUE (rig.model.editBufferEdited);

    // Changed on the model side only, so the values asked back can only come from the unit's
    // replies.
    rig.model.editBuffer.inputSource[0] = 3;
    rig.model.editBuffer.outputTarget[1] = 1;
    rig.engine.send (PatchCommands::askInputSource (0));
    rig.engine.send (PatchCommands::askOutputTarget (1));
    rig.deliver();
    EXPECT_EQ (rig.presets.getEditBuffer().get (P::inputSource.at (0)), 3);
    EXPECT_EQ (rig.presets.getEditBuffer().get (P::outputTarget.at (1)), 1);
    // The unit met no frame it could not handle.
    EXPECT_TRUE (rig.unit.failures().empty());
}
