#include "chain/LevelMeterStrip.h"

namespace LevelMeterStripArt
{
namespace
{
constexpr int segmentPitch = width / numSegments; // 9
constexpr juce::uint32 unlit = 0xff2f2b26, green = 0xff3fc26a, yellow = 0xffe4c84a, red = 0xffe04949,
                       unlitRim = 0xff3d3833;

juce::Colour litColour (int segment)
{
    if (segment == numSegments - 1)
        return juce::Colour (red);
    return juce::Colour (segment >= numSegments - 5 ? yellow : green);
}
} // namespace

int litSegments (int frame)
{
    if (frame <= 0)
        return 0;
    if (frame >= numFrames - 1)
        return numSegments;
    // Frames 1..14 spread over the segments before the red one.
    return juce::jlimit (1, numSegments - 1, juce::roundToInt (frame * (numSegments - 1) / (double)(numFrames - 1)));
}

juce::Image draw()
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * numFrames, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < numFrames; ++frame)
    {
        const int top = frame * frameHeight;
        const int lit = litSegments (frame);
        for (int s = 0; s < numSegments; ++s)
        {
            const juce::Rectangle<float> segment ((float)(s * segmentPitch + 1), (float)(top + 3),
                                                  (float)(segmentPitch - 2), (float)(frameHeight - 6));
            if (s < lit)
            {
                g.setColour (litColour (s));
                g.fillRoundedRectangle (segment, 1.5f);
            }
            else
            {
                g.setColour (juce::Colour (unlit));
                g.fillRoundedRectangle (segment, 1.5f);
                g.setColour (juce::Colour (unlitRim));
                g.drawRoundedRectangle (segment.reduced (0.5f), 1.5f, 1.0f);
            }
        }
    }
    return strip;
}
} // namespace LevelMeterStripArt

juce::Image levelMeterStrip()
{
    // Until the skin builds the strip into the program, it is drawn here once.
    constexpr juce::int64 cacheKey = 0x4c6d657465720010; // "Lmeter", 16 frames
    auto strip = juce::ImageCache::getFromHashCode (cacheKey);
    if (!strip.isValid())
    {
        strip = LevelMeterStripArt::draw();
        juce::ImageCache::addImageToCache (strip, cacheKey);
    }
    return strip;
}
