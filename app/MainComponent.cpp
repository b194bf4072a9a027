#include "app/MainComponent.h"

#include "app/EditorController.h"
#include "app/MainViewLayout.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "device/reports/HostEdits.h"
#include "effects/model/DataManager.h"
#include "update/model/VersionsManager.h"
#include "widgets/InterfaceFont.h"

#include <utility>

namespace
{
template <typename Service, typename Own>
Service& chosen (Service* given, std::unique_ptr<Own>& own)
{
    if (given != nullptr)
        return *given;
    own = std::make_unique<Own>();
    return *own;
}
} // namespace

MainComponent::MainComponent() : MainComponent (Wiring{}) {}

MainComponent::MainComponent (Wiring wiring)
    : dialogs (chosen<DialogService> (wiring.dialogs, ownDialogs)),
      givenLauncher (chosen<LinkLauncher> (wiring.launcher, ownLauncher)),
      launcher (givenLauncher, dialogs, alertLookAndFeel)
{
    interfaceFace = InterfaceFont::open();
    defaultLookAndFeel = DefaultLookAndFeel::install (interfaceFace);

    // The device link, with this component as its road's shell; the views
    // are handed it, or the parts of it they use.
    DeviceContext::Settings settings;
    settings.productId = ConstVar::getInstance()->deviceProductId;
    if (wiring.transport != nullptr && wiring.clock != nullptr)
        device = std::make_unique<DeviceContext> (*wiring.transport, *wiring.clock, this, settings);
    else
        device = std::make_unique<DeviceContext> (std::make_unique<JuceMidiTransport>(),
                                                  std::make_unique<JuceScheduler>(), *this, settings);
    watchdog = device->getManager().getScheduler().createTimer ([this] { watchdogFired(); });
    pictureWarmUp = std::make_unique<PictureWarmUp> (device->getManager().getScheduler());

    // The firmware update's view side, with the screens it touches.
    FirmwareUpdateDialogs::Screens screens;
    screens.showUpdateButton = [this] (bool visible) { connectedView->getUpdateButton().setVisible (visible); };
    screens.showConnectedView = [this] { showConnectedView(); };
    screens.requestGlobalSettings = [this] { postCommandMessage (MSG_REQUEST_GLOBAL_SETTINGS); };
    screens.enterUpdateMode = [this] { UnitCommands (device->getEngine(), device->getLink()).enterUpdateMode(); };
    firmware = std::make_unique<FirmwareUpdateDialogs> (
        *device, dialogs, launcher, versions, alertLookAndFeel, std::move (screens),
        wiring.firmwareRead ? std::move (wiring.firmwareRead) : FirmwareFileLoader::readFirmwareFileWatched);

    // Chooses the interface language and loads the effect catalogue.
    DataManager::getInstance();

    // The main window sets the saved scale's size.
    setSize (ConstVar::designWidth, ConstVar::designHeight);

    connectedView = std::make_unique<ConnectedView>();
    addAndMakeVisible (*connectedView);
    connectedView->setVisible (false);
    connectedView->setUpdateCallback ([this] { firmware->updateButtonClicked(); });

    disconnectedView = std::make_unique<DisconnectedView> (launcher);
    addAndMakeVisible (*disconnectedView);

    checkUpdate = std::make_unique<CheckUpdate> (versions, dialogs, launcher,
                                                 wiring.updateService.value_or (UpdateService::program()));
    checkUpdate->start();
    checkUpdate->setCheckFinished ([] (int) {});

    mainView = std::make_unique<MainView> (*device, dialogs,
                                           SettingServices{device->getEngine(), device->getGlobals(),
                                                           *DataManager::getInstance(), launcher, clipboard, dialogs});
    mainView->getController().setFirmwareUpdateStart (
        [this] (const juce::File& file, std::shared_ptr<const FirmwareRead> read, std::function<void()> sendUnit)
        { firmware->startFromSettings (file, std::move (read), std::move (sendUnit)); });
    mainView->getController().setTransferWindow (
        {[this] (int current, int total) { transferProgress (current, total); }, [this] { transferWindow.close(); }});
    addChildComponent (*mainView);
    launchTips = std::make_unique<DemoVersionTip>();
    addChildComponent (*launchTips);

    resized();

    device->getEngine().addListener (&events);
}

MainComponent::~MainComponent()
{
    device->getEngine().removeListener (&events);
    stopWatchdog();
    // Windows that draw with looks held here, or post here, go first.
    transferWindow.close();
    dataRequestWindow.close();
    firmware = nullptr;
    dialogs.closeAll();
    checkUpdate = nullptr;

    launchTips = nullptr;
    mainView = nullptr;
    connectedView = nullptr;
    disconnectedView = nullptr;
    watchdog = nullptr;
    pictureWarmUp = nullptr;
    device = nullptr;

    // No component is left to draw with it: uninstall it, then delete it.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == defaultLookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    defaultLookAndFeel = nullptr;
}

