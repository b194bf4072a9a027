/*
 * Finds the unit's MIDI input and output by name, opens them, watches that they stay present and
 * passes messages both ways, all as actions of a table-driven state machine. Each tick scans while
 * searching, checks presence while connected and counts the wait after a loss; found, lost,
 * message, send and done events move it between searching, opened, busy, ready and backoff. Input
 * arrives on other threads and is posted to the scheduler, where a generation number and the
 * input's identifier drop anything from a port closed or replaced since. Listeners hear of opened
 * and closed ports, of close requests while busy and of every delivered message.
 */
#include "device/transport/MIDIUSBFsm.h"

const char* const MIDIUSBFsm::deviceName = "Lumora Deck";

MIDIPortRecord::~MIDIPortRecord()
{
    closeOutputDevice();
    closeInputDevice();
}

void MIDIPortRecord::closeOutputDevice()
{
    output.reset();
    outputIndex = -1;
    outputName = {};
}

void MIDIPortRecord::closeInputDevice()
{
    // A port record is closed twice, by the machine's destructor and again by its own, so an
    // already released input is allowed.
    if (input != nullptr)
        input->stop();
    input.reset();
    inputIndex = -1;
    inputName = {};
}

//==============================================================================
MIDIUSBFsm::MIDIUSBFsm (MidiTransport& t, Scheduler& s)
    : machine (numFsmStates, numFsmEvents, this), ports (std::make_unique<MIDIPortRecord>()), transport (t),
      scheduler (s)
{
    // After every member is built: the weak-reference master comes last.
    self = this;
    currentState = FSM_SEARCHING;
    // SEARCHING scans on each tick and leaves only on DEVICE_FOUND, which actionScanPorts itself
    // fires once both ports are seen.
    addTransition (FSM_SEARCHING, EVENT_DEVICE_FOUND, FSM_OPENED, actionOpenPorts);
    addTransition (FSM_SEARCHING, EVENT_TICK, FSM_SEARCHING, actionScanPorts);

    // OPENED and READY go to BACKOFF on a loss or a close and close the ports; BUSY has no loss
    // transition and only announces a close.
    addTransition (FSM_OPENED, EVENT_DEVICE_LOST, FSM_BACKOFF, actionClosePorts);
    addTransition (FSM_OPENED, EVENT_CLOSE, FSM_BACKOFF, actionClosePorts);
    addTransition (FSM_OPENED, EVENT_MESSAGE, FSM_BUSY, actionDeliver);
    addTransition (FSM_OPENED, EVENT_SEND, FSM_OPENED, actionSend);
    addTransition (FSM_OPENED, EVENT_TICK, FSM_OPENED, actionCheckPresence);

    addTransition (FSM_BUSY, EVENT_CLOSE, FSM_BUSY, actionCloseRequested);
    addTransition (FSM_BUSY, EVENT_MESSAGE, FSM_BUSY, actionDeliver);
    addTransition (FSM_BUSY, EVENT_SEND, FSM_BUSY, actionSend);
    // Each deliver and send action fires DONE when it ends, and this is how BUSY returns to READY.
    addTransition (FSM_BUSY, EVENT_DONE, FSM_READY, actionNone);
    addTransition (FSM_BUSY, EVENT_TICK, FSM_BUSY, actionCheckPresence);

    addTransition (FSM_READY, EVENT_DEVICE_LOST, FSM_BACKOFF, actionClosePorts);
    addTransition (FSM_READY, EVENT_CLOSE, FSM_BACKOFF, actionClosePorts);
    addTransition (FSM_READY, EVENT_MESSAGE, FSM_BUSY, actionDeliver);
    addTransition (FSM_READY, EVENT_SEND, FSM_BUSY, actionSend);
    addTransition (FSM_READY, EVENT_TICK, FSM_READY, actionCheckPresence);

    // BACKOFF leaves only through the DONE that actionBackoff fires after backoffLimit ticks.
    addTransition (FSM_BACKOFF, EVENT_DONE, FSM_SEARCHING, actionNone);
    addTransition (FSM_BACKOFF, EVENT_TICK, FSM_BACKOFF, actionBackoff);
}

MIDIUSBFsm::~MIDIUSBFsm()
{
    // Input first: once it has stopped nothing new is posted for us.
    ports->closeInputDevice();
    ports->closeOutputDevice();
}

void MIDIUSBFsm::handleIncomingMidiMessage (int generation, const juce::String& sourceIdentifier,
                                            const juce::MidiMessage& message)
{
    // The lambda holds its own copies of the message and the identifier; the weak reference is
    // null once the machine is deleted, so a late delivery is dropped.
    scheduler.post (
        [weak = self, generation, sourceIdentifier, copy = message]
        {
            if (auto* fsm = weak.get())
                fsm->deliverIncoming (generation, sourceIdentifier, copy);
        });
}

void MIDIUSBFsm::deliverIncoming (int generation, const juce::String& sourceIdentifier,
                                  const juce::MidiMessage& message)
{
    // A stale generation means the input that posted this has since been closed or reopened, since
    // closeBothPorts and actionOpenPorts each move the number on; opened as 3 and then closed (4),
    // a message posted under 3 is dropped.
    if (generation != inputGeneration || ports->input == nullptr)
        return;
    if (sourceIdentifier != ports->input->getIdentifier())
        return;
    fireEvent (EVENT_MESSAGE, const_cast<juce::MidiMessage*> (&message));
}

void MIDIUSBFsm::callMessageListeners (const std::function<void (MIDIMessageListener&)>& call)
{
    // Last to first; a listener may remove entries during its call.
    messageListeners.call (call);
}

