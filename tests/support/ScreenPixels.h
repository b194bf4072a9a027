#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// What the display shows in that area of the screen, read back from the X
// server: a window's stale picture shows here, unlike in a fresh painting of
// the windows. An invalid image when no display is reachable.
juce::Image screenPixels (juce::Rectangle<int> area);

// The share (0..1) of the two pictures' pixels that differ by more than a
// little in any channel; 1 when their sizes differ.
double differingShare (const juce::Image& a, const juce::Image& b);
} // namespace testsupport
