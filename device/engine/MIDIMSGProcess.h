#pragma once

#include "device/engine/EngineTimers.h"
#include "device/engine/MIDIListener.h"
#include "device/engine/Request.h"
#include "device/transport/MIDIManager.h"

#include <map>

// Whether the unit has answered the handshake of this connection.
enum class HandshakeState
{
    answered = 1,
    waiting = 2
};

// The unit's own lock: while locked it takes only a factory reset.
enum class LockState
{
    unlocked,
    locked
};

// The protocol engine: accepts or drops every message from the unit, hands
// each accepted frame to the handler registered for its command, sends every
// request (repeating those that ask for it), keeps the transmission state and
// delivers the listener events. Everything here runs on the message thread.
class MIDIMSGProcess : public MIDIMessageListener, public EngineTimers
{
public:
    static constexpr int resendIntervalMs = 200;
    // Consecutive repeats of one request before it is given up.
    static constexpr int requestRetryLimit = 6;

    explicit MIDIMSGProcess (MIDIManager& manager);
    ~MIDIMSGProcess() override;

    MIDIManager& getManager() noexcept { return manager; }

    //==============================================================================
    // Receive path.
    void messageReceived (const juce::MidiMessage& message) override;
    void connectionEvent (ConnectionEvent event) override;
    // Frame acceptance (lock filter, checksum) and dispatch by command. Also
    // the entry for frames rebuilt from a bulk download.
    void sysExSendDeal (const juce::MidiMessage& message);
    // A record of a whole, checked download, dispatched as a frame: while it
    // runs, replayingDownload() tells the handlers the frame is the
    // download's, not a report the unit sent now.
    void replayDownloadedFrame (const juce::MidiMessage& message);
    bool replayingDownload() const noexcept { return replaying; }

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

    // afterHandshake: ignored until the handshake is answered (the global and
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
    void addListener (MIDIListener* listener) { listeners.add (listener); }
    void removeListener (MIDIListener* listener) { listeners.remove (listener); }
    int getNumListeners() const noexcept { return listeners.size(); }

    // As just built: every timer stopped, transmission idle, no handshake,
    // mode or lock, no request registered; calls posted before are dropped.
    // Handlers, hooks and listeners stay.
    void reset();

    // Runs `call` later on the message thread, unless the engine is gone or
    // has been reset since.
    template <typename Call>
    void post (Call&& call)
    {
        // One closure around the call: one allocation per posted call.
        manager.getScheduler().post (
            [weak = juce::WeakReference<MIDIMSGProcess> (this), generation = postGeneration,
             call = std::forward<Call> (call)]() mutable
            {
                if (weak != nullptr && weak->postGeneration == generation)
                    call();
            });
    }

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
    void send (Request request);
    // A FORMAT_RAW request, resent until answered.
    void sendRequest (CommandCode command, const SysEx::Bytes& payload)
    {
        send (Request::raw (command, payload).resentUntilAnswered());
    }
    // The bulk transfer plugs its handling of TIMER_BULK_DOWNLOAD and
    // TIMER_BULK_UPLOAD in here; without it they stop at their first expiry.
    // dropRunning is called first by setTransmissionState (a new transfer or
    // read starts) and by clearPendingTransfers: the bulk transfer drops,
    // without a report, the one still running. closed is called when the
    // ports have closed, after the listeners heard deviceDisconnected. Null
    // leaves any.
    void setBulkTransferHooks (std::function<void (int timerId)> timerExpired, std::function<void()> dropRunning,
                               std::function<void()> closed);
    // The work queued above the engine (the jobs, the IR names re-read) that
    // clearPendingTransfers empties after its own state.
    void setPendingWorkHook (std::function<void()> dropPendingWork);

    //==============================================================================
    // The transmission state: what the host is receiving or sending.
    TRANSMISSION_STATE transmissionState() const noexcept { return txState; }
    TRANSMISSION_TYPE transmissionType() const noexcept { return txType; }
    // A new transfer or read starts: the running bulk transfer is dropped,
    // the state and type set, the progress text posted (notify) and the
    // unit's screen locked unless it is already.
    void setTransmissionState (TRANSMISSION_STATE state, TRANSMISSION_TYPE type, bool notify);
    // How many transfers or reads setTransmissionState has started: one
    // taken as a transfer starts tells later whether another has since.
    int transfersStarted() const noexcept { return transferCount; }
    // The state as a plain value: nothing dropped, posted or locked.
    void setTransmissionStateValue (TRANSMISSION_STATE state) noexcept { txState = state; }
    void setTransmissionStateValue (TRANSMISSION_STATE state, TRANSMISSION_TYPE type) noexcept
    {
        txState = state;
        txType = type;
    }

