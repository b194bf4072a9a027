#include "patches/ZDPresetView.h"

#include "constants/ConstVar.h"
#include "device/DeviceContext.h"

ZDPresetView::ZDPresetView (juce::Component* o) : owner (o)
{
    if (auto* engine = MIDIMSGProcess::getInstance())
        engine->addListener (this);
}

ZDPresetView::~ZDPresetView()
{
    if (auto* engine = MIDIMSGProcess::getInstance())
        engine->removeListener (this);
}

void ZDPresetView::presetSelectRequested (short index)
{
    auto* live = DeviceContext::getLive();
    if (live == nullptr)
        return;
    const int current = live->getPresets().getCurrentPatch();
    if (index == current)
        return;
    live->getLink().requests.selectPatch (current + (index > current ? 1 : -1));
}

juce::Array<short> ZDPresetView::getSelectedPatches() const
{
    if (auto* presets = PresetManager::getInstance())
        return {(short)presets->getCurrentPatch()};
    return {};
}

void ZDPresetView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xff1e1d1b).withAlpha (0.6f));
    g.fillRoundedRectangle (area, scaledf (6));
    g.setColour (juce::Colour (0xff6b5f4a));
    g.drawRoundedRectangle (area, scaledf (6), 1.0f);

    auto* presets = PresetManager::getInstance();
    if (presets == nullptr)
        return;
    // The current patch's row, where the tree will show it.
    const int current = presets->getCurrentPatch();
    auto row = getLocalBounds().reduced (scaled (6)).removeFromTop (scaled (24));
    g.setColour (juce::Colour (0xff5a4e37));
    g.fillRect (row);
    g.setColour (juce::Colour (0xfff4f4f4));
    g.setFont (scaledf (12));
    g.drawFittedText (juce::String (current + 1).paddedLeft ('0', 3) + "  " + presets->getPatch (current).getName(),
                      row.reduced (scaled (6), 0), juce::Justification::centredLeft, 1);
}
