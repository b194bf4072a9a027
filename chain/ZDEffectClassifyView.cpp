#include "chain/ZDEffectClassifyView.h"

#include "constants/ConstVar.h"

ZDEffectClassifyView::ZDEffectClassifyView() = default;
ZDEffectClassifyView::~ZDEffectClassifyView() = default;

void ZDEffectClassifyView::paint (juce::Graphics& g)
{
    // The browser's frame: three list columns and the parameter panel.
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xff1e1d1b).withAlpha (0.6f));
    g.fillRoundedRectangle (area, scaledf (6));
    g.setColour (juce::Colour (0xff6b5f4a));
    g.drawRoundedRectangle (area, scaledf (6), 1.0f);
    for (const double x : {110.0, 220.0, 330.0})
        g.drawVerticalLine (scaled (x), area.getY() + scaledf (8), area.getBottom() - scaledf (8));
}
