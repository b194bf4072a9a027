#pragma once

#include "app/MainViewLayout.h"
#include "chain/ZDEffectChainView.h"
#include "chain/ZDEffectClassifyView.h"
#include "ctrlexp/ControlAndEXP.h"
#include "device/context/DeviceContext.h"
#include "ir/IRRename.h"
#include "ir/PreviewTransport.h"
#include "ir/SelectIRFile.h"
#include "ir/model/LoadIRFile.h"
#include "patches/ZDPresetOperationView.h"
#include "patches/ZDPresetView.h"
#include "patches/model/PatchEdits.h"
#include "patches/model/PresetExportFileThread.h"
#include "patches/model/PresetImport.h"
#include "settings/SettingServices.h"
#include "settings/model/UnitCommands.h"
#include "shell/DialogService.h"
#include "shell/ViewEvents.h"
#include "widgets/DocumentWindowLook.h"
#include "widgets/ParameterSliders.h"
#include "widgets/PopupMenuLookAndFeel.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/VolumnLookAndFeel.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The editor screen: the patch panel, the patch bar, the chain view, the
// effect browser, the patch volume and the settings button on the 1020 x
// 600 design grid at the view's scale. It carries out the bar's and the
// panel's requests, follows the unit's events, and opens the secondary
// windows, which it keeps in its open-window list so that the shell can
// close them all at once. Message thread only.
class MainView : public juce::Component,
                 public juce::Slider::Listener,
                 public juce::Button::Listener,
                 public PresetOperationViewListener,
                 public MIDIListener,
                 public ViewListener,
                 public RenameAndSaveIRListener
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

    MainView (DeviceContext& device, DialogService& dialogs, SettingServices settingServices);
    ~MainView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void handleCommandMessage (int commandId) override;

    // Places the children for the view's size (the UI scale is the owner's
    // to set before); resized does this.
    void layOut();

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // PresetOperationViewListener
    void previousPreset (juce::Component*) override;
    void nextPreset (juce::Component*) override;
    void openControlSettings (juce::Component*) override;
    void renamePreset (juce::Component*) override;
    void savePreset (juce::Component*) override;
    void importPresetChoose (juce::Component*) override;
    void exportPresetChoose (juce::Component* = nullptr, bool resetFolder = true) override;
    void saveEffectChainTemplate (juce::Component*) override;

    // MIDIListener
    void globalSettingsLoaded() override;
    void presetSaved (short index) override;
    void currentPresetUpdated() override;
    void presetWillChange() override;
    void lockScreenListener() override;
    void resetFactoryListener (bool finished) override;
    void patchVolumeChanged() override;
    void dspOverloadListener (bool overloaded) override;

    // ViewListener
    void reloadDeviceData() override;
    void irRenameRequested (int action, short slot, juce::String name) override;
    void presetFilesDropped (int firstRow, juce::Array<juce::File> files) override;

    void renameAndSaveIR (juce::String name, int slot) override;

    //==============================================================================
    // The open-window list.
    void addOpenWindow (juce::Component* window);
    // Deletes every registered window that still exists, empties the list and
    // closes open popup menus; an empty list does nothing.
    void closeOpenWindows();
    int getNumOpenWindows() const;

    void openSettingsWindow();
    // A confirmed firmware update from the settings: the file waits for the
    // unit's return in its update mode, and the unit is sent there.
    void requestFirmwareUpdate (const juce::String& firmwarePath);
    void openNameWindow (const juce::String& title);
    void openTemplateWindow();
    void openControlSettingsWindow();
    void openLockScreen();
    void openResetFactoryWindow();
    void openIRRenameWindow (int slot, const juce::String& name);
    // " Load IR" for the files ticked in the preview; returns when the
    // dialog's loop ends (at once when windows only enter modal state).
    void openLoadIRWindow (juce::Array<juce::File> files);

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
    // The shell's progress window, for the exchanges this screen starts:
    // their progress is shown there, and their endings close it. Unset in a
    // screen without a shell.
    std::function<void (int current, int total)> showTransferProgress;
    std::function<void()> closeTransferWindow;
    // Where the preview plays: the sound card by default; tests give a silent one.
    std::function<std::unique_ptr<PreviewAudioOutput>()> makePreviewOutput = []
    { return std::make_unique<DeviceAudioOutput>(); };

    // How windows run: in a nested modal loop (the program), or only modal,
    // the opener returning at once (tests, which drive the loop themselves).
    enum class WindowRun
    {
        modalLoop,
        modalState
    };
    WindowRun windowRun = WindowRun::modalLoop;

    //==============================================================================
    // The patch-file work.
    void exportPresetFile();
    // Asks whether the patches not read yet may be read first; on OK reads
    // them and exports again into the same folder.
    void check_ExportPresetDataState (const juce::Array<short>& unloaded);
    // The texts of the overwrite question's two toggles.
    static const juce::StringArray& overwriteToggles();
    bool check_ImportPresetIRState();

    // Patches written by an import, whose names are read back when the unit
    // next reports its current patch.
    juce::Array<short> importedPatches;
    void clearImportedPatches();
    juce::String exportFolder;

    // The children.
    std::unique_ptr<ZDEffectClassifyView> effectBrowser;
    std::unique_ptr<ZDEffectChainView> chainEditor;
    std::unique_ptr<ZDPresetView> presetPanel;
    std::unique_ptr<ZDBaseSlider> volumeSlider;
    std::unique_ptr<ZDPresetOperationView> operationBar;
    std::unique_ptr<juce::ImageButton> settingsButton;

    ZDAlertWindowLookAndFeel alertWindowLook;
    PopupMenuLookAndFeel popupMenuLook;
    VolumnLookAndFeel volumeLook;
    SelectIRFileTextButtonLook selectFileButtonLook;
    DocumentWindowLook documentWindowLook;

private:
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
    // A job's progress, shown while the screen lives.
    static JobProgress transferProgressOf (juce::Component::SafePointer<MainView> self);
    void showWarning (const juce::String& title, const juce::String& message);
    // An IR file of the upload job could not be used (the job has ended).
    void warnIRFileUnsupported (const juce::String& fileName);
    // The check pass: false when the export ends here.
    bool checkExportSelection (const juce::Array<int>& selected);
    bool unitConnected() const;

    DeviceContext& device;
    MIDIMSGProcess& engine;
    // What the children tell each other; the children go in the destructor.
    ViewEvents viewEvents;
    PresetManager& presets;
    PatchEdits edits;
    UnitCommands commands;
    DialogService& dialogs;
    SettingServices settingServices;
    juce::Array<juce::Component::SafePointer<juce::Component>> openWindows;
    juce::Component::SafePointer<SelectIRFile> runningSlotDialog;
    PresetExportFileThread exportThread;
    juce::StringArray exportFailures;
    std::unique_ptr<PresetImport> presetImport;
    std::unique_ptr<SchedulerTimer> lockScreenTimer, unlockTimer;
    juce::ComponentBoundsConstrainer dragConstrainer;
    juce::ComponentDragger dragger;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainView)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
