#pragma once

#include "device/context/DeviceContext.h"
#include "widgets/DefaultLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's content. For now it installs the program's look, takes
// its start size from the saved UI scale and drives the connection road; the
// connection screens, progress windows and the editor come later.
class MainComponent : public juce::Component, public ConnectionRoad::Shell
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void handleCommandMessage (int commandId) override;

    // Clean-up when the unit goes away, and at shutdown.
    void deviceDisconnected();

    // Set by the main window: keeps the title bar at 30 x the UI scale.
    std::function<void()> titleBarUpdate;

private:
    // Declared first so it outlives every child that draws with it.
    std::unique_ptr<DefaultLookAndFeel> defaultLookAndFeel;
    // The application's device link; live while the component lives.
    std::unique_ptr<DeviceContext> device;

    void postCommandMessage (int commandId) override { juce::Component::postCommandMessage (commandId); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
