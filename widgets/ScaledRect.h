#pragma once

#include "constants/ConstVar.h"

#include <juce_graphics/juce_graphics.h>

// A rectangle of the design, drawn at scale 1.0, at the editor's scale.
inline juce::Rectangle<int> scaledRect (int x, int y, int w, int h)
{
    return {scaled (x), scaled (y), scaled (w), scaled (h)};
}
