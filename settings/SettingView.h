#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The Update Firmware page's content: it calls onStartUpdate once the user
// has confirmed an update and the firmware file is chosen.
class UpdateFirmwareContent : public juce::Component
{
public:
    std::function<void()> onStartUpdate;
};

// The Update Firmware page of the settings.
class UpdateFirmware : public juce::Component
{
public:
    UpdateFirmwareContent content;
};

// The settings window's content. Its pages (global settings, EQ, MIDI,
// update) come with the settings issue; the window already reaches the
// update page's start-update callback.
class SettingView : public juce::Component
{
public:
    SettingView();
    ~SettingView() override;

    void paint (juce::Graphics&) override;

    UpdateFirmware updateFirmware;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingView)
};
