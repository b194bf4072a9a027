#include "settings/SettingView.h"

#include "constants/ConstVar.h"

SettingView::SettingView() = default;
SettingView::~SettingView() = default;

void SettingView::paint (juce::Graphics& g)
{
    // The page tabs' column and the page area, outlined in the window's gold.
    g.fillAll (juce::Colour (0xff5a4e37));
    auto area = getLocalBounds().reduced (scaled (12));
    auto tabs = area.removeFromLeft (scaled (160));
    g.setColour (juce::Colour (0xff2c2a27));
    g.fillRect (tabs);
    g.fillRect (area.withTrimmedLeft (scaled (8)));
    g.setColour (juce::Colour (0xffd9b776));
    g.drawRect (tabs, 1);
    g.drawRect (area.withTrimmedLeft (scaled (8)), 1);
}
