/*
 * Checks that GlobalEQEdits turns value writes, switch changes, handle drags and a reset into the
 * frames a connected simulated unit receives. It also checks what then lands in the unit's model
 * and in the host's global record. Each test builds a fresh rig and calls deliver() before it
 * reads frames, the model or the record.
 */
#include "settings/model/GlobalEQEdits.h"
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

namespace
{
struct EditsRig : simunit::DataLinkRig
{
    // Clearing the log after connecting leaves frames() listing only the frames the edits cause.
    EditsRig()
    {
        connectQuietly();
        unit.clearLog();
    }
    // Each line is the command in upper-case hex, " raw:" for raw-format frames, then the payload
    // bytes if there are any.
    juce::StringArray frames() const
    {
        juce::StringArray out;
        for (const auto& r : unit.receivedFrames())
            out.add (testsupport::hexCode (r.frame.command).toUpperCase() +
                     (r.frame.format == simunit::formatRaw ? " raw:" : ":") +
                     (r.frame.payload.empty() ? "" : " " + testsupport::hexBytes (r.frame.payload, " ")));
        return out;
    }
    // The edits write to the same global record the rig's globals hold, so the tests can read its
    // results there.
    GlobalEQEdits edits{engine, globals.getGlobalRecord()};
};
} // namespace

// The EQ frame's payload is a two-byte index then the float's four bytes. For example, index 10 is
// 00 0A and -3.0f is C0 40 00 00, while 28 with 20000 Hz gives 00 1C 46 9C 40 00. Index 31
// produces no frame. The switch is written to the record at once, but the EQ values are not.
TEST (GlobalEQEdits, ValuesAndTheSwitchReachTheUnitsModel)
{
    EditsRig rig;
    rig.edits.sendValue (10, -3.0f);
    rig.edits.sendValue (28, 20000.0f);
    rig.edits.sendValue (31, 1.0f);
    rig.edits.setSwitch (true);
    rig.deliver();
    EXPECT_EQ (rig.frames(),
               juce::StringArray ({"01000000: 00 0A C0 40 00 00", "01000000: 00 1C 46 9C 40 00", "00001700: 00 01"}));
    EXPECT_EQ (rig.model.eqWords[10], simunit::floatBits (-3.0f));
    EXPECT_EQ (rig.model.eqWords[28], simunit::floatBits (20000.0f));
    EXPECT_EQ (rig.model.globalValues.at (simunit::code::eqSwitch), 1);
    EXPECT_EQ (rig.globals.getGlobalRecord().get (GlobalRecord::globalEQSwitch), 1);
    // The EQ words wait for the unit's reports.
    EXPECT_EQ (rig.globals.getGlobalRecord().getFloat (GlobalRecord::globalEQParam.at (10)), 0.0f);

    rig.unit.clearLog();
    rig.edits.setSwitch (false);
    rig.deliver();
    EXPECT_EQ (rig.frames(), juce::StringArray ({"00001700: 00 00"}));
    EXPECT_EQ (rig.model.globalValues.at (simunit::code::eqSwitch), 0);
    EXPECT_EQ (rig.globals.getGlobalRecord().get (GlobalRecord::globalEQSwitch), 0);
}

// Band 1 at y = 38 is 0 dB, sent as parameter 6, before its frequency of about 993 Hz as parameter
// 4. Band 7 is a cut band, so it sends only parameter 28 at 20000 Hz. Band 8 sends nothing.
TEST (GlobalEQEdits, AHandleDragSendsTheGainFirstThenTheFrequency)
{
    EditsRig rig;
    const EQPlotGeometry g (1.0f);
    rig.edits.sendDrag (1, GlobalEQEdits::dragOf (1, 277, 38, g));
    rig.edits.sendDrag (7, GlobalEQEdits::dragOf (7, 490, 0, g));
    rig.edits.sendDrag (8, GlobalEQEdits::dragOf (2, 10, 10, g));
    rig.deliver();
    const auto f = GlobalEQEdits::dragOf (1, 277, 38, g).freq;
    const auto frames = rig.frames();
    ASSERT_EQ (frames.size(), 3);
    EXPECT_EQ (frames[0], "01000000: 00 06 00 00 00 00");
    EXPECT_TRUE (frames[1].startsWith ("01000000: 00 04 44 78")) << frames[1]; // about 993 Hz
    EXPECT_EQ (frames[2], "01000000: 00 1C 46 9C 40 00");
    EXPECT_EQ (rig.model.eqWords[4], simunit::floatBits (f));
}

// The log holds 33 frames: the 00004600 request without payload, 31 raw EQ frames, and a raw
// 00001700 frame. Afterwards each record field matches the unit's default word bit for bit, and
// the switch matches the unit's default switch.
TEST (GlobalEQEdits, AResetBringsTheUnitsDefaultsIntoTheRecord)
{
    EditsRig rig;
    rig.edits.reset();
    rig.deliver();
    const auto frames = rig.frames();
    ASSERT_EQ (frames.size(), 1 + 31 + 1);
    EXPECT_EQ (frames[0], "00004600:");
    EXPECT_EQ (frames[1], "01000000 raw: 00 00 00 00");
    EXPECT_EQ (frames[32], "00001700 raw:");
    const auto defaults = simunit::UnitModel::defaultEQWords();
    const auto& record = rig.globals.getGlobalRecord();
    for (int p = 0; p < 31; ++p)
        EXPECT_EQ ((std::uint32_t)record.get (GlobalRecord::globalEQParam.at (p)), defaults[(size_t)p]) << p;
    EXPECT_EQ (record.get (GlobalRecord::globalEQSwitch), simunit::UnitModel::defaultEQSwitch);
}
