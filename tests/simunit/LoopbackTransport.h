#pragma once

#include "device/transport/MidiTransport.h"

#include <functional>

namespace simunit
{
// One unit port pair in memory with nothing behind it: deliver() hands bytes
// to the host's input callback as a MIDI thread would, and every message the
// host sends goes to onSent. For the fuzzers and benchmarks, where the
// simulated unit's own work must not count.
class LoopbackTransport : public MidiTransport
{
public:
    static constexpr const char* portName = "Lumora Deck MIDI 1";

    // Built once; the presence check of every tick lists nothing.
    juce::Array<Port> getInputPorts() override { return inputs; }
    juce::Array<Port> getOutputPorts() override { return outputs; }
    bool hasInputPort (const juce::String& name, const juce::String& identifier) override
    {
        const auto& port = inputs.getReference (0);
        return port.name.equalsIgnoreCase (name) && (identifier.isEmpty() || port.identifier == identifier);
    }

    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override
    {
        auto input = std::make_unique<LoopInput> (*this, identifier, std::move (callback));
        open = input.get();
        return input;
    }

    std::unique_ptr<Output> openOutput (const juce::String&) override { return std::make_unique<LoopOutput> (*this); }

    bool isOpen() const noexcept { return open != nullptr && open->started; }

    // Nothing happens while the input is closed or not started.
    void deliver (const juce::MidiMessage& message)
    {
        if (isOpen())
            open->callback (open->identifier, message);
    }

    // Bytes that no MIDI driver hands over as one message (a short message
    // whose length does not match its status byte) are not delivered.
    void deliver (const std::uint8_t* bytes, int size)
    {
        if (size <= 0)
            return;
        if (size <= 3 && bytes[0] < 0xF0 &&
            (bytes[0] < 0x80 || juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]) != size))
            return;
        deliver (juce::MidiMessage (bytes, size));
    }

    std::function<void (const juce::MidiMessage&)> onSent;

private:
    struct LoopInput : Input
    {
        LoopInput (LoopbackTransport& t, juce::String id, InputCallback cb)
            : owner (t), identifier (std::move (id)), callback (std::move (cb))
        {
        }
        ~LoopInput() override
        {
            if (owner.open == this)
                owner.open = nullptr;
        }
        void start() override { started = true; }
        void stop() override { started = false; }
        juce::String getIdentifier() const override { return identifier; }

        LoopbackTransport& owner;
        juce::String identifier;
        InputCallback callback;
        bool started = false;
    };

    struct LoopOutput : Output
    {
        explicit LoopOutput (LoopbackTransport& t) : owner (t) {}
        juce::String getName() const override { return portName; }
        void sendMessageNow (const juce::MidiMessage& message) override
        {
            if (owner.onSent)
                owner.onSent (message);
        }
        LoopbackTransport& owner;
    };

    LoopInput* open = nullptr;
    const juce::Array<Port> inputs{Port{portName, "in"}}, outputs{Port{portName, "out"}};
};
} // namespace simunit
