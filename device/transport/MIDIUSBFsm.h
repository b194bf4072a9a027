#pragma once

#include "device/transport/MidiTransport.h"
#include "device/transport/Scheduler.h"
#include "device/transport/machine.h"

// What the connection state machine tells the engine.
enum class ConnectionEvent
{
    portsOpened = 0, // handshake now
    portsClosed = 1, // the unit went away
    closing = 2      // the ports are about to close
};

// How the connection state machine tells the protocol engine of connections
// and messages.
class MIDIMessageListener
{
public:
    virtual ~MIDIMessageListener() = default;
    virtual void messageReceived (const juce::MidiMessage& message) = 0;
    // 0 ports opened, 1 ports closed, 2 close requested while busy.
    virtual void connectionEvent (ConnectionEvent event) = 0;
};

// The unit's two ports as found by the last scan, and the opened ports.
struct MIDIPortRecord
{
    ~MIDIPortRecord();

    void closeOutputDevice();
    // Stops the input before releasing it: no callback runs afterwards.
    void closeInputDevice();

    int outputIndex = -1;
    juce::String outputName;
    int inputIndex = -1;
    juce::String inputName;
    std::unique_ptr<MidiTransport::Output> output;
    std::unique_ptr<MidiTransport::Input> input;
};

// The connection state machine, ticked every 200 ms by MIDIManager. Every
// action runs on the message thread: the input callback only copies the
// message and posts it there.
class MIDIUSBFsm : public machine
{
public:
    enum State
    {
        FSM_SEARCHING = 0,
        FSM_OPENED = 1,
        FSM_BUSY = 2,
        FSM_READY = 3,
        FSM_BACKOFF = 4
    };

    enum Event
    {
        EVENT_DEVICE_FOUND = 0,
        EVENT_DEVICE_LOST = 1,
        EVENT_CLOSE = 2,
        EVENT_MESSAGE = 4,
        EVENT_SEND = 5,
        EVENT_DONE = 6,
        EVENT_TICK = 7
    };

    static constexpr int numFsmStates = 5;
    static constexpr int numFsmEvents = 8;
    // Ticks spent closed before the ports are searched again.
    static constexpr int backoffLimit = 26;
    // The text a port's name must contain (case-sensitive).
    static const char* const deviceName;

    MIDIUSBFsm (MidiTransport& transport, Scheduler& scheduler);
    ~MIDIUSBFsm();

    // Any thread: hands a copy of the message to the message thread, where it
    // is delivered if it still comes from the opened input.
    void handleIncomingMidiMessage (int inputGeneration, const juce::String& sourceIdentifier,
                                    const juce::MidiMessage& message);

    // Back to searching with no port open, as just built; deliveries posted
    // before are dropped.
    void reset();

    juce::ListenerList<MIDIMessageListener> messageListeners;
    std::unique_ptr<MIDIPortRecord> ports;
    int backoffTicks = 0;

    static void actionScanPorts (void* owner, void* data);
    static void actionOpenPorts (void* owner, void* data);
    static void actionCheckPresence (void* owner, void* data);
    static void actionClosePorts (void* owner, void* data);
    static void actionDeliver (void* owner, void* data);
    static void actionSend (void* owner, void* data);
    static void actionCloseRequested (void* owner, void* data);
    static void actionBackoff (void* owner, void* data);
    static void actionNone (void* owner, void* data);

private:
    void deliverIncoming (int generation, const juce::String& sourceIdentifier, const juce::MidiMessage& message);
    void callMessageListeners (const std::function<void (MIDIMessageListener&)>& call);
    void closeBothPorts();

    MidiTransport& transport;
    Scheduler& scheduler;
    // Messages still queued for a closed input are recognised by this number.
    int inputGeneration = 0;
    // Posted deliveries hold the machine weakly, so none reaches a deleted
    // one. Made here, on the owning thread, so input threads only copy it.
    juce::WeakReference<MIDIUSBFsm> self;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDIUSBFsm)
    JUCE_DECLARE_NON_COPYABLE (MIDIUSBFsm)
};
