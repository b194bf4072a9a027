#pragma once

#include "widgets/ParameterSliders.h"

// One option of a lamp list: data only, never shown.
class ComboxItem : public juce::Component
{
public:
    ComboxItem (const juce::String& label, const juce::String& imageName);
    ~ComboxItem() override;

    const juce::String& getLabel() const noexcept { return label; }
    const juce::String& getImageName() const noexcept { return imageName; }

private:
    juce::String label;
    juce::String imageName;
};

// A vertical list of options, each with a lamp; the chosen one is lit. Its
// value is the option index. A click or drag onto a row picks it, the wheel
// steps through the options. A list without options shows only its name.
class ZDCombox : public ZDBaseSlider
{
public:
    ZDCombox();
    // A list of the panel with its catalogue entry's options, its value the default.
    explicit ZDCombox (const catalogue::WidgetSpec& spec);
    ~ZDCombox() override;

    int getNumItems() const noexcept { return items.size(); }
    // Top of each option row as last painted, in option order.
    const juce::Array<float>& getRowTops() const noexcept { return rowTops; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTextFromValue (double value) override;

    // The spacing factor of the lamp column for the longest label length and
    // the number of options.
    static float spacingFactor (int longestLabel, int count);

private:
    friend struct ParameterWidgetTestAccess;

    void pickRowAt (int y);

    juce::OwnedArray<ComboxItem> items;
    juce::Array<float> rowTops;
    HeldPictures pictures;
    ScaledPictures drawn;
};
