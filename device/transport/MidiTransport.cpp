/*
 * Wraps JUCE's MIDI device API behind MidiTransport. Port listings become name and identifier
 * pairs in the order JUCE lists them. Opened devices become Input and Output objects that the
 * caller owns. Each open returns null when JUCE cannot open the device, so every object handed out
 * wraps an opened device. Incoming messages reach the caller's callback tagged with the identifier
 * of their source.
 */
#include "device/transport/MidiTransport.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace
{
juce::Array<MidiTransport::Port> toPorts (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::Array<MidiTransport::Port> ports;
    for (const auto& d : devices)
        ports.add ({d.name, d.identifier});
    return ports;
}

} // namespace

// Builds the full input list on each call. The name is compared case aside, and the identifier
// only when it is not empty. For example, name "synth" with an empty identifier matches a port
// "Synth" whatever its identifier.
bool MidiTransport::hasInputPort (const juce::String& name, const juce::String& identifier)
{
    for (const auto& port : getInputPorts())
        if (port.name.equalsIgnoreCase (name) && (identifier.isEmpty() || port.identifier == identifier))
            return true;
    return false;
}

namespace
{
class JuceInput : public MidiTransport::Input, private juce::MidiInputCallback
{
public:
    JuceInput (const juce::String& identifier, MidiTransport::InputCallback cb) : callback (std::move (cb))
    {
        // The callback is set in the initializer list before the device is opened, so it is ready
        // by the time start lets messages through. On failure, input stays null and isOpen reports
        // it.
        input = juce::MidiInput::openDevice (identifier, this);
    }

    // JUCE's stop holds its callback lock, so no callback runs once it returns.
    ~JuceInput() override { stop(); }

    bool isOpen() const { return input != nullptr; }
    void start() override
    {
        if (input != nullptr)
            input->start();
    }
    void stop() override
    {
        if (input != nullptr)
            input->stop();
    }
    juce::String getIdentifier() const override { return input != nullptr ? input->getIdentifier() : juce::String(); }

private:
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        // An empty identifier stands in when JUCE passes no source.
        callback (source != nullptr ? source->getIdentifier() : juce::String(), message);
    }

    MidiTransport::InputCallback callback;
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutput : public MidiTransport::Output
{
public:
    explicit JuceOutput (std::unique_ptr<juce::MidiOutput> o) : output (std::move (o)) {}
    // Output is never null here, because openOutput builds this only from a device that opened.
    // Its background sending thread is stopped before the device is destroyed.
    ~JuceOutput() override { output->stopBackgroundThread(); }

    juce::String getName() const override { return output->getName(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};
} // namespace

juce::Array<MidiTransport::Port> JuceMidiTransport::getInputPorts()
{
    return toPorts (juce::MidiInput::getAvailableDevices());
}

juce::Array<MidiTransport::Port> JuceMidiTransport::getOutputPorts()
{
    return toPorts (juce::MidiOutput::getAvailableDevices());
}

std::unique_ptr<MidiTransport::Input> JuceMidiTransport::openInput (const juce::String& identifier,
                                                                    InputCallback callback)
{
    // The wrapper is built even when the open fails and is then discarded. Its destructor's stop
    // does nothing on a null input.
    auto input = std::make_unique<JuceInput> (identifier, std::move (callback));
    if (!input->isOpen())
        return nullptr;
    return input;
}

std::unique_ptr<MidiTransport::Output> JuceMidiTransport::openOutput (const juce::String& identifier)
{
    auto output = juce::MidiOutput::openDevice (identifier);
    if (output == nullptr)
        return nullptr;
    return std::make_unique<JuceOutput> (std::move (output));
}
