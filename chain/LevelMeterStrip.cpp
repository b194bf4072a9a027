/*
 * Returns the level meter's built-in strip, decoded through JUCE's image cache.
 */
#include "chain/LevelMeterStrip.h"

#include "BuiltInPictures.h"

juce::Image levelMeterStrip()
{
    return juce::ImageCache::getFromMemory (BuiltInPictures::level_meter_png, BuiltInPictures::level_meter_pngSize);
}
