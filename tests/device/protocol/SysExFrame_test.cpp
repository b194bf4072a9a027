/*
 * Checks the SysEx frame builders byte for byte against expected hex, and checks that the
 * manager's senders hold nibble frames behind a send gate. Each built frame is also fed to the
 * rig's separate decoder, so the builder's layout and checksums must agree with it. FrameView's
 * readers are checked to give zero for any nibble outside the payload. The sender tests use a
 * DeviceLinkRig whose unit ignores the ready query, so the gate opens only when openSendGate is
 * called directly.
 */
#include "device/protocol/SysExFrame.h"
#include "simunit/DeviceLinkRig.h"
#include "support/Hex.h"

#include <gtest/gtest.h>

namespace
{
// Hex of the whole raw message, from F0 through F7.
juce::String hexOf (const juce::MidiMessage& m)
{
    return testsupport::hexBytes (m.getRawData(), (size_t)m.getRawDataSize());
}
juce::String hexOf (const simunit::ByteVector& bytes) { return testsupport::hexBytes (bytes); }

struct FrameCase
{
    const char* what;
    juce::MidiMessage frame;
    const char* expected;
};
} // namespace

TEST (SysExFrame, WorkedFramesComeOutByteForByte)
{
    SysEx::Bytes lock{0, 1};
    SysEx::Bytes lockWithInner = lock;
    // appendInnerChecksum extends the buffer in place: {0, 1} becomes four bytes, which the
    // transfer case's longer frame carries.
    SysEx::appendInnerChecksum (lockWithInner);

    SysEx::Bytes assign;
    SysEx::appendU16 (assign, 2);
    SysEx::appendU16 (assign, 4);
    SysEx::Bytes targetMin;
    SysEx::appendU16 (targetMin, 3);
    SysEx::appendF32 (targetMin, 0.5f);
    SysEx::Bytes level;
    // A negative value is written as its 16-bit two's complement: -61 is 0xFFC3, seen as nibbles
    // 0F 0F 0C 03 in the expected frame.
    SysEx::appendU16 (level, -61);
    SysEx::Bytes irName;
    SysEx::appendU16 (irName, 31);
    SysEx::appendText (irName, "Room1", textWidthIRName);
    // Three 0xFF bytes sum to 765, past 255, so this case checks that the checksums wrap.
    SysEx::Bytes wrap (std::vector<juce::uint8> (3, 0xFF).data(), 3);

    const FrameCase cases[] = {
        {"handshake", SysEx::buildRawFrame (CMD_HANDSHAKE, {}, 0), "F021257F4B52025811000038000101F7"},
        {"screen lock", SysEx::buildNibbleFrame (CMD_SCREEN_LOCK, lock), "F021257F4B5202581200004800000000010207F7"},
        {"screen lock during a transfer", SysEx::buildNibbleFrame (CMD_SCREEN_LOCK, lockWithInner),
         "F021257F4B52025812000048000000000100000003020EF7"},
        {"control assignment 2 to module 4", SysEx::buildNibbleFrame (CMD_CONTROL_ASSIGN_MODULE, assign),
         "F021257F4B520258120100020000000002000000040E0BF7"},
        {"CTRL/EXP target 3 minimum 0.5", SysEx::buildNibbleFrame (CMD_CTRL_EXP_TARGET_MIN, targetMin),
         "F021257F4B520258120100170000000003030F0000000000000103F7"},
        {"level -61 dB", SysEx::buildNibbleFrame (CMD_GLOBAL_LEVEL_1, level),
         "F021257F4B52025812000008000F0F0C030103F7"},
        {"IR request for slot 30", SysEx::buildRawFrame (CMD_IR_NAME, SysEx::idx4 (30), 4),
         "F021257F4B52025811020017000000010E0005F7"},
        {"raw length past the array pads zeros", SysEx::buildRawFrame (CMD_PATCH_DATA, {1, 2}, 4),
         "F021257F4B5202581103000300010200000E06F7"},
        {"raw length below zero is empty", SysEx::buildRawFrame (CMD_GLOBAL_DATA, {1, 2}, -3),
         "F021257F4B52025811030004000E00F7"},
        {"checksums wrap modulo 256", SysEx::buildNibbleFrame (CMD_PATCH_VOLUME, wrap),
         "F021257F4B52025812000025000F0F0F0F0F0F050FF7"},
    };

    // Expected strings are uppercase hex with no separators, as hexBytes produces them.
    for (const auto& c : cases)
        EXPECT_EQ (hexOf (c.frame), c.expected) << c.what;

    // The independent decoder agrees with every frame, checksum included.
    for (const auto& c : cases)
        EXPECT_TRUE (simunit::SimFrameCodec::decode (c.frame.getRawData(), c.frame.getRawDataSize()).has_value())
            << c.what;

    EXPECT_EQ (lockWithInner.size(), 4);
    EXPECT_EQ (irName.size(), 34);
    // The handshake frame's expected hex has 32 digits, so it is 16 bytes.
    EXPECT_EQ (SysEx::buildRawFrame (CMD_HANDSHAKE, {}, 0).getRawDataSize(), 16);
}

