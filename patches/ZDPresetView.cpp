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
    auto* presets = PresetManager::getInstance();
    if (presets == nullptr)
        return;
    // The current patch's row, where the tree will show it.
    const int current = presets->getCurrentPatch();
    // The list keeps clear of the patch bar, which overlaps the panel's right edge.
    auto row = getLocalBounds().withWidth (scaled (207)).reduced (scaled (6)).removeFromTop (scaled (24));
    g.setColour (juce::Colour (0xff5a4e37));
    g.fillRect (row);
    g.setColour (juce::Colour (0xfff4f4f4));
    g.setFont (scaledf (12));
    g.drawFittedText (juce::String (current + 1).paddedLeft ('0', 3) + "  " + presets->getPatch (current).getName(),
                      row.reduced (scaled (6), 0), juce::Justification::centredLeft, 1);
}
