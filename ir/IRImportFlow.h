#pragma once

#include "device/context/DeviceContext.h"
#include "ir/IRRename.h"
#include "ir/PreviewTransport.h"
#include "ir/SelectIRFile.h"
#include "ir/model/LoadIRFile.h"
#include "shell/DialogService.h"
#include "shell/OpenWindows.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

class IRPreviewWindow;

// The user IRs' import, rename and deletion. The import: the file chooser,
// the name check, "Import IR Files" (the preview) with the unit's screen
// locked, " Load IR" (the slots) and the upload job, whose pairs go out
// through the sender kept here while the job's slot dialog is open. Its
// windows are kept in the screen's open-window list. Message thread only.
class IRImportFlow
{
public:
    // The warning's text when a chosen file's name cannot become an IR's
    // name on the unit; empty when every one can.
    using NameCheck = std::function<juce::String (const juce::Array<juce::File>& files)>;

    IRImportFlow (DeviceContext& device, DialogService& dialogs, OpenWindows& windows, NameCheck refusedNames);
    ~IRImportFlow();

    // The effect browser's import button: the chooser, then the preview.
    void chooseFiles();
    // " Load IR" for the files ticked in the preview; returns when the
    // dialog's loop ends (at once when windows only enter modal state).
    void openLoadIRWindow (juce::Array<juce::File> files);
    // Every way out of the IR windows: a job still running ends, the windows
    // close once the caller's handler has returned, the unit's screen is
    // freed (by the names' read-back when an IR already reached the unit).
    void closeIRWindows();
    // Waits at most `timeoutMs` until the upload's conversions under way have
    // ended; their results come back through the device link's scheduler.
    OffThreadWork::Waited waitForConversions (int timeoutMs)
    {
        return sender != nullptr ? sender->waitForConversions (timeoutMs) : OffThreadWork::Waited::none;
    }
    // Waits at most `timeoutMs` until the open preview's file reads have
    // ended; what they read is shown through the device link's scheduler.
    OffThreadWork::Waited waitForPreviewRead (int timeoutMs);
    // The slot dialog whose job runs, if any.
    SelectIRFile* getRunningSlotDialog() const { return runningSlotDialog.getComponent(); }

    // "IR Rename" for a user slot; a valid name renames the slot on the unit.
    void openRenameWindow (int slot, const juce::String& name);
    // Asks, then deletes the user slot's IR.
    void askToDelete (short slot);

    // Where the preview plays: the sound card by default; tests give a silent one.
    void setPreviewOutput (std::function<std::unique_ptr<PreviewAudioOutput>()> make) { makePreviewOutput = make; }

private:
    struct RenameAnswer : RenameAndSaveIRListener
    {
        explicit RenameAnswer (IRImportFlow& o) : owner (o) {}
        void renameAndSaveIR (juce::String name, int slot) override { owner.renameAndSaveIR (name, slot); }
        IRImportFlow& owner;
    };

    void filesChosen (const juce::Array<juce::File>& files);
    void renameAndSaveIR (const juce::String& name, int slot);
    // Load IR in a slot dialog: starts its job; its first file goes out once
    // the click has returned.
    void startIRUpload (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> files);
    // A slot dialog is going: the job it runs, if any, ends.
    void slotDialogClosing (SelectIRFile& dialog);
    // Ends the running slot dialog's job; true when the names are read back.
    bool endSlotDialogJob();
    // An IR file of the upload job could not be used (the job has ended).
    void warnIRFileUnsupported (const juce::String& fileName, IRFileProblem problem);
    // The IR windows' way out; false once this flow has gone.
    std::function<bool()> closeIRWindowsCall();

    // The alerts draw with this: declared first, it outlives them.
    ZDAlertWindowLookAndFeel alertLook;
    DeviceContext& device;
    MIDIMSGProcess& engine;
    DialogService& dialogs;
    OpenWindows& windows;
    NameCheck refusedNames;
    std::function<std::unique_ptr<PreviewAudioOutput>()> makePreviewOutput = []
    { return std::make_unique<DeviceAudioOutput>(); };
    juce::Component::SafePointer<SelectIRFile> runningSlotDialog;
    juce::Component::SafePointer<IRPreviewWindow> previewWindow;
    // The running job's sender; it goes with the job's slot dialog.
    std::unique_ptr<LoadIRFile> sender;
    RenameAnswer renameAnswer{*this};

    JUCE_DECLARE_WEAK_REFERENCEABLE (IRImportFlow)
    JUCE_DECLARE_NON_COPYABLE (IRImportFlow)
};
