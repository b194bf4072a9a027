/*
 * Routes the three ways a firmware update starts into FirmwareUpdateFlow and turns what the flow
 * reports into windows, buttons and warnings. Each entrance first passes through choice.confirm.
 * The connection button then asks for readiness or for global settings, depending on device mode.
 * The settings page requests the file it has already read. The new-firmware offer chooses,
 * confirms and reads a file before startWith. The unit's update-mode steps ask the flow what comes
 * next and dispatch it. The flow's callbacks feed the progress window, and every ending comes back
 * through ended, which uses toldOf. Throughout, device mode 0 is read as update mode, 1 as normal
 * mode and any other value as no connection.
 */
#include "update/FirmwareUpdateDialogs.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"

#include <utility>

namespace
{
using Ending = FirmwareUpdateFlow::Ending;

// The update button again (in update mode), before the warning or after it.
enum class Button
{
    none,
    first,
    last
};

// What the user sees of an ending, in this order.
struct Told
{
    // Whether ended closes the progress window; it is false only for cancelled and for endings
    // that reach the default below.
    bool closeWindow;
    Button button;
    // Null when nothing is said. Each one is a string literal, so it outlives the returned value.
    const char* warning;
};

// Maps each ending to what ended does, in a fixed order. For example, timedOut closes the window,
// shows the button, then warns "Update timeout!". interrupted and cutAtVerify close the window
// silently here; their alerts come later through warnLater.
Told toldOf (Ending ending)
{
    switch (ending)
    {
    case Ending::fileInvalid:
        return {true, Button::last, "The firmware file is not compatible with your device."};
    case Ending::fileChanged:
        // Written since it was chosen: nothing of it was sent.
        return {true, Button::last, "The firmware file has changed since it was chosen. Please choose it again."};
    case Ending::cancelled:
        return {false, Button::first, nullptr};
    case Ending::done:
        return {true, Button::none, nullptr};
    case Ending::failed:
        // A refusal or silence of the unit: said, never closed quietly like a success.
        return {true, Button::first, "Update error!"};
    case Ending::timedOut:
        return {true, Button::first, "Update timeout!"};
    case Ending::deviceNotFound:
        return {true, Button::first, "Device not found!"};
    case Ending::interrupted:
    case Ending::cutAtVerify:
        return {true, Button::none, nullptr};
    case Ending::finished:
    case Ending::fileRefused:
    case Ending::declined:
        break;
    }
    // The window has deleted itself, or no update ran.
    return {false, Button::none, nullptr};
}
} // namespace

// choice runs its reads on the scheduler of the engine's manager. The flow gets its verify key
// from the app setting and four callbacks: restart the bar, show progress, report whether a window
// is up, and ended.
FirmwareUpdateDialogs::FirmwareUpdateDialogs (DeviceContext& d, DialogService& ds, LinkLauncher& l, VersionsManager& v,
                                              juce::LookAndFeel& look, Screens s,
                                              FirmwareFileLoader::WatchedRead readFile)
    : device (d), dialogs (ds), launcher (l), versions (v), alertLook (look), screens (std::move (s)),
      choice (ds, look, d.getEngine().getManager().getScheduler(), std::move (readFile)),
      flow (d.getEngine(), FirmwareVerifyKey::fromSetting (readAppSetting (AppConstants::firmwareVerifyKey)),
            FirmwareUpdateFlow::Callbacks{[this]
                                          {
                                              // Bar and progress notices that arrive while no
                                              // window is up are dropped.
                                              if (auto* window = progressWindow.get())
                                                  window->restartBar();
                                          },
                                          [this] (const FirmwareUpdate::Progress& p)
                                          {
                                              if (auto* window = progressWindow.get())
                                                  window->showProgress (p.current, p.total, (float)p.fraction);
                                          },
                                          [this] { return progressWindow.get() != nullptr; },
                                          [this] (Ending e) { ended (e); }})
{
}

// The window is closed before the members go. Its end notice holds only a weak reference, so a
// late one finds nothing to call.
FirmwareUpdateDialogs::~FirmwareUpdateDialogs() { progressWindow.close(); }

// 0 is the unit in update mode, 1 normal mode, anything else no connection, as the callers below
// branch on it.
int FirmwareUpdateDialogs::deviceMode() const { return device.getRoad().getDeviceMode(); }

//==============================================================================
// The entrances.
void FirmwareUpdateDialogs::updateButtonClicked()
{
    // Everything below runs as the continuation of the cautions.
    choice.confirm (
        [this]
        {
            // The button stays hidden while a request is out. It comes back through
            // showUpdateButtonInUpdateMode or a failure path.
            screens.showUpdateButton (false);
            const int mode = deviceMode();
            if (mode == 1)
                screens.requestGlobalSettings();
            else if (mode == 0)
                queryReady();
            else
                warn ("Connect error!");
        });
}

