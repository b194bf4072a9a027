#pragma once

#include "widgets/InputNameViewLabel.h"

// The name field's edit report, for tests that type a name without opening
// its editor; and the desktop's report of where the keyboard is, for tests
// that deliver one at a moment only a window manager's timing gives.
struct InputNameViewLabelTestAccess
{
    static void typed (InputNameViewLabel& label, const juce::String& text) { label.textChangedCallback (text); }
    static void focusReported (InputNameViewLabel& label, juce::Component* focused)
    {
        label.globalFocusChanged (focused);
    }
};
