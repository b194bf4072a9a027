/*
 * Runs IR import and the renaming and deleting of IR slots through dialogs and windows.
 * chooseFiles opens a file chooser; filesChosen checks the names, remembers the folder, locks the
 * unit's screen and shows a preview window. That window's call opens the load window, whose call
 * reaches startIRUpload, which builds a LoadIRFile sender and starts the irUpload job. Each later
 * step sends the next file only while the slot dialog still runs. Closing goes through
 * closeIRWindows and endSlotDialogJob, which drop the sender, report a cancel to the road and
 * unlock the screen unless the IR names are being read back. Each callback holds a WeakReference
 * to the flow and does nothing once the flow is gone.
 */
#include "ir/IRImportFlow.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "ir/IRWindows.h"

// The name check may be an empty function; filesChosen then refuses no names.
IRImportFlow::IRImportFlow (DeviceContext& context, DialogService& d, OpenWindows& w, NameCheck check)
    : device (context), engine (context.getEngine()), dialogs (d), windows (w), refusedNames (std::move (check))
{
}

IRImportFlow::~IRImportFlow() = default;

void IRImportFlow::chooseFiles()
{
    // The chooser answers later, so the callback goes through a weak reference and is dropped if
    // the flow has been destroyed by then.
    juce::WeakReference<IRImportFlow> self (this);
    dialogs.chooseFilesToOpen (storedLocationOrDocuments (AppConstants::IRFilePath), "*.wav",
                               [self] (const juce::Array<juce::File>& files)
                               {
                                   if (self != nullptr)
                                       self->filesChosen (files);
                               });
}

void IRImportFlow::filesChosen (const juce::Array<juce::File>& files)
{
    // A cancelled chooser gives an empty array, and nothing happens.
    if (files.isEmpty())
        return;
    // A non-empty text from the check refuses the whole selection and becomes the warning's
    // message; no window opens and no setting is written.
    if (const auto refusal = refusedNames ? refusedNames (files) : juce::String(); refusal.isNotEmpty())
    {
        dialogs.showWarning ("WARNING", refusal, alertLook);
        return;
    }
    // The folder of the first file is stored under the same key that chooseFiles reads, so the
    // next chooser opens there.
    writeAppSetting (AppConstants::IRFilePath, files[0].getParentDirectory().getFullPathName());
    // The screen is locked before the preview opens; closeIRWindows unlocks it unless the names
    // are read back, which frees it too.
    engine.setDeviceScreenLocked (1, false);

    juce::WeakReference<IRImportFlow> self (this);
    IRPreviewWindow::Calls calls{closeIRWindowsCall(), [self] (juce::Array<juce::File> chosen)
                                 {
                                     if (self != nullptr)
                                         self->openLoadIRWindow (chosen);
                                 }};
    // With no makePreviewOutput set, the window gets a null output.
    auto* window = new IRPreviewWindow (TRANS ("Import IR Files"), juce::Colour (OpenWindows::windowBackground), files,
                                        makePreviewOutput ? makePreviewOutput() : nullptr,
                                        device.getManager().getScheduler(), dialogs, std::move (calls));
    window->setTitleBarTextCentred (true);
    previewWindow = window;
    windows.show (window, 500, 330);
}

OffThreadWork::Waited IRImportFlow::waitForPreviewRead (int timeoutMs)
{
    // Gives none when no preview window has been opened.
    return previewWindow != nullptr ? previewWindow->getPreview().waitForRead (timeoutMs) : OffThreadWork::Waited::none;
}

void IRImportFlow::openLoadIRWindow (juce::Array<juce::File> files)
{
    juce::WeakReference<IRImportFlow> self (this);
    // Three calls: close the IR windows, start the upload for the chosen slots and files, and
    // report the slot dialog closing.
    LoadIRWindow::Calls calls{closeIRWindowsCall(),
                              [self] (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> paired)
                              {
                                  if (self != nullptr)
                                      self->startIRUpload (dialog, slots, paired);
                              },
                              [self] (SelectIRFile& dialog)
                              {
                                  if (self != nullptr)
                                      self->slotDialogClosing (dialog);
                              }};
    auto* window = new LoadIRWindow (TRANS (" Load IR"), juce::Colour (OpenWindows::windowBackground),
                                     juce::DocumentWindow::closeButton, files,
                                     SelectIRFileServices{device.getIRs(), dialogs}, std::move (calls));
    windows.show (window, 420, 419);
}

void IRImportFlow::warnIRFileUnsupported (const juce::String& fileName, IRFileProblem problem)
{
    // Once the IR windows have gone.
    const auto message = irFileProblemText (problem) + "\n" + fileName;
    juce::WeakReference<IRImportFlow> self (this);
    juce::MessageManager::callAsync (
        [self, message]
        {
            if (self != nullptr)
                self->dialogs.showWarning ("WARNING", message, self->alertLook);
        });
}

