#pragma once

#include "widgets/PopupMenuLookAndFeel.h"

// The flat look for small controls on dark ground: combo boxes with only an
// arrow, dark menus, transparent text editors, small fixed fonts at the UI
// scale, outline-free slider text boxes and a picture browse button. Holders
// pick their variant right after construction.
class NoBordsLookAndFeel : public PopupMenuLookAndFeel
{
public:
    NoBordsLookAndFeel();
    ~NoBordsLookAndFeel() override;

    // The editor screen's labels are drawn at this design height.
    static constexpr int editorLabelHeight = 12;
    // Buttons, combo boxes and labels all at the editor's label height.
    void useEditorLabelHeight() { buttonFontHeight = comboFontHeight = labelFontHeight = editorLabelHeight; }
    // Text buttons' design text height.
    void setButtonFontHeight (int height) noexcept { buttonFontHeight = height; }
    // Combo boxes drawn on a rounded dark ground.
    void useRoundedBackground() noexcept { roundedBackground = true; }
    // Text editors and combo boxes filled flat in this colour.
    void setPlainFill (juce::Colour colour) noexcept
    {
        plainFill = true;
        fillColour = colour;
    }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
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
    bool roundedBackground = false;
    bool plainFill = false;
    juce::Colour fillColour{0xff42403d};
    int buttonFontHeight = 10;
    // Design heights of the text in combo boxes and in labels drawn with
    // this look; pages whose captions must read like the editor's labels
    // raise them.
    int comboFontHeight = 7;
    int labelFontHeight = 10;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoBordsLookAndFeel)
};
