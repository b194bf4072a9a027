#pragma once

#include "ctrlexp/ControlAndEXP.h"
#include "device/context/DeviceContext.h"
#include "ir/IRRename.h"
#include "ir/PreviewTransport.h"
#include "ir/SelectIRFile.h"
#include "ir/model/LoadIRFile.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/ZDPresetView.h"
#include "patches/model/PatchClipboard.h"
#include "patches/model/PatchEdits.h"
#include "patches/model/PatchExport.h"
#include "patches/model/PresetExportFileThread.h"
#include "patches/model/PresetImport.h"
#include "settings/SettingServices.h"
#include "settings/model/UnitCommands.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "widgets/DocumentWindowLook.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// What the editor screen does: it carries out the bar's and the panel's
// requests and the screen's command messages, follows the unit's and the
// views' events (through its private Events), and opens the secondary
// windows, which it keeps in its open-window list so that the shell can
// close them all at once. It asks the screen only through Screen. Message
// thread only.
class EditorController : public PresetOperationViewListener
{
public:
    enum Command
    {
        MSG_IMPORT_PRESET_FILES = 229,
        MSG_EXPORT_PRESET_FILES = 230,
        MSG_SHOW_RENAME_PRESET = ZDPresetView::MSG_SHOW_RENAME_PRESET,
        MSG_SHOW_IMPORT_PRESET = ZDPresetView::MSG_SHOW_IMPORT_PRESET,
        MSG_SHOW_EXPORT_PRESET = ZDPresetView::MSG_SHOW_EXPORT_PRESET,
        MSG_COPY_PRESET = 234,
        MSG_PASTE_PRESET = ZDPresetView::MSG_PASTE_PRESET,
        MSG_EXPORT_FINISHED = 238,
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
    void previousPreset (juce::Component*) override;
    void nextPreset (juce::Component*) override;
    void openControlSettings (juce::Component*) override;
    void renamePreset (juce::Component*) override;
    void savePreset (juce::Component*) override;
    void importPresetChoose (juce::Component*) override;
    void exportPresetChoose (juce::Component* = nullptr, bool resetFolder = true) override;
    void saveEffectChainTemplate (juce::Component*) override;

    // The unit's events, as Events hands them on.
    void currentPresetUpdated();
    void presetWillChange();
    void lockScreenListener();
    void patchVolumeChanged();

    // The views' events, as Events hands them on.
    void irRenameRequested (int action, short slot, juce::String name);
    void presetFilesDropped (int firstRow, juce::Array<juce::File> files);

    //==============================================================================
    // The open-window list.
    void addOpenWindow (juce::Component* window);
    // Deletes every registered window that still exists, empties the list and
    // closes open popup menus; an empty list does nothing.
    void closeOpenWindows();
    int getNumOpenWindows() const;

    void openSettingsWindow();
    // The settings page's Update with its file, handed to the firmware
    // update; once it is confirmed the unit is sent to its update mode.
    void requestFirmwareUpdate (const juce::String& firmwarePath);
    // Set by the owner: takes the file and, once the update is confirmed,
    // runs the sending of the unit to its update mode.
    using FirmwareUpdateStart = std::function<void (const juce::File& file, std::function<void()> sendUnit)>;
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
    void openIRRenameWindow (int slot, const juce::String& name);
    // " Load IR" for the files ticked in the preview; returns when the
    // dialog's loop ends (at once when windows only enter modal state).
    void openLoadIRWindow (juce::Array<juce::File> files);

    // How windows run: in a nested modal loop (the program), or only modal,
    // the opener returning at once (tests, which drive the loop themselves).
    enum class WindowRun
    {
        modalLoop,
        modalState
    };
    void setWindowRun (WindowRun run) noexcept { windowRun = run; }

    //==============================================================================
    // The IR import. The effect browser's import button: the file chooser,
    // the name check, then "Import IR Files" with the unit's screen locked.
    void onImportIRClicked();
    // Every way out of the IR windows: a job still running ends, the windows
    // close once the caller's handler has returned, the unit's screen is
    // freed (by the names' read-back when an IR already reached the unit).
    void closeIRWindows();
    // Load IR in a slot dialog: starts its job; its first file goes out once
    // the click has returned.
    void startIRUpload (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> files);
    // A slot dialog is going: the job it runs, if any, ends.
    void slotDialogClosing (SelectIRFile& dialog);
    // The slot dialog whose job runs, if any.
    SelectIRFile* getRunningSlotDialog() const { return runningSlotDialog.getComponent(); }
    // The shell's progress window, for the exchanges this controller starts:
    // their progress is shown there, and their endings close it. Unset in a
    // screen without a shell.
    struct TransferWindow
    {
        std::function<void (int current, int total)> showProgress;
        std::function<void()> close;
    };
    void setTransferWindow (TransferWindow window) { transferWindow = std::move (window); }
    const TransferWindow& getTransferWindow() const noexcept { return transferWindow; }
    // Where the preview plays: the sound card by default; tests give a silent one.
    void setPreviewOutput (std::function<std::unique_ptr<PreviewAudioOutput>()> make) { makePreviewOutput = make; }

