/*
 * Carries out the editor screen's commands, the preset bar's requests and the unit's and views'
 * events, which Events forwards to the private handlers. Work that waits on the unit goes through
 * a job on the link: its completion closes the transfer window, and the next window opens later
 * through callAsync. Deferred callbacks hold a weak reference, so a callback that outlives the
 * controller does nothing, or only runs its leave step. Two scheduler timers act as one-shot
 * delays, one for the lock screen and one for releasing the unit's screen. Every secondary window
 * is shown through windows, so closeOpenWindows reaches each one.
 */
#include "app/EditorController.h"

#include "app/EditorWindows.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "device/records/NameRules.h"
#include "device/reports/HostEdits.h"
#include "effects/model/DataManager.h"

namespace
{
// A file's name becomes the IR's name on the unit.
juce::String refusedIRNames (const juce::Array<juce::File>& files)
{
    // Returns the rule's unsupported text at the first file whose name has an unsupported
    // character, and an empty string when no name is refused.
    constexpr auto kind = NameRules::Kind::irName;
    for (const auto& file : files)
        if (NameRules::firstUnsupported (kind, file.getFileName()) >= 0)
            return NameRules::rule (kind).unsupported;
    return {};
}
} // namespace

// Members are built in declaration order, so the looks and windows exist before irImport and
// patchFiles receive them. patchFiles reads the screen's selection and posts commands through the
// two lambdas.
EditorController::EditorController (DeviceContext& context, DialogService& d, SettingServices s, ViewEvents& v,
                                    Screen& sc)
    : device (context), engine (context.getEngine()), viewEvents (v), screen (sc), presets (context.getPresets()),
      edits (engine, presets, context.getGlobals(), context.getLink().requests), commands (engine, context.getLink()),
      dialogs (d), settingServices (s), irImport (context, d, windows, refusedIRNames),
      patchFiles (
          context, d, windows,
          {[this] { return screen.selectedPatches(); }, [this] (int commandId) { screen.postCommand (commandId); }})
{
    // beforeLeaving is kept by the link rather than by this object, so it captures a weak
    // reference instead of this.
    juce::WeakReference<EditorController> self (this);

    auto& clock = device.getManager().getScheduler();
    // Both timers serve as one-shot delays: each callback stops its own timer first, so one
    // startTimer gives one run. Capturing this holds because the destructor drops both timers.
    lockScreenTimer = clock.createTimer (
        [this]
        {
            lockScreenTimer->stopTimer();
            // The unit may have gone, or the screen been left, meanwhile.
            if (screen.isOnDesktop() && unitConnected())
                openLockScreen();
        });
    unlockTimer = clock.createTimer (
        [this]
        {
            unlockTimer->stopTimer();
            // Runs unlockDelayMs after currentPresetUpdated found no imported patches.
            engine.setDeviceScreenLocked (0, true);
        });

    // A patch with edits is not left before the user said whether to save it.
    device.getLink().requests.beforeLeaving = [self] (std::function<void()> leave)
    {
        // With the controller gone, leave runs at once, so the switch still goes on.
        if (self != nullptr)
            self->askToSaveEditedPatch (std::move (leave));
        else
            leave();
    };

    // After the screen's children: the unit's and the views' events reach them first.
    engine.addListener (&events);
    viewEvents.addListener (&events);
}

// Order matters: the windows use alertWindowLook and popupMenuLook. The link's hook is cleared so
// it stops calling in, and the timers go before the listeners are removed.
EditorController::~EditorController()
{
    // Windows draw with the looks held here: they go first.
    closeOpenWindows();
    device.getLink().requests.beforeLeaving = nullptr;
    lockScreenTimer = nullptr;
    unlockTimer = nullptr;
    engine.removeListener (&events);
    viewEvents.removeListener (&events);
}

// hasRoad is checked first, so getRoad is called only when there is one.
bool EditorController::unitConnected() const { return device.hasRoad() && device.getRoad().isConnected(); }

