#pragma once

#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ScaledPictures.h"

// The picture sliders: a horizontal level slider (track, thin level bar,
// thumb) and a vertical EQ slider (track, bar below the thumb, thumb), each
// part a picture of the skin stretched into place; a missing picture leaves
// out only its part. Also lays the slider out beside its value box, colours
// that box, and draws labels and menus small and dark. The owner assigns
// the horizontal track picture after construction.
class VolumnLookAndFeel : public PopupMenuLookAndFeel
{
public:
    VolumnLookAndFeel();
    ~VolumnLookAndFeel() override;

    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // The pressed thumb shows while the slider is enabled and the pointer is
    // over the slider itself or a button is down on it.
    static bool showsPressedThumb (const juce::Slider& slider);

    void setTrackImage (const juce::Image& track) { trackImage = track; }
    void setTransparentTextBox (bool transparent) noexcept { transparentTextBox = transparent; }

private:
    juce::Image trackImage;
    bool transparentTextBox = false;
    ScaledPictures drawn{32}; // the parts of every slider drawn through it

    void drawHorizontal (juce::Graphics&, int x, int y, int width, int height, float sliderPos, bool pressed);
    void drawVertical (juce::Graphics&, int x, int y, int width, int height, float sliderPos, bool pressed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumnLookAndFeel)
};
