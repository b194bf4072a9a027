#include "widgets/NoBordsLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
constexpr juce::uint32 menuGround = 0xff232120, menuHighlight = 0xffe4b262, roundedGround = 0xff151413,
                       arrowColour = 0x7fffffff, shortcutColour = 0xffff0000;

juce::Font plainFont (double designHeight) { return juce::Font (scaledf (designHeight)); }
} // namespace

void drawDarkPopupMenuItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (isSeparator)
    {
        const int hh = juce::jmax (0, h);
        const int t = juce::jmin (hh, juce::roundToInt (hh * 0.5 - 0.5));
        g.setColour (look.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8)0x4c));
        g.fillRect (x + 1, y + t, juce::jmax (0, w - 2), juce::jmin (1, hh - t));
        return;
    }

    const auto base = textColour != nullptr ? *textColour : look.findColour (juce::PopupMenu::textColourId);
    const bool lit = isHighlighted && isActive;
    const auto dimmed = base.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    if (lit)
    {
        g.setColour (juce::Colour (menuHighlight));
        g.fillRect (area);
        g.setColour (look.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (dimmed);
    }

    auto font = look.getPopupMenuFont();
    if (font.getHeight() > (float)h)
        font.setHeight ((float)h);
    g.setFont (font);

    const int side = juce::jmin (w, h);
    const juce::Rectangle<float> iconArea ((float)x, (float)y, (float)side, (float)h);
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = look.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    int r = w - side;
    if (hasSubMenu)
    {
        const float a = 0.6f * look.getPopupMenuFont().getAscent();
        const int aw = juce::jmin ((int)a, r);
        const auto ax = (float)(0.9 * (x + w - aw));
        const auto cy = (float)(y + h / 2);
        juce::Path arrow;
        arrow.startNewSubPath (ax, cy - a * 0.5f);
        arrow.lineTo (ax + 0.6f * a, cy);
        arrow.lineTo (ax, cy + a * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
        r -= aw;
    }
    r -= juce::jmin (3, r);

    g.setColour (lit ? juce::Colour (menuGround) : dimmed);
    const juce::Rectangle<int> textArea (x + side, y, r, h);
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.setColour (juce::Colour (shortcutColour));
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredLeft, true);
    }
}

NoBordsLookAndFeel::NoBordsLookAndFeel() = default;
NoBordsLookAndFeel::~NoBordsLookAndFeel() = default;

void NoBordsLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                               bool, bool)
{
    const int w = button.getWidth() - 1, h = button.getHeight() - 1;
    if (w <= 0 || h <= 0)
        return;
    g.setColour (colour);
    g.fillRect (0, 0, w, h);
}

juce::Font NoBordsLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return plainFont (buttonFontHeight); }

void NoBordsLookAndFeel::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor&) {}

void NoBordsLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (juce::Colour (menuGround));
}

void NoBordsLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    drawDarkPopupMenuItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                           shortcutKeyText, icon, textColour);
}

juce::Font NoBordsLookAndFeel::getPopupMenuFont() { return plainFont (10); }

void NoBordsLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox&)
{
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
    const float a = (float)width - 8.0f, h = (float)height;
    juce::Path arrow;
    arrow.addTriangle (a - 0.22f * h, 0.36f * h, a + 0.22f * h, 0.36f * h, a, 0.63f * h);
    g.setColour (juce::Colour (arrowColour));
    g.fillPath (arrow);
}

juce::Font NoBordsLookAndFeel::getComboBoxFont (juce::ComboBox&) { return plainFont (7); }

void NoBordsLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 1, box.getWidth() - 10, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Font NoBordsLookAndFeel::getLabelFont (juce::Label&) { return plainFont (10); }

juce::Label* NoBordsLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
    label->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    return label;
}

juce::Button* NoBordsLookAndFeel::createFilenameComponentBrowseButton (const juce::String&)
{
    auto* button = new juce::ImageButton();
    setButtonImages (*button, "File");
    return button;
}

void NoBordsLookAndFeel::layoutFilenameComponent (juce::FilenameComponent& component, juce::ComboBox* box,
                                                  juce::Button* browseButton)
{
    const int w = component.getWidth(), h = component.getHeight();
    if (box != nullptr)
        box->setBounds (0, 0, (int)((float)w - (float)h), h);
    if (browseButton != nullptr)
        browseButton->setBounds (w - h, 0, h, h);
}
