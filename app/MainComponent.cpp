#include "app/MainComponent.h"

#include "constants/ConstVar.h"
#include "effects/model/DataManager.h"
#include "widgets/InterfaceFont.h"

MainComponent::MainComponent()
{
    interfaceFace = InterfaceFont::open();
    defaultLookAndFeel = DefaultLookAndFeel::install (interfaceFace);

    // Chooses the interface language and loads the effect catalogue.
    DataManager::getInstance();

    const auto size = startSizeFromSettings();
    setSize (size.width, size.height);

    // The device link on the system's MIDI ports, with this component as its
    // road's shell; the views reach it through the getInstance() accessors.
    DeviceContext::Settings settings;
    settings.productId = ConstVar::getInstance()->deviceProductId;
    device = std::make_unique<DeviceContext> (std::make_unique<JuceMidiTransport>(), std::make_unique<JuceScheduler>(),
                                              *this, settings);
    device->makeLive();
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
            device->getRoad().requestGlobalSettings();
            break;
        case ConnectionRoad::MSG_QUERY_DEVICE_READY:
            device->getRoad().queryDeviceReady();
            break;
        default:
            break;
    }
}

void MainComponent::deviceDisconnected() { device->getRoad().deviceDisconnected(); }
