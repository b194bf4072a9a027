#pragma once

#include "device/context/DeviceContext.h"
#include "shell/LinkLauncher.h"
#include "update/FirmwareChoice.h"
#include "update/ProgressThread.h"
#include "update/model/FirmwareUpdateFlow.h"
#include "update/model/VersionsManager.h"

#include <optional>

// The view side of the firmware update: its three entrances (the connection
// screen's update button, the settings page's Update, the new-firmware
// offer), each through the one pair of cautions (the settings page brings
// its file, the other two choose it through the one chooser), the progress
// window, and what the user is told of each ending. The state, the
// file and the endings are the flow's. Message thread only.
class FirmwareUpdateDialogs
{
public:
    // The shell's parts the update touches.
    struct Screens
    {
        // The connection screen's update button.
        std::function<void (bool visible)> showUpdateButton;
        std::function<void()> showConnectedView;
        // The unit in normal mode is asked for its global settings.
        std::function<void()> requestGlobalSettings;
        // The unit in normal mode restarts in its update mode.
        std::function<void()> enterUpdateMode;
    };

    // `readFile` reads the files its chooser gives.
    FirmwareUpdateDialogs (DeviceContext& device, DialogService& dialogs, LinkLauncher& launcher,
                           VersionsManager& versions, juce::LookAndFeel& alertLook, Screens screens,
                           FirmwareFileLoader::WatchedRead readFile = FirmwareFileLoader::readFirmwareFileWatched);
    ~FirmwareUpdateDialogs();

    // The connection screen's update button: the cautions, then the unit is
    // asked whether it is ready (a file is chosen once it is).
    void updateButtonClicked();
    // The settings page's Update with its file and what the page's read of
    // it found: the cautions, then the file is requested and `sendUnit`
    // sends the unit to its update mode.
    void startFromSettings (const juce::File& file, std::shared_ptr<const FirmwareRead> read,
                            std::function<void()> sendUnit);
    // The unit runs firmware older than the latest: offered unless the user
    // turned the tips off. "Download Now" opens its address, then asks
    // whether to update now: a ".bin" chosen and confirmed twice waits for
    // the unit's return in update mode; from normal mode it is sent there.
    void offerNewFirmware();

    // The connection road's steps in update mode.
    void unitInUpdateMode();
    void unitReadyInUpdateMode();
    // A request the link gave up in update mode (none: a transfer window of
    // the shell timed out). One given up while the update runs ends it as a
    // time-out; the readiness question given up is told, and the update
    // button asks it again.
    void requestGivenUp (std::optional<int> command);

    const FirmwareUpdateFlow& getFlow() const noexcept { return flow; }
    // Until a chosen file's read has ended (its result may still wait on
    // the link's scheduler), at most `timeoutMs`.
    OffThreadWork::Waited waitForFileRead (int timeoutMs) { return choice.waitForRead (timeoutMs); }
    ProgressThread* getProgressWindow() const noexcept { return progressWindow.get(); }
    // Told when a file is chosen after the unit has left its update mode.
    static juce::String notInUpdateModeText();
    // Told when the unit in its update mode never answered the readiness
    // question.
    static juce::String readinessUnansweredText();

private:
    void queryReady();
    void chooseInUpdateMode();
    void startRequested();
    void startWith (const juce::File& file, std::shared_ptr<const FirmwareRead> read);
    void launchProgressWindow();
    void ended (FirmwareUpdateFlow::Ending ending);
    void showUpdateButtonInUpdateMode();
    void warn (const juce::String& message);
    void warnLater (const juce::String& message);
    int deviceMode() const;

    DeviceContext& device;
    DialogService& dialogs;
    LinkLauncher& launcher;
    VersionsManager& versions;
    juce::LookAndFeel& alertLook;
    Screens screens;
    FirmwareChoice choice;
    FirmwareUpdateFlow flow;
    ProgressWindowSlot<ProgressThread> progressWindow;
    // The file chosen in update mode is being read.
    bool readingChoice = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FirmwareUpdateDialogs)
    JUCE_DECLARE_NON_COPYABLE (FirmwareUpdateDialogs)
};
