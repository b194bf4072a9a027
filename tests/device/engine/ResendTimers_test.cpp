/*
 * Tests how the device engine repeats requests on its resend timer and how it tracks transmission
 * state and screen locks, driving a simulated unit on a manual test clock. Each test builds a rig,
 * lets the unit ignore, drop or answer requests, and advances the clock in resend intervals. It
 * then checks the times of the frames the unit received and the events an EventRecorder heard. A
 * retried request is sent once plus up to requestRetryLimit more times and then given up with one
 * event. The handshake repeats without limit. Progress texts are posted rather than called, and
 * the screen lock is sent only when it is not already remembered.
 */
#include "simunit/DataLinkRig.h"
#include "simunit/DeviceLinkRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

using simunit::DeviceLinkRig;
using simunit::FrameFault;
using testsupport::EventRecorder;

namespace
{
// Every wait below is a multiple of this interval, so the expected times stay correct if the
// interval changes.
constexpr int resendMs = MIDIMSGProcess::resendIntervalMs;

// The 16-bit index of an idx4 request as the unit reads it.
int indexOf (const simunit::SimFrame& frame)
{
    int v = 0;
    // Folds the payload bytes in base 16, taking each byte as one nibble. For example, {0,0,1,4}
    // gives 0x14 = 20.
    for (auto b : frame.payload)
        v = v * 16 + b;
    return v;
}

std::vector<juce::int64> requestTimes (const DeviceLinkRig& rig, std::uint32_t command, int index)
{
    std::vector<juce::int64> times;
    // Keeps the unit's reception order, so the result can be compared directly with a list of
    // times in ascending order.
    for (const auto& r : rig.unit.receivedFrames())
        if (r.frame.command == command && indexOf (r.frame) == index)
            times.push_back (r.timeMs);
    return times;
}
} // namespace

TEST (ResendTimers, ALostRequestIsResentEvery200MsAndGivenUpWithOneEvent)
{
    DeviceLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);
    rig.unit.ignoreRequest (CMD_TEMPLATE_NAMES);
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_NAMES, false);

    // The first send goes out at t0, so every resend lands at an exact multiple of resendMs after
    // it.
    const auto t0 = rig.clock.now();
    rig.engine.sendRequest (CMD_TEMPLATE_NAMES, SysEx::idx4 (0));
    rig.clock.advance (6 * resendMs);
    // After six intervals the retries are not yet used up, so no give-up may have been reported.
    EXPECT_TRUE (heard.events.isEmpty());
    rig.clock.advance (resendMs);
    // The ten further intervals show that nothing more is sent once the request has been given up.
    rig.clock.advance (10 * resendMs);

    std::vector<juce::int64> expected;
    // The loop runs from 0 to requestRetryLimit inclusive: the first send plus requestRetryLimit
    // resends.
    for (int i = 0; i <= MIDIMSGProcess::requestRetryLimit; ++i)
        expected.push_back (t0 + i * resendMs);
    EXPECT_EQ (requestTimes (rig, CMD_TEMPLATE_NAMES, 0), expected);
    EXPECT_EQ (heard.events, juce::StringArray ("requestGivenUp 02001400"));
    EXPECT_EQ (rig.engine.transmissionState(), TRANSMISSION_IDLE);
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_REQUEST_RESEND));
}

TEST (ResendTimers, AnEarlyLostFrameDoesNotShortenTheRetriesOfALaterRequest)
{
    DeviceLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);

    // A three-step chain like the read-out: each answer asks for the next index.
    rig.engine.setCommandHandler ({CMD_TEMPLATE_NAMES}, MIDIMSGProcess::HandlerGate::always,
                                  [&] (const MIDIMSGProcess::ReceivedFrame& f)
                                  {
                                      // Each answer stops the running resend before the next
                                      // request starts its own.
                                      rig.engine.stopTimer (MIDIMSGProcess::TIMER_REQUEST_RESEND);
                                      const int index = f.frame.u16At (0);
                                      if (index < 2)
                                          rig.engine.sendRequest (CMD_TEMPLATE_NAMES, SysEx::idx4 (index + 1));
                                  });
    // The unit never answers index 2; its first four answers are lost.
    rig.unit.onRequest (CMD_TEMPLATE_NAMES,
                        [&] (const simunit::SimFrame& request)
                        {
                            if (indexOf (request) != 2)
                                rig.unit.send (simunit::formatNibble, CMD_TEMPLATE_NAMES,
                                               simunit::SimFrameCodec::u16 (indexOf (request)));
                        });
    rig.unit.scheduleFaults ({FrameFault::drop, FrameFault::drop, FrameFault::drop, FrameFault::drop});

    rig.engine.sendRequest (CMD_TEMPLATE_NAMES, SysEx::idx4 (0));
    rig.clock.advance (30 * resendMs);

    // Four dropped answers mean index 0 is sent five times, and the fifth answer gets through.
    EXPECT_EQ (requestTimes (rig, CMD_TEMPLATE_NAMES, 0).size(), 5u);
    EXPECT_EQ (requestTimes (rig, CMD_TEMPLATE_NAMES, 1).size(), 1u);
    // Index 2 gets the full retry count, so the failures of index 0 did not carry over to the
    // later request.
    EXPECT_EQ (requestTimes (rig, CMD_TEMPLATE_NAMES, 2).size(), (size_t)MIDIMSGProcess::requestRetryLimit + 1);
    EXPECT_EQ (heard.count ("requestGivenUp"), 1);
}

