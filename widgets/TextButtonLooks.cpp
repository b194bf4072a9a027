/*
 * Looks for text buttons drawn on the drop-list picture. The picture is chosen by pressed, hovered
 * or normal state, a light triangle is filled at the right, and light centred text is kept clear
 * of that triangle. Tick boxes come from the selected or unselected picture. Every picture goes
 * through the look's own ScaledPictures member, so repeated paints at one size reuse a resampled
 * copy. The two looks differ in arrow shape, text weight and the width reserved for text, and the
 * second also draws toggle buttons with the tick picture at the left.
 */
#include "widgets/TextButtonLooks.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
const juce::Colour lightText{0xfff1f1f1};
const char* const dropList = "home_preset_btn_drop_list";

void drawDropListPicture (juce::Graphics& g, ScaledPictures& drawn, const juce::Button& button, bool isHighlighted,
                          bool isDown)
{
    // Pressed wins over hovering.
    auto picture = isDown          ? loadButtonImageClick (dropList)
                   : isHighlighted ? loadButtonImageHovering (dropList)
                                   : loadButtonImageNormal (dropList);
    drawn.draw (g, picture, button.getLocalBounds());
}

void drawTickPicture (juce::Graphics& g, ScaledPictures& drawn, bool ticked, int x, int y, int w, int h)
{
    // An empty box loads no picture at all.
    if (w > 0 && h > 0)
        drawn.draw (g, loadButtonImageNormal (ticked ? "btn_selected_nor" : "btn_select_nor"), {x, y, w, h});
}
} // namespace

juce::Path dropListArrow (int width, int height)
{
    // For a 200 x 30 button: x0 = 185, y0 = 10, a = 12, b = 9. The triangle spans x 185 to 197 at
    // y 10, with its tip at (191, 19).
    const int x0 = (int)(width - 0.5 * height), y0 = (int)(0.35 * height);
    const int a = (int)(0.4 * height), b = (int)(0.3 * height);
    juce::Path p;
    p.addTriangle ((float)x0, (float)y0, (float)(x0 + a / 2), (float)(y0 + b), (float)(x0 + a), (float)y0);
    return p;
}

// The triangle runs from 6 s below the top to 6 s above the bottom, inset s at each side. For 200
// x 30 and s = 1 its points are (186, 6), (192, 24) and (199, 6).
juce::Path selectIRFileArrow (int width, int height)
{
    const float s = ConstVar::getInstance()->rate;
    const int x0 = (int)(width - 0.5 * height), a = (int)(0.5 * height);
    juce::Path p;
    p.addTriangle ((float)x0 + s, 6 * s, (float)(x0 + a / 2), (float)height - 6 * s, (float)(x0 + a) - s, 6 * s);
    return p;
}

TextButtonLook::~TextButtonLook() = default;

void TextButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool isHighlighted, bool isDown)
{
    drawDropListPicture (g, drawn, button, isHighlighted, isDown);
    // The text that follows is drawn in this colour too.
    g.setColour (lightText);
    g.fillPath (dropListArrow (button.getWidth(), button.getHeight()));
}

juce::Font TextButtonLook::getTextButtonFont (juce::TextButton&, int) { return juce::Font (scaledf (12)); }

void TextButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (lightText);
    g.setFont (juce::Font (scaledf (12), juce::Font::bold));
    const int h = button.getHeight();
    // The text box ends 0.7 h short of the right edge, past where the arrow starts (0.5 h). With h
    // = 30 the text stops at w - 21 and the arrow begins at w - 15.
    g.drawText (button.getButtonText(), 0, 0, (int)(button.getWidth() - 0.7 * h), h, juce::Justification::centred,
                true);
}

void TextButtonLook::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                                  bool, bool, bool)
{
    drawTickPicture (g, drawn, ticked, (int)x, (int)y, (int)w, (int)h);
}

SelectIRFileTextButtonLook::SelectIRFileTextButtonLook() = default;
SelectIRFileTextButtonLook::~SelectIRFileTextButtonLook() = default;

void SelectIRFileTextButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool isHighlighted, bool isDown)
{
    drawDropListPicture (g, drawn, button, isHighlighted, isDown);
    g.setColour (lightText);
    g.fillPath (selectIRFileArrow (button.getWidth(), button.getHeight()));
}

void SelectIRFileTextButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (lightText);
    g.setFont (juce::Font (scaledf (12)));
    const int h = button.getHeight();
    // Here the text width stops exactly where the arrow's column begins.
    g.drawText (button.getButtonText(), 0, 0, (int)(button.getWidth() - 0.5 * h), h, juce::Justification::centred,
                true);
}

void SelectIRFileTextButtonLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted,
                                                   bool isDown)
{
    const float s = ConstVar::getInstance()->rate;
    const int w = button.getWidth(), h = button.getHeight();
    const bool enabled = button.isEnabled();
    // The tick box is an h x h square at the button's left.
    drawTickBox (g, button, 0, 0, (float)h, (float)h, button.getToggleState(), enabled, isHighlighted, isDown);
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (juce::Font ((float)fontHeight * s));
    // The tick is already drawn, so only the label is dimmed.
    if (!enabled)
        g.setOpacity (0.5f);
    // The label starts 5 s past the tick box and s lower. With h = 20 and s = 1 it starts at x =
    // 25 and is w - 25 wide.
    g.drawText (button.getButtonText(), (int)((float)h + 5 * s), (int)s, (int)((float)w - (5 * s + (float)h)), h,
                juce::Justification::left, true);
}

void SelectIRFileTextButtonLook::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float w, float h,
                                              bool ticked, bool, bool, bool)
{
    // Drawn at the component's origin whatever x and y are passed, with w and h truncated to whole
    // pixels.
    drawTickPicture (g, drawn, ticked, 0, 0, (int)w, (int)h);
}
