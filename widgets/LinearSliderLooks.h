#pragma once

#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"

// Horizontal linear sliders drawn from the owner's two pictures. Image mode:
// the background picture and over it the fill picture up to the value. Thumb
// mode: the background, a rounded value bar and a thumb picture that lights
// while the mouse is over or pressing. Also a dark menu, small labels and a
// transparent value box.
class ZDLinearSliderLookAndFeel : public PopupMenuLookAndFeel
{
public:
    ZDLinearSliderLookAndFeel();
    ~ZDLinearSliderLookAndFeel() override;

    // The background picture and the fill (image mode) or thumb picture.
    void setPictures (const juce::Image& background, const juce::Image& fill)
    {
        backgroundImage = background;
        fillImage = fill;
    }
    void setThumbMode (bool useThumb) noexcept { thumbMode = useThumb; }

    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The width of the fill picture in image mode.
    static int fillWidth (int x, float sliderPos);

private:
    juce::Image backgroundImage;
    juce::Image fillImage;
    bool thumbMode = false;
    ScaledPictures drawn{32}; // the parts of every slider drawn through it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDLinearSliderLookAndFeel)
};

// Rotary sliders that draw nothing of their own.
class ZDCustomLookAndFeel : public PaletteLookAndFeel
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
