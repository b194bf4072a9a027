#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One line of text drawn as Graphics::drawText draws it, laid out once and
// again only when the text, the font or the area changes. JUCE keeps the
// layouts of the last 128 texts drawn anywhere and finds one by comparing
// fonts by name, several times over: a screen that draws more texts than
// that pays for the search and lays them all out again. Message thread only.
class LaidOutText
{
public:
    // What g.drawText (text, area, justification, false) draws, in the
    // graphics context's current font and colour.
    void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
               juce::Justification justification);

private:
    struct Layout
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification{0};
        juce::GlyphArrangement glyphs;
    };
    // Made when the text is first drawn: a long list keeps one of these per
    // row, most of them never shown, and an empty GlyphArrangement reserves
    // room for 128 glyphs.
    std::unique_ptr<Layout> layout;
};