//==============================================================================
void EditorController::handleCommandMessage (int id)
{
    // Ids posted through Screen::postCommand arrive here. MSG_COPY_PRESET and any unknown id fall
    // to default and do nothing.
    switch (id)
    {
    case MSG_IMPORT_PRESET_FILES:
        patchFiles.chooseImportFiles();
        break;
    case MSG_EXPORT_PRESET_FILES:
        patchFiles.chooseExportFolder();
        break;
    case MSG_SHOW_RENAME_PRESET:
        renamePreset();
        break;
    case MSG_SHOW_IMPORT_PRESET:
        importPresetChoose();
        break;
    case MSG_SHOW_EXPORT_PRESET:
        exportPresetChoose (true);
        break;
    case MSG_PASTE_PRESET:
    {
        // Source and target are taken as the screen's clipboard holds them at paste time.
        const auto& clipboard = screen.patchClipboard();
        edits.copyPatch (clipboard.copySource(), clipboard.pasteTarget());
        break;
    }
    case MSG_EXPORT_FINISHED:
        patchFiles.exportFinished();
        break;
    case MSG_SYNC_EFFECT_BROWSER:
        screen.syncEffectBrowser();
        break;
    case MSG_ENTER_UPDATE_MODE:
        // The settings window goes; alerts stay until they are answered.
        closeOpenWindows();
        commands.enterUpdateMode();
        break;
    default:
        break;
    }
}

void EditorController::showWarning (const juce::String& title, const juce::String& message)
{
    // A single OK button, answer 1, with no callback.
    dialogs.showAlert (title, message, {{"OK", 1}}, alertWindowLook, nullptr);
}

void EditorController::volumeChanged (int volume) { edits.setVolume (volume); }

void EditorController::requestSettings() { commands.requestGlobalSettings(); }

//==============================================================================
void EditorController::previousPreset()
{
    // At patch 0 nothing is asked. Otherwise the request goes out as a broadcast, so the listeners
    // carry out the switch: from patch 5 the request is for 4.
    if (presets.getCurrentPatch() != 0)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() - 1));
}

void EditorController::nextPreset()
{
    // The last patch, numPatches - 1, has no next one.
    if (presets.getCurrentPatch() < PresetManager::numPatches - 1)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() + 1));
}

void EditorController::openControlSettings()
{
    HostEdits (engine, presets).edited();
    // Once read, the page opens over a held screen, after the transfer's end.
    juce::WeakReference<EditorController> self (this);
    // The job is started before requestPatchSettings sends the request, so its completion is in
    // place when the reply arrives.
    device.getLink().jobs.patchSettings().start (
        [self, &engine = engine, &presets = presets]
        {
            if (self != nullptr)
                self->windows.endTransferWindow();
            HostEdits (engine, presets).settingsReadEnded();
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openControlSettingsWindow();
                });
        },
        windows.transferProgress());
    edits.requestPatchSettings();
}

void EditorController::savePreset()
{
    // Once read, the save dialog opens over a held screen, after the
    // transfer's end.
    juce::WeakReference<EditorController> self (this);
    // Same order as openControlSettings: job first, then the request.
    device.getLink().jobs.patchSettings().start (
        [self, &engine = engine]
        {
            if (self != nullptr)
                self->windows.endTransferWindow();
            engine.setDeviceScreenLocked (0, true);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openNameWindow (TRANS ("Save Patch"));
                });
        },
        windows.transferProgress());
    edits.requestPatchSettings();
}

void EditorController::renamePreset() { openNameWindow (TRANS ("Edit Patch Name")); }

void EditorController::saveEffectChainTemplate() { openTemplateWindow(); }

void EditorController::importPresetChoose() { patchFiles.askToImport(); }

void EditorController::exportPresetChoose (bool resetFolder) { patchFiles.askToExport (resetFolder); }

//==============================================================================
void EditorController::globalSettingsLoaded() { openSettingsWindow(); }