    //==============================================================================
    // The patch-file work.
    void exportPresetFile();
    // Asks whether the patches not read yet may be read first; on OK reads
    // them and exports again into the same folder.
    void check_ExportPresetDataState (const juce::Array<short>& unloaded);
    // The texts of the overwrite question's two toggles.
    static const juce::StringArray& overwriteToggles();
    // The import's user-IR question; goOn hears whether the import goes on.
    void check_ImportPresetIRState (std::function<void (bool)> goOn);

    // The folder of the export under way; empty when the next one asks.
    const juce::String& getExportFolder() const noexcept { return exportFolder; }
    void setExportFolder (const juce::String& folder) { exportFolder = folder; }
    // Patches written by an import, whose names are read back when the unit
    // next reports its current patch.
    const juce::Array<short>& getImportedPatches() const noexcept { return importedPatches; }
    void setImportedPatches (const juce::Array<short>& patches) { importedPatches = patches; }
    void clearImportedPatches();

private:
    // The unit's and the views' events, and the IR rename dialog's answer.
    struct Events : MIDIListener, ViewListener, RenameAndSaveIRListener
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
        void irRenameRequested (int action, short slot, juce::String name) override
        {
            owner.irRenameRequested (action, slot, name);
        }
        void presetFilesDropped (int firstRow, juce::Array<juce::File> files) override
        {
            owner.presetFilesDropped (firstRow, files);
        }
        void renameAndSaveIR (juce::String name, int slot) override { owner.renameAndSaveIR (name, slot); }
        EditorController& owner;
    };

    void globalSettingsLoaded();
    void presetSaved (short index);
    void resetFactoryListener (bool finished);
    void dspOverloadListener (bool overloaded);
    void reloadDeviceData();
    void renameAndSaveIR (juce::String name, int slot);

    void showWindow (juce::DocumentWindow* window, int designWidth, int designHeight, int titleBarHeight = 40,
                     bool runLoop = true);
    void irFilesChosen (const juce::Array<juce::File>& files);
    // Ends the running slot dialog's job; true when the names are read back.
    bool endSlotDialogJob();
    void lockScreenJob();
    void resetFactoryJob (bool finished);
    void closeOpenWindowsLater();
    // The shell's progress window, when there is one.
    void reportTransferProgress (int current, int total);
    void endTransferWindow();
    // A job's progress, shown while the controller lives.
    static JobProgress transferProgressOf (juce::WeakReference<EditorController> self);
    void showWarning (const juce::String& title, const juce::String& message);
    // An IR file of the upload job could not be used (the job has ended).
    void warnIRFileUnsupported (const juce::String& fileName);
    // The check pass: goOn runs unless the export ends here.
    void checkExportSelection (const juce::Array<int>& selected, std::function<void()> goOn, int from = 0,
                               bool askIR = true);
    // The files an export writes, gathered as the overwrite questions are
    // answered one after the other.
    struct ExportPlan
    {
        explicit ExportPlan (const juce::Array<int>& s) : selected (s) {}
        void add (const juce::File& file, int patch)
        {
            // A file to replace stays until its successor is written whole.
            paths.add (file.getFullPathName());
            numbers.add ((std::int16_t)patch);
        }
        juce::Array<int> selected;
        PatchExport::OverwriteRule overwrite;
        juce::StringArray paths;
        juce::Array<std::int16_t> numbers;
    };
    // Asks about the existing files from the selection's index `from` on,
    // then starts the writer.
    void askOverwrites (std::shared_ptr<ExportPlan> plan, int from);
    void startExportWriter (const ExportPlan& plan);
    bool unitConnected() const;
    // The IR windows' way out; false once this controller has gone.
    std::function<bool()> closeIRWindowsCall();

    // The windows draw with these: declared first, they outlive them.
    ZDAlertWindowLookAndFeel alertWindowLook;
    PopupMenuLookAndFeel popupMenuLook;
    SelectIRFileTextButtonLook selectFileButtonLook;
    DocumentWindowLook documentWindowLook;

    DeviceContext& device;
    MIDIMSGProcess& engine;
    ViewEvents& viewEvents;
    Screen& screen;
    PresetManager& presets;
    PatchEdits edits;
    UnitCommands commands;
    DialogService& dialogs;
    SettingServices settingServices;
    WindowRun windowRun = WindowRun::modalLoop;
    std::function<std::unique_ptr<PreviewAudioOutput>()> makePreviewOutput = []
    { return std::make_unique<DeviceAudioOutput>(); };
    juce::Array<juce::Component::SafePointer<juce::Component>> openWindows;
    juce::Component::SafePointer<SelectIRFile> runningSlotDialog;
    TransferWindow transferWindow;
    FirmwareUpdateStart firmwareUpdateStart;
    PresetExportFileThread exportThread;
    juce::StringArray exportFailures;
    juce::String exportFolder;
    juce::Array<short> importedPatches;
    std::unique_ptr<PresetImport> presetImport;
    std::unique_ptr<SchedulerTimer> lockScreenTimer, unlockTimer;
    Events events{*this};

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditorController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorController)
};
