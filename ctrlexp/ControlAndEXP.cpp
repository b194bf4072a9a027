#include "ctrlexp/ControlAndEXP.h"

#include "constants/ConstVar.h"

CurrentSettings::CurrentSettings() { setSize (scaled (800), scaled (440)); }

void CurrentSettings::paint (juce::Graphics& g)
{
    // The CTRL and EXP columns of the assignment editor.
    g.setColour (juce::Colour (0xff2c2a27));
    auto area = getLocalBounds().reduced (scaled (8));
    const int half = area.getWidth() / 2;
    g.fillRect (area.removeFromLeft (half - scaled (4)));
    g.fillRect (area.withTrimmedLeft (scaled (4)));
}

ControlAndEXP::ControlAndEXP()
{
    viewport.setViewedComponent (new CurrentSettings(), true);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9b776));
    addAndMakeVisible (viewport);
}

ControlAndEXP::~ControlAndEXP() = default;

void ControlAndEXP::resized() { viewport.setBounds (getLocalBounds()); }