// The current patch changes even for an invalid index, but the edit buffer is stored only under a
// valid one.
void EditorController::presetSaved (short index)
{
    presets.setCurrentPatch (index);
    if (PresetManager::isValidPatch (index))
        presets.saveEditBufferAs (index);
}

void EditorController::currentPresetUpdated()
{
    // The volume and browser are refreshed and the meters cleared for the new patch. DSP usage is
    // asked only when a chain cell is selected, because selectedChainPosition gives -1 for none.
    screen.showPatchVolume (edits.currentVolume());
    screen.effectBrowserPatchSwitched();
    device.getLink().unitEvents.clearMeters();
    if (const int position = screen.selectedChainPosition(); position >= 0)
        commands.requestDspUsage (position);

    // Without imported patches the unit's screen is released after unlockDelayMs. With them the
    // names are read back, and this call does not start the timer.
    const auto imported = patchFiles.takeImportedPatches();
    if (imported.isEmpty())
    {
        // Released a moment later, on the link's clock: the message thread
        // does not wait.
        unlockTimer->startTimer (unlockDelayMs);
        return;
    }
    commands.readBackNames (imported);
}

void EditorController::presetWillChange()
{
    // The host's own switches asked before they left the patch; this is the
    // unit's (it has already switched).
    askToSaveEditedPatch ({});
}

// presetWillChange passes an empty leave, hence the checks before each call.
void EditorController::askToSaveEditedPatch (std::function<void()> leave)
{
    if (!presets.isCurrentPatchEdited())
    {
        if (leave)
            leave();
        return;
    }
    // Asked once, whatever the answer.
    presets.setCurrentPatchEdited (false);
    juce::WeakReference<EditorController> self (this);
    dialogs.showAlert ("Save", "Previous patch has been changed, do you want to save the patch?",
                       {{"Don't Save", 0}, {"Save", 1}}, alertWindowLook,
                       [self, leave] (int answer)
                       {
                           // "Save" passes leave on to the name window, which runs it when closed.
                           // "Don't Save", or a controller already gone, runs it at once.
                           if (self != nullptr && answer == 1)
                               self->openNameWindow (TRANS ("Save Patch"), leave);
                           else if (leave)
                               leave();
                       });
}

void EditorController::lockScreenListener()
{
    juce::WeakReference<EditorController> self (this);
    // The job runs from the engine's posted queue, and only while the controller still exists.
    engine.post (
        [self]
        {
            if (self != nullptr)
                self->lockScreenJob();
        });
}

void EditorController::lockScreenJob()
{
    // Off screen nothing happens. Otherwise windows and menus close now, and the lock screen
    // follows after lockScreenDelayMs, 200 ms, when the timer's callback checks the desktop and
    // the unit again.
    if (!screen.isOnScreen())
        return;
    // The secondary windows and menus go; alerts stay until they are answered.
    closeOpenWindows();
    juce::PopupMenu::dismissAllActiveMenus();
    lockScreenTimer->startTimer (lockScreenDelayMs);
}

void EditorController::resetFactoryListener (bool finished)
{
    juce::WeakReference<EditorController> self (this);
    engine.post (
        [self, finished]
        {
            if (self != nullptr)
                self->resetFactoryJob (finished);
        });
}

void EditorController::resetFactoryJob (bool finished)
{
    // The reset's end only empties the open-window list, which is how the buttonless
    // ResetFactoryWindow goes.
    if (finished)
    {
        closeOpenWindows();
        return;
    }
    if (!screen.isOnScreen())
        return;
    HostEdits (engine, presets).factoryResetBegun();
    closeOpenWindows();
    openResetFactoryWindow();
}

void EditorController::reloadDeviceData() { commands.reloadDeviceData(); }

// Import works whatever the slot; remove and rename need a user slot, and any other action is
// ignored.
void EditorController::irRenameRequested (UserIRAction action, short slot, juce::String name)
{
    if (action == UserIRAction::importFiles)
    {
        // The browser's import button.
        irImport.chooseFiles();
        return;
    }
    // Only the user slots have names of their own.
    if (!ZDIRManager::isUserSlot (slot))
        return;
    if (action == UserIRAction::remove)
        irImport.askToDelete (slot);
    else if (action == UserIRAction::rename)
        irImport.openRenameWindow (slot, name);
}

