#pragma once

#include "widgets/NoBordsLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The CTRL/EXP assignment editor shown in the CTRL/EXP window's viewport;
// its rows come with the CTRL/EXP page.
class CurrentSettings : public juce::Component
{
public:
    CurrentSettings();
    void paint (juce::Graphics&) override;
};

// The CTRL/EXP window's content: a viewport over the assignment editor.
class ControlAndEXP : public juce::Component, public juce::Button::Listener
{
public:
    ControlAndEXP();
    ~ControlAndEXP() override;

    void resized() override;
    void buttonClicked (juce::Button*) override {}

    std::function<void()> callback;
    NoBordsLookAndFeel lookAndFeel;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlAndEXP)
};