TEST (ResendTimers, ANibbleRequestIsResentExactlyAsItWasFirstSent)
{
    DeviceLinkRig rig;
    rig.connect();
    rig.unit.ignoreRequest (CMD_PATCH_DATA);
    rig.engine.setTransmissionState (TRANSMISSION_SENDING, TRANSMISSION_PATCH_DATA, false);

    const SysEx::Bytes announcement{0x00, 0x00, 0x07, 0xD0}; // 1000 bytes as 2000 nibbles
    // The request is marked to be resent until answered, and the unit ignores it, so it keeps
    // repeating.
    rig.engine.send (Request::nibble (CMD_PATCH_DATA, announcement).resentUntilAnswered());
    rig.clock.advance (2 * resendMs);

    std::vector<simunit::ByteVector> frames;
    for (const auto& r : rig.unit.receivedFrames())
        if (r.frame.command == CMD_PATCH_DATA)
            frames.push_back (r.frame.bytes);
    // Two intervals after the first send give the original frame plus two resends, and each must
    // be byte-identical to the first.
    ASSERT_EQ (frames.size(), 3u);
    EXPECT_EQ (frames[1], frames[0]);
    EXPECT_EQ (frames[2], frames[0]);
    const auto decoded = simunit::SimFrameCodec::decode (frames[0].data(), (int)frames[0].size());
    EXPECT_EQ (decoded->format, simunit::formatNibble);
    EXPECT_EQ (decoded->payload.size(), 6u); // with its inner checksum
}

TEST (ResendTimers, TheHandshakeRepeatsWithoutLimit)
{
    DeviceLinkRig rig;
    testsupport::EventRecorder heard (rig.engine);
    rig.unit.ignoreRequest (CMD_HANDSHAKE);
    rig.unit.plugIn();
    // There is no connect call here: the engine keeps sending handshakes on its own, one per tick,
    // and never reports a give-up.
    rig.ticks (40);
    EXPECT_EQ (rig.unit.countReceived (CMD_HANDSHAKE), 40);
    EXPECT_TRUE (heard.events.isEmpty());
}

TEST (ResendTimers, BulkTimersAreHandedToTheBulkTransfer)
{
    DeviceLinkRig rig;
    juce::Array<int> expired;
    rig.engine.startTimer (MIDIMSGProcess::TIMER_BULK_UPLOAD, resendMs);
    rig.clock.advance (resendMs);
    // With no bulk-transfer hook set, the expired timer is stopped rather than left running.
    EXPECT_FALSE (rig.engine.isTimerRunning (MIDIMSGProcess::TIMER_BULK_UPLOAD)); // nobody to hand it to

    rig.engine.setBulkTransferHooks ([&] (int id) { expired.add (id); }, nullptr, nullptr);
    rig.engine.startTimer (MIDIMSGProcess::TIMER_BULK_DOWNLOAD, resendMs);
    // With the hook set, the timer keeps running: two intervals give two expiries, and each one is
    // passed to the hook.
    rig.clock.advance (2 * resendMs);
    EXPECT_EQ (expired, juce::Array<int> ({MIDIMSGProcess::TIMER_BULK_DOWNLOAD, MIDIMSGProcess::TIMER_BULK_DOWNLOAD}));
}

//==============================================================================
TEST (TransmissionState, ProgressTextsFollowStateAndType)
{
    const juce::String patchText = "Processing patch data. This may take a long time if processing mass data. Thank "
                                   "you for your patience. ";
    const juce::String irText = "Processing IR data. This may take a long time if processing mass data. Thank you "
                                "for your patience. ";
    const std::tuple<int, int, juce::String> cases[] = {
        {TRANSMISSION_RECEIVING, 1, "Getting patch data"},
        {TRANSMISSION_RECEIVING, 2, "Getting global settings"},
        {TRANSMISSION_RECEIVING, 3, "Getting IR data"},
        {TRANSMISSION_RECEIVING, 4, "Reading patch settings"},
        {TRANSMISSION_RECEIVING, 5, "Reading patch IR settings"},
        {TRANSMISSION_RECEIVING, 6, "Reading patch types"},
        {TRANSMISSION_RECEIVING, 7, "Reading patch names"},
        {TRANSMISSION_RECEIVING, 8, "Reading patch DSP resources"},
        {TRANSMISSION_RECEIVING, 9, ""},
        {TRANSMISSION_SENDING, 1, patchText},
        {TRANSMISSION_SENDING, 2, patchText},
        {TRANSMISSION_SENDING, 3, irText},
        {TRANSMISSION_SENDING, 4, ""},
        {TRANSMISSION_SENDING, 0, ""},
        {TRANSMISSION_IDLE, 1, ""},
    };
    // A type outside the known range for a state, or the idle state, gives an empty text.
    for (const auto& [state, type, text] : cases)
        EXPECT_EQ (MIDIMSGProcess::progressText (state, type), text) << state << " " << type;
}