void MainComponent::paint (juce::Graphics& g)
{
    // Around the interface, in a window of another aspect.
    g.fillAll (juce::Colour (0xff151413));
}

void MainComponent::resized()
{
    // The window's size is the UI scale's setting. The main window starts
    // it at the saved scale (startSizeFromSettings sets it with the start
    // size); after that the scale changes here alone, before the screens are
    // laid out at it: the interface fits the window whole, in its middle. A
    // size a window manager may only be passing through is no scale: windows
    // opened or a title bar laid out at it would stay tiny.
    juce::Rectangle<int> area;
    if (scaleHeld)
    {
        area = {scaled (ConstVar::designWidth), scaled (ConstVar::designHeight)};
    }
    else
    {
        area = MainViewLayout::interfaceArea (getLocalBounds());
        ConstVar::getInstance()->rate = (float)(area.getWidth() / (double)ConstVar::designWidth);
    }
    for (auto* screen : std::initializer_list<juce::Component*>{mainView.get(), connectedView.get(),
                                                                disconnectedView.get(), launchTips.get()})
        if (screen != nullptr)
            screen->setBounds (area);
    // The title bar follows once the window has finished its own layout.
    juce::Component::SafePointer<MainComponent> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr && self->titleBarUpdate)
                self->titleBarUpdate();
        });
}

bool MainComponent::holdScale (bool held) { return std::exchange (scaleHeld, held) != held; }

int MainComponent::deviceMode() const { return device->getRoad().getDeviceMode(); }

//==============================================================================
// The window half of the connection road.
void MainComponent::showConnectedScreen()
{
    connectedView->setVisible (true);
    disconnectedView->setVisible (false);
    disconnectedView->closeHelpWindow();
}

void MainComponent::setUpdateButtonHidden (bool hidden) { connectedView->updateButtonHidden (hidden); }

void MainComponent::showReadOutScreens()
{
    disconnectedView->setVisible (false);
    connectedView->setVisible (true);
    mainView->setVisible (false);
    // The editor screen follows the read-out: its first paint finds its
    // largest pictures read meanwhile, on another thread.
    auto pictures = MainView::firstPaintPictures();
    if (launchTipsDue())
        pictures.add (DemoVersionTip::pictureName());
    pictureWarmUp->start (pictures);
}

void MainComponent::closeOpenWindows() { mainView->getController().closeOpenWindows(); }

void MainComponent::showDisconnected()
{
    connectedView->setVisible (false);
    disconnectedView->setVisible (true);
    mainView->getController().closeOpenWindows();
    mainView->setVisible (false);
    launchTips->setVisible (false);
    pictureWarmUp->release();
    // Quietly: a unit that went away is no time-out.
    stopWatchdog();
    transferWindow.close();
    dataRequestWindow.close();
    // Alerts stay until they are answered.
    juce::PopupMenu::dismissAllActiveMenus();
    mainView->getController().clearImportedPatches();
}

int MainComponent::commandFor (ConnectionRoad::Step step) noexcept
{
    switch (step)
    {
    case ConnectionRoad::Step::presetsLoaded:
        return MSG_PRESETS_LOADED;
    case ConnectionRoad::Step::requestGlobalSettings:
        return MSG_REQUEST_GLOBAL_SETTINGS;
    case ConnectionRoad::Step::updateModeEntered:
        return MSG_UPDATE_MODE_ENTERED;
    case ConnectionRoad::Step::readyInUpdateMode:
        return MSG_READY_IN_UPDATE_MODE;
    }
    return 0;
}

void MainComponent::deviceDisconnected() { device->getRoad().deviceDisconnected(); }

//==============================================================================
// Progress windows and the watchdog.
void MainComponent::progressTextChanged (int kind, const juce::String& text)
{
    if (auto* window = transferWindow.get())
    {
        window->setMessage (text);
    }
    else
    {
        static const char* const titles[] = {"Loading...", "Reading...", "Exporting..."};
        const auto title = juce::translate (titles[juce::jlimit (0, 2, kind)]);
        transferWindow.launch (new GetPresetsThread (*this, title, text, alertLookAndFeel));
    }
    restartWatchdog (transferTimeoutMs);
}

void MainComponent::transferProgress (int current, int total)
{
    if (auto* window = transferWindow.get())
    {
        window->reportProgress (current, total);
        if (current != total)
            restartWatchdog (transferTimeoutMs);
    }
}

void MainComponent::transferFinished()
{
    if (transferWindow)
    {
        stopWatchdog();
        transferWindow.close();
    }
}

void MainComponent::dataRequestStateChanged (bool show, const juce::String& title, const juce::String& message)
{
    dataRequestWindow.close();
    if (!show)
        return;
    dataRequestWindow.launch (new GetPresetsThread (*this, title, message, alertLookAndFeel));
    restartWatchdog (dataRequestTimeoutMs);
}

