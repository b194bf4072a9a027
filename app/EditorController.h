#pragma once

#include "ctrlexp/ControlAndEXP.h"
#include "device/context/DeviceContext.h"
#include "device/records/FirmwareFile.h"
#include "device/reports/UnitCommands.h"
#include "ir/IRImportFlow.h"
#include "patches/PatchFileFlow.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/ZDPresetView.h"
#include "patches/model/PatchClipboard.h"
#include "patches/model/PatchEdits.h"
#include "settings/SettingServices.h"
#include "shell/DialogService.h"
#include "shell/OpenWindows.h"
#include "shell/ViewEvents.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// What the editor screen does: it carries out the bar's and the panel's
// requests and the screen's command messages, follows the unit's and the
// views' events (through its private Events), and opens the secondary
// windows, which it keeps in its open-window list so that the shell can
// close them all at once. The IR import and the patch files are its two
// flows'. It asks the screen only through Screen. Message thread only.
class EditorController : public PresetOperationViewListener
{
public:
    enum Command
    {
        MSG_IMPORT_PRESET_FILES = PatchFileFlow::chooseImportFilesCommand,
        MSG_EXPORT_PRESET_FILES = PatchFileFlow::chooseExportFolderCommand,
        MSG_SHOW_RENAME_PRESET = ZDPresetView::MSG_SHOW_RENAME_PRESET,
        MSG_SHOW_IMPORT_PRESET = ZDPresetView::MSG_SHOW_IMPORT_PRESET,
        MSG_SHOW_EXPORT_PRESET = ZDPresetView::MSG_SHOW_EXPORT_PRESET,
        MSG_COPY_PRESET = 234,
        MSG_PASTE_PRESET = ZDPresetView::MSG_PASTE_PRESET,
        MSG_EXPORT_FINISHED = PatchFileFlow::exportFinishedCommand,
        MSG_SYNC_EFFECT_BROWSER = 239,
        MSG_ENTER_UPDATE_MODE = 269
    };

    // The lock screen shows this long after the unit reported its lock.
    static constexpr int lockScreenDelayMs = 200;
    // The unit's screen is released this long after a current patch is shown.
    static constexpr int unlockDelayMs = 20;
    // The tag of the overload alert, which the unit may take back.
    static constexpr const char* overloadAlertTag = "dsp overload";

    // What the controller asks of the editor screen.
    class Screen
    {
    public:
        virtual ~Screen() = default;
        // The editor is the screen shown in the main window.
        virtual bool isOnScreen() const = 0;
        // ... and the main window is on the desktop.
        virtual bool isOnDesktop() const = 0;
        // Comes back to handleCommandMessage from the message loop.
        virtual void postCommand (int commandId) = 0;
        virtual juce::Array<int> selectedPatches() const = 0;
        virtual const PatchClipboard& patchClipboard() const = 0;
        // The chain position of the selected cell, or -1.
        virtual int selectedChainPosition() const = 0;
        virtual void showPatchVolume (int volume) = 0;
        virtual void syncEffectBrowser() = 0;
        // Another patch is in the edit buffer: the browser follows the
        // selected slot of the chain view, which hears the switch later.
        virtual void effectBrowserPatchSwitched() = 0;
    };

    EditorController (DeviceContext& device, DialogService& dialogs, SettingServices settingServices,
                      ViewEvents& viewEvents, Screen& screen);
    ~EditorController() override;

    void handleCommandMessage (int commandId);
    // The patch volume slider moved.
    void volumeChanged (int volume);
    // The settings button: the unit's settings are asked for, and their
    // arrival opens the window.
    void requestSettings();

    // PresetOperationViewListener
    void previousPreset() override;
    void nextPreset() override;
    void openControlSettings() override;
    void renamePreset() override;
    void savePreset() override;
    void importPresetChoose() override;
    void exportPresetChoose (bool resetFolder = true) override;
    void saveEffectChainTemplate() override;

    // The unit's events, as Events hands them on.
    void currentPresetUpdated();
    void presetWillChange();
    void lockScreenListener();
    void patchVolumeChanged();

    // The views' events, as Events hands them on.
    void irRenameRequested (UserIRAction action, short slot, juce::String name);

