/*
 * Draws the skin's picture sliders and lays out their value boxes. drawLinearSlider picks the
 * horizontal or vertical painter by style; any other style draws nothing. Each painter stretches
 * pictures into place through the shared `drawn` member, and a part whose rectangle has no width
 * or height is skipped. getSliderLayout first places the text box, then cuts its space from the
 * slider area and insets the track by the thumb radius so the thumb's centre can reach both ends.
 * createSliderTextBox colours the value box, with its background set by the transparentTextBox
 * flag.
 */
#include "widgets/VolumnLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
// A zero or negative size skips the draw, so a bar of width 0 (thumb at the start) or a collapsed
// area leaves that part out.
void drawStretched (juce::Graphics& g, ScaledPictures& drawn, const juce::Image& picture, int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        drawn.draw (g, picture, {x, y, w, h});
}

bool isHorizontalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::TwoValueHorizontal ||
           style == juce::Slider::ThreeValueHorizontal;
}

bool isVerticalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical || style == juce::Slider::TwoValueVertical ||
           style == juce::Slider::ThreeValueVertical;
}
} // namespace

VolumnLookAndFeel::VolumnLookAndFeel() = default;
VolumnLookAndFeel::~VolumnLookAndFeel() = default;

juce::Font VolumnLookAndFeel::getLabelFont (juce::Label&) { return juce::Font (scaledf (10)); }

bool VolumnLookAndFeel::showsPressedThumb (const juce::Slider& slider)
{
    return slider.isEnabled() && (slider.isMouseOver (false) || slider.isMouseButtonDown (false));
}

void VolumnLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style == juce::Slider::LinearHorizontal)
        drawHorizontal (g, x, y, width, height, sliderPos, showsPressedThumb (slider));
    else if (style == juce::Slider::LinearVertical)
        drawVertical (g, x, y, width, height, sliderPos, showsPressedThumb (slider));
}

// Three layers in order: the track picture stretched over the whole area, a 3-pixel level bar, and
// the thumb on top.
void VolumnLookAndFeel::drawHorizontal (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        bool pressed)
{
    drawStretched (g, drawn, trackImage, x, y, width, height);

    // The bar is compared with the area's left offset, not with 0, so it
    // stays hidden until the thumb is well past the start.
    auto barWidth = (float)((int)sliderPos - 4 - x);
    // The bar is capped at width - 8. For example, with x = 0, width = 200 and sliderPos = 100 the
    // bar is 96 wide, and a thumb past 204 still gives 192.
    if (barWidth > (float)(width - 8))
        barWidth = (float)(width - 8);
    else if (barWidth < (float)x)
        barWidth = 0.0f;
    // The bar's top edge sits 1.5 below the middle, so the 3-pixel bar is centred. For example,
    // height 20 gives (int)8.5 = 8.
    const int barTop = (int)(y + 0.5 * height - 1.5);
    drawStretched (g, drawn, loadPicture ("Background/edit_eq_level_img_slider.png"), x + 4, barTop, (int)barWidth, 3);

    // The thumb is 0.68 of the height wide and centred on sliderPos. For example, height 20 gives
    // a width of 13.6, which is drawn 13 wide, with thumbX = sliderPos - 6.8 clamped between x + 4
    // and width - 4.
    const double thumbWidth = 0.68 * height;
    auto thumbX = (float)(sliderPos - 0.5 * thumbWidth);
    if (thumbX > (float)(width - 4))
        thumbX = (float)(width - 4);
    else if (thumbX < (float)(x + 4))
        thumbX = (float)(x + 4);
    drawStretched (g, drawn,
                   loadPicture (pressed ? "ButtonImage/volume_slider_click.png" : "ButtonImage/volume_slider.png"),
                   (int)thumbX, y, (int)thumbWidth, height);
}