TEST (SysExFrame, InnerChecksumOfNothingIsZero)
{
    SysEx::Bytes empty;
    SysEx::appendInnerChecksum (empty);
    EXPECT_EQ (empty, (SysEx::Bytes{0, 0}));
}

TEST (SysExFrame, ReadersNeverReachPastThePayload)
{
    const auto frame = SysEx::buildNibbleFrame (CMD_PATCH_VOLUME, {0x12, 0x34});
    // The third argument ends the payload three bytes before the frame's end, F7 included, so
    // reads past the two payload bytes fall outside it.
    SysEx::FrameView view{frame.getRawData(), frame.getRawDataSize(), frame.getRawDataSize() - 3};
    EXPECT_EQ (view.command(), CMD_PATCH_VOLUME);
    EXPECT_EQ (view.u16At (0), 0x1234);
    EXPECT_EQ (view.u32At (0), 0x12340000u); // nibbles 4..7 lie past the payload
    // A negative index also reads as zero rather than touching bytes before the payload.
    EXPECT_EQ (view.byteAt (-2), 0);
    EXPECT_EQ (view.s16At (0), 0x1234);
}

//==============================================================================
TEST (MIDIManagerSenders, GateHoldsNibbleFramesUntilTheUnitIsReady)
{
    simunit::DeviceLinkRig rig;
    rig.unit.ignoreRequest (CMD_QUERY_READY); // never ready: the gate stays shut
    rig.unit.plugIn();
    rig.ticks (1);
    ASSERT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 1);

    SysEx::Bytes lock{0, 1};
    // With the gate shut, this nibble frame never reaches the unit.
    rig.manager.sendSysEx (CMD_SCREEN_LOCK, lock);
    // Raw frames bypass the gate, which is why the unit counts this query.
    rig.manager.sendRawSysEx (CMD_QUERY_READY, {}, 0);
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 0);
    EXPECT_EQ (rig.unit.countReceived (CMD_QUERY_READY), 2); // the shell's query and ours

    rig.manager.openSendGate();
    rig.manager.sendSysEx (CMD_SCREEN_LOCK, lock);
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 1);
    EXPECT_TRUE (rig.unit.screenLocked);
}

TEST (MIDIManagerSenders, InnerChecksumIsAddedWhileATransferRunsEvenWhenTheGateIsShut)
{
    simunit::DeviceLinkRig rig;
    // The unit never reports ready: the gate stays shut.
    rig.unit.ignoreRequest (CMD_QUERY_READY);
    rig.connect();
    ASSERT_FALSE (rig.manager.isCanSendUserMsg());
    rig.unit.clearLog();

    // While receiving, sendSysEx appends the inner checksum to the caller's bytes even though the
    // shut gate sends nothing.
    rig.engine.setTransmissionStateValue (TRANSMISSION_RECEIVING);
    SysEx::Bytes empty;
    rig.manager.sendSysEx (CMD_SCREEN_LOCK, empty);
    EXPECT_EQ (empty, (SysEx::Bytes{0, 0}));
    EXPECT_TRUE (rig.unit.receivedFrames().empty());

    rig.manager.openSendGate();
    SysEx::Bytes lock{0, 1};
    rig.manager.sendSysEx (CMD_SCREEN_LOCK, lock);
    // The caller's buffer keeps the appended checksum, so reusing it would add the checksum again.
    EXPECT_EQ (lock, (SysEx::Bytes{0, 1, 0, 3}));
    const auto frames = rig.unit.receivedFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (hexOf (frames[0].frame.bytes), "F021257F4B52025812000048000000000100000003020EF7");
}
