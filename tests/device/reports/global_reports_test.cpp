/*
 * Feeds global setting reports from the simulated unit into the host and checks where each value
 * lands in the raw global record and which listener call it causes. GlobalRig connects, then
 * clears the unit's log of received frames and the event recorder, so each test sees only its own
 * traffic. int16At and word32At read the record's bytes at an offset in native byte order, the
 * same way the tests write expected values with memcpy. Besides single settings, the tests cover
 * indexed tables, the EQ read chain, the settings snapshot, device information, the current patch,
 * and reports that come before the handshake or are too short.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/UnitCodes.h"

#include <gtest/gtest.h>

using simunit::DataLinkRig;
using simunit::FrameFault;
using testsupport::EventRecorder;

namespace
{
// Reads two bytes as a signed value, so a stored -61 comes back negative.
std::int16_t int16At (const GlobalRecord& g, int offset)
{
    std::int16_t v;
    std::memcpy (&v, g.data() + offset, 2);
    return v;
}

std::uint32_t word32At (const GlobalRecord& g, int offset)
{
    std::uint32_t v;
    std::memcpy (&v, g.data() + offset, 4);
    return v;
}

struct GlobalRig : DataLinkRig
{
    GlobalRig()
    {
        connectQuietly();
        unit.clearLog();
        heard.events.clear();
    }
    testsupport::EventRecorder heard{engine};
};
} // namespace

TEST (GlobalReports, EverySettingLandsAtItsOffsetAndTellsItsListener)
{
    struct Case
    {
        std::uint32_t code;
        int offset;
        const char* told; // nullptr: nobody
    };
    const Case cases[] = {
        {0x00000100, 614, "globalGeneralSettingValueChanged"},
        {0x00000101, 616, "globalGeneralSettingValueChanged"},
        {0x00000200, 618, "globalGeneralSettingValueChanged"},
        {0x00000500, 620, "globalGeneralSettingValueChanged"},
        {0x00000600, 622, "globalGeneralSettingValueChanged"},
        {0x00000700, 624, "globalGeneralSettingValueChanged"},
        {0x00000800, 626, "globalGeneralSettingValueChanged"},
        {0x00000801, 628, "globalGeneralSettingValueChanged"},
        {0x00000802, 630, "globalGeneralSettingValueChanged"},
        {0x00000803, 632, "globalGeneralSettingValueChanged"},
        {0x00000900, 634, "globalGeneralSettingValueChanged"},
        {0x00000A00, 636, "globalGeneralSettingValueChanged"},
        {0x00000B00, 638, "globalGeneralSettingValueChanged"},
        {0x00000C00, 640, "globalGeneralSettingValueChanged"},
        {0x00000D00, 642, "globalGeneralSettingValueChanged"},
        {0x00001300, 658, "globalGeneralSettingValueChanged"},
        {0x00005700, 944, "globalGeneralSettingValueChanged"},
        {0x00001600, 674, "MIDIValueChanged"},
        {0x00003D00, 660, "MIDIValueChanged"},
        {0x00003E00, 662, "MIDIValueChanged"},
        {0x00003F00, 664, "MIDIValueChanged"},
        {0x00004000, 666, "MIDIValueChanged"},
        {0x00004100, 668, "MIDIValueChanged"},
        {0x00004200, 670, "MIDIValueChanged"},
        {0x00004300, 672, "MIDIValueChanged"},
        {0x00001700, 816, "globalEQSwitchChanged"},
        {0x00000F00, 648, nullptr},
        {0x00001100, 654, nullptr},
        {0x00001200, 656, nullptr},
        {0x00001800, 818, nullptr},
        {0x00001900, 820, nullptr},
        {0x00001A00, 822, nullptr},
        {0x00001B00, 824, nullptr},
        {0x00001C00, 832, nullptr},
        {0x00001D00, 834, nullptr},
        {0x00001E00, 838, nullptr},
        {0x00001F00, 840, nullptr},
        {0x00002000, 842, nullptr},
        {0x00002100, 844, nullptr},
        {0x00002200, 846, nullptr},
    };
    GlobalRig rig;
    // Ties the table to the model's list of single codes, so a code added there without a case
    // here fails.
    ASSERT_EQ (std::size (cases), simunit::UnitModel::singleGlobalCodes().size());
    for (const auto& c : cases)
    {
        rig.heard.events.clear();
        const auto before = rig.globals.getGlobalRecord();
        rig.modelUnit.sendGlobalSetting (c.code);
        rig.deliver();

        // The model's value for the code is expected at exactly its offset, with every other byte
        // of the record unchanged.
        const auto value = rig.model.globalValues.at (c.code);
        EXPECT_EQ (int16At (rig.globals.getGlobalRecord(), c.offset), value) << std::hex << c.code;
        auto expected = before;
        std::memcpy (expected.data() + c.offset, &value, 2);
        EXPECT_EQ (rig.globals.getGlobalRecord(), expected) << "only its field changes: " << std::hex << c.code;
        // Codes with no listener must produce no event at all.
        if (c.told == nullptr)
        {
            EXPECT_TRUE (rig.heard.events.isEmpty()) << std::hex << c.code;
        }
        else
        {
            // The event text is the listener name, the code as hex, and the value, e.g.
            // "globalGeneralSettingValueChanged 00000802 -61".
            EXPECT_EQ (rig.heard.events, juce::StringArray (juce::String (c.told) + " " +
                                                            testsupport::hexCode ((std::uint32_t) (int)c.code) + " " +
                                                            juce::String (value)));
        }
    }
}

TEST (GlobalReports, SignedLevelsAreStoredAndToldAsSigned)
{
    GlobalRig rig;
    // The bytes FF C3 form 0xFFC3, which read as a signed 16-bit value is -61; it must be stored
    // and told as -61, not 65475.
    rig.modelUnit.send ({CMD_GLOBAL_LEVEL_3, {0xFF, 0xC3}});
    rig.deliver();
    EXPECT_EQ (int16At (rig.globals.getGlobalRecord(), 630), -61);
    EXPECT_EQ (rig.globals.getGlobalRecord().get (GlobalRecord::level3), -61);
    EXPECT_EQ (rig.heard.events, juce::StringArray ("globalGeneralSettingValueChanged 00000802 -61"));
}

TEST (GlobalReports, IndexedSettingsLandAtTheirEntriesAndRefuseOthers)
{
    struct Case
    {
        std::uint32_t code;
        int base, entries;
        bool told;
    };
    const Case cases[] = {
        {0x01002300, 644, 2, true},  {0x01002400, 650, 2, true},   {0x01001A00, 848, 3, false},
        {0x01001B00, 854, 3, false}, {0x01001C00, 860, 2, false},  {0x01001D00, 864, 3, false},
        {0x01001E00, 870, 3, false}, {0x01001F00, 876, 34, false},
    };
    GlobalRig rig;
    for (const auto& c : cases)
    {
        rig.heard.events.clear();
        // Every entry is sent before a single deliver, then read back at base + 2 * i.
        for (int i = 0; i < c.entries; ++i)
            rig.modelUnit.sendGlobalTableEntry (c.code, i);
        rig.deliver();
        const auto& table = rig.model.globalTables.at (c.code);
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ (int16At (rig.globals.getGlobalRecord(), c.base + 2 * i), table[(size_t)i]) << std::hex << c.code;
        EXPECT_EQ (rig.heard.events.size(), c.told ? c.entries : 0);
        if (c.told)
        {
            // the index is not passed on
            EXPECT_EQ (rig.heard.events[1], "globalGeneralSettingValueChanged " +
                                                testsupport::hexCode ((std::uint32_t) (int)c.code) + " " +
                                                juce::String (table[1]));
        }

        // One past the last entry would land on the next field.
        rig.heard.events.clear();
        const auto before = rig.globals.getGlobalRecord();
        // The index equals the entry count. For 0x01002300 at base 644 that is 2, which would
        // write offset 648, the field of code 0x00000F00. The record must stay the same and
        // nothing may be told.
        rig.modelUnit.send ({c.code, {0x00, (std::uint8_t)c.entries, 0x12, 0x34}});
        rig.deliver();
        EXPECT_EQ (rig.globals.getGlobalRecord(), before) << std::hex << c.code;
        EXPECT_TRUE (rig.heard.events.isEmpty());
    }
}

TEST (GlobalReports, TheEQReadChainRunsFromResetToSwitch)
{
    GlobalRig rig;
    // A reset from the unit starts the chain: the host asks for values 0 to 30, then for the
    // switch.
    rig.modelUnit.send ({simunit::code::globalEqReset, {}});
    rig.deliver();

    // Requests 0..30 in order, then the switch.
    const auto frames = rig.unit.receivedFrames();
    ASSERT_EQ (frames.size(), 32u);
    for (int p = 0; p <= 30; ++p)
    {
        EXPECT_EQ (frames[(size_t)p].frame.command, CMD_GLOBAL_EQ_VALUE);
        // The index is sent as four nibbles, high first; 30 is sent as 0, 0, 1, 14.
        EXPECT_EQ (frames[(size_t)p].frame.payload,
                   (simunit::ByteVector{(std::uint8_t) (p >> 12), (std::uint8_t) ((p >> 8) & 15),
                                        (std::uint8_t) ((p >> 4) & 15), (std::uint8_t) (p & 15)}));
        // Value p lands at 676 + 4p, so the 31 values fill offsets 676 to 799.
        EXPECT_EQ (word32At (rig.globals.getGlobalRecord(), 676 + 4 * p), rig.model.eqWords[(size_t)p]);
    }
    EXPECT_EQ (frames[31].frame.command, CMD_GLOBAL_EQ_SWITCH);
    EXPECT_TRUE (frames[31].frame.payload.empty());
    EXPECT_EQ (int16At (rig.globals.getGlobalRecord(), 816), rig.model.globalValues.at (CMD_GLOBAL_EQ_SWITCH));
    EXPECT_EQ (rig.heard.count ("globalEQValueChanged"), 31);
    // 31 value events plus one more event.
    EXPECT_EQ (rig.heard.events.size(), 32);
    EXPECT_TRUE (rig.heard.events.contains (
        "globalEQValueChanged 29 " +
        juce::String (rig.globals.getGlobalRecord().getFloat (GlobalRecord::globalEQParam.at (29)))));
    // -1 shows no EQ request is pending once the switch has arrived.
    EXPECT_EQ (rig.link.globalReports.getPendingEQRequest(), -1);
    // Nothing of the chain is registered for resending.
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));
}

TEST (GlobalReports, RepeatedOrUnaskedEQValuesDoNotForkTheChain)
{
    GlobalRig rig;
    // Duplicated replies must not lead to a second request for the same index; the counts must
    // stay at 31 value requests and 1 switch request.
    rig.unit.scheduleFaults ({FrameFault::none, FrameFault::duplicate, FrameFault::none, FrameFault::duplicate});
    rig.modelUnit.send ({simunit::code::globalEqReset, {}});
    rig.deliver();
    EXPECT_EQ (rig.unit.countReceived (CMD_GLOBAL_EQ_VALUE), 31);
    EXPECT_EQ (rig.unit.countReceived (CMD_GLOBAL_EQ_SWITCH), 1);

    // A value changed on the unit is stored and shown, and asks for nothing.
    rig.unit.clearLog();
    rig.modelUnit.sendEQValue (12);
    rig.deliver();
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
    // Index 31 would fall on the settings snapshot's tail.
    const auto before = rig.globals.getGlobalRecord();
    // Index 31 would land at 676 + 124 = 800, where the snapshot's tail starts, so the record must
    // stay the same.
    rig.modelUnit.send ({CMD_GLOBAL_EQ_VALUE, {0x00, 0x1F, 0x3F, 0x80, 0x00, 0x00}});
    rig.deliver();
    EXPECT_EQ (rig.globals.getGlobalRecord(), before);
}

TEST (GlobalReports, TheSettingsSnapshotIsStoredAndOpensTheSettingsOnlyWhenIdle)
{
    // The snapshot is stored in both states; only the globalSettingsLoaded event depends on the
    // engine being idle.
    for (bool idle : {true, false})
    {
        GlobalRig rig;
        if (!idle)
            rig.engine.setTransmissionStateValue (TRANSMISSION_RECEIVING);
        rig.modelUnit.sendSettingsBlock();
        rig.deliver();
        for (int k = 0; k < 31; ++k)
            EXPECT_EQ (word32At (rig.globals.getGlobalRecord(), 676 + 4 * k), rig.model.eqWords[(size_t)k]);
        // The four tail words land at offsets 800 to 815, just before the EQ switch at 816.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (word32At (rig.globals.getGlobalRecord(), 800 + 4 * k), rig.model.blockTail[(size_t)k]);
        EXPECT_EQ (rig.heard.events, idle ? juce::StringArray ("globalSettingsLoaded") : juce::StringArray());
    }
}

TEST (GlobalReports, DeviceInformationGivesTheFirmwareText)
{
    struct Case
    {
        simunit::ByteVector bytes;
        const char* text;
    };
    // Byte 0 is skipped, and the text starts at byte 1 and ends at the first 0 or F7, as the "1"
    // case shows.
    const Case cases[] = {
        {{0x00, 0x31, 0x2E, 0x32, 0x2E, 0x33, 0, 0, 0, 0, 0, 0}, "1.2.3"},
        {{0x00, 0x31, 0xF7, 0x32, 0x2E, 0x33, 0, 0, 0, 0, 0, 0}, "1"},
        {{0x41, 0x31, 0x2E, 0x32, 0x2E, 0x33, 0, 0, 0, 0, 0, 0}, "1.2.3"},
        {{0x41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    GlobalRig rig;
    for (const auto& c : cases)
    {
        rig.modelUnit.send ({CMD_DEVICE_INFO_TEXT, c.bytes});
        rig.deliver();
        EXPECT_EQ (rig.presets.getFirmwareVersion(), c.text);
        // All 12 bytes are also copied to the start of the global record.
        EXPECT_EQ (0, std::memcmp (rig.globals.getGlobalRecord().data(), c.bytes.data(), 12));
    }
    // Eleven bytes are not a device information report.
    rig.modelUnit.send ({CMD_DEVICE_INFO_TEXT, {0, '9', '.', '9', 0, 0, 0, 0, 0, 0, 0}});
    rig.deliver();
    EXPECT_EQ (rig.presets.getFirmwareVersion(), "");
}

TEST (GlobalReports, TheUnitsCurrentPatchIsFollowedOnlyWhenIdle)
{
    {
        GlobalRig rig;
        // While receiving, the current patch is only stored at offset 12: the preset store's
        // current patch stays 0 and nothing is told.
        rig.engine.setTransmissionStateValue (TRANSMISSION_RECEIVING);
        rig.modelUnit.sendCurrentPatch (5);
        rig.deliver();
        EXPECT_EQ (int16At (rig.globals.getGlobalRecord(), 12), 5);
        EXPECT_EQ (rig.presets.getCurrentPatch(), 0);
        EXPECT_TRUE (rig.heard.events.isEmpty());
    }
    {
        GlobalRig rig;
        // A patch that is already loaded is made current from the store and copied into the edit
        // buffer, and no data is requested.
        rig.presets.getPatch (5).setText (PatchRecord::name, "Loaded");
        rig.presets.getPatch (5).setDataLoaded (true);
        rig.modelUnit.sendCurrentPatch (5);
        rig.deliver();
        EXPECT_EQ (rig.presets.getCurrentPatch(), 5);
        EXPECT_EQ (rig.presets.getEditBuffer().getName(), "Loaded");
        EXPECT_EQ (rig.heard.events, juce::StringArray ("currentPresetUpdated"));
        EXPECT_TRUE (rig.modelUnit.patchDataRequests.empty());
    }
    {
        GlobalRig rig;
        // A patch that is not loaded is made current and then requested: a patch data request
        // carrying 5 as four nibbles, the resend timer running, and 5 recorded as the requested
        // patch.
        rig.modelUnit.sendCurrentPatch (5);
        rig.deliver();
        EXPECT_EQ (rig.presets.getCurrentPatch(), 5);
        EXPECT_EQ (rig.modelUnit.patchDataRequests, std::vector<int>{5});
        EXPECT_EQ (rig.engine.lastRequestCommand(), CMD_PATCH_DATA);
        EXPECT_EQ (rig.engine.lastRequestPayload(), SysEx::Bytes ({0, 0, 0, 5}));
        EXPECT_TRUE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));
        EXPECT_EQ (rig.engine.transmissionType(), TRANSMISSION_PATCH_DATA);
        EXPECT_EQ (rig.presets.getRequestedPatch(), 5);
    }
    {
        // A number that names no patch changes nothing.
        GlobalRig rig;
        const auto before = rig.globals.getGlobalRecord();
        rig.modelUnit.sendCurrentPatch (300);
        rig.deliver();
        EXPECT_EQ (rig.globals.getGlobalRecord(), before);
        EXPECT_EQ (rig.presets.getCurrentPatch(), 0);
        EXPECT_TRUE (rig.modelUnit.patchDataRequests.empty());
    }
}

TEST (GlobalReports, NothingCountsBeforeTheHandshakeOrWhenShort)
{
    GlobalRig rig;
    const auto before = rig.globals.getGlobalRecord();
    // Reports that arrive before the handshake is answered are ignored.
    rig.engine.setHandshakeState (HandshakeState::waiting);
    rig.modelUnit.sendGlobalSetting (CMD_MIDI_CHANNEL_2);
    rig.deliver();
    EXPECT_EQ (rig.globals.getGlobalRecord(), before);
    rig.engine.setHandshakeState (HandshakeState::answered);

    // Each payload here is shorter than its report needs. None may change the record, tell a
    // listener or send a frame back to the unit.
    const std::vector<simunit::Report> shortOnes{
        {CMD_MIDI_CHANNEL_2, {0x01}},
        {CMD_GLOBAL_FS1_FUNCTION, {0x00, 0x01}},
        {CMD_GLOBAL_EQ_VALUE, {0x00, 0x01, 0x3F, 0x80}},
        {CMD_GLOBAL_BLOCK, simunit::ByteVector (139, 0x11)},
        {CMD_CURRENT_PATCH, {0x05}},
        {CMD_GLOBAL_EQ_SWITCH, {}},
    };
    rig.modelUnit.sendAll (shortOnes);
    rig.deliver();
    EXPECT_EQ (rig.globals.getGlobalRecord(), before);
    EXPECT_TRUE (rig.heard.events.isEmpty());
    EXPECT_TRUE (rig.unit.receivedFrames().empty());
}
