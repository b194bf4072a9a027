/*
 * Drives the host's USB MIDI state machine against a simulated unit through a DeviceLinkRig, whose
 * manual clock moves in ticks of MIDIManager::tickIntervalMs, and checks the states it passes
 * through, the handshakes the unit receives and the connection events the engine reports. Each
 * test builds its own rig, so nothing carries over between tests. Faults are set up before the
 * ticks that should meet them: on the unit (dropped frames, failed port opens, renamed, foreign or
 * ignored ports) or on the rig's hostward path. Events are also fired at the machine directly,
 * including from inside a delivery.
 */
#include "simunit/DeviceLinkRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

using simunit::DeviceLinkRig;
using simunit::FrameFault;
using testsupport::EventRecorder;

namespace
{
// Tick length shared with the manager, so expected send times can be written as tick counts, such
// as lossSeenAt + 27 * tickMs after a loss.
constexpr int tickMs = MIDIManager::tickIntervalMs;

// Sees what the state machine hands to the engine; may act during a delivery.
struct MessageTap : public MIDIMessageListener
{
    // Counts before running onMessage, so the count already includes the message being delivered
    // when the callback fires an event at the machine.
    void messageReceived (const juce::MidiMessage&) override
    {
        ++messages;
        if (onMessage)
            onMessage();
    }
    // Keeps each connection event as its integer code, in arrival order; the tests expect code 1
    // after a close with the ports shut and code 2 after a close fired while busy.
    void connectionEvent (ConnectionEvent event) override { codes.add ((int)event); }

    int messages = 0;
    juce::Array<int> codes;
    // Empty unless a test sets it; only the close-while-busy test does.
    std::function<void()> onMessage;
};
} // namespace

TEST (MIDIUSBFsm, ATickOpensBothPortsAndTheHandshakeRepeatsUntilAnswered)
{
    DeviceLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    // The first two handshake answers are lost, so the machine must repeat the handshake until the
    // third one gets through.
    rig.unit.scheduleFaults ({FrameFault::drop, FrameFault::drop});
    rig.unit.plugIn();

    // One tick finds the plugged-in unit's ports and opens them, sending the first handshake.
    rig.ticks (1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_OPENED);
    rig.ticks (10);

    // Sent on opening, then by the 200 ms handshake timer until the third answer got through.
    EXPECT_EQ (rig.unit.receiveTimes (CMD_HANDSHAKE), (std::vector<juce::int64>{200, 400, 600}));
    // The engine hears a single device state change, however many handshakes it took to get an
    // answer.
    EXPECT_EQ (heard.count ("deviceStateChanged"), 1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
    EXPECT_TRUE (rig.manager.isCanSendUserMsg());
    EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::answered);
}

TEST (MIDIUSBFsm, UnpluggingTellsDisconnectedAndThePortsReopenOnTheTwentySeventhTick)
{
    DeviceLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);
    // Forgets the first connection's handshakes, so only those of the reconnection are counted
    // below.
    rig.unit.clearLog();

    rig.unit.unplug();
    rig.ticks (1);
    // The loss is seen on the first tick after unplugging; that time is the base of the expected
    // reopening time.
    const auto lossSeenAt = rig.clock.now();
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BACKOFF);
    EXPECT_EQ (heard.events, juce::StringArray ("deviceDisconnected"));
    EXPECT_EQ (rig.engine.handshakeState(), HandshakeState::waiting);

    rig.unit.plugIn(); // back at once: the machine still waits
    // Counting from the tick that saw the loss, ticks 1 to 25 stay in backoff, tick 26 enters
    // searching without sending anything, and tick 27 opens the ports and sends the handshake at
    // lossSeenAt + 27 * tickMs.
    rig.ticks (25);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BACKOFF);
    rig.ticks (1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_SEARCHING);
    EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 0);
    rig.ticks (1);
    EXPECT_EQ (rig.unit.receiveTimes (CMD_HANDSHAKE), (std::vector<juce::int64>{lossSeenAt + 27 * tickMs}));
    // The backoff and the reopening report no second disconnection for the same loss.
    EXPECT_EQ (heard.count ("deviceDisconnected"), 1);
}

TEST (MIDIUSBFsm, PortNamesMatchByCaseSensitiveSubstring)
{
    // Only names that hold the expected port name with the same case and the same single spaces
    // open the ports; lowercase, uppercase and double-spaced copies do not.
    const std::pair<const char*, bool> cases[] = {
        {"Lumora Deck MIDI 1", true},  {"USB Lumora Deck Port 2", true}, {"Lumora Deck", true},
        {"lumora deck MIDI 1", false}, {"LUMORA DECK", false},           {"Lumora  Deck", false},
    };
    for (const auto& [name, opens] : cases)
    {
        DeviceLinkRig rig;
        rig.unit.plugIn();
        rig.unit.renamePorts (name);
        rig.ticks (1);
        // Any state but searching after one tick means the name matched and the ports were opened.
        EXPECT_EQ (rig.state() != MIDIUSBFsm::FSM_SEARCHING, opens) << name;
    }
}

TEST (MIDIUSBFsm, TheMatchingPortWithTheLowerIndexIsUsed)
{
    for (const bool foreignFirst : {true, false})
    {
        DeviceLinkRig rig;
        rig.unit.plugIn();
        // Adds a foreign pair of ports whose name also matches, placed either before or after the
        // unit's own ports.
        rig.unit.addForeignPorts ("Lumora Deck MIDI 1", foreignFirst);
        rig.ticks (1);
        // When the foreign ports come first the host's frames go to them and the unit hears no
        // handshake; otherwise the reverse.
        EXPECT_EQ (rig.unit.framesOnForeignPorts() > 0, foreignFirst);
        EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE) > 0, !foreignFirst);
    }
}

