/*
 * Implements the protocol engine: the constructor creates four scheduler timers that each call
 * back into timerCallback with their own id, plugs in the handshake and readiness handlers, and
 * lets the manager read txState through a callback. An incoming message goes messageReceived →
 * sysExSendDeal, which applies the lock filter, verifies and strips the checksum, then calls the
 * handler registered for the command. An outgoing request goes send → sendNow; one resent until
 * answered becomes lastRequest, which TIMER_REQUEST_RESEND repeats until it is stopped or
 * requestRetryLimit is reached. Connection events, reset and clearPendingTransfers return the
 * shared state (txState, handshake, screenHeld, the timers) to idle.
 */
#include "device/engine/MIDIMSGProcess.h"

#include "device/engine/ConnectionCommands.h"

#include <algorithm>
#include <cstring>

MIDIMSGProcess::MIDIMSGProcess (MIDIManager& m) : manager (m)
{
    // The timers map holds only these four ids; startTimer, stopTimer and isTimerRunning ignore
    // any other id.
    for (int id : {TIMER_BULK_DOWNLOAD, TIMER_HANDSHAKE, TIMER_REQUEST_RESEND, TIMER_BULK_UPLOAD})
        timers[id] = manager.getScheduler().createTimer ([this, id] { timerCallback (id); });

    setCommandHandler ({CMD_HANDSHAKE}, HandlerGate::always,
                       [this] (const ReceivedFrame& f) { handleHandshakeAnswer (f); });
    setCommandHandler ({CMD_QUERY_READY}, HandlerGate::always,
                       [this] (const ReceivedFrame& f) { handleReadyAnswer (f); });

    // The manager reads txState through this callback; the destructor clears it before the engine
    // goes.
    manager.setTransmissionStateSource ([this] { return txState; });
    manager.addMessageListener (this);
}

MIDIMSGProcess::~MIDIMSGProcess()
{
    // Unhooked from the manager before the timers are dropped, so no message or state query
    // reaches the engine as it is torn down.
    manager.removeMessageListener (this);
    manager.setTransmissionStateSource (nullptr);
    timers.clear();
}

//==============================================================================
void MIDIMSGProcess::messageReceived (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    // Only system messages pass: empty messages, channel messages (status below 0xF0) and the 0xF8
    // timing clock are dropped.
    if (size < 1 || data[0] == 0xF8 || data[0] < 0xF0)
        return;

    // Frames with 7E 5A as their second and third bytes go to firmwareMessageReceived whole,
    // before any header or checksum test.
    if (size > 2 && data[1] == 0x7E && data[2] == 0x5A)
    {
        raise<&MIDIListener::firmwareMessageReceived> (message);
        return;
    }

    // A FORMAT_RAW frame on the unit's port is the host's own request echoed.
    if (SysEx::hasHeader (data, size) && data[SysEx::formatOffset] != SysEx::FORMAT_RAW)
        sysExSendDeal (message);
}

void MIDIMSGProcess::sysExSendDeal (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int n = message.getRawDataSize();
    // The minimum size guards the n - 3 and n - 4 indexing below.
    if (n < SysEx::minimumFrameSize || !SysEx::hasHeader (data, n))
        return;

    const auto command = SysEx::commandOf (data, n);
    // While the unit is locked, every frame except a factory reset is dropped, including handshake
    // answers.
    if (unitLock == LockState::locked && command != CMD_FACTORY_RESET)
        return;

    // Bytes n - 3 and n - 2 are the checksum nibbles; the payload ends before them.
    const int payloadEnd = n - 3;
    // The stripped frame: n - 3 bytes and F7.
    SysEx::FrameBuffer stripped (n - 2);
    SysEx::FrameView view{data, n, payloadEnd};

    // Handshake and readiness answers skip the checksum; isKnownMode screens them instead.
    if (command != CMD_HANDSHAKE && command != CMD_QUERY_READY)
    {
        // Example, n = 12: the sum covers bytes 1..8, the nibbles sit at 9 and 10 (0x0A, 0x05 give
        // 0xA5), the stripped copy holds bytes 0..8 plus F7 at 9, so it has size 10. Handlers must
        // not keep the view: the buffer is local to this call.
        const auto expected = SysEx::FRAME_CHECKSUM (data + 1, n - 4);
        const auto received = (juce::uint8) ((data[n - 3] << 4) | data[n - 2]);
        if (expected != received)
            return;
        std::memcpy (stripped.data(), data, (size_t)(n - 3));
        stripped.data()[n - 3] = 0xF7;
        view = {stripped.data(), n - 2, payloadEnd};
    }

    const auto found = handlers.find (command);
    if (found == handlers.end())
        return;
    // afterHandshake handlers see nothing until handleHandshakeAnswer has set the state to
    // answered.
    if (found->second.gate == HandlerGate::afterHandshake && handshake != HandshakeState::answered)
        return;

    // Held on to: the handler may replace itself.
    const auto handler = found->second.handler;
    (*handler) ({message, view});
}

