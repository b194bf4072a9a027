#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the program puts text for the user to paste elsewhere; tests read
// their own.
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;
    virtual void copy (const juce::String& text) = 0;
};

// The program's: the desktop's clipboard, through JUCE.
class SystemTextClipboard : public TextClipboard
{
public:
    void copy (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
};
