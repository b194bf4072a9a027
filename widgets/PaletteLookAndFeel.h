#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the program's looks: JUCE's dark scheme, but a text field being
// edited is outlined and selected in the palette's gold, not JUCE's blue.
// Components that set their own colours keep them.
class PaletteLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PaletteLookAndFeel();

    static const juce::Colour gold;
    // Sets the editing colours on any look.
    static void useEditingColours (juce::LookAndFeel&);
};
