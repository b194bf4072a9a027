/*
 * Tests of the message engine alone, each on a fresh rig whose engine is fed raw bytes or driven
 * through a simulated unit. Incoming bytes end as a handler call, a listener event or nothing,
 * depending on the frame's shape and checksum and on the handshake and lock state. Handler calls
 * are logged by HandledLog and listener events by EventRecorder, and posted work runs only when
 * the test clock runs its pending tasks. Further tests cover what handlers see of a frame, the
 * order of listener walks while listeners come and go, connection events, handshake modes and
 * posted repeats.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/DeviceLinkRig.h"
#include "support/EngineTestAccess.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

using simunit::ByteVector;
using simunit::DeviceLinkRig;
using simunit::SimFrameCodec;
using testsupport::EventRecorder;

namespace
{
juce::MidiMessage messageOf (const ByteVector& bytes) { return juce::MidiMessage (bytes.data(), (int)bytes.size()); }

ByteVector nibbleFrame (std::uint32_t command, const ByteVector& payload)
{
    return SimFrameCodec::encode (simunit::formatNibble, command, payload);
}

// Flips the low bit of the byte before the closing F7, so the frame keeps its shape but its
// checksum no longer matches.
ByteVector withBadChecksum (ByteVector bytes)
{
    bytes[bytes.size() - 2] ^= 0x01;
    return bytes;
}

// Writes down which test handler saw which frame.
struct HandledLog
{
    // Two gates are covered: save and factory reset are handled whatever the handshake state,
    // while the volume command is handled only once the handshake is answered.
    void plugInto (MIDIMSGProcess& engine)
    {
        engine.setCommandHandler ({CMD_SAVE_PATCH, CMD_FACTORY_RESET}, MIDIMSGProcess::HandlerGate::always,
                                  [this] (const MIDIMSGProcess::ReceivedFrame& f) { add ("single", f); });
        engine.setCommandHandler ({CMD_PATCH_VOLUME}, MIDIMSGProcess::HandlerGate::afterHandshake,
                                  [this] (const MIDIMSGProcess::ReceivedFrame& f) { add ("patch", f); });
    }

    // Writes group, command in hex and the first 16-bit payload value, e.g. a save with payload
    // {0, 5} gives "single 4400 5".
    void add (const char* group, const MIDIMSGProcess::ReceivedFrame& f)
    {
        lines.add (juce::String (group) + " " + juce::String::toHexString ((int)f.frame.command()) + " " +
                   juce::String (f.frame.u16At (0)));
    }

    juce::StringArray lines;
};
} // namespace

TEST (MIDIMSGProcess, IncomingMessagesAreDroppedOrHandedOnByTheirKind)
{
    struct Case
    {
        const char* what;
        ByteVector bytes;
        bool handshakeDone;
        bool locked;
        // The "firmware" marker is expanded before comparing, so "firmware" means the event line
        // "firmwareMessageReceived 5".
        const char* expected; // handler line, "firmware", or "" for dropped
    };
    const auto save5 = nibbleFrame (CMD_SAVE_PATCH, {0, 5});
    auto tooShort = SimFrameCodec::encodeWire (simunit::formatNibble, CMD_SAVE_PATCH, {});
    // Dropping one inner byte keeps the F0 and F7 ends, so only the size check can reject it.
    tooShort.erase (tooShort.begin() + 12); // 15 bytes, still F0 .. F7

    // Factory reset is the only handled command that still passes while locked. A handshake answer
    // with a bad checksum still raises deviceStateChanged, and one that arrives while locked is
    // dropped. The 0x13 format frame carries {0, 0, 0, 5} and yields 5 as the nibble frame {0, 5}
    // does.
    const Case cases[] = {
        {"a good frame", save5, false, false, "single 4400 5"},
        {"a bad checksum", withBadChecksum (save5), true, false, ""},
        {"the host's own RAW echo", SimFrameCodec::encode (simunit::formatRaw, CMD_SAVE_PATCH, {0, 5}), true, false,
         ""},
        {"an unknown format byte passes", SimFrameCodec::encodeWire (0x13, CMD_SAVE_PATCH, {0, 0, 0, 5}), true, false,
         "single 4400 5"},
        {"too short", tooShort, true, false, ""},
        {"header only", {0xF0, 0x21, 0x25, 0x7F, 0x4B, 0x52, 0x02, 0x58, 0x12, 0xF7}, true, false, ""},
        {"foreign SysEx", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7}, true, false, ""},
        {"a note", {0x90, 0x40, 0x7F}, true, false, ""},
        {"timing clock", {0xF8}, true, false, ""},
        {"a code without a handler", nibbleFrame (0x7F7F7F7F, {0, 5}), true, false, ""},
        {"a group frame before the handshake", nibbleFrame (CMD_PATCH_VOLUME, {0, 7}), false, false, ""},
        {"a group frame after the handshake", nibbleFrame (CMD_PATCH_VOLUME, {0, 7}), true, false, "patch 2500 7"},
        {"firmware message", {0xF0, 0x7E, 0x5A, 0x01, 0xF7}, false, false, "firmware"},
        {"firmware message while locked", {0xF0, 0x7E, 0x5A, 0x01, 0xF7}, true, true, "firmware"},
        {"any frame while locked", save5, true, true, ""},
        {"factory reset while locked", nibbleFrame (CMD_FACTORY_RESET, {0, 1}), true, true, "single 4e00 1"},
        {"factory reset with a bad checksum", withBadChecksum (nibbleFrame (CMD_FACTORY_RESET, {0, 1})), true, true,
         ""},
        {"handshake answer with a bad checksum", withBadChecksum (nibbleFrame (CMD_HANDSHAKE, {0, 1})), false, false,
         "deviceStateChanged 1"},
        {"handshake answer while locked", nibbleFrame (CMD_HANDSHAKE, {0, 1}), false, true, ""},
    };

    for (const auto& c : cases)
    {
        // A new rig for each case, so no handshake, lock or listener state carries over between
        // cases.
        DeviceLinkRig rig;
        testsupport::EventRecorder heard (rig.engine);
        HandledLog handled;
        handled.plugInto (rig.engine);
        // The gates are set directly here instead of through a real handshake.
        rig.engine.setHandshakeState (c.handshakeDone ? HandshakeState::answered : HandshakeState::waiting);
        rig.engine.setDeviceLocked (c.locked ? LockState::locked : LockState::unlocked);

        rig.engine.messageReceived (messageOf (c.bytes));
        // Handler lines come first and listener events after them, the order the expected strings
        // use.
        juce::StringArray outcome = handled.lines;
        outcome.addArray (heard.events);
        EXPECT_EQ (outcome.joinIntoString (","),
                   juce::String (c.expected).replace ("firmware", "firmwareMessageReceived 5"))
            << c.what;
    }
}

// A save frame with a two-byte payload shows the size, payload size and out-of-range reads a
// handler gets.
TEST (MIDIMSGProcess, HandlersReadTheStrippedFrameAndNeverPastIt)
{
    DeviceLinkRig rig;
    int size = 0, payload = 0;
    juce::uint32 wide = 1;
    rig.engine.setCommandHandler ({CMD_SAVE_PATCH}, MIDIMSGProcess::HandlerGate::always,
                                  [&] (const MIDIMSGProcess::ReceivedFrame& f)
                                  {
                                      size = f.frame.size;
                                      payload = f.frame.payloadSize();
                                      wide = f.frame.u32At (0); // wants 8 nibbles, 4 are there
                                      EXPECT_EQ (f.frame.bytes[f.frame.size - 1], 0xF7);
                                  });
    const auto frame = nibbleFrame (CMD_SAVE_PATCH, {0x12, 0x34});
    rig.engine.sysExSendDeal (messageOf (frame));
    // The frame a handler gets is two bytes shorter than the one sent, yet still ends in F7, as
    // checked inside the handler.
    EXPECT_EQ (size, (int)frame.size() - 2);
    // The two payload bytes count as four nibbles.
    EXPECT_EQ (payload, 4);
    // The four missing nibbles read as zero, so 0x1234 lands in the high half.
    EXPECT_EQ (wide, 0x12340000u);
}

// Each walk starts from the last registered listener. The checks below cover listeners that remove
// themselves, remove others or add new ones during a walk.
TEST (MIDIMSGProcess, ListenerWalksGoFromTheLastRegisteredToTheFirst)
{
    DeviceLinkRig rig;
    juce::StringArray calls;
    struct Named : public MIDIListener
    {
        Named (juce::String n, juce::StringArray& c) : name (n), calls (c) {}
        void presetWillChange() override
        {
            calls.add (name);
            if (onCall)
                onCall();
        }
        juce::String name;
        juce::StringArray& calls;
        std::function<void()> onCall;
    };
    Named a ("A", calls), b ("B", calls), c ("C", calls), d ("D", calls);
    auto walk = [&]
    {
        calls.clear();
        EngineTestAccess::raise<&MIDIListener::presetWillChange> (rig.engine);
        return calls.joinIntoString ("");
    };
    auto registerAll = [&]
    {
        for (auto* l : {&a, &b, &c})
            rig.engine.addListener (l);
    };
    // The shell is removed so that only the test's own listeners are recorded.
    rig.engine.removeListener (&rig.shell);

    registerAll();
    EXPECT_EQ (walk(), "CBA");

    b.onCall = [&] { rig.engine.removeListener (&b); }; // itself
    // B has already been called when it removes itself, so this walk is unchanged and only the
    // next one skips it.
    EXPECT_EQ (walk(), "CBA");
    EXPECT_EQ (walk(), "CA");
    b.onCall = nullptr;
    rig.engine.addListener (&b);
    // Re-adding B puts it last in registration order, so it is now called first.
    EXPECT_EQ (walk(), "BCA");

    c.onCall = [&] { rig.engine.removeListener (&a); }; // another, below it
    // A sits below C in the walk, and removing it mid-walk means this walk never reaches it.
    EXPECT_EQ (walk(), "BC");
    c.onCall = [&] { rig.engine.addListener (&d); }; // added during a walk: not called by it
    EXPECT_EQ (walk(), "BC");
    EXPECT_EQ (walk(), "DBC");
    c.onCall = [&] { rig.engine.removeListener (&d); }; // removed above: no second call of anyone
    EXPECT_EQ (walk(), "DBC");
    EXPECT_EQ (walk(), "BC");

    for (auto* l : {&a, &b, &c, &d})
        rig.engine.removeListener (l);
    EXPECT_EQ (walk(), "");
}

// An unknown event value is ignored. Closing only stops the handshake timer, and portsClosed
// resets transmission, handshake, upload bytes and timer and raises both events. Mode, lock and
// the fetch list are left as they were.
TEST (MIDIMSGProcess, ConnectionEventsResetWhatTheyOwn)
{
    simunit::DataLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    rig.engine.setTransmissionStateValue (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA);
    rig.engine.setHandshakeState (HandshakeState::answered);
    rig.engine.setDeviceMode (1);
    rig.engine.setDeviceLocked (LockState::locked);
    rig.link.bulk.setUploadBytes (juce::MemoryBlock (1, true));
    rig.link.jobs.fetch().start ({3});
    rig.engine.startTimer (MIDIMSGProcess::TIMER_HANDSHAKE, 200);

    // Value 5 matches no event the engine knows, so nothing may change.
    rig.engine.connectionEvent ((ConnectionEvent)5); // no event of ours
    rig.engine.connectionEvent (ConnectionEvent::closing);
    EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::answered);
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_RECEIVING);
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_HANDSHAKE));

    rig.engine.startTimer (MIDIMSGProcess::TIMER_HANDSHAKE, 200);
    rig.engine.connectionEvent (ConnectionEvent::portsClosed);
    EXPECT_EQ (heard.events, juce::StringArray ({"connectionClosing", "deviceDisconnected"}));
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    EXPECT_EQ (rig.engine.transmissionType(), TRANSMISSION_NONE);
    EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::waiting);
    EXPECT_TRUE (rig.link.bulk.getUploadBytes().isEmpty());
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_HANDSHAKE));
    // Left for the listeners to clear.
    EXPECT_EQ (rig.engine.deviceMode(), 1);
    EXPECT_EQ (rig.engine.deviceLocked(), LockState::locked);
    EXPECT_EQ (rig.link.jobs.fetch().patches().size(), 1);
}

TEST (MIDIMSGProcess, HandshakeModesDecideWhoHearsAndWhetherReadinessCounts)
{
    // Mode 1 is the normal mode, mode 0 the other valid one and mode 2 a spoiled answer.
    for (const int mode : {1, 0, 2})
    {
        DeviceLinkRig rig;
        rig.unit.mode = mode;
        testsupport::EventRecorder heard (rig.engine);
        rig.unit.plugIn();
        rig.ticks (1);
        if (mode != 1) // the shell only queries readiness in normal mode
            rig.unit.send (simunit::formatNibble, CMD_QUERY_READY, {0, 1});
        rig.ticks (3);

        // A mode other than 0 or 1 is a spoiled answer: asked again.
        if (mode == 2)
        {
            EXPECT_GT (rig.unit.countReceived (CMD_HANDSHAKE), 1);
            EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::waiting);
            // The handshake answer was rejected, so the mode keeps its unset value of -1.
            EXPECT_EQ (rig.engine.deviceMode(), -1);
        }
        else
        {
            EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 1) << mode;
            EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::answered);
            EXPECT_EQ (rig.engine.deviceMode(), mode);
        }
        EXPECT_EQ (heard.count ("deviceStateChanged"), mode == 2 ? 0 : 1) << mode;
        EXPECT_EQ (heard.count ("deviceReady"), mode == 2 ? 0 : 1) << mode;
    }
}

TEST (MIDIMSGProcess, ReadinessBeforeAnyHandshakeAnswerIsDropped)
{
    DeviceLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    rig.engine.messageReceived (messageOf (nibbleFrame (CMD_QUERY_READY, {0, 1})));
    // Pending posts are run too, so a dropped readiness answer can't surface later as a posted
    // event.
    rig.clock.runPending();
    EXPECT_TRUE (heard.events.isEmpty());
}

TEST (MIDIMSGProcess, PostedEventsDieWithTheEngine)
{
    ManualScheduler clock;
    simunit::SimulatedUnit unit (clock);
    MIDIManager manager (unit, clock);
    {
        MIDIMSGProcess engine (manager);
        engine.setHandshakeState (HandshakeState::answered);
        engine.setDeviceMode (1);
        engine.sysExSendDeal (messageOf (nibbleFrame (CMD_QUERY_READY, {})));
    }
    EXPECT_EQ (clock.runPending(), 1); // ran, found no engine, did nothing
}

// One posted call carries every repeat, yet stops as separate posts would
// once a listener resets the engine.
TEST (MIDIMSGProcess, RepeatedEventsArePostedOnceAndStopAtAReset)
{
    // One post carries every repeat; zero or negative counts post nothing, and a reset from a
    // listener stops the rest. For example, 5 repeats with a reset after the second are heard
    // twice.
    DeviceLinkRig rig;
    struct Resetter : EventRecorder
    {
        using EventRecorder::EventRecorder;
        // Counts each call and resets the engine on call number resetAfter. Since the count is
        // already 1 at the first check, a resetAfter of 0 never resets.
        void presetListItemChanged (PresetListChange change, short index) override
        {
            EventRecorder::presetListItemChanged (change, index);
            if (++heard == resetAfter)
                engine.reset();
        }
        int heard = 0, resetAfter = 0;
    };
    struct Case
    {
        int times, resetAfter, expected;
    };
    for (const auto& c : {Case{5, 0, 5}, Case{0, 0, 0}, Case{-3, 0, 0}, Case{5, 2, 2}})
    {
        // A fresh recorder for each case on the same rig, so counts start at zero while the engine
        // carries on from the last case.
        Resetter heard (rig.engine);
        heard.resetAfter = c.resetAfter;
        EngineTestAccess::raiseRepeatedly<&MIDIListener::presetListItemChanged> (
            rig.engine, c.times, PresetListChange::patchesMoved, (short)0);
        EXPECT_EQ (heard.count ("presetListItemChanged"), 0) << "posted, not heard at once";
        // The clock reports how many pending tasks it ran: one for any positive count, none
        // otherwise.
        EXPECT_EQ (rig.clock.runPending(), c.times > 0 ? 1 : 0);
        EXPECT_EQ (heard.count ("presetListItemChanged"), c.expected) << c.times << " after " << c.resetAfter;
    }
}
