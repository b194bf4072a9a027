#include "widgets/PopupMenuLookAndFeel.h"

#include "constants/ConstVar.h"
#include "widgets/NoBordsLookAndFeel.h"

PopupMenuLookAndFeel::PopupMenuLookAndFeel() = default;
PopupMenuLookAndFeel::~PopupMenuLookAndFeel() = default;

void PopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int) { g.fillAll (juce::Colour (0xff232120)); }

void PopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    drawDarkPopupMenuItem (*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                           shortcutKeyText, icon, textColour);
}

juce::Font PopupMenuLookAndFeel::getPopupMenuFont() { return juce::Font (scaledf (10)); }
