/*
 * Draws linear sliders from pictures loaded by path, each through the look's ScaledPictures store
 * at the size asked, and restyles and repositions the value box. A horizontal slider gets a 5 px
 * fill from its left edge to the position, then a 9 x 16 thumb centred on it; a vertical one gets
 * a track picture and a 54 x 39 thumb. Thumbs switch to their click picture while the enabled
 * slider is hovered, dragged or pressed.
 */
#include "widgets/KnobLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

void drawPictureInto (juce::Graphics& g, ScaledPictures& drawn, const juce::Image& picture, int x, int y, int w, int h)
{
    // Zero sizes are normal: the horizontal fill width (int)p - x is 0 with the slider at its
    // start.
    if (w > 0 && h > 0)
        drawn.draw (g, picture, {x, y, w, h});
}

KnobLookAndFeel::KnobLookAndFeel() = default;
KnobLookAndFeel::~KnobLookAndFeel() = default;

void KnobLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float p, float, float,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool active = slider.isEnabled() && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown());
    if (style == juce::Slider::LinearHorizontal)
    {
        drawPictureInto (g, drawn, loadPicture ("Background/volume.png"), x, (int)(y + height * 0.5 - 2.5), (int)p - x,
                         5);
        drawPictureInto (g, drawn,
                         loadPicture (active ? "ButtonImage/volume_slider_click.png" : "ButtonImage/volume_slider.png"),
                         (int)(p - 4.5f), (int)(y + height * 0.5 - 8), 9, 16);
    }
    else if (style == juce::Slider::LinearVertical)
    {
        drawPictureInto (g, drawn, loadPicture ("ButtonImage/slider.png"), (int)(x * 0.5 - 7), (int)(y + height - p), 7,
                         (int)(height - p));
        drawPictureInto (g, drawn,
                         loadPicture (active ? "ButtonImage/eq_slider_click.png" : "ButtonImage/eq_slider.png"), 0,
                         (int)(p - 20), 54, 39);
    }
}

void KnobLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                                  float, juce::Slider::SliderStyle style, juce::Slider&)
{
    if (style == juce::Slider::LinearVertical)
        drawPictureInto (g, drawn, loadPicture ("Background/combox_background.png"), x, y, width, height);
    else if (style == juce::Slider::LinearHorizontal)
        drawPictureInto (g, drawn, loadPicture ("Background/volume_background.png"), x, y, width, height);
}

juce::Label* KnobLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base box is kept; transparent outlines hide its border even while editing.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
    label->setFont (juce::Font (scaledf (9)));
    return label;
}

juce::Slider::SliderLayout KnobLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Only a box below moves: with height 100 and a 20 px box, y = 100 - 20 - 10 = 70 rather than
    // flush with the bottom.
    auto layout = LookAndFeel_V2::getSliderLayout (slider);
    if (slider.getTextBoxPosition() == juce::Slider::TextBoxBelow)
    {
        const int h = slider.getHeight();
        layout.textBoxBounds.setY ((int)(h - layout.textBoxBounds.getHeight() - 0.1 * h));
    }
    return layout;
}
