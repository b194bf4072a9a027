#pragma once

#include "device/records/NameRules.h"
#include "widgets/DocumentWindowLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the two name dialogs share: their ground and how a typed name shows.
namespace NameDialogLook
{
constexpr juce::uint32 hintColour = 0xff96897d, errorColour = 0xffe04949;

// The dialogs' ground: dark, with a gold line down both sides and along
// the bottom (the window's title bar closes the top).
inline void paintFrame (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (0xff312f2b));
    paintFrameBelowTitleBar (g, width, height);
}

// While typing: a character the rule refuses turns the hint red; otherwise
// the hint is plain and OK is enabled for a name that is not empty.
inline void showTypedName (NameRules::Kind kind, const juce::String& text, juce::Label& hint, juce::Button& ok)
{
    if (NameRules::firstUnsupported (kind, text) >= 0)
    {
        hint.setColour (juce::Label::textColourId, juce::Colour (errorColour));
        return;
    }
    hint.setColour (juce::Label::textColourId, juce::Colour (hintColour));
    ok.setEnabled (text.isNotEmpty());
}
} // namespace NameDialogLook