void VolumnLookAndFeel::drawVertical (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      bool pressed)
{
    // rate scales the bar width. For example, rate 2, x = 0 and width 30 give a bar 6 wide
    // starting at 12.
    const double rate = ConstVar::getInstance()->rate;
    drawStretched (g, drawn, loadPicture ("Background/edit_eq_bg_slider.png"), x, y, width, height);

    const int barLeft = (int)(x + 0.5 * width - 1.5 * rate);
    const int barWidth = (int)(float)(3 * rate);
    // The bar runs from the thumb's position down to the bottom of the area, so it fills the part
    // below the thumb.
    const int barTop = (int)sliderPos;
    drawStretched (g, drawn, loadPicture ("Background/edit_eq_img_slider.png"), barLeft, barTop, barWidth,
                   y + height - barTop);

    // The thumb is 0.6 of the width tall and centred on sliderPos. For example, width 30 gives 18
    // tall, starting at sliderPos - 9.
    const double thumbHeight = 0.6 * width;
    auto thumbY = (float)(sliderPos - 0.5 * thumbHeight);
    if (thumbY < (float)y)
        thumbY = (float)y;
    else if (thumbY > (float)height)
        thumbY = (float)height;
    drawStretched (g, drawn, loadPicture (pressed ? "ButtonImage/eq_slider_click.png" : "ButtonImage/eq_slider.png"), 0,
                   (int)thumbY, width, (int)thumbHeight);
}

juce::Label* VolumnLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);
    // Both outline colours have zero alpha, so no outline is drawn whether or not the box is being
    // edited.
    box->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    box->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
    box->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    box->setColour (juce::Label::backgroundColourId,
                    transparentTextBox ? juce::Colour (0x00000000) : juce::Colour (0xff151413));
    box->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0x00000000));
    return box;
}

juce::Slider::SliderLayout VolumnLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    const auto position = slider.getTextBoxPosition();
    const auto style = slider.getSliderStyle();
    const bool beside = position == juce::Slider::TextBoxLeft || position == juce::Slider::TextBoxRight;

    // A box beside the slider leaves at least 30 pixels of width for the track, and one above or
    // below leaves 15 pixels of height; neither can go negative. For example, w = 100 with a
    // requested width of 80 beside gives 70.
    const int boxWidth = juce::jmax (0, juce::jmin (slider.getTextBoxWidth(), w - (beside ? 30 : 0)));
    const int boxHeight = juce::jmax (0, juce::jmin (slider.getTextBoxHeight(), h - (beside ? 0 : 15)));
    const bool bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;

    juce::Slider::SliderLayout layout;
    if (position != juce::Slider::NoTextBox)
    {
        // Bar styles draw their value over the whole bar, so the box covers the full component.
        if (bar)
            layout.textBoxBounds = {0, 0, w, h};
        else
        {
            int boxX = (w - boxWidth) / 2, boxY = (h - boxHeight) / 2;
            if (position == juce::Slider::TextBoxLeft)
                boxX = 0;
            else if (position == juce::Slider::TextBoxRight)
                boxX = w - boxWidth + 2; // two pixels past flush: its last columns lie outside
            else if (position == juce::Slider::TextBoxAbove)
                boxY = 0;
            else if (position == juce::Slider::TextBoxBelow)
                boxY = h - boxHeight;
            layout.textBoxBounds = {boxX, boxY, boxWidth, boxHeight};
        }
    }

    layout.sliderBounds = {0, 0, w, h};
    if (bar)
    {
        // A bar keeps a 1-pixel margin and skips the thumb inset below.
        layout.sliderBounds = layout.sliderBounds.reduced (1);
        return layout;
    }
    if (position == juce::Slider::TextBoxLeft)
        layout.sliderBounds.removeFromLeft (boxWidth);
    else if (position == juce::Slider::TextBoxRight)
        layout.sliderBounds.removeFromRight (boxWidth);
    else if (position == juce::Slider::TextBoxAbove)
        layout.sliderBounds.removeFromTop (boxHeight);
    else if (position == juce::Slider::TextBoxBelow)
        layout.sliderBounds.removeFromBottom (boxHeight);

    // The track shrinks by the thumb radius at each end. Vertical styles scale the radius by rate:
    // radius 8 at rate 1.5 gives 12, so a height of 100 becomes 76 starting 12 lower.
    int inset = getSliderThumbRadius (slider);
    auto& area = layout.sliderBounds;
    if (isHorizontalStyle (style))
    {
        area.setX (area.getX() + inset);
        area.setWidth (juce::jmax (0, area.getWidth() - 2 * inset));
    }
    else if (isVerticalStyle (style))
    {
        inset = (int)(inset * ConstVar::getInstance()->rate);
        area.setY (area.getY() + inset);
        area.setHeight (juce::jmax (0, area.getHeight() - 2 * inset));
    }
    return layout;
}