    // The connection: whether the unit answered the handshake, in which mode
    // (-1 none yet, 0 firmware update, 1 normal), and whether it locked
    // itself (only a factory reset passes then).
    HandshakeState handshakeState() const noexcept { return handshake; }
    void setHandshakeState (HandshakeState state) noexcept { handshake = state; }
    int deviceMode() const noexcept { return mode; }
    void setDeviceMode (int newMode) noexcept { mode = newMode; }
    LockState deviceLocked() const noexcept { return unitLock; }
    void setDeviceLocked (LockState state) noexcept { unitLock = state; }
    // Whether the host holds the unit's screen locked.
    bool screenLocked() const noexcept { return screenHeld; }

    // The request registry: the last request registered for resending.
    CommandCode lastRequestCommand() const noexcept { return lastRequest.command; }
    const SysEx::Bytes& lastRequestPayload() const noexcept { return lastRequest.payload; }
    juce::uint8 lastRequestFormat() const noexcept { return lastRequest.format; }

    void setDeviceScreenLocked (int locked, bool remember);
    void clearPendingTransfers();
    // The shell's clean-up when the unit goes away: close the ports, drop
    // the queued batches, forget the unit's lock.
    void handleDeviceDisconnected();

    // The title shown for a transfer; empty when it has none.
    static juce::String progressText (int state, int type);

private:
    // Only the device layer raises events: the report groups, the transfers,
    // the connection road and the host's own edits (HostEdits), each in the
    // call that changes what the event tells. Tests reach them through their
    // own access.
    friend class BulkTransferLink;
    friend class ConnectionRoad;
    friend class DeviceDataLink;
    friend class GlobalReports;
    friend class HostEdits;
    friend class PatchReports;
    friend class PatchRequests;
    friend class ReadOutReports;
    friend class UnitEventReports;
    friend class UserIRNames;
    friend struct EngineTestAccess;

    // Tells every listener of an event, as the event's row in MIDIListener.h
    // says: now, or posted with the arguments as they are now.
    //     engine.raise<&MIDIListener::deviceReady> (true);
    template <auto event, typename... Args>
    void raise (Args&&... args)
    {
        raiseRepeatedly<event> (1, std::forward<Args> (args)...);
    }

    // As raise, `times` times in a row (never for times below 1), in one
    // posted call where the event is posted rather than one call per time.
    template <auto event, typename... Args>
    void raiseRepeatedly (int times, Args&&... args)
    {
        constexpr auto delivery = EventDelivery<event>::value;
        if (times < 1)
            return;
        if constexpr (delivery == Delivery::immediate)
        {
            for (int i = 0; i < times; ++i)
                broadcast<event> (args...);
        }
        else
        {
            post (
                [this, times, values = std::make_tuple (std::decay_t<Args> (args)...)]
                {
                    // A listener may delete or reset the engine: the calls
                    // after that are dropped, as separate posts would be.
                    const juce::WeakReference<MIDIMSGProcess> self (this);
                    const int generation = postGeneration;
                    for (int i = 0; i < times && self != nullptr && postGeneration == generation; ++i)
                        listeners.call ([&] (MIDIListener& l)
                                        { std::apply ([&] (const auto&... a) { (l.*event) (a...); }, values); });
                });
        }
    }

    // Every listener hears the event now, whatever its row says, in the
    // same walk as the engine's own events.
    template <auto event, typename... Args>
    void broadcast (Args&&... args)
    {
        listeners.call ([&] (MIDIListener& l) { (l.*event) (args...); });
    }

    struct HandlerEntry
    {
        HandlerGate gate;
        // Shared, so a dispatch holds it without copying the closure.
        std::shared_ptr<const FrameHandler> handler;
    };

    void handleHandshakeAnswer (const ReceivedFrame& received);
    void handleReadyAnswer (const ReceivedFrame& received);
    void restartTimer (int timerId);
    void sendLastRequest();
    // Sends as the request says; a NIBBLE frame gets its inner checksum
    // appended here while a transfer runs.
    void sendNow (const Request& request);

    MIDIManager& manager;
    std::function<void (int)> bulkTimerExpired;
    std::function<void()> dropRunningTransfer, dropPendingWork, bulkConnectionClosed;
    std::map<int, std::unique_ptr<SchedulerTimer>> timers;
    std::map<CommandCode, HandlerEntry> handlers;
    juce::ListenerList<MIDIListener> listeners;

    TRANSMISSION_STATE txState = TRANSMISSION_IDLE;
    TRANSMISSION_TYPE txType = TRANSMISSION_NONE;
    int transferCount = 0;
    HandshakeState handshake = HandshakeState::waiting;
    int mode = -1;
    LockState unitLock = LockState::unlocked;
    bool screenHeld = false;
    bool replaying = false;
    // Consecutive unanswered repeats of the current request.
    int requestRetryCount = 0;
    Request lastRequest;
    // Moved on by a reset: calls posted before it are dropped.
    int postGeneration = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDIMSGProcess)
    JUCE_DECLARE_NON_COPYABLE (MIDIMSGProcess)
};