TEST (TransmissionState, SettingItLocksTheScreenOnceAndPostsItsText)
{
    DeviceLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);
    // The log is cleared so that lock counts start from zero after the connection's own traffic.
    rig.unit.clearLog();

    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_NAMES, true);
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 1);
    EXPECT_TRUE (rig.unit.screenLocked);
    // The text is posted to the clock's queue, and only runPending delivers it.
    EXPECT_TRUE (heard.events.isEmpty()); // posted, not called
    rig.clock.runPending();
    EXPECT_EQ (heard.events, juce::StringArray ("progressTextChanged 0 [Reading patch names]"));

    rig.engine.setTransmissionState (TRANSMISSION_SENDING, TRANSMISSION_PATCH_SETTINGS, true);
    rig.engine.setTransmissionState (TRANSMISSION_IDLE, TRANSMISSION_NONE, false);
    rig.clock.runPending();
    // The later states send no second lock while one is held, and the switch to idle does not
    // unlock either.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 1);
    EXPECT_EQ (heard.events.size(), 1);

    // Cleared without unlocking: the next transfer locks again.
    rig.engine.clearPendingTransfers();
    rig.engine.setTransmissionState (TRANSMISSION_IDLE, TRANSMISSION_NONE, false);
    // After clearPendingTransfers, the idle setting sends a lock frame again.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 2);
}

TEST (TransmissionState, ScreenLockRemembersOnlyWhenAsked)
{
    DeviceLinkRig rig;
    rig.connect();
    rig.unit.clearLog();

    rig.engine.setDeviceScreenLocked (1, false);
    rig.engine.setDeviceScreenLocked (1, false);
    // Without remembering, every call sends a frame, even when it repeats the previous one.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 2);
    EXPECT_FALSE (rig.engine.screenLocked());

    rig.engine.setDeviceScreenLocked (1, true);
    rig.engine.setDeviceScreenLocked (1, true);
    // Once the lock is remembered, the repeated call sends nothing.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 3);

    rig.engine.setDeviceScreenLocked (0, false);
    EXPECT_FALSE (rig.unit.screenLocked);
    // The unlock reached the unit, but the engine still remembers the lock because it was not
    // asked to forget it.
    EXPECT_TRUE (rig.engine.screenLocked());
    rig.engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, false);
    // Because the lock is still remembered, starting a transfer sends no new lock.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 4); // the unlock only

    rig.engine.setDeviceScreenLocked (7, true);
    // A remembered lock also makes this lock call send nothing.
    EXPECT_EQ (rig.unit.countReceived (CMD_SCREEN_LOCK), 4);
}

TEST (TransmissionState, TheShellsDisconnectionCleanUpClosesAndForgets)
{
    simunit::DataLinkRig rig;
    rig.connect();
    testsupport::EventRecorder heard (rig.engine);
    rig.engine.setDeviceLocked (LockState::locked);
    rig.link.jobs.beginUploadBatch();
    rig.link.jobs.import().start ({4}, {juce::File ("/tmp/a.prst")});

    // The cleanup moves the state machine into backoff, unlocks the device, ends the upload batch
    // and empties the import's files.
    rig.engine.handleDeviceDisconnected();
    EXPECT_EQ (rig.state(), MIDIUSBFsm::FSM_BACKOFF);
    EXPECT_EQ (heard.events, juce::StringArray ("deviceDisconnected"));
    EXPECT_EQ (rig.engine.deviceLocked(), LockState::unlocked);
    EXPECT_FALSE (rig.link.jobs.uploadBatchActive());
    EXPECT_TRUE (rig.link.jobs.import().files().isEmpty());
    // The import's targets are not cleared, only its files.
    EXPECT_EQ (rig.link.jobs.import().targets().size(), 1); // left as it was

    // Running again from the closed state changes nothing.
    rig.engine.handleDeviceDisconnected();
    // The second call sends no further disconnection event.
    EXPECT_EQ (heard.events.size(), 1);
}
