#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle button drawn with an on and an off picture (names relative to the
// resource folder). Parameter switches of the module panel draw the picture
// at half size with their caption above it.
class ZDSwitch : public juce::ToggleButton
{
public:
    ZDSwitch (const juce::String& onImageName, const juce::String& offImageName);
    ~ZDSwitch() override;

    int subType = 0; // 0 plain; 1 Power, 2 Param, 3 Channel, 4 ChannelIndicator
    float onValue = 0;
    float offValue = 0;
    int onChannel = 0;
    int offChannel = -1;
    int channel = 0;
    juce::String name;
    juce::String subTypeText;
    juce::String valueCode;
    // Set by the widget loader to 1, 0, 1, 0; nothing here reads them.
    int catalogueFlags[4] = {0, 0, 0, 0};
    int fixedPair[2] = {1, 2};
    double defaultValue = 0;
    int index = 0;
    juce::String onImageName;
    juce::String offImageName;
    juce::Image onImage;
    juce::Image offImage;

    // Stores and loads both pictures; the plain full-size drawing from now on.
    void setImages (const juce::String& onName, const juce::String& offName);

    void paint (juce::Graphics&) override;
};

// A text editor carrying a "TextEditor" parameter's data; it fills no
// background, so the panel shows through.
class ZDTextEditor : public juce::TextEditor
{
public:
    ZDTextEditor();
    ~ZDTextEditor() override;

    double displayMax = 0;
    double displayMin = 0;
    double maxValue = 0;
    double minValue = 0;
    int kind = 5;
    double step = 1.0;
    double defaultValue = 0;
    juce::String name;

    void paint (juce::Graphics&) override;
};

// An image button with an on state its owner keeps and picks pictures by.
class ZDImageButton : public juce::ImageButton
{
public:
    ZDImageButton();
    ~ZDImageButton() override;

    bool isOn = false;
};
