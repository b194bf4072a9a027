#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "support/Hex.h"

#include <tuple>

namespace juce
{
// Readable failures of event list comparisons.
inline void PrintTo (const StringArray& a, std::ostream* os) { *os << "[" << a.joinIntoString (" | ") << "]"; }
} // namespace juce

namespace testsupport
{
// Registers with an engine and writes down every listener event it hears,
// one line each, in the order they came: the event's name (without the
// "MIDIListener_" prefix), then its arguments. Numbers are decimal, codes and
// commands eight hex digits, flags 0 or 1, texts in brackets, messages and
// lists by their size: "globalGeneralSettingValueChanged 00000802 -61",
// "deviceTextReceived [Abc] 3". It overrides the events from their one list,
// so an event added there is recorded with no edit here.
struct EventRecorder : public MIDIListener
{
    explicit EventRecorder (MIDIMSGProcess& e, juce::String n = {}) : engine (e), name (std::move (n))
    {
        engine.addListener (this);
    }
    ~EventRecorder() override { engine.removeListener (this); }

    int count (const juce::String& event) const
    {
        int n = 0;
        for (const auto& line : events)
            if (line.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (" ", false, false) == event ||
                line.upToFirstOccurrenceOf (" ", false, false) == event)
                ++n;
        return n;
    }

    void add (const juce::String& line) { events.add (name.isEmpty() ? line : name + ":" + line); }

#define LUMORA_RECORD_MIDI_LISTENER_EVENT(event, delivery, parameters, arguments)                                      \
    void event parameters override { record (#event, #arguments, std::forward_as_tuple arguments); }
    LUMORA_MIDI_LISTENER_EVENTS (LUMORA_RECORD_MIDI_LISTENER_EVENT)
#undef LUMORA_RECORD_MIDI_LISTENER_EVENT

    MIDIMSGProcess& engine;
    juce::String name;
    juce::StringArray events;

private:
    template <typename Tuple>
    void record (const char* event, const char* argumentList, const Tuple& arguments)
    {
        juce::StringArray names;
        names.addTokens (juce::String (argumentList).removeCharacters ("() "), ",", {});
        juce::String line = juce::String (event).replace ("MIDIListener_", "");
        int i = 0;
        std::apply ([&] (const auto&... value) { ((line << " " << text (value, names[i++])), ...); }, arguments);
        add (line);
    }

    static juce::String text (bool value, const juce::String&) { return juce::String ((int)value); }
    static juce::String text (float value, const juce::String&) { return juce::String (value); }
    static juce::String text (const juce::String& value, const juce::String&) { return "[" + value + "]"; }
    static juce::String text (const juce::MidiMessage& m, const juce::String&)
    {
        return juce::String (m.getRawDataSize());
    }
    static juce::String text (const juce::Array<juce::File>& files, const juce::String&)
    {
        return juce::String (files.size());
    }
    static juce::String text (int value, const juce::String& parameter)
    {
        if (parameter == "code" || parameter == "command")
            return hexCode ((std::uint32_t)value);
        return juce::String (value);
    }
    static juce::String text (short value, const juce::String& parameter) { return text ((int)value, parameter); }
    static juce::String text (TRANSMISSION_TYPE value, const juce::String&) { return juce::String ((int)value); }
    static juce::String text (TRANSMISSION_STATE value, const juce::String&) { return juce::String ((int)value); }
    static juce::String text (PresetListChange value, const juce::String&) { return juce::String ((int)value); }
};
} // namespace testsupport