// The file is requested from the flow before sendUnit runs. That way the request already stands
// when the unit returns in update mode. An empty sendUnit is simply skipped.
void FirmwareUpdateDialogs::startFromSettings (const juce::File& file, std::shared_ptr<const FirmwareRead> read,
                                               std::function<void()> sendUnit)
{
    choice.confirm (
        [this, file, read = std::move (read), sendUnit = std::move (sendUnit)]
        {
            flow.request (file, read);
            if (sendUnit)
                sendUnit();
        });
}

void FirmwareUpdateDialogs::offerNewFirmware()
{
    // An empty version from firmwareToOffer means there is no offer, for instance when the tips
    // setting turns it off.
    const auto productId = ConstVar::getInstance()->deviceProductId;
    const auto latest = versions.firmwareToOffer (productId, device.getPresets().getFirmwareVersion(),
                                                  readUpdateSetting (AppConstants::donotShowUpdateTips, "0"));
    if (latest.isEmpty())
        return;

    // Answer 1 is the affirmative button; any other answer ends the offer here.
    auto updateNow = [this] (int answer)
    {
        if (answer != 1)
            return;
        FirmwareChoice::Handlers handlers;
        // A refused file: the button comes back (only in update mode) before the warning, so the
        // user can reselect.
        handlers.refused = [this]
        {
            showUpdateButtonInUpdateMode();
            warn ("Wrong firmware file or damaged firmware file. Please reselect.");
        };
        // No version is shown on this road: the file is read once confirmed,
        // and what that read found is sent.
        handlers.chosen = [this] (const juce::File& file)
        {
            // The confirmed file is read, and whatever the read found goes to startWith, even a
            // read that found a problem; the flow judges it.
            choice.confirm (
                [this, file] {
                    choice.read (file,
                                 [this, file] (std::shared_ptr<const FirmwareRead> read) { startWith (file, read); });
                });
        };
        choice.choose (std::move (handlers));
    };

    // updateNow is copied into this handler, so it stays valid after offerNewFirmware returns.
    auto download = [this, productId, updateNow] (int answer)
    {
        if (answer != 1)
            return;
        // The alert was shown for this record; the versions may have been
        // replaced since.
        if (const auto* record = versions.recordOfProduct (productId))
            launcher.open (record->latestFirmware->fileURL);
        // The second answer may come after this object is gone, so the callback goes through a
        // weak reference before updateNow uses this.
        dialogs.askQuestion ("Firmware Update", "Do you need to update firmware now?", "Update Now", alertLook,
                             [self = juce::WeakReference<FirmwareUpdateDialogs> (this), updateNow] (int a)
                             {
                                 if (self != nullptr)
                                     updateNow (a);
                             });
    };

    // The first question is guarded the same way; download in turn guards the second.
    dialogs.askQuestion ("Firmware Update",
                         juce::translate ("New firmware version (") + latest +
                             juce::translate (") detected. Download now?"),
                         "Download Now", alertLook,
                         [self = juce::WeakReference<FirmwareUpdateDialogs> (this), download] (int answer)
                         {
                             if (self != nullptr)
                                 download (answer);
                         });
}

