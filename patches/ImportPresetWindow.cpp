#include "patches/ImportPresetWindow.h"

#include "constants/ConstVar.h"

ImportPresetWindow::ImportPresetWindow (const juce::String& title, juce::Colour background, juce::Component* o,
                                        const juce::Array<juce::File>& f)
    : juce::DocumentWindow (title, background, juce::DocumentWindow::closeButton, true), owner (o), files (f)
{
    setContentNonOwned (&list, false);
}

ImportPresetWindow::~ImportPresetWindow() { clearContentComponent(); }

void ImportPresetWindow::closeButtonPressed() { delete this; }

void ImportPresetWindow::FileList::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (scaledf (13));
    auto area = getLocalBounds().reduced (scaled (16));
    for (const auto& file : files)
        g.drawFittedText (file.getFileName(), area.removeFromTop (scaled (22)), juce::Justification::centredLeft, 1);
}
