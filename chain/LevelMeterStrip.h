#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The meter's strip: 198 x 256 pixels, 16 frames of 198 x 16 stacked from
// frame 0 (all unlit) at the top to frame 15 (all lit, the last segment red)
// at the bottom. Part of the program, not of the resource folder; made once
// and kept in the image cache.
juce::Image levelMeterStrip();

namespace LevelMeterStripArt
{
constexpr int width = 198, frameHeight = 16, numFrames = 16;
constexpr int numSegments = 22;
// Segments lit in a frame: none in frame 0, all in frame 15; the last (red)
// one only in frame 15.
int litSegments (int frame);
// The strip drawn from scratch.
juce::Image draw();
} // namespace LevelMeterStripArt
