/*
 * Picture-built looks for horizontal sliders with a hand-made value box layout.
 * ZDLinearSliderLookAndFeel draws its background picture, then either a fill picture whose width
 * follows the position or, in thumb mode, a rounded bar up to the thumb and a thumb picture that
 * lights while the enabled slider is hovered or pressed. getSliderLayout places text box and track
 * itself instead of taking JUCE's layout.
 */
#include "widgets/LinearSliderLooks.h"

#include "constants/ConstVar.h"
#include "widgets/KnobLookAndFeel.h"
#include "widgets/PictureLoader.h"

ZDLinearSliderLookAndFeel::ZDLinearSliderLookAndFeel() = default;
ZDLinearSliderLookAndFeel::~ZDLinearSliderLookAndFeel() = default;

juce::Font ZDLinearSliderLookAndFeel::getLabelFont (juce::Label&) { return juce::Font (scaledf (8)); }

// Fill width inside a 1 px inset: x = 0 and sliderPos 50 give d = 1 and 50 - 1 - 1 = 48; a
// position at or left of x gives d = 0, and a negative result becomes 0.
int ZDLinearSliderLookAndFeel::fillWidth (int x, float sliderPos)
{
    const float d = sliderPos > (float)x ? 1.0f : 0.0f;
    return juce::jmax (0, (int)(juce::jmax (1.0f, sliderPos) - (float)(x + 1) - d));
}

void ZDLinearSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                  float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                  juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;
    drawPictureInto (g, drawn, backgroundImage, x, y, width, height);
    if (!thumbMode)
    {
        drawPictureInto (g, drawn, fillImage, x + 1, y + 1, fillWidth (x, sliderPos), height - 2);
        return;
    }

    const float r = ConstVar::getInstance()->rate;
    g.setColour (juce::Colour (0xff5a4e37));
    float thumbX = 0;
    // Within 5 r of the left the thumb sits at 0 and no bar is drawn; within 5 r of the right it
    // stops 12 r short of the width and the bar spans the width less 3 r.
    if (sliderPos < 5 * r)
    {
        thumbX = 0;
    }
    else if (sliderPos > (float)width - 5 * r)
    {
        thumbX = (float)width - 12 * r;
        g.fillRoundedRectangle ((float)x + 2 * r, 0.2f * (float)height, (float)width - 3 * r, 0.6f * (float)height,
                                8.0f);
    }
    else
    {
        thumbX = sliderPos - 5 * r;
        g.fillRoundedRectangle ((float)x + 2 * r, 0.2f * (float)height, (float)(int)sliderPos - ((float)x + 2 * r),
                                0.6f * (float)height, 8.0f);
    }

    // The thumb is a square 0.8 of the height, 0.1 down; the unlit picture is drawn once at x
    // whatever the position, then the thumb at thumbX.
    const int side = (int)(0.8 * height), top = (int)(0.1 * height);
    drawPictureInto (g, drawn, loadPicture ("ButtonImage/ir_btn_slider_nor.png"), x, top, side, side);
    const bool lit = slider.isEnabled() && (slider.isMouseOver (false) || slider.isMouseButtonDown());
    drawPictureInto (g, drawn,
                     loadPicture (lit ? "ButtonImage/ir_btn_slider_click.png" : "ButtonImage/ir_btn_slider_nor.png"),
                     (int)thumbX, top, side, side);
}

juce::Label* ZDLinearSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

juce::Slider::SliderLayout ZDLinearSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    using S = juce::Slider;
    const auto p = slider.getTextBoxPosition();
    const bool sideways = p == S::TextBoxLeft || p == S::TextBoxRight;
    const int W = slider.getWidth(), H = slider.getHeight();
    // A box left or right leaves at least 30 px for the track, one above or below 15 px, and the
    // width gains 5 px: W 100, box 60, left gives min(60, 70) + 5 = 65.
    const int minX = sideways ? 30 : 0, minY = sideways ? 0 : 15;
    const int boxW = juce::jmax (0, juce::jmin (slider.getTextBoxWidth(), W - minX) + 5);
    const int boxH = juce::jmax (0, juce::jmin (slider.getTextBoxHeight(), H - minY));
    const auto style = slider.getSliderStyle();
    const bool bar = style == S::LinearBar || style == S::LinearBarVertical;

    S::SliderLayout layout;
    if (p != S::NoTextBox)
    {
        if (bar)
        {
            layout.textBoxBounds = {0, 0, W, H};
        }
        else
        {
            // A right box sits a further 5 px in from the edge; a box above or below is centred
            // horizontally.
            const int x = p == S::TextBoxLeft ? 0 : p == S::TextBoxRight ? W - boxW - 5 : (W - boxW) / 2;
            const int y = p == S::TextBoxAbove ? 0 : p == S::TextBoxBelow ? H - boxH : (H - boxH) / 2;
            layout.textBoxBounds = {x, y, boxW, boxH};
        }
    }

    layout.sliderBounds = {0, 0, W, H};
    if (bar)
    {
        layout.sliderBounds = {1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2)};
        return layout;
    }
    if (p == S::TextBoxLeft)
        layout.sliderBounds.removeFromLeft (juce::jmin (boxW, W));
    else if (p == S::TextBoxRight)
        layout.sliderBounds.removeFromRight (juce::jmin (boxW, W));
    else if (p == S::TextBoxAbove)
        layout.sliderBounds.removeFromTop (juce::jmin (boxH, H));
    else if (p == S::TextBoxBelow)
        layout.sliderBounds.removeFromBottom (juce::jmin (boxH, H));

    if (sideways)
    {
        // Sideways, the track is inset by the thumb radius at both ends of its direction, never
        // below zero length.
        const int t = getSliderThumbRadius (slider);
        auto& b = layout.sliderBounds;
        if (slider.isHorizontal())
            b = {b.getX() + t, b.getY(), juce::jmax (0, b.getWidth() - 2 * t), b.getHeight()};
        else
            b = {b.getX(), b.getY() + t, b.getWidth(), juce::jmax (0, b.getHeight() - 2 * t)};
    }
    return layout;
}

// Rotary sliders given this look paint nothing.
void ZDCustomLookAndFeel::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}
