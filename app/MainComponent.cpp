#include "app/MainComponent.h"

#include "app/EditorController.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "constants/RegularFile.h"
#include "device/reports/HostEdits.h"
#include "effects/model/DataManager.h"
#include "update/model/VersionsManager.h"
#include "widgets/InterfaceFont.h"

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

    FirmwareUpdate::Callbacks updateCalls;
    updateCalls.onMessage = [this] (int id) { handleFirmwareUpdateMessage (id); };
    updateCalls.onProgress = [this] (const FirmwareUpdate::Progress& p)
    {
        if (auto* window = progressWindow.get())
        {
            window->current = p.current;
            window->total = p.total;
            window->fraction = (float)p.fraction;
        }
    };
    updateCalls.windowOpen = [this] { return progressWindow.get() != nullptr; };
    firmwareUpdate = std::make_unique<FirmwareUpdate> (
        device->getEngine(), FirmwareVerifyKey::fromSetting (readAppSetting (AppConstants::firmwareVerifyKey)),
        std::move (updateCalls));

    // Chooses the interface language and loads the effect catalogue.
    DataManager::getInstance();

    // The saved scale, at most what the screen holds with the title bar.
    double maxRate = std::numeric_limits<double>::max();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        maxRate = largestRateFor (display->userArea.getWidth(), display->userArea.getHeight());
    const auto size = startSizeFromSettings (maxRate);
    setSize (size.width, size.height);

    connectedView = std::make_unique<ConnectedView> (dialogs);
    addAndMakeVisible (*connectedView);
    connectedView->setVisible (false);
    connectedView->updateCallback = [this] { updateAction(); };

    disconnectedView = std::make_unique<DisconnectedView> (launcher);
    addAndMakeVisible (*disconnectedView);

    checkUpdate = std::make_unique<CheckUpdate> (versions, dialogs, launcher,
                                                 wiring.updateService.value_or (UpdateService::program()));
    checkUpdate->start();
    checkUpdate->onCheckFinished = [] (int) {};

    mainView = std::make_unique<MainView> (*device, dialogs,
                                           SettingServices{device->getEngine(), device->getGlobals(),
                                                           *DataManager::getInstance(), launcher, clipboard, dialogs});
    mainView->getController().setTransferWindow (
        {[this] (int current, int total) { transferProgress (current, total); }, [this] { transferWindow.close(); }});
    addChildComponent (*mainView);
    launchTips = std::make_unique<DemoVersionTip>();
    addChildComponent (*launchTips);

    for (auto* screen : std::initializer_list<juce::Component*>{mainView.get(), connectedView.get(),
                                                                disconnectedView.get(), launchTips.get()})
        screen->setBounds (getLocalBounds());

    device->getEngine().addListener (&events);
}

MainComponent::~MainComponent()
{
    device->getEngine().removeListener (&events);
    stopWatchdog();
    // Windows that draw with looks held here, or post here, go first.
    transferWindow.close();
    dataRequestWindow.close();
    progressWindow.close();
    dialogs.closeAll();
    checkUpdate = nullptr;

    launchTips = nullptr;
    mainView = nullptr;
    connectedView = nullptr;
    disconnectedView = nullptr;
    firmwareUpdate = nullptr;
    watchdog = nullptr;
    device = nullptr;

    // No component is left to draw with it: uninstall it, then delete it.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == defaultLookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    defaultLookAndFeel = nullptr;
}

void MainComponent::paint (juce::Graphics&) {}

void MainComponent::resized()
{
    // The window's size is the UI scale's setting: the scale changes here,
    // before the screens are laid out at it, and nowhere else.
    if (getWidth() > 0)
        ConstVar::getInstance()->rate = (float)(getWidth() / (double)ConstVar::designWidth);
    for (auto* screen : std::initializer_list<juce::Component*>{mainView.get(), connectedView.get(),
                                                                disconnectedView.get(), launchTips.get()})
        if (screen != nullptr)
            screen->setBounds (getLocalBounds());
    // The title bar follows once the window has finished its own layout.
    juce::Component::SafePointer<MainComponent> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr && self->titleBarUpdate)
                self->titleBarUpdate();
        });
}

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
}

void MainComponent::closeOpenWindows() { mainView->getController().closeOpenWindows(); }

