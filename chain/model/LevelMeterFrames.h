#pragma once

// How a level the unit reports becomes a frame of the meter's strip.
namespace LevelMeterFrames
{
constexpr int numFrames = 16;

// A reported value as a level: 0 for a negative value, else value / 100
// (so 100 lights the whole strip; the unit may report more).
float levelFor (int value) noexcept;

// The frame a level shows: level x 15 rounded, a half going to the even
// neighbour, held within the strip (a level above 1 shows the last frame).
int frameFor (float level) noexcept;
} // namespace LevelMeterFrames
