#pragma once

#include "effects/model/CatalogueXml.h"
#include "widgets/ScaledPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle button drawn with an on and an off picture (names relative to the
// resource folder). Parameter switches of the module panel draw the picture
// at half size with their caption above it.
class ZDSwitch : public juce::ToggleButton
{
public:
    ZDSwitch (const juce::String& onImageName, const juce::String& offImageName);
    ~ZDSwitch() override;

    // A parameter switch of the panel with its catalogue entry's data and state.
    explicit ZDSwitch (const catalogue::WidgetSpec& spec);

    // 0 plain; 1 Power, 2 Param, 3 Channel, 4 ChannelIndicator
    int getSubType() const noexcept { return subType; }
    // Position of the widget's element among its algorithm's children.
    int getIndex() const noexcept { return index; }
    void setIndex (int position) noexcept { index = position; }

    // Stores and loads both pictures; the plain full-size drawing from now on.
    void setImages (const juce::String& onName, const juce::String& offName);

    void paint (juce::Graphics&) override;

private:
    friend struct ZDSwitchTestAccess;

    int subType = 0;
    float onValue = 0;
    float offValue = 0;
    int onChannel = 0;
    int offChannel = -1;
    int channel = 0;
    juce::String name;
    juce::String subTypeText;
    juce::String valueCode;
    // Set to 1, 0, 1, 0 for the panel's switches; nothing here reads them.
    int catalogueFlags[4] = {0, 0, 0, 0};
    int fixedPair[2] = {1, 2};
    double defaultValue = 0;
    int index = 0;
    juce::String onImageName;
    juce::String offImageName;
    juce::String imageFolder; // the resource folder the pictures came from
    juce::Image onImage;
    juce::Image offImage;
    ScaledPictures drawn;
};

// A text editor carrying a "TextEditor" parameter's data; it fills no
// background, so the panel shows through.
class ZDTextEditor : public juce::TextEditor
{
public:
    ZDTextEditor();
    // An editor of the panel with its catalogue entry's data.
    explicit ZDTextEditor (const catalogue::WidgetSpec& spec);
    ~ZDTextEditor() override;

    int getKind() const noexcept { return kind; }
    double getDefaultValue() const noexcept { return defaultValue; }

    void paint (juce::Graphics&) override;

private:
    double displayMax = 0;
    double displayMin = 0;
    double maxValue = 0;
    double minValue = 0;
    int kind = 5;
    double step = 1.0;
    double defaultValue = 0;
    juce::String name;
};

// An image button with an on state its owner keeps and picks pictures by.
class ZDImageButton : public juce::ImageButton
{
public:
    ZDImageButton();
    ~ZDImageButton() override;

    bool isOn() const noexcept { return on; }
    // Only the state: the owner picks the pictures.
    void setOn (bool isNowOn) noexcept { on = isNowOn; }

private:
    bool on = false;
};
