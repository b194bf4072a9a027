/*
 * Draws the flat look for small controls on dark ground. Combo boxes get an optional flat fill and
 * an optional rounded dark ground, then an arrow triangle near their right edge.
 * positionComboBoxText uses the same arrow helpers as drawComboBox, so the label's text always
 * ends just before the arrow. Fonts come from the design heights that the header's setters choose,
 * scaled to the UI scale. Filename components get a picture browse button in a square at their
 * right end.
 */
#include "widgets/NoBordsLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
constexpr juce::uint32 roundedGround = 0xff151413, arrowColour = 0x7fffffff;

// The combo box arrow: its centre line and half its width in a box w x h.
float arrowCentreX (float w) { return w - 8.0f; }
// Both drawComboBox and positionComboBoxText use these two helpers, so changing them moves the
// arrow and the end of the text together. For a 100 x 20 box the arrow's centre is at x 92 with
// half-width 4.4, so it spans x 87.6 to 96.4.
float arrowHalfWidth (float h) { return 0.22f * h; }
} // namespace

NoBordsLookAndFeel::NoBordsLookAndFeel() = default;
NoBordsLookAndFeel::~NoBordsLookAndFeel() = default;

void NoBordsLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                               bool, bool)
{
    // The fill stops one pixel short of the right and bottom edges. A button 1 pixel or less
    // across in either direction draws nothing. The highlight and down flags are ignored, so a
    // button's state shows only through the colour it passes in.
    const int w = button.getWidth() - 1, h = button.getHeight() - 1;
    if (w <= 0 || h <= 0)
        return;
    g.setColour (colour);
    g.fillRect (0, 0, w, h);
}

juce::Font NoBordsLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (scaledf (buttonFontHeight));
}

// Paints nothing, so a text editor shows whatever lies beneath it.
void NoBordsLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) {}

void NoBordsLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox&)
{
    // The flat fill and the rounded ground are set independently. With both set, the rounded
    // ground is drawn over the flat fill; with neither, only the arrow shows.
    if (plainFill)
    {
        g.setColour (fillColour);
        g.fillRect (0, 0, width, height);
    }
    if (roundedBackground)
    {
        g.setColour (juce::Colour (roundedGround));
        g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 5.0f);
    }
    const float a = arrowCentreX ((float)width), h = (float)height, half = arrowHalfWidth (h);
    juce::Path arrow;
    // A downward triangle whose top edge sits at 36% of the height and whose tip sits at 63%: a
    // height of 20 puts the top at 7.2 and the tip at 12.6.
    arrow.addTriangle (a - half, 0.36f * h, a + half, 0.36f * h, a, 0.63f * h);
    g.setColour (juce::Colour (arrowColour));
    g.fillPath (arrow);
}

juce::Font NoBordsLookAndFeel::getComboBoxFont (juce::ComboBox&) { return juce::Font (scaledf (comboFontHeight)); }

void NoBordsLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label's text, squeezed or cut to fit, ends clear of the arrow.
    const float arrowLeft = arrowCentreX ((float)box.getWidth()) - arrowHalfWidth ((float)box.getHeight());
    // For a 100 x 20 box, arrowLeft is 87.6, so textRight is 87 less scaled (4), which gives 83
    // when the scale is 1.
    const int textRight = (int)arrowLeft - scaled (4);
    // Adding the label's right border makes the text, rather than the label's edge, end at
    // textRight. jmax keeps a box narrower than its arrow from getting a negative width.
    label.setBounds (0, 1, juce::jmax (0, textRight + label.getBorderSize().getRight()), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font NoBordsLookAndFeel::getLabelFont (juce::Label&) { return juce::Font (scaledf (labelFontHeight)); }

juce::Label* NoBordsLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // Starts from JUCE's default box and only recolours it. Both outline colours have zero alpha,
    // so no outline shows at rest or while editing.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    return label;
}

juce::Button* NoBordsLookAndFeel::createFilenameComponentBrowseButton (const juce::String&)
{
    // The pictures come from the "File" button set. If they cannot be read, the button draws
    // nothing but still takes clicks.
    auto* button = new juce::ImageButton();
    setButtonImages (*button, "File");
    return button;
}

void NoBordsLookAndFeel::layoutFilenameComponent (juce::FilenameComponent& component, juce::ComboBox* box,
                                                  juce::Button* browseButton)
{
    // The browse button takes a square as wide as the component is high at its right end, and the
    // box gets the rest. A null pointer for either is skipped.
    const int w = component.getWidth(), h = component.getHeight();
    if (box != nullptr)
        box->setBounds (0, 0, (int)((float)w - (float)h), h);
    if (browseButton != nullptr)
        browseButton->setBounds (w - h, 0, h, h);
}
