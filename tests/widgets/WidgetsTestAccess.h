#pragma once

#include "widgets/InputNameViewLabel.h"

// The name field's edit report, for tests that type a name without opening
// its editor.
struct InputNameViewLabelTestAccess
{
    static void typed (InputNameViewLabel& label, const juce::String& text) { label.textChangedCallback (text); }
};
