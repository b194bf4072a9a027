#include "app/MainComponent.h"

#include "constants/ConstVar.h"
#include "effects/DataManager.h"
#include "device/MIDIMSGProcess.h"
#include "device/reports/DeviceDataLink.h"

MainComponent::MainComponent()
{
    defaultLookAndFeel = DefaultLookAndFeel::install();

    // Chooses the interface language and loads the effect catalogue.
    DataManager::getInstance();

    const auto size = startSizeFromSettings();
    setSize (size.width, size.height);

    MIDIManager::getInstance()->startTimer (MIDIManager::tickIntervalMs);
    MIDIMSGProcess::getInstance()->addListener (this);
    // The stores and the handlers of the unit's reports.
    DeviceDataLink::getInstance();
}

MainComponent::~MainComponent()
{
    if (auto* engine = MIDIMSGProcess::getInstanceWithoutCreating())
        engine->removeListener (this);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colour (0xffd9b776));
    g.setFont (scaledf (28.0));
    g.drawText ("Lumora Deck", getLocalBounds(), juce::Justification::centred);

    if (titleBarUpdate)
        titleBarUpdate();
}

void MainComponent::resized() { ConstVar::getInstance()->rate = (float)(getWidth() / (double)ConstVar::designWidth); }

void MainComponent::deviceDisconnected()
{
    if (auto* engine = MIDIMSGProcess::getInstanceWithoutCreating())
        engine->handleDeviceDisconnected();
}

void MainComponent::deviceReady (bool)
{
    MIDIManager::getInstance()->isCanSendUserMsg = true;
    // In normal mode the unit's names are read out before the editor shows.
    if (MIDIMSGProcess::getInstance()->deviceMode == 1)
        DeviceDataLink::getInstance()->readOut.start();
}
