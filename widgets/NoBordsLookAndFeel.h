#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The popup-menu item of the dark skin: gold highlight with dark text, half
// alpha when inactive, a thin separator line, red shortcut text. Every look
// with a dark menu draws its items through this one function; fonts and the
// tick come from `look`.
void drawDarkPopupMenuItem (juce::LookAndFeel& look, juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour);

// The flat look for small controls on dark ground: combo boxes with only an
// arrow, dark menus, transparent text editors, small fixed fonts at the UI
// scale, outline-free slider text boxes and a picture browse button. Holders
// set the public members right after construction.
class NoBordsLookAndFeel : public juce::LookAndFeel_V4
{
public:
    NoBordsLookAndFeel();
    ~NoBordsLookAndFeel() override;

    bool roundedBackground = false;
    bool plainFill = false;
    juce::Colour fillColour{0xff42403d};
    int buttonFontHeight = 10;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Button* createFilenameComponentBrowseButton (const juce::String& text) override;
    void layoutFilenameComponent (juce::FilenameComponent&, juce::ComboBox* filenameBox,
                                  juce::Button* browseButton) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoBordsLookAndFeel)
};
