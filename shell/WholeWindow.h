#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window manager taking a window over on a busy machine may first report
// it at a passing place and size (Openbox: 128 x 128 in the corner). JUCE
// takes that for the window's own and asks the server for it again as the
// window first paints, so the window would stay cut down in the corner,
// its controls out of reach.
namespace WholeWindow
{
// From now on a size the window does not allow puts it back where it was
// last at a size it allows; such sizes and every move are kept. Again for
// the same window replaces the rule.
void keep (juce::Component& window, std::function<bool (int width, int height)> allows);
} // namespace WholeWindow