TEST (MIDIUSBFsm, RenamingTheOpenPortIsALoss)
{
    DeviceLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);
    // The unit stays plugged in, yet renaming the port it has open counts as a loss on the next
    // tick.
    rig.unit.renamePorts ("Lumora Deck MIDI 2");
    rig.ticks (1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BACKOFF);
    EXPECT_EQ (heard.count ("deviceDisconnected"), 1);
    rig.unit.clearLog(); // only the handshake of the new connection counts
    // The new name still matches, so after the 27 ticks of backoff and search the link comes back
    // with a single handshake.
    rig.ticks (27);
    EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
}

TEST (MIDIUSBFsm, AnInputThatFailsToOpenTakesTheLossRoad)
{
    DeviceLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    // Only the input fails to open; the machine still reaches FSM_OPENED but sends no handshake.
    rig.unit.failNextInputOpen();
    rig.unit.plugIn();
    rig.ticks (1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_OPENED);
    EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 0); // no opening was reported

    // The next tick sees the missing input and takes the same backoff route as an unplug, coming
    // back ready 27 ticks later.
    rig.ticks (1);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BACKOFF);
    EXPECT_EQ (heard.count ("deviceDisconnected"), 1);
    rig.ticks (27);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
}

TEST (MIDIUSBFsm, AnOutputThatFailsToOpenKeepsTheLinkButDropsEveryFrame)
{
    DeviceLinkRig rig;
    rig.unit.failNextOutputOpen();
    rig.unit.plugIn();
    // With no output nothing the host sends reaches the unit, not even on foreign ports, so no
    // handshake is answered and the machine stays opened through five ticks.
    rig.ticks (5);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_OPENED);
    EXPECT_EQ (rig.unit.receivedFrames().size(), 0u);
    EXPECT_EQ (rig.unit.framesOnForeignPorts(), 0);
}

TEST (MIDIUSBFsm, MessagesStillQueuedForAClosedInputAreDropped)
{
    DeviceLinkRig rig;
    rig.connect();
    MessageTap tap;
    rig.manager.addMessageListener (&tap);

    // A message the driver still holds when the ports close, handed over
    // only once the same port has opened again.
    rig.faults.holdHostward = true;
    // Sent while hostward frames are held, so the message waits with the driver instead of
    // reaching the host.
    rig.unit.send (simunit::formatNibble, CMD_HANDSHAKE, {0, 1});
    rig.faults.holdHostward = false;
    // A close with the ports open reports code 1 to listeners and starts the close-and-reopen
    // cycle.
    rig.manager.fsm().fireEvent (MIDIUSBFsm::EVENT_CLOSE);
    rig.clock.runPending();
    EXPECT_EQ (tap.codes, juce::Array<int>{1});
    // Bounds the wait for the reconnection, which needs the backoff ticks and a handshake, at 40
    // ticks.
    for (int i = 0; i < 40 && rig.state() != MIDIUSBFsm::FSM_READY; ++i)
        rig.ticks (1);
    ASSERT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
    // Resets the count so only deliveries after the reconnection are measured.
    tap.messages = 0;

    // The held message was queued for the closed input, so handing it over after the reopening
    // delivers nothing.
    rig.faults.releaseHeld();
    rig.clock.runPending();
    EXPECT_EQ (tap.messages, 0);
    // The port itself is open: a message sent now arrives.
    rig.unit.send (simunit::formatNibble, CMD_HANDSHAKE, {0, 1});
    rig.clock.runPending();
    EXPECT_GE (tap.messages, 1);
    rig.manager.removeMessageListener (&tap);
}

TEST (MIDIUSBFsm, CloseWhileBusyOnlyTellsClosingAndKeepsThePorts)
{
    DeviceLinkRig rig;
    rig.connect();
    MessageTap tap;
    rig.manager.addMessageListener (&tap);
    // Fires a close from inside the delivery, while the machine is in FSM_BUSY; that close only
    // reports code 2 and leaves the ports open.
    tap.onMessage = [&]
    {
        EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BUSY);
        rig.manager.fsm().fireEvent (MIDIUSBFsm::EVENT_CLOSE);
    };

    // Any incoming bytes give a delivery, so a bare three-byte message is enough to run the
    // callback.
    rig.unit.sendBytes ({0x90, 0x40, 0x7F});
    rig.clock.runPending();
    EXPECT_EQ (tap.codes, juce::Array<int>{2});
    // Once the delivery ends the machine goes back to ready instead of closing.
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
    EXPECT_NE (rig.manager.fsm().ports->input, nullptr);
    rig.manager.removeMessageListener (&tap);
}

TEST (MIDIUSBFsm, FramesSentBeforeTheFirstAnswerLeaveTheMachineOpened)
{
    DeviceLinkRig rig;
    // The unit never answers, so each of three ticks sends a handshake and the machine stays
    // opened.
    rig.unit.ignoreRequest (CMD_HANDSHAKE);
    rig.unit.plugIn();
    rig.ticks (3);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_OPENED);
    EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 3);

    // A handshake frame the unit sends on its own is taken as the answer and moves the machine to
    // ready.
    rig.unit.send (simunit::formatNibble, CMD_HANDSHAKE, {0, 1});
    rig.clock.runPending();
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
}

TEST (MIDIUSBFsm, EventsWithoutACellChangeNothing)
{
    DeviceLinkRig rig;
    rig.connect();
    ASSERT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
    // Event numbers with no transition from ready, negative and out-of-range ones included, and
    // EVENT_DEVICE_FOUND all leave the state as it was.
    for (int event : {3, 8, 9, 100, -1})
        rig.manager.fsm().fireEvent (event);
    rig.manager.fsm().fireEvent (MIDIUSBFsm::EVENT_DEVICE_FOUND);
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_READY);
}
