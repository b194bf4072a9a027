/*
 * Wraps another transport so that what the host sends is queued and handed on one message per
 * timer tick, while port lists and inputs go straight to the inner transport. openOutput wraps
 * each real output in a PacedOutput whose sendMessageNow only enqueues. The one shared timer
 * starts on the first enqueue, delivers the front message each tick and stops when the queue is
 * empty. Destroying a PacedOutput first flushes that port's own queued messages, so no entry is
 * left pointing at a closed port.
 */
#include "simunit/PacedTransport.h"

namespace simunit
{
struct PacedTransport::PacedOutput : Output
{
    PacedOutput (PacedTransport& t, std::unique_ptr<Output> o) : owner (t), output (std::move (o)) {}
    // Runs before the member `output` is destroyed, so the inner port is still open while its
    // waiting messages are written.
    ~PacedOutput() override { owner.deliverAllFor (*output); }
    juce::String getName() const override { return output->getName(); }
    void sendMessageNow (const juce::MidiMessage& m) override { owner.enqueue (*output, m); }

    PacedTransport& owner;
    std::unique_ptr<Output> output;
};

PacedTransport::PacedTransport (MidiTransport& i, Scheduler& clock, int pace)
    : inner (i), paceMs (pace), timer (clock.createTimer ([this] { deliverNext(); }))
{
}

PacedTransport::~PacedTransport() { timer->stopTimer(); }

std::unique_ptr<MidiTransport::Input> PacedTransport::openInput (const juce::String& identifier, InputCallback callback)
{
    return inner.openInput (identifier, std::move (callback));
}

std::unique_ptr<MidiTransport::Output> PacedTransport::openOutput (const juce::String& identifier)
{
    auto output = inner.openOutput (identifier);
    if (output == nullptr)
        return nullptr;
    return std::make_unique<PacedOutput> (*this, std::move (output));
}

void PacedTransport::enqueue (Output& output, const juce::MidiMessage& message)
{
    // Keyed by the inner port, the same pointer deliverAllFor matches when its wrapper closes.
    queue.emplace_back (&output, message);
    if (!timer->isTimerRunning())
        timer->startTimer (paceMs);
}

void PacedTransport::deliverAllFor (Output& output)
{
    // Taken out first: the unit may answer, and the host send more, while
    // these are delivered.
    std::vector<juce::MidiMessage> own;
    for (auto it = queue.begin(); it != queue.end();)
    {
        if (it->first == &output)
        {
            own.push_back (it->second);
            it = queue.erase (it);
        }
        else
            ++it;
    }
    // Stops the timer only when that port's messages were all that waited; other ports keep their
    // pace.
    if (queue.empty())
        timer->stopTimer();
    for (const auto& message : own)
        output.sendMessageNow (message);
}

void PacedTransport::deliverNext()
{
    if (!queue.empty())
    {
        // Copied out and popped before sending, because sending can make the unit answer and the
        // host enqueue more, changing the deque.
        auto [output, message] = queue.front();
        queue.pop_front();
        output->sendMessageNow (message);
    }
    // Checked after delivering, so the timer stops on the tick that sends the last message.
    if (queue.empty())
        timer->stopTimer();
}
} // namespace simunit
