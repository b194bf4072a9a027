#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor screen puts its children for a size: the 1020 x 600
// design grid times the view's width / 1020, each value truncated. The patch
// panel keeps 90 design pixels below it whatever the height.
struct MainViewLayout
{
    float rate = 1.0f;
    juce::Rectangle<int> settingsButton, operationBar, presetPanel, chainEditor, effectBrowser, volumeSlider;
    juce::Rectangle<int> volumeCaption;
    // The background picture's area: the full width, 570 design pixels high.
    juce::Rectangle<int> background;
    int volumeTextBoxWidth = 0, volumeTextBoxHeight = 0;

    // Where the interface goes in an area of any size: the largest box of
    // the design's aspect that fits, in its middle. The UI scale is its
    // width / 1020.
    static juce::Rectangle<int> interfaceArea (juce::Rectangle<int> area)
    {
        const double scale = juce::jmin (area.getWidth() / 1020.0, area.getHeight() / 600.0);
        const int width = juce::jmin (area.getWidth(), (int)std::lround (1020.0 * scale));
        const int height = juce::jmin (area.getHeight(), (int)std::lround (600.0 * scale));
        return area.withSizeKeepingCentre (width, height);
    }

    static MainViewLayout forSize (int width, int height)
    {
        MainViewLayout l;
        l.rate = (float)((double)width / 1020.0);
        const float r = l.rate;
        auto s = [r] (double v) { return (int)(v * r); };
        auto box = [&s] (double x, double y, double w, double h)
        { return juce::Rectangle<int> (s (x), s (y), s (w), s (h)); };
        l.settingsButton = box (218, 20, 36, 36);
        l.operationBar = box (220, 73, 780, 37);
        l.presetPanel = juce::Rectangle<int> (s (5), s (78), s (223), (int)((float)height - 90.0f * r));
        l.chainEditor = box (235, 115, 750, 205);
        l.effectBrowser = box (217, 323, 789, 240);
        l.volumeSlider = box (480, 290, 310, 16);
        l.volumeCaption = box (400, 286, 90, 20);
        l.background = juce::Rectangle<int> (0, 0, width, s (570));
        l.volumeTextBoxWidth = s (40);
        l.volumeTextBoxHeight = s (16);
        return l;
    }
};