void MainComponent::requestGivenUp (int command)
{
    // The progress window stays until the time-out's turn puts its alert in
    // its place: the window it blocks takes no click in between.
    stopWatchdog();
    if (!timeoutPending)
    {
        timeoutPending = true;
        givenUpCommand = command;
        postCommandMessage (MSG_TRANSFER_TIMEOUT);
    }
}

void MainComponent::restartWatchdog (int ms) { watchdog->startTimer (ms); }

void MainComponent::stopWatchdog()
{
    if (watchdog != nullptr)
        watchdog->stopTimer();
}

void MainComponent::watchdogFired()
{
    // The time-out's turn closes the window as it tells the user.
    if (transferWindow)
    {
        stopWatchdog();
        if (!std::exchange (timeoutPending, true))
            postCommandMessage (MSG_TRANSFER_TIMEOUT);
    }
    else if (dataRequestWindow)
    {
        timeoutPending = true;
        dataRequestWindow.timeOut();
    }
    else
    {
        stopWatchdog();
    }
}

void MainComponent::Events::algorithmStateChanged (int category, int code, int value)
{
    if (auto* data = DataManager::getInstance())
        data->setAlgorithmState (category, code, value);
}

//==============================================================================
// Command messages.
void MainComponent::handleCommandMessage (int id)
{
    switch (id)
    {
    case MSG_READY_IN_UPDATE_MODE:
        firmware->unitReadyInUpdateMode();
        return;
    case MSG_REQUEST_GLOBAL_SETTINGS:
        connectedView->getUpdateButton().setVisible (false);
        device->getRoad().requestGlobalSettings();
        return;
    case MSG_UPDATE_MODE_ENTERED:
        firmware->unitInUpdateMode();
        return;
    case MSG_CHECK_NEW_FIRMWARE:
        firmware->offerNewFirmware();
        return;
    default:
        break;
    }

    if (deviceMode() == 1)
    {
        handerRequestPresetMsg (id);
    }
    else if (id == MSG_TRANSFER_TIMEOUT)
    {
        // The next give-up is told too.
        timeoutPending = false;
        transferWindow.close();
        firmware->requestGivenUp (std::exchange (givenUpCommand, std::nullopt));
    }
}

void MainComponent::handerRequestPresetMsg (int id)
{
    switch (id)
    {
    case MSG_PRESETS_LOADED:
        presetsLoaded();
        break;
    case MSG_TRANSFER_TIMEOUT:
        transferTimedOut();
        break;
    default:
        break;
    }
}

bool MainComponent::launchTipsDue() const
{
    return readAppSetting (AppConstants::softwareVersion) != AppConstants::appVersionCode;
}

void MainComponent::presetsLoaded()
{
    transferWindow.close();
    // The views take the patch before the editor screen shows, so that its
    // first paint already shows it.
    HostEdits (device->getEngine(), device->getPresets()).currentPatchShown (HostEdits::Notice::now);
    bool firstTips = false;
    if (!mainView->isVisible())
    {
        mainView->setVisible (true);
        postCommandMessage (MSG_CHECK_NEW_FIRMWARE);
        firstTips = launchTipsDue();
        launchTips->setVisible (firstTips);
        if (firstTips)
            launchTips->toFront (false);
    }
    connectedView->setVisible (false);
    disconnectedView->setVisible (false);
    // The screens now hold what they draw.
    pictureWarmUp->release();
    // Painted now, not at the display's next frame; the settings file is
    // written after it.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    if (firstTips)
        writeAppSetting (AppConstants::softwareVersion, AppConstants::appVersionCode);
}

void MainComponent::transferTimedOut()
{
    timeoutPending = false;
    givenUpCommand.reset();
    device->getEngine().clearPendingTransfers();
    mainView->getController().clearImportedPatches();
    const bool told = device->getRoad().giveUpHandled();
    // The alert takes the progress window's place in this turn.
    transferWindow.close();
    if (told)
        warn ("Data transferring timeout, please try again. ");
}

void MainComponent::warn (const juce::String& message) { dialogs.showWarning ("WARNING", message, alertLookAndFeel); }

void MainComponent::warnLater (const juce::String& message)
{
    juce::Component::SafePointer<MainComponent> self (this);
    juce::MessageManager::callAsync (
        [self, message]
        {
            if (self != nullptr)
                self->warn (message);
        });
}

void MainComponent::showConnectedView()
{
    // What the editor screen opened goes with it; alerts stay until they are answered.
    mainView->getController().closeOpenWindows();
    juce::PopupMenu::dismissAllActiveMenus();
    mainView->setVisible (false);
    connectedView->setVisible (true);
    disconnectedView->setVisible (false);
    connectedView->getUpdateButton().setVisible (deviceMode() == 0);
}
