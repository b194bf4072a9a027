#pragma once

#include "device/MIDIListener.h"
#include "widgets/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's content. For now it installs the program's look and takes
// its start size from the saved UI scale; the connection screens and the
// editor come later.
class MainComponent : public juce::Component, public MIDIListener
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Clean-up when the unit goes away, and at shutdown.
    void deviceDisconnected() override;
    // The unit answered the readiness query: frames with values may go out,
    // and in normal mode the read-out starts.
    void deviceReady (bool ready) override;

    // Set by the main window: keeps the title bar at 30 x the UI scale.
    std::function<void()> titleBarUpdate;

private:
    // Declared first so it outlives every child that draws with it.
    std::unique_ptr<DefaultLookAndFeel> defaultLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
