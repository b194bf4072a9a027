#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An X server without backing store (Xvfb, with or without Openbox) leaves
// the picture of a window that closes on the windows below until they paint
// that area again; a click on such a picture reaches the control under it.
// The program's windows, alerts and progress windows have the windows below
// repaint what they covered as they are hidden or deleted.
namespace UncoveredArea
{
// Repaints, in every other visible window of the program, the part of the
// screen the window covers now.
void repaintBehind (const juce::Component& window);

// Does that each time the window is hidden and when it is deleted.
void watch (juce::Component& window);

// Repaints every other visible window of the program whole. A window that a
// menu's choice raises calls it as it shows: the menu has just closed, and
// without backing store the windows below can keep its picture until the
// next input reaches the program.
void repaintOthers (const juce::Component& window);
} // namespace UncoveredArea
