#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The gold frame of a window's content: its left, bottom and right edges,
// 2 px wide; the title bar above closes it.
inline void drawContentFrame (juce::Graphics& g, const juce::Component& content)
{
    juce::Path frame;
    const auto w = (float)content.getWidth(), h = (float)content.getHeight();
    frame.startNewSubPath (0.0f, 0.0f);
    frame.lineTo (0.0f, h);
    frame.lineTo (w, h);
    frame.lineTo (w, 0.0f);
    g.setColour (juce::Colour (0xffd9b776));
    g.strokePath (frame, juce::PathStrokeType (2.0f));
}
