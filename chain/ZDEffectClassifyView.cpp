#include "chain/ZDEffectClassifyView.h"

#include "constants/ConstVar.h"

ZDEffectClassifyView::ZDEffectClassifyView() = default;
ZDEffectClassifyView::~ZDEffectClassifyView() = default;

void ZDEffectClassifyView::paint (juce::Graphics& g)
{
    // The columns of the three lists beside the parameter panel.
    g.setColour (juce::Colour (0xff6b5f4a).withAlpha (0.7f));
    for (const double x : {120.0, 240.0, 360.0})
        g.drawVerticalLine (scaled (x), scaledf (12), (float)getHeight() - scaledf (12));
}
