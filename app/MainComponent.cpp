#include "app/MainComponent.h"

#include "constants/ConstVar.h"
#include "effects/DataManager.h"
#include "device/MIDIMSGProcess.h"
#include "device/MIDIManager.h"
#include "device/reports/DeviceDataLink.h"
#include "widgets/InterfaceFont.h"

MainComponent::MainComponent()
{
    interfaceFace = InterfaceFont::open();
    defaultLookAndFeel = DefaultLookAndFeel::install (interfaceFace);

    // Chooses the interface language and loads the effect catalogue.
    DataManager::getInstance();

    const auto size = startSizeFromSettings();
    setSize (size.width, size.height);

    MIDIManager::getInstance()->startTimer (MIDIManager::tickIntervalMs);
    // Registers with the engine; the stores and report handlers come with the link.
    road = std::make_unique<ConnectionRoad> (*MIDIMSGProcess::getInstance(), *DeviceDataLink::getInstance(), *this);
}

MainComponent::~MainComponent() = default;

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

void MainComponent::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case ConnectionRoad::MSG_REQUEST_GLOBAL_SETTINGS:
            road->requestGlobalSettings();
            break;
        case ConnectionRoad::MSG_QUERY_DEVICE_READY:
            road->queryDeviceReady();
            break;
        default:
            break;
    }
}

void MainComponent::deviceDisconnected() { road->deviceDisconnected(); }
