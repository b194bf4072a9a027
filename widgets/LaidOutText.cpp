#include "widgets/LaidOutText.h"

void LaidOutText::draw (juce::Graphics& g, const juce::String& newText, juce::Rectangle<int> newArea,
                        juce::Justification newJustification)
{
    const auto where = newArea.toFloat();
    if (newText.isEmpty() || !g.clipRegionIntersects (where.getSmallestIntegerContainer()))
        return;
    const auto& current = g.getCurrentFont();
    if (!laidOut || newText != text || where != area || newJustification != justification || current != font)
    {
        text = newText;
        area = where;
        justification = newJustification;
        font = current;
        laidOut = true;
        // As JUCE lays out a line for drawText.
        glyphs.clear();
        glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), false);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              justification);
    }
    glyphs.draw (g);
}
