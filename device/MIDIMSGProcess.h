#pragma once

#include "device/MIDIListener.h"
#include "device/MIDIManager.h"
#include "device/Request.h"

#include <map>

// The protocol engine: accepts or drops every message from the unit, hands
// each accepted frame to the handler registered for its command, keeps the
// listeners, the transfer state, the resend timers and the batch queues.
// Everything here runs on the message thread.
class MIDIMSGProcess : public MIDIMessageListener, public EngineTimers
{
public:
    static constexpr int resendIntervalMs = 200;
    // Consecutive repeats of one request before it is given up.
    static constexpr int requestRetryLimit = 6;

    explicit MIDIMSGProcess (MIDIManager& manager);
    ~MIDIMSGProcess() override;

    // The live device context's engine; null while none is live. Neither
    // creates anything.
    static MIDIMSGProcess* getInstance();
    static MIDIMSGProcess* getInstanceWithoutCreating() { return getInstance(); }

    MIDIManager& getManager() noexcept { return manager; }

    //==============================================================================
    // Receive path.
    void messageReceived (const juce::MidiMessage& message) override;
    void connectionEvent (int code) override;
    // Frame acceptance (lock filter, checksum) and dispatch by command. Also
    // the entry for frames rebuilt from a bulk download.
    void sysExSendDeal (const juce::MidiMessage& message);

    // An accepted frame as its handler gets it. For CMD_HANDSHAKE and
    // CMD_QUERY_READY `frame` is the message as it arrived; for every other
    // code it is the stripped frame (checksum nibbles removed, F7 kept), so
    // frame.size - 1 bytes precede its final F7.
    struct ReceivedFrame
    {
        const juce::MidiMessage& message;
        SysEx::FrameView frame;
    };
    using FrameHandler = std::function<void (const ReceivedFrame&)>;

    // afterHandshake: ignored while handshakeState is not 1 (the global and
    // patch groups).
    enum class HandlerGate
    {
        always,
        afterHandshake
    };

    // Plugs a command group's handler in; replaces what the codes had.
    void setCommandHandler (std::initializer_list<CommandCode> commands, HandlerGate gate, FrameHandler handler);
    void removeCommandHandler (CommandCode command);

    //==============================================================================
    // Listeners, walked from the last registered to the first. A listener
    // added during a walk is not called by it; one removed is not called
    // any more; none is called twice.
    void addListener (MIDIListener* listener);
    void removeListener (MIDIListener* listener);
    int getNumListeners() const noexcept { return (int)listeners.size(); }
    void callListeners (const std::function<void (MIDIListener&)>& call);
    // The same walk, posted to run later on the message thread.
    void postToListeners (std::function<void (MIDIListener&)> call);
    // Runs `call` later on the message thread, unless the engine is gone.
    void post (std::function<void()> call);

    //==============================================================================
    // Timers (200 ms each). Starting or stopping TIMER_REQUEST_RESEND from
    // outside (a new request, an accepted answer) gives the request a fresh
    // retry budget.
    void startTimer (int timerId, int intervalMs);
    void stopTimer (int timerId);
    bool isTimerRunning (int timerId) const;
    void timerCallback (int timerId);

    // The one road to the unit. A request resent until answered is
    // registered as the last request: TIMER_REQUEST_RESEND repeats it, byte
    // for byte, every 200 ms until stopTimer (TIMER_REQUEST_RESEND).
    void send (const Request& request);
    // A FORMAT_RAW request, resent until answered.
    void sendRequest (CommandCode command, const SysEx::Bytes& payload)
    {
        send (Request::raw (command, payload).resentUntilAnswered());
    }
    // The bulk transfer plugs its handling of TIMER_BULK_DOWNLOAD and
    // TIMER_BULK_UPLOAD in here; without it they stop at their first expiry.
    // dropRunning is called first by setTransmissionState (a new transfer or
    // read starts) and by clearPendingTransfers: the bulk transfer drops,
    // without a report, the one still running. Null leaves either.
    void setBulkTransferHooks (std::function<void (int timerId)> timerExpired, std::function<void()> dropRunning);
    // The work queued above the engine (the jobs, the IR names re-read) that
    // clearPendingTransfers empties after its own state.
    void setPendingWorkHook (std::function<void()> dropPendingWork);

    void setTransmissionState (TRANSMISSION_STATE state, TRANSMISSION_TYPE type, bool notify);
    void setDeviceScreenLocked (int locked, bool remember);
    void clearPendingTransfers();
    // The shell's clean-up when the unit goes away: close the ports, drop
    // the queued batches, forget the unit's lock.
    void handleDeviceDisconnected();

    // The title shown for a transfer; empty when it has none.
    static juce::String progressText (int state, int type);

    //==============================================================================
    bool deviceLocked = false;
    bool screenLocked = false;
    SysEx::Bytes bulkBuffer;
    int handshakeState = 2;
    juce::uint32 bulkTotalSize = 0;
    juce::uint16 bulkPacketSize = 0;
    int deviceMode = -1;
    TRANSMISSION_STATE transmissionState = TRANSMISSION_IDLE;
    TRANSMISSION_TYPE transmissionType = TRANSMISSION_NONE;

    // Consecutive unanswered repeats of the current request.
    int requestRetryCount = 0;
    CommandCode lastRequestCommand = 0;
    SysEx::Bytes lastRequestPayload;
    juce::uint8 lastRequestFormat = SysEx::FORMAT_RAW;

private:
    struct HandlerEntry
    {
        HandlerGate gate;
        FrameHandler handler;
    };
    struct ListenerEntry
    {
        MIDIListener* listener;
        juce::uint64 serial;
    };

    void handleHandshakeAnswer (const ReceivedFrame& received);
    void handleReadyAnswer (const ReceivedFrame& received);
    void restartTimer (int timerId);
    void sendLastRequest();
    void sendNow (const Request& request);
    void registerLastRequest (const Request& request);
    bool isRegistered (const ListenerEntry& entry) const;

    MIDIManager& manager;
    std::function<void (int)> bulkTimerExpired;
    std::function<void()> dropRunningTransfer, dropPendingWork;
    std::map<int, std::unique_ptr<SchedulerTimer>> timers;
    std::map<CommandCode, HandlerEntry> handlers;
    std::vector<ListenerEntry> listeners;
    juce::uint64 nextListenerSerial = 0;
    std::shared_ptr<MIDIMSGProcess*> self;

    JUCE_DECLARE_NON_COPYABLE (MIDIMSGProcess)
};