void MIDIMSGProcess::replayDownloadedFrame (const juce::MidiMessage& message)
{
    // The previous value comes back when the call returns, so a nested replay leaves the flag as
    // the outer one set it.
    const juce::ScopedValueSetter<bool> flag (replaying, true);
    sysExSendDeal (message);
}

void MIDIMSGProcess::connectionEvent (ConnectionEvent event)
{
    switch (event)
    {
    case ConnectionEvent::portsOpened:
        // TIMER_HANDSHAKE resends the handshake every 200 ms until an answer with a known mode
        // stops it.
        send (ConnectionCommands::handshake());
        startTimer (TIMER_HANDSHAKE, resendIntervalMs);
        break;
    case ConnectionEvent::portsClosed:
        // Listeners hear the disconnect before the bulk hook and before the state is cleared; mode
        // and unitLock are kept.
        raise<&MIDIListener::deviceDisconnected>();
        if (bulkConnectionClosed)
            bulkConnectionClosed();
        txState = TRANSMISSION_IDLE;
        txType = TRANSMISSION_NONE;
        handshake = HandshakeState::waiting;
        stopTimer (TIMER_HANDSHAKE);
        // Nothing is repeated, or given up, for a unit that has gone.
        stopTimer (TIMER_REQUEST_RESEND);
        stopTimer (TIMER_BULK_DOWNLOAD);
        stopTimer (TIMER_BULK_UPLOAD);
        lastRequest = {};
        break;
    case ConnectionEvent::closing:
        raise<&MIDIListener::connectionClosing>();
        stopTimer (TIMER_HANDSHAKE);
        break;
    default:
        break;
    }
}

namespace
{
// The handshake and readiness answers carry no checked checksum: a mode
// other than 0 or 1 is a spoiled frame, taken as no answer at all.
bool isKnownMode (int mode) noexcept { return mode == 0 || mode == 1; }
} // namespace

void MIDIMSGProcess::handleHandshakeAnswer (const ReceivedFrame& received)
{
    // A spoiled mode returns before stopTimer, so the handshake timer keeps asking.
    const int answered = received.frame.u16At (0);
    if (!isKnownMode (answered))
        return; // the handshake timer asks again
    stopTimer (TIMER_HANDSHAKE);
    // mode is set before the event so listeners read the new deviceMode(), but handshake turns
    // answered only after it, so afterHandshake handlers are still gated during
    // deviceStateChanged.
    mode = answered;
    raise<&MIDIListener::deviceStateChanged> (answered);
    handshake = HandshakeState::answered;
}

void MIDIMSGProcess::handleReadyAnswer (const ReceivedFrame& received)
{
    // The stored mode must be known too: it stays -1 until a handshake has been answered.
    if (!isKnownMode (received.frame.u16At (0)) || !isKnownMode (mode))
        return; // the query is repeated until the give-up
    // The resend timer stops only when the readiness query is the registered request, so this
    // answer never cancels another request's repeats.
    if (lastRequest.command == CMD_QUERY_READY)
        stopTimer (TIMER_REQUEST_RESEND);
    raise<&MIDIListener::deviceReady> (true);
}

void MIDIMSGProcess::setCommandHandler (std::initializer_list<CommandCode> commands, HandlerGate gate,
                                        FrameHandler handler)
{
    // One closure is shared by all the codes; a later call replaces the whole entry of every code
    // it names.
    const auto shared = std::make_shared<const FrameHandler> (std::move (handler));
    for (auto command : commands)
        handlers[command] = {gate, shared};
}

