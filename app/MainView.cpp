#include "app/MainView.h"

#include "constants/ConstVar.h"
#include "device/stores/PresetManager.h"

MainView::MainView() = default;
MainView::~MainView() = default;

void MainView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff232120));
    g.setColour (juce::Colour (0xffd9b776));
    g.setFont (scaledf (28.0));
    juce::String text = "Lumora Deck";
    if (auto* presets = PresetManager::getInstance())
        text << "\n" << juce::String (presets->getCurrentPatch() + 1);
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 2);
}

void MainView::closeOpenWindows() { ++closeOpenWindowsCalls; }

void MainView::exportPresetChoose (juce::Component*, bool) { ++exportPresetChooseCalls; }