    //==============================================================================
    // The open-window list: closing deletes every registered window that
    // still exists, empties the list and closes open popup menus; an empty
    // list does nothing.
    void closeOpenWindows() { windows.closeAll(); }
    int getNumOpenWindows() const { return windows.size(); }

    void openSettingsWindow();
    // The settings page's Update with its file, handed to the firmware
    // update; once it is confirmed the unit is sent to its update mode.
    void requestFirmwareUpdate (const juce::File& file, std::shared_ptr<const FirmwareRead> read);
    // Set by the owner: takes the file and, once the update is confirmed,
    // runs the sending of the unit to its update mode.
    using FirmwareUpdateStart = std::function<void (const juce::File& file, std::shared_ptr<const FirmwareRead> read,
                                                    std::function<void()> sendUnit)>;
    void setFirmwareUpdateStart (FirmwareUpdateStart start) { firmwareUpdateStart = std::move (start); }
    // whenClosed runs as the window's own buttons close it.
    void openNameWindow (const juce::String& title, std::function<void()> whenClosed = {});
    // Asks whether the edited current patch is to be saved ("Save" opens
    // the name window); leave runs once that is settled. Nothing is asked
    // for a patch without edits.
    void askToSaveEditedPatch (std::function<void()> leave);
    void openTemplateWindow();
    void openControlSettingsWindow();
    void openLockScreen();
    void openResetFactoryWindow();

    // The shell's progress window, for the exchanges this controller and its
    // flows start: their progress is shown there, and their endings close
    // it. Unset in a screen without a shell.
    using TransferWindow = OpenWindows::TransferWindow;
    void setTransferWindow (TransferWindow window) { windows.setTransferWindow (std::move (window)); }
    const TransferWindow& getTransferWindow() const noexcept { return windows.getTransferWindow(); }

    // The two flows.
    IRImportFlow& getIRImport() noexcept { return irImport; }
    PatchFileFlow& getPatchFiles() noexcept { return patchFiles; }
    // Forgets the imported patches whose names were to be read back.
    void clearImportedPatches() { patchFiles.clearImportedPatches(); }

private:
    // The unit's and the views' events.
    struct Events : MIDIListener, ViewListener
    {
        explicit Events (EditorController& o) : owner (o) {}
        void globalSettingsLoaded() override { owner.globalSettingsLoaded(); }
        void presetSaved (short index) override { owner.presetSaved (index); }
        void currentPresetUpdated() override { owner.currentPresetUpdated(); }
        void presetWillChange() override { owner.presetWillChange(); }
        void lockScreenListener() override { owner.lockScreenListener(); }
        void resetFactoryListener (bool finished) override { owner.resetFactoryListener (finished); }
        void patchVolumeChanged() override { owner.patchVolumeChanged(); }
        void dspOverloadListener (bool overloaded) override { owner.dspOverloadListener (overloaded); }
        void reloadDeviceData() override { owner.reloadDeviceData(); }
        void irRenameRequested (UserIRAction action, short slot, juce::String name) override
        {
            owner.irRenameRequested (action, slot, name);
        }
        void presetFilesDropped (int firstRow, juce::Array<juce::File> files) override
        {
            owner.patchFiles.filesDropped (firstRow, files);
        }
        EditorController& owner;
    };

    void globalSettingsLoaded();
    void presetSaved (short index);
    void resetFactoryListener (bool finished);
    void dspOverloadListener (bool overloaded);
    void reloadDeviceData();

    void lockScreenJob();
    void resetFactoryJob (bool finished);
    void showWarning (const juce::String& title, const juce::String& message);
    bool unitConnected() const;

    // The windows draw with these: declared first, they outlive them.
    ZDAlertWindowLookAndFeel alertWindowLook;
    PopupMenuLookAndFeel popupMenuLook;
    OpenWindows windows;

    DeviceContext& device;
    MIDIMSGProcess& engine;
    ViewEvents& viewEvents;
    Screen& screen;
    PresetManager& presets;
    PatchEdits edits;
    UnitCommands commands;
    DialogService& dialogs;
    SettingServices settingServices;
    IRImportFlow irImport;
    PatchFileFlow patchFiles;
    FirmwareUpdateStart firmwareUpdateStart;
    std::unique_ptr<SchedulerTimer> lockScreenTimer, unlockTimer;
    Events events{*this};

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorController)
};
