#include "widgets/LaidOutText.h"

void LaidOutText::draw (juce::Graphics& g, const juce::String& newText, juce::Rectangle<int> newArea,
                        juce::Justification newJustification)
{
    const auto where = newArea.toFloat();
    if (newText.isEmpty() || !g.clipRegionIntersects (where.getSmallestIntegerContainer()))
        return;
    const auto& current = g.getCurrentFont();
    if (layout == nullptr || newText != layout->text || where != layout->area ||
        newJustification != layout->justification || current != layout->font)
    {
        // As JUCE lays out a line for drawText.
        juce::GlyphArrangement laidOut;
        laidOut.addCurtailedLineOfText (current, newText, 0.0f, 0.0f, where.getWidth(), false);
        laidOut.justifyGlyphs (0, laidOut.getNumGlyphs(), where.getX(), where.getY(), where.getWidth(),
                               where.getHeight(), newJustification);
        // Kept as a copy, which holds room for about the glyphs it has, not
        // the 128 a new arrangement reserves.
        if (layout == nullptr)
            layout = std::make_unique<Layout> (Layout{newText, current, where, newJustification, laidOut});
        else
            *layout = Layout{newText, current, where, newJustification, laidOut};
    }
    layout->glyphs.draw (g);
}
