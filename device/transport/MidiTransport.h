#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

// The seam between the connection state machine and the MIDI ports: the
// JUCE ports in the program, the simulated unit in tests.
class MidiTransport
{
public:
    struct Port
    {
        juce::String name;
        juce::String identifier;
    };

    // Called on the port's own thread with the identifier of the input the
    // message came from.
    using InputCallback = std::function<void (const juce::String& sourceIdentifier, const juce::MidiMessage&)>;

    class Input
    {
    public:
        // Stops delivery: once stop (or the destructor) returns, no callback
        // is running and none will start.
        virtual ~Input() = default;
        virtual void start() = 0;
        virtual void stop() = 0;
        virtual juce::String getIdentifier() const = 0;
    };

    class Output
    {
    public:
        virtual ~Output() = default;
        virtual juce::String getName() const = 0;
        virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
    };

    virtual ~MidiTransport() = default;

    // The ports in the system's index order.
    virtual juce::Array<Port> getInputPorts() = 0;
    virtual juce::Array<Port> getOutputPorts() = 0;

    // Whether an input port of this name (case aside) is listed, with this
    // identifier unless it is empty. Asked on every tick: a transport that
    // can answer without building the list may say so.
    virtual bool hasInputPort (const juce::String& name, const juce::String& identifier);

    // Null when the port cannot be opened. An input delivers nothing before start.
    virtual std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) = 0;
    virtual std::unique_ptr<Output> openOutput (const juce::String& identifier) = 0;
};

// The system's MIDI ports through juce::MidiInput and juce::MidiOutput.
class JuceMidiTransport : public MidiTransport
{
public:
    juce::Array<Port> getInputPorts() override;
    juce::Array<Port> getOutputPorts() override;
    std::unique_ptr<Input> openInput (const juce::String& identifier, InputCallback callback) override;
    std::unique_ptr<Output> openOutput (const juce::String& identifier) override;
};
