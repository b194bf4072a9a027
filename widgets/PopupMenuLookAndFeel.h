#pragma once

#include "widgets/PaletteLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Dark drop-down lists and popup menus: a near-black body, a gold bar under
// the highlighted item and a small font at the UI scale. Set on the
// components whose menus should look so; it must outlive them. Every look
// with dark menus derives from it.
class PopupMenuLookAndFeel : public PaletteLookAndFeel
{
public:
    PopupMenuLookAndFeel();
    ~PopupMenuLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuLookAndFeel)
};