void FirmwareUpdateDialogs::startWith (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
{
    // The request is stored in the flow first. From normal mode (1) the unit is then restarted in
    // update mode, and the request waits for it there.
    flow.request (file, std::move (read));
    // In update mode the request waits for the next readiness answer.
    if (deviceMode() == 1)
        screens.enterUpdateMode();
}

//==============================================================================
// The unit in its update mode.
void FirmwareUpdateDialogs::unitInUpdateMode()
{
    // Posted: the unit may have gone meanwhile.
    if (deviceMode() != 0)
        return;
    // showConnectedView and chooseFile both just show the connected view here. The file chooser
    // opens only after a readiness answer, in unitReadyInUpdateMode.
    switch (flow.whenInUpdateMode())
    {
    case FirmwareUpdateFlow::Next::startRequested:
        return startRequested();
    case FirmwareUpdateFlow::Next::queryReady:
        return queryReady();
    case FirmwareUpdateFlow::Next::showConnectedView:
    case FirmwareUpdateFlow::Next::chooseFile:
        return screens.showConnectedView();
    case FirmwareUpdateFlow::Next::nothing:
        return;
    }
}

// The flow records that the question is out before it reaches the unit.
void FirmwareUpdateDialogs::queryReady()
{
    flow.readinessAsked();
    device.getRoad().queryDeviceReady();
}

void FirmwareUpdateDialogs::unitReadyInUpdateMode()
{
    // Posted: the unit may have gone meanwhile.
    if (deviceMode() != 0)
        return;
    // Only chooseFile and startRequested act on a readiness answer; the other outcomes leave
    // everything as is.
    switch (flow.whenReadyInUpdateMode())
    {
    case FirmwareUpdateFlow::Next::chooseFile:
        return chooseInUpdateMode();
    case FirmwareUpdateFlow::Next::startRequested:
        return startRequested();
    case FirmwareUpdateFlow::Next::showConnectedView:
    case FirmwareUpdateFlow::Next::queryReady:
    case FirmwareUpdateFlow::Next::nothing:
        return;
    }
}

void FirmwareUpdateDialogs::requestGivenUp (std::optional<int> command)
{
    // An empty command is the shell's transfer window timing out, which the flow ends as a
    // time-out without any warning here.
    if (!command)
        return flow.transferTimedOut();
    // When givenUp returns false, the user is told nothing.
    if (!flow.givenUp (*command))
        return;
    showUpdateButtonInUpdateMode();
    warn (readinessUnansweredText());
}

// Every path that abandons the choice calls choiceDropped after choiceOpened, so the flow never
// stays waiting on a choice that is gone.
void FirmwareUpdateDialogs::chooseInUpdateMode()
{
    screens.showUpdateButton (false);
    flow.choiceOpened();
    FirmwareChoice::Handlers handlers;
    handlers.cancelled = [this]
    {
        flow.choiceDropped();
        showUpdateButtonInUpdateMode();
    };
    // The choice may come long after the question: the unit may have gone,
    // or come back in its normal mode, where no update runs.
    handlers.goOn = [this]
    {
        // Returning false stops the choice. Mode 1 means the unit came back in normal mode; any
        // other non-zero mode means no connection.
        const int mode = deviceMode();
        if (mode == 0)
            return true;
        flow.choiceDropped();
        warn (mode == 1 ? notInUpdateModeText() : juce::String ("No device connection."));
        return false;
    };
    // Unlike the other paths, the button is shown here whatever the mode.
    handlers.refused = [this]
    {
        flow.choiceDropped();
        screens.showUpdateButton (true);
        warn ("Update error!");
    };
    handlers.chosen = [this] (const juce::File& file)
    {
        // The window shows at the choice: a large file takes seconds to read.
        flow.fileChosen (file);
        // The flow may decline the file; then nothing is read and no window opens.
        if (!flow.isReadingChoice())
            return;
        launchProgressWindow();
        // Set so that ended can drop the read if the update ends before the read delivers.
        readingChoice = true;
        choice.read (file,
                     [this] (std::shared_ptr<const FirmwareRead> read)
                     {
                         // Cleared before the flow hears the result. An ending reached from
                         // fileRead therefore does not drop a read that has already delivered.
                         readingChoice = false;
                         flow.fileRead (std::move (read));
                     });
    };
    choice.choose (std::move (handlers));
}

void FirmwareUpdateDialogs::startRequested()
{
    // The running update keeps its window.
    if (flow.isRunning())
        return;
    // The window opens before the flow starts, so the flow's window-open check finds it up.
    screens.showUpdateButton (false);
    launchProgressWindow();
    flow.startRequested();
}

void FirmwareUpdateDialogs::launchProgressWindow()
{
    // The slot takes the new thread; the thread deletes itself in threadComplete. Its end notice
    // arrives later through callAsync, hence the weak reference to this.
    progressWindow.launch (new ProgressThread (
        [self = juce::WeakReference<FirmwareUpdateDialogs> (this)] (bool cancelled)
        {
            if (self != nullptr)
                self->flow.windowEnded (cancelled);
        },
        alertLook));
}

//==============================================================================
void FirmwareUpdateDialogs::ended (Ending ending)
{
    const auto told = toldOf (ending);
    // Ended while the chosen file was read: the read is of no use now.
    if (std::exchange (readingChoice, false))
        choice.dropRead();
    // The window's own cancel message, which arrives later, changes nothing:
    // the flow has ended already.
    if (told.closeWindow)
        progressWindow.close();
    // The order is button, then warning, then button. An ending chooses one of the two button
    // slots (or neither), so the button appears either before or after the alert.
    if (told.button == Button::first)
        showUpdateButtonInUpdateMode();
    if (told.warning != nullptr)
        warn (told.warning);
    if (told.button == Button::last)
        showUpdateButtonInUpdateMode();
    // Heard while the unit's loss is being handled: the alert comes once the
    // disconnected screen is up.
    if (ending == Ending::interrupted)
        warnLater (FirmwareUpdate::interruptedText());
    else if (ending == Ending::cutAtVerify)
        warnLater (FirmwareUpdate::cutAtVerifyText());
}

// In any mode other than 0, the button is left as it is.
void FirmwareUpdateDialogs::showUpdateButtonInUpdateMode()
{
    if (deviceMode() == 0)
        screens.showUpdateButton (true);
}

juce::String FirmwareUpdateDialogs::notInUpdateModeText()
{
    return juce::translate ("The unit is no longer in its update mode, so nothing was sent. Start the firmware update "
                            "again.");
}

juce::String FirmwareUpdateDialogs::readinessUnansweredText()
{
    return juce::translate ("The unit did not answer in its update mode, so the update has not started. Check the USB "
                            "cable, or restart the unit in its update mode, then click Update again.");
}

void FirmwareUpdateDialogs::warn (const juce::String& message) { dialogs.showWarning ("WARNING", message, alertLook); }

// Posted to the message thread so the alert appears after the current handling. It is dropped if
// this object is gone by then.
void FirmwareUpdateDialogs::warnLater (const juce::String& message)
{
    juce::MessageManager::callAsync (
        [self = juce::WeakReference<FirmwareUpdateDialogs> (this), message]
        {
            if (self != nullptr)
                self->warn (message);
        });
}
