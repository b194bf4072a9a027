/*
 * Puts the connection state machine behind a periodic tick and a send interface: each tick becomes
 * EVENT_TICK, and each outgoing message, framed here, becomes EVENT_SEND with a pointer to it.
 * sendSysEx and sendUserMessage wait on the send gate; sendRawSysEx does not.
 */
#include "device/transport/MIDIManager.h"

MIDIManager::MIDIManager (MidiTransport& transport, Scheduler& s)
    : stateMachine (transport, s), scheduler (s), tick (s.createTimer ([this] { timerCallback(); }))
{
}

MIDIManager::~MIDIManager() { tick.reset(); }

void MIDIManager::startTimer (int intervalMs) { tick->startTimer (intervalMs); }
void MIDIManager::stopTimer() { tick->stopTimer(); }

void MIDIManager::reset()
{
    // The tick is stopped first so that no EVENT_TICK reaches the machine while it is put back to
    // searching.
    tick->stopTimer();
    stateMachine.reset();
    sendGateOpen = false;
}
void MIDIManager::timerCallback() { stateMachine.fireEvent (MIDIUSBFsm::EVENT_TICK); }

void MIDIManager::addMessageListener (MIDIMessageListener* listener) { stateMachine.messageListeners.add (listener); }

void MIDIManager::removeMessageListener (MIDIMessageListener* listener)
{
    stateMachine.messageListeners.remove (listener);
}

void MIDIManager::sendSysEx (CommandCode command, SysEx::Bytes& payload)
{
    // The checksum is appended whenever a non-idle state is reported, even if the shut gate then
    // holds the frame back; with no source set it is never appended.
    if (transmissionStateSource && transmissionStateSource() != TRANSMISSION_IDLE)
        SysEx::appendInnerChecksum (payload);
    const auto message = SysEx::buildNibbleFrame (command, payload);
    if (sendGateOpen)
        fireSend (message);
}

void MIDIManager::sendRawSysEx (CommandCode command, const SysEx::Bytes& payload, int length)
{
    fireSend (SysEx::buildRawFrame (command, payload, length));
}

void MIDIManager::sendUserMessage (const juce::MidiMessage& message)
{
    if (sendGateOpen)
        fireSend (message);
}

void MIDIManager::fireSend (const juce::MidiMessage& message)
{
    stateMachine.fireEvent (MIDIUSBFsm::EVENT_SEND, const_cast<juce::MidiMessage*> (&message));
}
