#pragma once

#include "app/MainView.h"
#include "device/context/DeviceContext.h"
#include "shell/ConnectionScreens.h"
#include "shell/DialogService.h"
#include "shell/GetPresetsThread.h"
#include "shell/LinkLauncher.h"
#include "shell/ModalStacking.h"
#include "shell/TextClipboard.h"
#include "update/CheckUpdate.h"
#include "update/FirmwareUpdateDialogs.h"
#include "widgets/DefaultLookAndFeel.h"
#include "widgets/PictureWarmUp.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The main window's content: holds the screens, follows the unit through
// the connection road (whose device half is ConnectionRoad) with progress
// windows and a watchdog, and handles the shell's command messages.
class MainComponent : public juce::Component, public ConnectionRoad::Shell
{
public:
    enum Command
    {
        MSG_PRESETS_LOADED = 246,
        MSG_READY_IN_UPDATE_MODE = 247,
        MSG_REQUEST_GLOBAL_SETTINGS = 254,
        // Posted by the transfer windows as they time out.
        MSG_TRANSFER_TIMEOUT = GetPresetsThread::MSG_TRANSFER_TIMEOUT,
        MSG_UPDATE_MODE_ENTERED = 265,
        MSG_CHECK_NEW_FIRMWARE = 372
    };

    static constexpr int transferTimeoutMs = 10000;
    static constexpr int dataRequestTimeoutMs = 300000;

    // What the component is built on. Null members are the program's own:
    // the system's MIDI ports, JUCE timers, alert windows, the browser.
    // The development build and window tests put the simulated unit here.
    struct Wiring
    {
        MidiTransport* transport = nullptr;
        Scheduler* clock = nullptr;
        DialogService* dialogs = nullptr;
        LinkLauncher* launcher = nullptr;
        // The update service to ask once at start; unset: the program's own.
        std::optional<UpdateService> updateService;
        // The reader of the firmware files the update's chooser gives;
        // unset: the program's own.
        FirmwareFileLoader::WatchedRead firmwareRead;
    };

    MainComponent();
    explicit MainComponent (Wiring wiring);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    // Clean-up when the unit goes away, and at shutdown.
    void deviceDisconnected();

    // Set by the main window: keeps the title bar at 30 x the UI scale.
    void setTitleBarUpdate (std::function<void()> update) { titleBarUpdate = std::move (update); }
    // Told by the main window, before the content is laid out, while it is
    // at a size a window manager may only be passing through: the UI scale,
    // and the screens' size, stay as they are until the window's size is
    // judged. True when that changed.
    bool holdScale (bool held);

    // The screens and windows, for the development build and tests.
    DeviceContext& getDevice() noexcept { return *device; }
    ConnectedView& getConnectedView() noexcept { return *connectedView; }
    DisconnectedView& getDisconnectedView() noexcept { return *disconnectedView; }
    MainView& getMainView() noexcept { return *mainView; }
    DemoVersionTip& getLaunchTips() noexcept { return *launchTips; }
    VersionsManager& getVersions() noexcept { return versions; }
    GetPresetsThread* getTransferWindow() const noexcept { return transferWindow.get(); }
    GetPresetsThread* getDataRequestWindow() const noexcept { return dataRequestWindow.get(); }
    ProgressThread* getProgressWindow() const noexcept { return firmware->getProgressWindow(); }
    bool isWatchdogRunning() const { return watchdog != nullptr && watchdog->isTimerRunning(); }
    const FirmwareUpdateFlow& getFirmwareUpdate() const noexcept { return firmware->getFlow(); }
    FirmwareUpdateDialogs& getFirmwareDialogs() noexcept { return *firmware; }

    // The command message that carries out a step of the road.
    static int commandFor (ConnectionRoad::Step step) noexcept;

private:
    // The device link's events that belong to windows.
    struct Events : MIDIListener
    {
        explicit Events (MainComponent& o) : owner (o) {}
        void progressTextChanged (int kind, juce::String text) override { owner.progressTextChanged (kind, text); }
        void transferProgress (short current, short total) override { owner.transferProgress (current, total); }
        void transferFinished() override { owner.transferFinished(); }
        void bigData_transmission_next() override { owner.stopWatchdog(); }
        void dataRequestStateChanged (bool show, juce::String title, juce::String message) override
        {
            owner.dataRequestStateChanged (show, title, message);
        }
        void algorithmStateChanged (int category, int code, int value) override;
        void requestGivenUp (int command) override { owner.requestGivenUp (command); }
        MainComponent& owner;
    };

    // ConnectionRoad::Shell
    void post (ConnectionRoad::Step step) override { postCommandMessage (commandFor (step)); }
    void showConnectedScreen() override;
    void setUpdateButtonHidden (bool hidden) override;
    void showReadOutScreens() override;
    void closeTransferWindow() override { transferWindow.close(); }
    void closeOpenWindows() override;
    void showDisconnected() override;
    void uploadCutShort (const CutShortBatch& batch) override { warnLater (batch.message()); }
    // transferTimedOut ends every give-up.
    bool endsGiveUpsItself() const override { return true; }

    void progressTextChanged (int kind, const juce::String& text);
    void transferProgress (int current, int total);
    void transferFinished();
    void dataRequestStateChanged (bool show, const juce::String& title, const juce::String& message);
    void requestGivenUp (int command);

    void restartWatchdog (int ms);
    void stopWatchdog();
    void watchdogFired();

    void handerRequestPresetMsg (int commandId);
    bool launchTipsDue() const;
    void presetsLoaded();
    void transferTimedOut();
    void showConnectedView();
    void warn (const juce::String& message);
    void warnLater (const juce::String& message);
    int deviceMode() const;

    // Declared first so they outlive every child that draws with them: the
    // program's one interface face, shared by every look, and the default look.
    juce::Typeface::Ptr interfaceFace;
    std::unique_ptr<DefaultLookAndFeel> defaultLookAndFeel;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    // The windows that wait for an answer stay above those they block.
    ModalStacking modalStacking;
    VersionsManager versions;
    std::unique_ptr<CheckUpdate> checkUpdate;

    std::unique_ptr<MidiTransport> ownTransport;
    std::unique_ptr<Scheduler> ownClock;
    std::unique_ptr<AlertDialogService> ownDialogs;
    std::unique_ptr<SystemLinkLauncher> ownLauncher;
    DialogService& dialogs;
    LinkLauncher& givenLauncher;
    // The one every link uses: it says when a page could not be opened.
    ReportingLinkLauncher launcher;
    SystemTextClipboard clipboard;

    // The application's device link; live while the component lives.
    std::unique_ptr<DeviceContext> device;
    std::unique_ptr<FirmwareUpdateDialogs> firmware;

    std::unique_ptr<ConnectedView> connectedView;
    std::unique_ptr<DisconnectedView> disconnectedView;
    std::unique_ptr<MainView> mainView;
    std::unique_ptr<DemoVersionTip> launchTips;

    std::function<void()> titleBarUpdate;
    bool scaleHeld = false;
    // A time-out alert is on its way: the same failure gives only one.
    bool timeoutPending = false;
    // The request whose give-up it tells (none: a progress window timed out).
    std::optional<int> givenUpCommand;

    ProgressWindowSlot<GetPresetsThread> transferWindow, dataRequestWindow;
    std::unique_ptr<SchedulerTimer> watchdog;
    // The editor screen's pictures, read while the read-out runs; handed
    // over on the device's scheduler, so it goes before the device.
    std::unique_ptr<PictureWarmUp> pictureWarmUp;
    Events events{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
