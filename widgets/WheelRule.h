#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// On a page that scrolls, the wheel scrolls the page: a control that steps
// its value with the wheel takes it there only while it has the keyboard
// focus (the user clicked or tabbed into it). Otherwise a scroll that passes
// over it would change its value on the way.
namespace WheelRule
{
inline bool controlTakesWheel (const juce::Component& control)
{
    return control.findParentComponentOfClass<juce::Viewport>() == nullptr || control.hasKeyboardFocus (true);
}
} // namespace WheelRule
