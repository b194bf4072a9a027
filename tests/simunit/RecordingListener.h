/*
 * Test listener that registers with an engine when built and unregisters when destroyed. It turns
 * each callback into one text line in `events`, and count tallies those lines by event word.
 */
#pragma once

#include "device/MIDIMSGProcess.h"

namespace simunit
{
// Registers with an engine and writes down the events it hears, one line
// each ("deviceStateChanged 1"), in the order they came.
struct RecordingListener : public MIDIListener
{
    explicit RecordingListener (MIDIMSGProcess& e, juce::String n = {}) : engine (e), name (std::move (n))
    {
        engine.addListener (this);
    }
    ~RecordingListener() override { engine.removeListener (this); }

    int count (const juce::String& event) const
    {
        // Matches only the text before the first space, so count("deviceReady") counts both the
        // "deviceReady 0" and the "deviceReady 1" lines.
        int n = 0;
        for (const auto& line : events)
            if (line.upToFirstOccurrenceOf (" ", false, false) == event)
                ++n;
        return n;
    }

    void deviceDisconnected() override { add ("deviceDisconnected"); }
    void connectionClosing() override { add ("connectionClosing"); }
    void deviceStateChanged (int mode) override { add ("deviceStateChanged " + juce::String (mode)); }
    void deviceReady (bool ready) override { add ("deviceReady " + juce::String ((int)ready)); }
    void firmwareMessageReceived (const juce::MidiMessage&) override { add ("firmwareMessageReceived"); }
    void progressTextChanged (int kind, juce::String text) override
    {
        add ("progressTextChanged " + juce::String (kind) + " " + text);
    }
    void requestGivenUp (int command) override
    {
        // Eight zero-padded hex digits, e.g. 0x2500 gives "00002500".
        add ("requestGivenUp " + juce::String::toHexString (command).paddedLeft ('0', 8));
    }

    // With a name, each line reads "name:event …", and count must then be given the prefixed word.
    void add (const juce::String& line) { events.add (name.isEmpty() ? line : name + ":" + line); }

    MIDIMSGProcess& engine;
    juce::String name;
    juce::StringArray events;
};
} // namespace simunit