void MIDIUSBFsm::reset()
{
    closeBothPorts();
    ports->outputIndex = -1;
    ports->outputName.clear();
    ports->inputIndex = -1;
    ports->inputName.clear();
    backoffTicks = 0;
    // Closing the ports moved the input generation on: deliveries posted
    // before are dropped when they arrive.
    currentState = FSM_SEARCHING;
}

void MIDIUSBFsm::closeBothPorts()
{
    // Moved on before closing, so whatever the old input has already posted is stale on arrival.
    ++inputGeneration;
    ports->closeOutputDevice();
    ports->closeInputDevice();
}

namespace
{
// Index of the first port whose name contains deviceName, with that full name in nameOut; -1 and
// an empty name when none does.
int findPort (const juce::Array<MidiTransport::Port>& list, juce::String& nameOut)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.getReference (i).name.contains (MIDIUSBFsm::deviceName))
        {
            nameOut = list.getReference (i).name;
            return i;
        }
    nameOut = {};
    return -1;
}
} // namespace

void MIDIUSBFsm::actionScanPorts (void* owner, void*)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    auto& p = *fsm.ports;
    p.outputIndex = findPort (fsm.transport.getOutputPorts(), p.outputName);
    p.inputIndex = findPort (fsm.transport.getInputPorts(), p.inputName);
    // Both directions must be seen in the same scan.
    if (p.outputIndex != -1 && p.inputIndex != -1)
        fsm.fireEvent (EVENT_DEVICE_FOUND);
}

void MIDIUSBFsm::actionOpenPorts (void* owner, void*)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    auto& p = *fsm.ports;

    // An open output whose name still matches the scanned one (ignoring case) is kept; otherwise
    // it is reopened from the index, checked against a fresh list since it may have shrunk after
    // the scan.
    if (p.output == nullptr || !p.output->getName().equalsIgnoreCase (p.outputName))
    {
        const auto outputs = fsm.transport.getOutputPorts();
        p.output.reset();
        if (juce::isPositiveAndBelow (p.outputIndex, outputs.size()))
            p.output = fsm.transport.openOutput (outputs.getReference (p.outputIndex).identifier);
    }

    const auto inputs = fsm.transport.getInputPorts();
    const auto identifier = juce::isPositiveAndBelow (p.inputIndex, inputs.size())
                                ? inputs.getReference (p.inputIndex).identifier
                                : juce::String();
    // The input is always reopened: the old one is stopped before release, and the generation is
    // moved on before the open so that the callback captures the new number.
    if (p.input != nullptr)
        p.input->stop();
    p.input.reset();
    const int generation = ++fsm.inputGeneration;
    p.input = fsm.transport.openInput (identifier,
                                       [&fsm, generation] (const juce::String& source, const juce::MidiMessage& message)
                                       { fsm.handleIncomingMidiMessage (generation, source, message); });
    if (p.input == nullptr)
    {
        // The port went away between the scan and the open: the next tick's
        // presence test takes the loss road.
        p.inputIndex = -1;
        return;
    }
    p.input->start();
    // Listeners hear portsOpened only once the input has started; a failed open leaves the output
    // open and sends nothing.
    fsm.callMessageListeners ([] (MIDIMessageListener& l) { l.connectionEvent (ConnectionEvent::portsOpened); });
}

void MIDIUSBFsm::actionCheckPresence (void* owner, void*)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    const auto& p = *fsm.ports;
    // The identifier as well as the name: a port unplugged and plugged in
    // again between two scans has the old name but a new identifier.
    const auto openIdentifier = p.input != nullptr ? p.input->getIdentifier() : juce::String();
    // An index of -1, as left by a failed open, counts as lost at once.
    if (p.inputIndex == -1 || !fsm.transport.hasInputPort (p.inputName, openIdentifier))
        fsm.fireEvent (EVENT_DEVICE_LOST);
}

void MIDIUSBFsm::actionClosePorts (void* owner, void*)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    // Zeroed so that the backoff that follows counts from zero.
    fsm.backoffTicks = 0;
    fsm.closeBothPorts();
    fsm.callMessageListeners ([] (MIDIMessageListener& l) { l.connectionEvent (ConnectionEvent::portsClosed); });
}

void MIDIUSBFsm::actionDeliver (void* owner, void* data)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    const auto& message = *static_cast<const juce::MidiMessage*> (data);
    fsm.callMessageListeners ([&message] (MIDIMessageListener& l) { l.messageReceived (message); });
    fsm.fireEvent (EVENT_DONE);
}

void MIDIUSBFsm::actionSend (void* owner, void* data)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    const auto& message = *static_cast<const juce::MidiMessage*> (data);
    // Without both ports open the message is dropped; DONE is fired either way so the machine does
    // not stay busy.
    if (fsm.ports->input != nullptr && fsm.ports->output != nullptr)
        fsm.ports->output->sendMessageNow (message);
    fsm.fireEvent (EVENT_DONE);
}

void MIDIUSBFsm::actionCloseRequested (void* owner, void*)
{
    static_cast<MIDIUSBFsm*> (owner)->callMessageListeners ([] (MIDIMessageListener& l)
                                                            { l.connectionEvent (ConnectionEvent::closing); });
}

void MIDIUSBFsm::actionBackoff (void* owner, void*)
{
    auto& fsm = *static_cast<MIDIUSBFsm*> (owner);
    // Closed with backoffTicks 0, ticks 1 to 25 close the ports again; tick 26 reaches
    // backoffLimit, zeroes the count and fires DONE, back to searching, about 5.2 s at the 200 ms
    // tick.
    if (++fsm.backoffTicks >= backoffLimit)
    {
        fsm.backoffTicks = 0;
        fsm.fireEvent (EVENT_DONE);
        return;
    }
    fsm.closeBothPorts();
}

// For transitions that only change state.
void MIDIUSBFsm::actionNone (void*, void*) {}
