#pragma once

#include "device/transport/MidiTransport.h"
#include "device/transport/Scheduler.h"

#include <deque>
#include <memory>

namespace simunit
{
// Hands what the host sends to the unit one message at a time, `paceMs`
// apart, in order, so the progress windows of a read-out can be watched;
// everything else passes straight through. Its timer runs only while a
// message waits. A port that closes first delivers what waits for it, as a
// real port would have written it at once.
class PacedTransport : public MidiTransport
{
public:
    PacedTransport (MidiTransport& inner, Scheduler& clock, int paceMs);
    ~PacedTransport() override;

    juce::Array<Port> getInputPorts() override { return inner.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return inner.getOutputPorts(); }
    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override;
    std::unique_ptr<Output> openOutput (const juce::String& identifier) override;

    int waiting() const noexcept { return (int)queue.size(); }
    bool isPacing() const { return timer->isTimerRunning(); }

private:
    struct PacedOutput;

    void enqueue (Output& output, const juce::MidiMessage& message);
    void deliverAllFor (Output& output);
    void deliverNext();

    MidiTransport& inner;
    const int paceMs;
    std::deque<std::pair<Output*, juce::MidiMessage>> queue;
    std::unique_ptr<SchedulerTimer> timer;

    JUCE_DECLARE_NON_COPYABLE (PacedTransport)
};
} // namespace simunit