void EditorController::patchVolumeChanged() { screen.showPatchVolume (edits.currentVolume()); }

void EditorController::dspOverloadListener (bool overloaded)
{
    if (!overloaded)
    {
        // The unit takes its report back: only the overload alert closes.
        dialogs.dismissAlert (overloadAlertTag);
        return;
    }
    juce::WeakReference<EditorController> self (this);
    // The tag lets the unit's take-back close this alert alone. The acknowledgement is sent only
    // for OK, answer 1, and only while the controller exists.
    dialogs.showAlert (
        "WARNING", "System overload. Please try to reorganize your effect chain.", {{"OK", 1}}, alertWindowLook,
        [self] (int answer)
        {
            if (answer == 1 && self != nullptr)
                self->commands.acknowledgeOverload();
        },
        overloadAlertTag);
}

//==============================================================================
void EditorController::openSettingsWindow()
{
    // The settings view's firmware callback reaches the controller only while it exists.
    auto* window = new SettingsWindow (TRANS (" Settings"), juce::Colour (EditorWindows::windowBackground),
                                       juce::DocumentWindow::closeButton, settingServices,
                                       [self = juce::WeakReference<EditorController> (this)] (
                                           const juce::File& file, std::shared_ptr<const FirmwareRead> read)
                                       {
                                           if (self != nullptr)
                                               self->requestFirmwareUpdate (file, std::move (read));
                                       });
    windows.show (window, 770, 541);
}

void EditorController::requestFirmwareUpdate (const juce::File& file, std::shared_ptr<const FirmwareRead> read)
{
    // Without a start set by the owner, the request is dropped. sendUnit posts
    // MSG_ENTER_UPDATE_MODE, so the update mode is entered from the message loop, after
    // handleCommandMessage has closed the windows.
    if (firmwareUpdateStart)
        firmwareUpdateStart (file, std::move (read),
                             [self = juce::WeakReference<EditorController> (this)]
                             {
                                 if (self != nullptr)
                                     self->screen.postCommand (MSG_ENTER_UPDATE_MODE);
                             });
}

void EditorController::openNameWindow (const juce::String& title, std::function<void()> whenClosed)
{
    // The looks are passed by pointer; they are members declared before windows, so they outlive
    // the window.
    auto* window = new InputNameWindow (title, juce::Colour (EditorWindows::windowBackground), true, device,
                                        &alertWindowLook, &popupMenuLook, dialogs);
    window->getInputName().setCloseCallback (
        [this, whenClosed]
        {
            // closeAllLater, because this runs inside the dialog's own handler, and deleting the
            // window here would delete the caller. whenClosed then carries on a pending leave.
            windows.closeAllLater();
            if (whenClosed)
                whenClosed();
        });
    windows.show (window, 420, 180);
}

void EditorController::openTemplateWindow()
{
    auto* window = new SaveEffectSloatWindow (TRANS ("Save Effect Chain Template"),
                                              juce::Colour (EditorWindows::windowBackground), true, device, dialogs);
    window->getSaveEffectSloat().setCloseCallback ([this] { windows.closeAllLater(); });
    windows.show (window, 420, 180);
}

void EditorController::openControlSettingsWindow()
{
    // The services are gathered fresh for each window, with the data singleton as the last one.
    const CtrlExpServices services{engine, device.getPresets(), device.getIRs(), *DataManager::getInstance()};
    windows.show (new CtrlAndEXPsWindow (services), 830, 500);
}

// The lock screen gets viewEvents so that its close button can ask for a reload.
void EditorController::openLockScreen() { windows.show (new BasicWindow (viewEvents), 740, 302); }

void EditorController::openResetFactoryWindow() { windows.show (new ResetFactoryWindow(), 740, 302); }