void MIDIMSGProcess::removeCommandHandler (CommandCode command) { handlers.erase (command); }

//==============================================================================
void MIDIMSGProcess::reset()
{
    // The timers are stopped directly, so the retry count is zeroed by hand below; the generation
    // bump drops calls already posted.
    for (auto& entry : timers)
        entry.second->stopTimer();
    txState = TRANSMISSION_IDLE;
    txType = TRANSMISSION_NONE;
    handshake = HandshakeState::waiting;
    mode = -1;
    unitLock = LockState::unlocked;
    screenHeld = false;
    replaying = false;
    requestRetryCount = 0;
    lastRequest = {};
    ++postGeneration;
}

//==============================================================================
void MIDIMSGProcess::startTimer (int timerId, int intervalMs)
{
    const auto found = timers.find (timerId);
    if (found == timers.end())
        return;
    // A fresh start or stop gives the registered request a new retry budget.
    if (timerId == TIMER_REQUEST_RESEND)
        requestRetryCount = 0;
    found->second->startTimer (intervalMs);
}

// Unlike startTimer this keeps the retry count; timerCallback uses it so the count can reach the
// limit.
void MIDIMSGProcess::restartTimer (int timerId) { timers[timerId]->startTimer (resendIntervalMs); }

void MIDIMSGProcess::stopTimer (int timerId)
{
    const auto found = timers.find (timerId);
    if (found == timers.end())
        return;
    if (timerId == TIMER_REQUEST_RESEND)
        requestRetryCount = 0;
    found->second->stopTimer();
}

bool MIDIMSGProcess::isTimerRunning (int timerId) const
{
    const auto found = timers.find (timerId);
    return found != timers.end() && found->second->isTimerRunning();
}

void MIDIMSGProcess::timerCallback (int timerId)
{
    switch (timerId)
    {
    case TIMER_BULK_DOWNLOAD:
    case TIMER_BULK_UPLOAD:
        // Without a bulk hook the timer stops at its first expiry.
        if (bulkTimerExpired)
            bulkTimerExpired (timerId);
        else
            stopTimer (timerId);
        break;

    case TIMER_HANDSHAKE:
        send (ConnectionCommands::handshake());
        restartTimer (timerId);
        break;

    case TIMER_REQUEST_RESEND:
        // With a limit of 6: send starts at 0, expiries 1 to 6 resend and count up to 6, and
        // expiry 7 gives up, about 1.4 s after the first sending. lastRequest stays registered.
        if (requestRetryCount >= requestRetryLimit)
        {
            const auto command = lastRequest.command;
            txState = TRANSMISSION_IDLE;
            stopTimer (timerId);
            raise<&MIDIListener::requestGivenUp> ((int)command);
            return;
        }
        // A request registered without untilAnswered is not resent, yet its expiries still count
        // toward the give-up.
        if (lastRequest.resend == Request::Resend::untilAnswered)
            sendLastRequest();
        ++requestRetryCount;
        restartTimer (timerId);
        break;

    default:
        break;
    }
}

void MIDIMSGProcess::sendNow (const Request& request)
{
    if (request.format == SysEx::FORMAT_NIBBLE)
    {
        // The inner checksum goes on a copy: a registered request is resent
        // byte for byte as registered.
        auto payload = request.payload;
        // sendSysEx works on this copy, so lastRequest.payload stays as registered for later
        // repeats.
        manager.sendSysEx (request.command, payload);
    }
    else if (request.waitsForGate)
    {
        // A raw request that waits for the gate is built into a whole frame and sent through
        // sendUserMessage; other raw requests go to sendRawSysEx.
        manager.sendUserMessage (SysEx::buildRawFrame (request.command, request.payload, request.payload.size()));
    }
    else
    {
        manager.sendRawSysEx (request.command, request.payload, request.payload.size());
    }
}

void MIDIMSGProcess::sendLastRequest() { sendNow (lastRequest); }

void MIDIMSGProcess::send (Request request)
{
    // A request that is never resent leaves lastRequest and any running resend untouched.
    if (request.resend == Request::Resend::never)
    {
        sendNow (request);
        return;
    }
    lastRequest = std::move (request);
    sendNow (lastRequest);
    // startTimer zeroes the retry count, so the new request gets the full budget.
    startTimer (TIMER_REQUEST_RESEND, resendIntervalMs);
}