void IRImportFlow::startIRUpload (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> files)
{
    auto& link = device.getLink();
    auto& jobs = link.jobs;
    // A second press while the job runs starts nothing.
    if (jobs.uploadBatchActive())
        return;
    juce::WeakReference<IRImportFlow> self (this);
    auto& road = device.getRoad();
    // Each unusable file tells the road whether a pair had already gone out, then queues a warning
    // if the flow still exists.
    sender =
        std::make_unique<LoadIRFile> (jobs.irUpload(), link.bulk, device.getManager().getScheduler(),
                                      [&road, self] (const juce::String& name, bool pairSent, IRFileProblem problem)
                                      {
                                          road.irFileUnusable (pairSent);
                                          if (self != nullptr)
                                              self->warnIRFileUnsupported (name, problem);
                                      });
    auto& readOut = link.readOut;
    jobs.irUpload().start (
        slots, files,
        [self]
        {
            if (self == nullptr)
                return;
            // The job is advanced first. The next file is sent only while a slot dialog is
            // recorded and the sender exists; otherwise the road hears of a cancel with a pair
            // already sent.
            self->device.getLink().jobs.irUpload().advance();
            if (self->runningSlotDialog != nullptr && self->sender != nullptr)
                self->sender->sendIRFileToDevice();
            else
                self->device.getRoad().irUploadCancelled (true);
        },
        // The last pair is in: the names are read back, which frees the
        // unit's screen, and the IR windows close.
        [self, &readOut]
        {
            if (self != nullptr)
                self->windows.endTransferWindow();
            readOut.startIRNamesOnly();
            if (self != nullptr)
                self->windows.closeAll();
        },
        windows.transferProgress());
    // The batch is marked active after start, so a second press returns early in the check above.
    jobs.beginUploadBatch();
    // Recorded so that slotDialogClosing ends the job only for this dialog, and so that each step
    // can tell whether the dialog is still open.
    runningSlotDialog = &dialog;
    // A file the sender cannot use closes the IR windows at once.
    juce::Component::SafePointer<SelectIRFile> target (&dialog);
    // The first send is posted rather than run now, and it is skipped if the flow, the dialog or
    // the sender is gone by then.
    juce::MessageManager::callAsync (
        [self, target]
        {
            if (self != nullptr && target != nullptr && self->sender != nullptr)
                self->sender->sendIRFileToDevice();
        });
}

bool IRImportFlow::endSlotDialogJob()
{
    // Returns true only when a dialog was running, a batch is active, its file list is not empty
    // and at least one file has gone out. Cancelling before the first file (nextIndex 0) still
    // reports a cancel, with false, and returns false, so closeIRWindows unlocks the screen.
    const bool hadDialog = runningSlotDialog != nullptr;
    // Cleared first, so a second call finds no dialog and returns false without telling the road
    // again.
    runningSlotDialog = nullptr;
    // May be the sender's own call telling of a file it cannot use, which
    // lets it go.
    sender = nullptr;
    auto& jobs = device.getLink().jobs;
    if (!hadDialog || !jobs.uploadBatchActive() || jobs.irUpload().files().isEmpty())
        return false;
    const bool pairSent = jobs.irUpload().nextIndex() > 0;
    device.getRoad().irUploadCancelled (pairSent);
    return pairSent;
}

void IRImportFlow::slotDialogClosing (SelectIRFile& dialog)
{
    // Another dialog closing leaves a running job alone.
    if (runningSlotDialog.getComponent() == &dialog)
        endSlotDialogJob();
}

void IRImportFlow::closeIRWindows()
{
    // True means the names are being read back, which frees the screen itself.
    const bool namesReadBack = endSlotDialogJob();
    // This runs from the windows' own close call, so they close later rather than at once.
    windows.closeAllLater();
    if (!namesReadBack)
        engine.setDeviceScreenLocked (0, true);
}

std::function<bool()> IRImportFlow::closeIRWindowsCall()
{
    // Gives false once the flow is gone, so the caller can tell that nothing was closed.
    return [self = juce::WeakReference<IRImportFlow> (this)]
    {
        if (self == nullptr)
            return false;
        self->closeIRWindows();
        return true;
    };
}

//==============================================================================
void IRImportFlow::openRenameWindow (int slot, const juce::String& name)
{
    auto* window =
        new IRRenameWindow ("IR " + TRANS ("Rename"), juce::Colour (OpenWindows::windowBackground), name, slot);
    // The new name reaches renameAnswer through this listener; the window only opens here.
    window->getRename().addListener (&renameAnswer);
    window->setTitleBarTextCentred (false);
    windows.show (window, 430, 150);
}

void IRImportFlow::renameAndSaveIR (const juce::String& name, int slot)
{
    device.getLink().irNames.rename (slot, name);
    // The rename is handed to the IR names store, then the windows close from the queue.
    windows.closeAllLater();
}

void IRImportFlow::askToDelete (short slot)
{
    juce::WeakReference<IRImportFlow> self (this);
    // The choice values are 0 for Cancel and 1 for Continue.
    dialogs.showAlert ("Delete", "Are you sure to delete the selected IR file?", {{"Cancel", 0}, {"Continue", 1}},
                       alertLook,
                       [self, slot] (int answer)
                       {
                           // Only Continue deletes; Cancel or any other answer leaves the slot
                           // alone.
                           if (answer == 1 && self != nullptr)
                               self->device.getLink().irNames.remove (slot);
                       });
}
