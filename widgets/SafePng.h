#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The skin's largest picture, the knob's filmstrip (128 x 12,928), holds
// 1.65 M pixels. One near libpng's own limit cost seconds and 250 MB to
// decode.
constexpr juce::int64 maxPicturePixels = 4 * 1024 * 1024;

// Decodes a PNG held in memory with libpng's own error handling in force, so
// a damaged, cut-off or absurdly large file gives an invalid image instead
// of reaching the system library's error path through JUCE (which, as Debian
// builds it, returns into freed state and crashes). Anything that is not a
// PNG, holds more than maxPixels (a knob's filmstrip is tall but narrow), or
// fails to decode gives an invalid image. A picture without a transparent
// pixel comes back as an RGB image, as JUCE's own decoder gives one for a PNG
// without alpha: it holds 3 bytes a pixel, and JUCE draws it unscaled by
// storing its pixels instead of blending them.
//
// `stopAsked`, when given, is asked before each row: once it says yes the
// decode ends there with an invalid image (a picture no longer wanted costs
// no more than the row in hand).
using StopAsked = std::function<bool()>;
juce::Image decodePngSafely (const void* data, size_t size, juce::int64 maxPixels = maxPicturePixels,
                             const StopAsked& stopAsked = {});
