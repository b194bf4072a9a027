#pragma once

#include "ir/IRRename.h"
#include "ir/PreviewIRView.h"
#include "ir/SelectIRFile.h"
#include "shell/CloseRequest.h"

// The IR flow's windows. Each shows its view as its content, is opened,
// registered and run by IRImportFlow through the screen's open-window list,
// and deletes itself when its close button is pressed or a window manager
// asks it to close.

// "IR Rename" for one user IR slot.
class IRRenameWindow : public CloseRequest::PassedOn<juce::DialogWindow>
{
public:
    IRRenameWindow (const juce::String& title, juce::Colour background, const juce::String& name, int slot);
    ~IRRenameWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    IRRename& getRename() noexcept { return irRename; }

private:
    IRRename irRename;
};

// "Import IR Files": the audio files chosen for import, to hear and tick.
// Every way out (Cancel, the close button, Escape) closes the IR windows and
// frees the unit's screen. Import opens " Load IR" over it.
class IRPreviewWindow : public CloseRequest::PassedOn<juce::DialogWindow>
{
public:
    // What the window asks of its opener.
    struct Calls
    {
        // False when the opener has gone: the window then deletes itself.
        std::function<bool()> closeIRWindows;
        std::function<void (juce::Array<juce::File>)> openLoadIRWindow;
    };

    // `owner` hands the files read to the message thread.
    IRPreviewWindow (const juce::String& title, juce::Colour background, const juce::Array<juce::File>& files,
                     std::unique_ptr<PreviewAudioOutput> output, Scheduler& owner, DialogService& dialogs, Calls calls);
    ~IRPreviewWindow() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    void onClose();
    // Opens " Load IR" once the Import click has returned: that dialog may
    // close this window.
    void onImportFilesChosen (juce::Array<juce::File> files);

    PreviewIRView& getPreview() noexcept { return preview; }

private:
    PreviewIRView preview;
    Calls calls;
};

// " Load IR": the user IR slots that receive the chosen files. Load IR
// starts the job and the dialog stays until the job ends; every way out
// ends a job still running and closes the IR windows.
class LoadIRWindow : public CloseRequest::PassedOn<juce::DocumentWindow>
{
public:
    // What the window asks of its opener.
    struct Calls
    {
        // False when the opener has gone: the window then deletes itself.
        std::function<bool()> closeIRWindows;
        std::function<void (SelectIRFile&, juce::Array<short> slots, juce::Array<juce::File> files)> startIRUpload;
        std::function<void (SelectIRFile&)> slotDialogClosing;
    };

    LoadIRWindow (const juce::String& title, juce::Colour background, int requiredButtons,
                  const juce::Array<juce::File>& files, SelectIRFileServices services, Calls calls);
    ~LoadIRWindow() override;
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress&) override;

    void onLoadIRConfirmed (juce::Array<short> slots, juce::Array<juce::File> files);
    void onClose();

    SelectIRFile& getSlotChooser() noexcept { return slotChooser; }

private:
    SelectIRFile slotChooser;
    Calls calls;
};
