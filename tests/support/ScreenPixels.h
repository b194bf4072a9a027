#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// What the display shows in that area of the screen, read back from the X
// server: a window's stale picture shows here, unlike in a fresh painting of
// the windows. An invalid image when no display is reachable.
juce::Image screenPixels (juce::Rectangle<int> area);

// The pixels once two readings 100 ms apart agree, messages pumped between
// them: the windows have painted (the last reading after `timeoutMs`).
juce::Image settledScreenPixels (juce::Rectangle<int> area, int timeoutMs = 3000);

// Pumps messages until the display shows in `area` what `expected` gives
// (differing in less than `share` of the pixels); false after `timeoutMs`.
bool screenShowsSoon (juce::Rectangle<int> area, const std::function<juce::Image()>& expected, double share,
                      int timeoutMs = 3000);

// Pumps messages until the display shows the component as it paints itself
// now, where it stands (differing in less than `share` of the pixels): its
// window has painted its latest state. False after the timeout.
bool paintedOnScreen (juce::Component& component, double share = 0.1, int timeoutMs = 3000);

// The share (0..1) of the two pictures' pixels that differ by more than a
// little in any channel; 1 when their sizes differ.
double differingShare (const juce::Image& a, const juce::Image& b);

// A press and release at the component's centre through its window's peer,
// as the display delivers them, with messages pumped after each; false when
// the component has no window on the screen.
bool clickThroughPeer (juce::Component& target);

// The display's own pointer moved to a point on the screen and its left
// button pressed and released there (XTest), messages pumped after each: the
// events come from the X server, in the order and with the side effects a
// user's would have. The pointer goes back where it was. False when no
// display with XTest is reachable.
bool clickOnDisplay (juce::Point<int> screenPos);

// The pointer moved to a point on the screen, pressed and released there
// through the window's peer, messages pumped after each; false when the
// window is not on the screen.
bool clickThroughPeerAt (juce::Component& window, juce::Point<int> screenPos);
} // namespace testsupport
