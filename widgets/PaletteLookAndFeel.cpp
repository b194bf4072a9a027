#include "widgets/PaletteLookAndFeel.h"

const juce::Colour PaletteLookAndFeel::gold{0xffd9b776};

PaletteLookAndFeel::PaletteLookAndFeel() { useEditingColours (*this); }

void PaletteLookAndFeel::useEditingColours (juce::LookAndFeel& look)
{
    look.setColour (juce::TextEditor::focusedOutlineColourId, gold);
    // Translucent, so the selected text stays white and readable on it.
    look.setColour (juce::TextEditor::highlightColourId, gold.withAlpha (0.45f));
    look.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    // A slider's value box hands this to the editor it opens.
    look.setColour (juce::Slider::textBoxHighlightColourId, gold.withAlpha (0.45f));
    // A label's editor takes its outline from here.
    look.setColour (juce::Label::outlineWhenEditingColourId, gold);
}
