#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The meter's strip: 198 x 256 pixels, 16 frames of 198 x 16 stacked from
// frame 0 (all unlit) at the top to frame 15 (all lit, the last segment red)
// at the bottom. One of the program's built-in pictures, decoded once and
// kept in the image cache.
juce::Image levelMeterStrip();
