#pragma once

#include "device/protocol/SysExFrame.h"
#include "device/protocol/Transmission.h"
#include "device/transport/MIDIUSBFsm.h"

// Owner of the USB-MIDI connection: ticks the connection state machine every
// 200 ms and frames every outgoing command. Built by the device context.
class MIDIManager
{
public:
    static constexpr int tickIntervalMs = 200;

    MIDIManager (MidiTransport& transport, Scheduler& scheduler);
    ~MIDIManager();

    // The tick; the application starts it with 200 ms.
    void startTimer (int intervalMs);
    void stopTimer();
    // As just built: ports closed, state machine searching, gate shut, tick
    // stopped.
    void reset();
    void timerCallback();

    void addMessageListener (MIDIMessageListener* listener);
    void removeMessageListener (MIDIMessageListener* listener);

    // A FORMAT_NIBBLE frame, sent only once the unit has reported ready
    // (isCanSendUserMsg()). While a transfer runs the payload first gets its
    // inner checksum appended: the caller's array keeps those two bytes.
    void sendSysEx (CommandCode command, SysEx::Bytes& payload);
    // A FORMAT_RAW frame of `length` bytes (zeros past the array's end); no gate.
    void sendRawSysEx (CommandCode command, const SysEx::Bytes& payload, int length);
    // A message built elsewhere (firmware update, the raw settings request):
    // sent only while isCanSendUserMsg() is true.
    void sendUserMessage (const juce::MidiMessage& message);

    // Whether a transfer runs, for the inner checksum; set by the engine.
    void setTransmissionStateSource (std::function<TRANSMISSION_STATE()> source)
    {
        transmissionStateSource = std::move (source);
    }

    Scheduler& getScheduler() noexcept { return scheduler; }

    // The connection state machine the tick drives.
    MIDIUSBFsm& fsm() noexcept { return stateMachine; }
    const MIDIUSBFsm& fsm() const noexcept { return stateMachine; }

    // The send gate of the connection: opened when the unit answers the
    // readiness query, never closed again.
    bool isCanSendUserMsg() const noexcept { return sendGateOpen; }
    void openSendGate() noexcept { sendGateOpen = true; }

private:
    void fireSend (const juce::MidiMessage& message);

    MIDIUSBFsm stateMachine;
    Scheduler& scheduler;
    std::unique_ptr<SchedulerTimer> tick;
    bool sendGateOpen = false;
    std::function<TRANSMISSION_STATE()> transmissionStateSource;

    JUCE_DECLARE_NON_COPYABLE (MIDIManager)
};
