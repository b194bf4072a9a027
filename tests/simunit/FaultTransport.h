#pragma once

#include "device/transport/MidiTransport.h"
#include "device/transport/Scheduler.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace simunit
{
// Chances, in percent, of what happens to one message on its way.
struct LinkFaults
{
    int dropPercent = 0;
    int duplicatePercent = 0;
    int flipPercent = 0;  // one bit of one data byte changed
    int delayPercent = 0; // arrives delayMs later, behind what follows
    int delayMs = 450;

    bool any() const noexcept { return dropPercent + duplicatePercent + flipPercent + delayPercent > 0; }
};

// Sits between the simulated unit and the program and spoils messages in
// both directions, every kind included (bulk packets, handshake answers,
// acknowledgements), from a seed: the same seed spoils the same messages.
// Without faults set it passes everything through untouched.
class FaultTransport : public MidiTransport
{
public:
    using Deliver = std::function<void (const juce::MidiMessage&)>;

    FaultTransport (MidiTransport& inner, Scheduler& clock) : inner (inner), clock (clock) {}
    ~FaultTransport() override { pending.clear(); }

    void setFaults (std::uint32_t seed, LinkFaults toHost, LinkFaults toUnit)
    {
        random.setSeed ((juce::int64)seed);
        hostward = toHost;
        unitward = toUnit;
    }
    void clearFaults()
    {
        hostward = {};
        unitward = {};
    }

    // Which messages the faults may touch (all when unset); towardHost says
    // the direction.
    std::function<bool (const juce::MidiMessage&, bool towardHost)> mayTouch;

    // While set, what the unit sends is held back, as a MIDI driver may
    // still hold a message for a port that has since been closed; released
    // later through the callback of the port it came in on.
    bool holdHostward = false;
    // Which of the unit's messages are held (all when unset).
    std::function<bool (const juce::MidiMessage&)> holds;
    // The held messages are lost.
    void dropHeld() { held.clear(); }
    void releaseHeld()
    {
        auto messages = std::move (held);
        held.clear();
        for (auto& [deliver, m] : messages)
            deliver (m);
    }

    struct Counts
    {
        int dropped = 0, duplicated = 0, flipped = 0, delayed = 0;
    };
    Counts counts;

    juce::Array<Port> getInputPorts() override { return inner.getInputPorts(); }
    juce::Array<Port> getOutputPorts() override { return inner.getOutputPorts(); }

    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override
    {
        return inner.openInput (identifier,
                                [this, callback] (const juce::String& source, const juce::MidiMessage& m)
                                {
                                    Deliver deliver = [callback, source] (const juce::MidiMessage& x)
                                    { callback (source, x); };
                                    if (holdHostward && (!holds || holds (m)))
                                        return held.emplace_back (deliver, m), void();
                                    pass (m, true, deliver);
                                });
    }

    std::unique_ptr<Output> openOutput (const juce::String& identifier) override
    {
        auto output = inner.openOutput (identifier);
        return output == nullptr ? nullptr : std::make_unique<FaultOutput> (*this, std::move (output));
    }

private:
    struct FaultOutput : Output
    {
        FaultOutput (FaultTransport& f, std::unique_ptr<Output> o) : owner (f), inner (std::move (o)) {}
        ~FaultOutput() override { *alive = false; }
        juce::String getName() const override { return inner->getName(); }
        void sendMessageNow (const juce::MidiMessage& m) override
        {
            owner.pass (m, false,
                        [target = inner.get(), alive = alive] (const juce::MidiMessage& x)
                        {
                            if (*alive)
                                target->sendMessageNow (x);
                        });
        }
        FaultTransport& owner;
        std::unique_ptr<Output> inner;
        std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    };

    bool roll (int percent) { return percent > 0 && random.nextInt (100) < percent; }

    void pass (const juce::MidiMessage& m, bool towardHost, const Deliver& deliver)
    {
        const auto& rates = towardHost ? hostward : unitward;
        if (!rates.any() || (mayTouch && !mayTouch (m, towardHost)))
            return deliver (m);

        if (roll (rates.dropPercent))
        {
            ++counts.dropped;
            return;
        }
        auto copy = m;
        const auto size = copy.getRawDataSize();
        if (size > 2 && roll (rates.flipPercent))
        {
            // A data byte between F0 and F7; only its low seven bits.
            auto* data = const_cast<juce::uint8*> (copy.getRawData());
            data[1 + random.nextInt (size - 2)] ^= (juce::uint8) (1 << random.nextInt (7));
            ++counts.flipped;
        }
        const int copies = roll (rates.duplicatePercent) ? 2 : 1;
        counts.duplicated += copies - 1;
        if (roll (rates.delayPercent))
        {
            ++counts.delayed;
            later (rates.delayMs, copy, copies, deliver);
            return;
        }
        for (int i = 0; i < copies; ++i)
            deliver (copy);
    }

    void later (int ms, const juce::MidiMessage& m, int copies, const Deliver& deliver)
    {
        auto* slot = &pending.emplace_back();
        *slot = clock.createTimer (
            [slot, m, copies, deliver]
            {
                (*slot)->stopTimer();
                for (int i = 0; i < copies; ++i)
                    deliver (m);
            });
        (*slot)->startTimer (ms);
    }

    MidiTransport& inner;
    Scheduler& clock;
    LinkFaults hostward, unitward;
    juce::Random random;
    std::vector<std::pair<Deliver, juce::MidiMessage>> held;
    // Timers of delayed messages; stopped ones stay until the transport goes.
    std::deque<std::unique_ptr<SchedulerTimer>> pending;
};
} // namespace simunit
