/*
 * Turns a reported meter value into a level (value / 100, negatives 0) and a level into one of the
 * 16 strip frames; level 0.5 gives frame 8.
 */
#include "chain/model/LevelMeterFrames.h"

#include <juce_core/juce_core.h>

namespace LevelMeterFrames
{
float levelFor (int value) noexcept { return value < 0 ? 0.0f : (float)value / 100.0f; }

int frameFor (float level) noexcept
{
    if (!(level > 0.0f)) // also NaN
        return 0;
    if (level >= 1.0f)
        return numFrames - 1;
    return juce::jlimit (0, numFrames - 1, juce::roundToInt (level * (float)(numFrames - 1)));
}
} // namespace LevelMeterFrames