void MainComponent::showDisconnected()
{
    connectedView->setVisible (false);
    disconnectedView->setVisible (true);
    mainView->getController().closeOpenWindows();
    mainView->setVisible (false);
    launchTips->setVisible (false);
    // Quietly: a unit that went away is no time-out.
    stopWatchdog();
    transferWindow.close();
    dataRequestWindow.close();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    mainView->getController().clearImportedPatches();
}

int MainComponent::commandFor (ConnectionRoad::Step step) noexcept
{
    switch (step)
    {
    case ConnectionRoad::Step::presetsLoaded:
        return MSG_PRESETS_LOADED;
    case ConnectionRoad::Step::chooseFirmwareFile:
        return MSG_CHOOSE_FIRMWARE_FILE;
    case ConnectionRoad::Step::requestGlobalSettings:
        return MSG_REQUEST_GLOBAL_SETTINGS;
    case ConnectionRoad::Step::queryDeviceReady:
        return MSG_QUERY_DEVICE_READY;
    case ConnectionRoad::Step::showConnectedView:
        return MSG_SHOW_CONNECTED_VIEW;
    case ConnectionRoad::Step::updateFirmwareWithFile:
        return MSG_CALL_UPDATE_FIRMWARE_WITH_FILE;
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

void MainComponent::requestGivenUp()
{
    stopWatchdog();
    transferWindow.close();
    if (!timeoutPending)
    {
        timeoutPending = true;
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
    // The window posts the time-out as it goes.
    if (transferWindow)
    {
        timeoutPending = true;
        transferWindow.timeOut();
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
    case MSG_CHOOSE_FIRMWARE_FILE:
        chooseFirmwareFile();
        return;
    case MSG_REQUEST_GLOBAL_SETTINGS:
        connectedView->updateButton.setVisible (false);
        device->getRoad().requestGlobalSettings();
        return;
    case MSG_QUERY_DEVICE_READY:
        device->getRoad().queryDeviceReady();
        return;
    case MSG_SHOW_CONNECTED_VIEW:
        showConnectedView();
        return;
    case MSG_CALL_UPDATE_FIRMWARE_WITH_FILE:
        startUpdateWithStoredFile();
        return;
    case MSG_CHECK_NEW_FIRMWARE:
        hasNewFirmware();
        return;
    default:
        break;
    }

    if (deviceMode() == 1)
        handerRequestPresetMsg (id);
    else
        handleFirmwareUpdateMessage (id);
}

void MainComponent::handerRequestPresetMsg (int id)
{
    switch (id)
    {
    case MSG_PRESETS_LOADED:
        presetsLoaded();
        break;
    case MSG_UPDATE_ERROR:
        transferWindow.close();
        warn ("Request error!");
        break;
    case MSG_TRANSFER_TIMEOUT:
        transferTimedOut();
        break;
    case MSG_DEVICE_NOT_FOUND:
        transferWindow.close();
        warn ("Device not found!");
        break;
    default:
        break;
    }
}

void MainComponent::presetsLoaded()
{
    transferWindow.close();
    if (!mainView->isVisible())
    {
        mainView->setVisible (true);
        postCommandMessage (MSG_CHECK_NEW_FIRMWARE);
        if (readAppSetting (AppConstants::softwareVersion) == AppConstants::appVersionCode)
        {
            launchTips->setVisible (false);
        }
        else
        {
            launchTips->setVisible (true);
            launchTips->toFront (false);
            writeAppSetting (AppConstants::softwareVersion, AppConstants::appVersionCode);
        }
    }
    connectedView->setVisible (false);
    disconnectedView->setVisible (false);
    HostEdits (device->getEngine(), device->getPresets()).currentPatchShown (HostEdits::Notice::posted);
}

void MainComponent::transferTimedOut()
{
    timeoutPending = false;
    transferWindow.close();
    device->getEngine().clearPendingTransfers();
    mainView->getController().clearImportedPatches();
    device->getRoad().giveUpHandled();
    warnLater ("Data transferring timeout, please try again. ");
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

void MainComponent::hasNewFirmware()
{
    const auto latest =
        versions.firmwareToOffer (ConstVar::getInstance()->deviceProductId, device->getPresets().getFirmwareVersion(),
                                  readUpdateSetting (AppConstants::donotShowUpdateTips, "0"));
    if (latest.isEmpty())
        return;

    juce::Component::SafePointer<MainComponent> self (this);
    dialogs.askQuestion ("Firmware Update",
                         juce::translate ("New firmware version (") + latest +
                             juce::translate (") detected. Download now?"),
                         "Download Now", alertLookAndFeel,
                         [self] (int answer)
                         {
                             if (self != nullptr)
                                 self->downloadFirmwareAnswered (answer);
                         });
}

void MainComponent::downloadFirmwareAnswered (int result)
{
    if (result != 1)
        return;
    // The alert was shown for this record; the versions may have been
    // replaced since.
    if (const auto* record = versions.recordOfProduct (ConstVar::getInstance()->deviceProductId))
        launcher.open (record->latestFirmware->fileURL);

    juce::Component::SafePointer<MainComponent> self (this);
    dialogs.askQuestion ("Firmware Update", "Do you need to update firmware now?", "Update Now", alertLookAndFeel,
                         [self] (int answer)
                         {
                             if (self != nullptr)
                                 self->updateNowAnswered (answer);
                         });
}

void MainComponent::updateNowAnswered (int result)
{
    if (result != 1)
        return;
    const auto start = storedLocationOrDocuments (AppConstants::FirmwareDir);

    juce::Component::SafePointer<MainComponent> self (this);
    dialogs.chooseFileToOpen ({}, start, "*.bin",
                              [self] (const juce::File& file)
                              {
                                  if (self == nullptr || file == juce::File())
                                      return;
                                  auto& me = *self;
                                  if (file.getFullPathName().isEmpty() || !isRegularFile (file))
                                  {
                                      me.showUpdateButtonInUpdateMode();
                                      me.warn ("Wrong firmware file or damaged firmware file. Please reselect.");
                                      return;
                                  }
                                  writeAppSetting (AppConstants::FirmwareDir, file.getFullPathName());
                                  const DialogService::Buttons buttons{{"Cancel", 0}, {"Continue", 1}};
                                  me.dialogs.showAlert (
                                      "Firmware Update",
                                      "CAUTION: TO PREVENT ANY POSSSIBLE ACCIDENT DURING FIRMWARE UPDATE, \n PLEASE "
                                      "BACKUP YOUR USER PATCHES FIRST. \n Are you sure to continue?",
                                      buttons, me.alertLookAndFeel,
                                      [self, buttons, file] (int first)
                                      {
                                          if (first != 1 || self == nullptr)
                                              return;
                                          self->dialogs.showAlert (
                                              "Firmware Update",
                                              "CAUTION: PLEASE MAKE SURE ALL YOUR PATCHES ARE BACKED UP PROPEALY. \n "
                                              "Are you sure to continue?",
                                              buttons, self->alertLookAndFeel,
                                              [self, file] (int second)
                                              {
                                                  if (second == 1 && self != nullptr)
                                                      self->startUpdateWith (file);
                                              });
                                      });
                              });
}

void MainComponent::startUpdateWith (const juce::File& file)
{
    device->getRoad().requestFirmwareUpdate (file.getFullPathName());
    // In update mode the request waits for the next readiness answer.
    if (deviceMode() == 1)
        UnitCommands (device->getEngine(), device->getLink()).enterUpdateMode();
}

void MainComponent::showConnectedView()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    mainView->setVisible (false);
    connectedView->setVisible (true);
    disconnectedView->setVisible (false);
    connectedView->updateButton.setVisible (deviceMode() == 0);
}

void MainComponent::updateAction()
{
    connectedView->updateButton.setVisible (false);
    const int mode = deviceMode();
    if (mode == 1)
        postCommandMessage (MSG_REQUEST_GLOBAL_SETTINGS);
    else if (mode == 0)
        device->getRoad().queryDeviceReady();
    else
        warn ("Connect error!");
}

void MainComponent::launchProgressWindow() { progressWindow.launch (new ProgressThread (*this, alertLookAndFeel)); }

void MainComponent::chooseFirmwareFile()
{
    connectedView->updateButton.setVisible (false);
    const auto start = storedLocationOrDocuments (AppConstants::FirmwareDir);

    juce::Component::SafePointer<MainComponent> self (this);
    dialogs.chooseFileToOpen ({}, start, "*.bin",
                              [self] (const juce::File& file)
                              {
                                  if (self == nullptr)
                                      return;
                                  auto& me = *self;
                                  if (file == juce::File())
                                  {
                                      if (me.deviceMode() == 0)
                                          me.connectedView->updateButton.setVisible (true);
                                      return;
                                  }
                                  if (!me.device->getRoad().isConnected())
                                  {
                                      me.warn ("No device connection.");
                                      return;
                                  }
                                  if (file.getFullPathName().isEmpty() || !isRegularFile (file))
                                  {
                                      me.connectedView->updateButton.setVisible (true);
                                      me.warn ("Update error!");
                                      return;
                                  }
                                  writeAppSetting (AppConstants::FirmwareDir, file.getFullPathName());
                                  me.launchProgressWindow();
                                  me.firmwareUpdate->loadFirmwareFile (file);
                                  me.firmwareUpdateIdle = false;
                              });
}

void MainComponent::startUpdateWithStoredFile()
{
    connectedView->updateButton.setVisible (false);
    launchProgressWindow();
    if (firmwareUpdateIdle)
        firmwareUpdate->loadFirmwareFile (juce::File (device->getRoad().firmwareFilePath()));
    firmwareUpdateIdle = false;
}

void MainComponent::closeUpdateWindow()
{
    firmwareUpdateIdle = true;
    progressWindow.close();
}

void MainComponent::clearUpdateRequest() { device->getRoad().clearFirmwareUpdateRequest(); }

void MainComponent::showUpdateButtonInUpdateMode()
{
    if (deviceMode() == 0)
        connectedView->updateButton.setVisible (true);
}

void MainComponent::handleFirmwareUpdateMessage (int id)
{
    // Late replies and ticks of an update that has ended change nothing.
    if (firmwareUpdateIdle)
        return;
    switch (id)
    {
    case FirmwareUpdate::MSG_FIRMWARE_UPDATE_BEGIN:
        if (auto* window = progressWindow.get())
            window->fraction = 0.0f;
        break;
    case FirmwareUpdate::MSG_FIRMWARE_FILE_INVALID:
        closeUpdateWindow();
        clearUpdateRequest();
        warn ("The firmware file is not compatible with your device.");
        showUpdateButtonInUpdateMode();
        break;
    case ProgressThread::MSG_PROGRESS_FINISHED:
        // The window has deleted itself.
        clearUpdateRequest();
        firmwareUpdate->resetUpdateState();
        firmwareUpdateIdle = true;
        break;
    case ProgressThread::MSG_PROGRESS_CANCELLED:
        firmwareUpdateIdle = true;
        firmwareUpdate->resetUpdateState();
        clearUpdateRequest();
        showUpdateButtonInUpdateMode();
        break;
    case FirmwareUpdate::MSG_CLOSE_PROGRESS_WINDOW:
        closeUpdateWindow();
        clearUpdateRequest();
        break;
    case FirmwareUpdate::MSG_UPDATE_ERROR:
        // A refusal or silence of the unit: said, never closed quietly like a success.
        closeUpdateWindow();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        clearUpdateRequest();
        showUpdateButtonInUpdateMode();
        warn ("Update error!");
        break;
    case FirmwareUpdate::MSG_TRANSFER_TIMEOUT:
        closeUpdateWindow();
        clearUpdateRequest();
        showUpdateButtonInUpdateMode();
        warn ("Update timeout!");
        break;
    case FirmwareUpdate::MSG_DEVICE_NOT_FOUND:
        closeUpdateWindow();
        clearUpdateRequest();
        showUpdateButtonInUpdateMode();
        warn ("Device not found!");
        break;
    case FirmwareUpdate::MSG_UPDATE_INTERRUPTED:
    case FirmwareUpdate::MSG_UPDATE_CUT_AT_VERIFY:
        // Heard while the unit's loss is being handled: the alert comes
        // once the disconnected screen is up.
        closeUpdateWindow();
        clearUpdateRequest();
        warnLater (id == FirmwareUpdate::MSG_UPDATE_INTERRUPTED ? FirmwareUpdate::interruptedText()
                                                                : FirmwareUpdate::cutAtVerifyText());
        break;
    default:
        break;
    }
}
