#pragma once

#include <juce_graphics/juce_graphics.h>

// The name dialogs' ground: dark, with a gold line down both sides and along
// the bottom (the window's title bar closes the top).
inline void paintDialogFrame (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (0xff312f2b));
    const auto w = (float)width, h = (float)height;
    juce::Path frame;
    frame.startNewSubPath (0.0f, 0.0f);
    frame.lineTo (0.0f, h);
    frame.lineTo (w, h);
    frame.lineTo (w, 0.0f);
    g.setColour (juce::Colour (0xffd9b776));
    g.strokePath (frame, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