//==============================================================================
juce::String MIDIMSGProcess::progressText (int state, int type)
{
    // The texts are returned untranslated; a state and type not listed here, such as sending patch
    // names, give an empty text.
    if (state == TRANSMISSION_RECEIVING)
    {
        switch (type)
        {
        case TRANSMISSION_PATCH_DATA:
            return "Getting patch data";
        case TRANSMISSION_GLOBAL_SETTINGS:
            return "Getting global settings";
        case TRANSMISSION_IR_DATA:
            return "Getting IR data";
        case TRANSMISSION_PATCH_SETTINGS:
            return "Reading patch settings";
        case TRANSMISSION_PATCH_IR_SETTINGS:
            return "Reading patch IR settings";
        case TRANSMISSION_PATCH_TYPES:
            return "Reading patch types";
        case TRANSMISSION_PATCH_NAMES:
            return "Reading patch names";
        case TRANSMISSION_PATCH_DSP_RESOURCES:
            return "Reading patch DSP resources";
        default:
            return {};
        }
    }
    if (state == TRANSMISSION_SENDING)
    {
        if (type == TRANSMISSION_PATCH_DATA || type == TRANSMISSION_GLOBAL_SETTINGS)
            return "Processing patch data. This may take a long time if processing mass data. Thank you for your "
                   "patience. ";
        if (type == TRANSMISSION_IR_DATA)
            return "Processing IR data. This may take a long time if processing mass data. Thank you for your "
                   "patience. ";
    }
    return {};
}

void MIDIMSGProcess::setTransmissionState (TRANSMISSION_STATE state, TRANSMISSION_TYPE type, bool notify)
{
    // The running bulk transfer is dropped before the state changes.
    if (dropRunningTransfer)
        dropRunningTransfer();
    txState = state;
    txType = type;
    // Counted for every call, an idle state included.
    ++transferCount;
    if (notify)
    {
        const auto text = progressText (state, type);
        // An empty text posts no progressTextChanged.
        if (text.isNotEmpty())
            raise<&MIDIListener::progressTextChanged> (0, text);
    }
    // The lock is sent once, then not again until screenHeld is cleared by clearPendingTransfers,
    // reset or setDeviceScreenLocked (0, true).
    if (!screenHeld)
    {
        send (ConnectionCommands::screenLock (true));
        screenHeld = true;
    }
}

void MIDIMSGProcess::setDeviceScreenLocked (int locked, bool remember)
{
    // Values other than 0 or 1 do nothing.
    if (locked == 1)
    {
        if (screenHeld)
            return;
        send (ConnectionCommands::screenLock (true));
        // Without remember the lock is sent but not recorded, so the next setTransmissionState
        // sends it again.
        if (remember)
            screenHeld = true;
    }
    else if (locked == 0)
    {
        // The unlock is sent even when the host holds no lock.
        send (ConnectionCommands::screenLock (false));
        if (remember)
            screenHeld = false;
    }
}

void MIDIMSGProcess::clearPendingTransfers()
{
    if (dropRunningTransfer)
        dropRunningTransfer();
    // screenHeld is cleared without sending an unlock; txType is left as it was.
    screenHeld = false;
    txState = TRANSMISSION_IDLE;
    // The queued work is dropped only after the engine's own state is back to idle.
    if (dropPendingWork)
        dropPendingWork();
}

void MIDIMSGProcess::setBulkTransferHooks (std::function<void (int)> timerExpired, std::function<void()> dropRunning,
                                           std::function<void()> closed)
{
    bulkTimerExpired = std::move (timerExpired);
    dropRunningTransfer = std::move (dropRunning);
    bulkConnectionClosed = std::move (closed);
}

void MIDIMSGProcess::setPendingWorkHook (std::function<void()> hook) { dropPendingWork = std::move (hook); }

void MIDIMSGProcess::handleDeviceDisconnected()
{
    // Closing through the manager's state machine comes first; the queued work is cleared after
    // it.
    manager.fsm().fireEvent (MIDIUSBFsm::EVENT_CLOSE);
    clearPendingTransfers();
    unitLock = LockState::unlocked;
}
