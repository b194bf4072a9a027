#pragma once

#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"

// The look every knob of an algorithm's widget set draws through: the dark
// menu, black value boxes with white text, picture tracks and thumbs for
// linear sliders, and the value box lifted a tenth of the height.
class KnobLookAndFeel : public PopupMenuLookAndFeel
{
public:
    KnobLookAndFeel();
    ~KnobLookAndFeel() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    ScaledPictures drawn{32}; // the parts of every slider drawn through it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobLookAndFeel)
};

// A picture drawn whole into a rectangle, stretched, through the look's own
// copies at that size; nothing for a missing picture or an empty rectangle.
void drawPictureInto (juce::Graphics&, ScaledPictures&, const juce::Image&, int x, int y, int w, int h);
