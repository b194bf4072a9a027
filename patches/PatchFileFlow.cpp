/*
 * Drives patch import and export between the unit and .prst files. Import runs from a question and
 * a file chooser to an ImportPresetWindow, or from a drop on the patch rows, into PresetImport.
 * Its callbacks come back here for the third-party IR question, refused files and progress. Export
 * keeps a chosen folder, reads unloaded patches first, checks names and user IRs, and asks about
 * each existing file. It then hands the plan to a writer thread whose end is posted back as a
 * screen command. Dialog answers and writer callbacks hold weak references and do nothing once
 * this object is gone.
 */
#include "patches/PatchFileFlow.h"

#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "device/transfers/PatchRecordStream.h"
#include "patches/ImportPresetWindow.h"

PatchFileFlow::PatchFileFlow (DeviceContext& context, DialogService& d, OpenWindows& w, Screen s)
    : device (context), engine (context.getEngine()), presets (context.getPresets()), dialogs (d), windows (w),
      screen (std::move (s))
{
    // Callbacks that can outlive this object hold this weak reference rather than this.
    juce::WeakReference<PatchFileFlow> self (this);
    presetImport = std::make_unique<PresetImport> (engine, device.getLink());
    // These capture this directly; presetImport is owned here and is reset first in the
    // destructor.
    presetImport->checkImportPresetIRState = [this] (std::function<void (bool)> goOn)
    { check_ImportPresetIRState (std::move (goOn)); };
    presetImport->fileRefused = [this] (const PresetImport::FileResult& result)
    {
        windows.closeAll();
        // In a batch the user must learn which file it was.
        auto message = juce::translate (result.alertMessage);
        if (result.fileName.isNotEmpty())
            message << "\n" << result.fileName;
        showWarning (result.alertTitle, message);
    };
    presetImport->showProgress = windows.transferProgress();

    // The writer's end is not handled here directly: failures are stored and a command is posted,
    // so exportFinished runs from the screen.
    exportThread.onFinished = [self] (const juce::StringArray& failed)
    {
        if (self == nullptr)
            return;
        self->exportFailures = failed;
        self->screen.postCommand (exportFinishedCommand);
    };
    exportThread.onProgress = [self] (int index, int count)
    {
        // The index is zero-based and the report counts from 1, so the third of five files reports
        // 3 of 5.
        if (self != nullptr)
            self->windows.reportTransferProgress (index + 1, count);
    };
}

PatchFileFlow::~PatchFileFlow()
{
    // The importer, whose callbacks use this, is destroyed before the writer is stopped.
    presetImport = nullptr;
    // The writer ends after the file it writes; one that does not return by
    // then (a stuck disk) is let go, its file still under its temporary name.
    exportThread.stop (exportEndWaitMs);
}

void PatchFileFlow::showWarning (const juce::String& title, const juce::String& message)
{
    // A single OK button (result 1) and no answer callback.
    dialogs.showAlert (title, message, {{"OK", 1}}, alertLook, nullptr);
}

//==============================================================================
void PatchFileFlow::askToImport()
{
    juce::WeakReference<PatchFileFlow> self (this);
    // Only OK (1) leads on, through a posted screen command rather than directly from inside the
    // answer.
    dialogs.askQuestion ("Import Patch", "Please select patch file (with a \".prst\" suffix).", "OK", alertLook,
                         [self] (int result)
                         {
                             if (result == 1 && self != nullptr)
                                 self->screen.postCommand (chooseImportFilesCommand);
                         });
}

void PatchFileFlow::chooseImportFiles()
{
    juce::WeakReference<PatchFileFlow> self (this);
    dialogs.chooseFilesToOpen (
        storedLocationOrDocuments ("ImportFilePath"), "*.prst",
        [self] (const juce::Array<juce::File>& files)
        {
            // A cancelled chooser gives no files, and nothing happens.
            if (self == nullptr || files.isEmpty())
                return;
            // The next import starts in the folder of the first chosen file.
            writeAppSetting ("ImportFilePath", files.getFirst().getParentDirectory().getFullPathName());
            // The rows selected on the screen preselect the targets; Cancel closes all of the
            // owner's windows through the weak reference.
            auto* window = new ImportPresetWindow (TRANS ("Import Patch"), juce::Colour (OpenWindows::windowBackground),
                                                   files, self->screen.selectedPatches(), self->presets, self->dialogs,
                                                   *self->presetImport,
                                                   [self]
                                                   {
                                                       if (self != nullptr)
                                                           self->windows.closeAll();
                                                   });
            self->windows.add (window);
            // The content covers the whole window: no title bar.
            self->windows.show (window, 420, 419, 0);
        });
}

void PatchFileFlow::filesDropped (int firstRow, juce::Array<juce::File> files)
{
    if (presetImport == nullptr || files.isEmpty())
        return;
    // A drop outside the patch rows imports nothing; the targets run on past
    // the last patch to the first.
    if (!PresetManager::isValidPatch (firstRow))
        return;
    juce::Array<short> targets;
    // Consecutive slots from the drop row, wrapping past the last: with N patches, three files
    // dropped on row N-1 go to N-1, 0 and 1.
    for (int i = 0; i < files.size(); ++i)
        targets.add ((short)((firstRow + i) % PresetManager::numPatches));
    presetImport->startImport (targets, files);
}

void PatchFileFlow::check_ImportPresetIRState (std::function<void (bool)> goOn)
{
    // With no importer, or no IR question needed, the import goes on at once.
    if (presetImport == nullptr || !presetImport->batchNeedsIRQuestion())
        return goOn (true);
    // The link's own third-party IR warning for this import is switched off, and this dialog asks
    // instead.
    device.getLink().jobs.import().setWarnThirdPartyIR (false);
    juce::WeakReference<PatchFileFlow> self (this);
    dialogs.showAlert (
        "Import Patch",
        juce::translate (
            "The patches you selected contain 3rd party IR files, which won't be imported with the patches.") +
            "\n" +
            juce::translate (
                "You need to import the IR files manually after importing patches, or the unit may be muted."),
        {{"Cancel", 0}, {"Continue", 1}}, alertLook,
        [self, goOn = std::move (goOn)] (int answer)
        {
            if (self == nullptr)
                return;
            // Any answer but Continue declines: windows and menus close, and the link is told
            // before goOn(false) runs.
            if (answer != 1)
            {
                self->windows.closeAll();
                juce::PopupMenu::dismissAllActiveMenus();
                self->device.getLink().importDeclined();
            }
            // goOn is called on both answers, so the importer learns the outcome either way; only
            // a deleted flow leaves it uncalled.
            goOn (answer == 1);
        });
}

void PatchFileFlow::clearImportedPatches()
{
    importedPatches.clear();
    if (presetImport != nullptr)
        presetImport->importedPatches.clear();
}

// Merges the importer's list into this one without duplicates, empties both and returns what was
// gathered: imports of 3, 5 and 3 give {3, 5}.
juce::Array<short> PatchFileFlow::takeImportedPatches()
{
    if (presetImport != nullptr)
    {
        for (auto patch : presetImport->importedPatches)
            importedPatches.addIfNotAlreadyThere (patch);
        presetImport->importedPatches.clear();
    }
    auto taken = importedPatches;
    importedPatches.clear();
    return taken;
}

//==============================================================================
void PatchFileFlow::askToExport (bool resetFolder)
{
    // resetFolder forces the folder question; otherwise a folder kept from an earlier export goes
    // straight to writing.
    if (resetFolder)
        exportFolder.clear();
    if (exportFolder.isNotEmpty())
    {
        exportPresetFile();
        return;
    }
    juce::WeakReference<PatchFileFlow> self (this);
    dialogs.askQuestion ("Export Patch",
                         "All exported patches will be stored as a \".prst\" file. Click \"OK\" to enter select an "
                         "export directory.\n Note: Make sure to save all changes before exporting. Unsaved changes "
                         "will be cleared. ",
                         "OK", alertLook,
                         [self] (int result)
                         {
                             // OK posts the command that opens the folder chooser; Cancel ends the
                             // export.
                             if (result == 1 && self != nullptr)
                                 self->screen.postCommand (chooseExportFolderCommand);
                         });
}

void PatchFileFlow::chooseExportFolder()
{
    juce::WeakReference<PatchFileFlow> self (this);
    dialogs.chooseFolder (storedLocationOrDocuments ("ExportFilePath"),
                          [self] (const juce::File& folder)
                          {
                              // A cancelled chooser gives the default File and ends without a
                              // message.
                              if (self == nullptr || folder == juce::File())
                                  return;
                              if (folder.getFullPathName().isEmpty() || !folder.exists())
                              {
                                  self->windows.closeAll();
                                  self->showWarning ("WARNING", "Wrong file path. Please try again.");
                                  return;
                              }
                              self->exportFolder = folder.getFullPathName();
                              writeAppSetting ("ExportFilePath", self->exportFolder);
                              // Patches are imported back from where they were
                              // last exported or imported: the import starts there.
                              writeAppSetting ("ImportFilePath", self->exportFolder);
                              // Writing begins on a later message-loop turn, after the chooser's
                              // callback has returned.
                              juce::MessageManager::callAsync (
                                  [self]
                                  {
                                      if (self != nullptr)
                                          self->exportPresetFile();
                                  });
                          });
}

void PatchFileFlow::exportFinished()
{
    // Counts down the running writers, never below zero.
    writersUnderWay = juce::jmax (0, writersUnderWay - 1);
    device.getLink().exportWritten();
    if (exportFailures.isEmpty())
        showWarning ("Export Patch", "Export success!");
    else
        showWarning ("Export Patch", PresetExportFileThread::describeFailures (exportFailures));
    // The unit is asked for its current patch again once the export has been reported.
    engine.send (UnitEventCommands::queryCurrentPatch());
}

void PatchFileFlow::exportPresetFile()
{
    // With no folder or no selected rows there is nothing to export.
    if (exportFolder.isEmpty())
        return;
    const auto selected = screen.selectedPatches();
    if (selected.isEmpty())
        return;
    // If any selected patch has no loaded data, the whole export goes through a read first. It
    // comes back through askToExport(false) with the folder kept.
    juce::Array<short> unloaded;
    for (auto p : selected)
        if (auto* patch = presets.findPatch (p); patch != nullptr && !patch->isDataLoaded())
            unloaded.add ((short)p);
    if (!unloaded.isEmpty())
    {
        check_ExportPresetDataState (unloaded);
        return;
    }
    juce::WeakReference<PatchFileFlow> self (this);
    // Name and IR checks come before any overwrite question; the plan is shared because the
    // questions are answered asynchronously.
    checkExportSelection (selected,
                          [self, selected]
                          {
                              if (self != nullptr)
                                  self->askOverwrites (std::make_shared<ExportPlan> (selected), 0);
                          });
}

// Walks the selection from index from, adding files to the plan. An ask step pauses the walk and
// its answer resumes it at i + 1, so only one overwrite question is open at a time.
void PatchFileFlow::askOverwrites (std::shared_ptr<ExportPlan> plan, int from)
{
    for (int i = from; i < plan->selected.size(); ++i)
    {
        const int p = plan->selected[i];
        const auto base = PatchExport::baseName (p, presets.getPatch (p));
        const auto file = PatchExport::targetFile (juce::File (exportFolder), base);
        // A folder at the path is no file to ask about: the writer reports it.
        const auto step = plan->overwrite.before (file.existsAsFile());
        if (step == PatchExport::OverwriteRule::Step::ask)
        {
            juce::WeakReference<PatchFileFlow> self (this);
            dialogs.showToggledAlert (
                "Export Patch", juce::translate ("File already exists, replace or not?") + "\n" + base,
                {{"Skip", 0}, {"OK", 1}}, overwriteToggles(), alertLook, toggleLook,
                [self, plan, i, file] (DialogService::ToggledAnswer answer)
                {
                    if (self == nullptr)
                        return;
                    // Toggle 0 is "All Covered" and 1 is "All Skip"; any other value means none,
                    // matching the order of overwriteToggles.
                    const auto toggle = answer.toggle == 0   ? PatchExport::OverwriteRule::Toggle::allCovered
                                        : answer.toggle == 1 ? PatchExport::OverwriteRule::Toggle::allSkip
                                                             : PatchExport::OverwriteRule::Toggle::none;
                    // The rule decides from the button (Skip 0, OK 1) and the toggle; a true
                    // result adds this file.
                    if (plan->overwrite.answer (answer.result, toggle))
                        plan->add (file, plan->selected[i]);
                    self->askOverwrites (plan, i + 1);
                });
            return;
        }
        // A step that is neither ask nor skip writes the file without a question.
        if (step != PatchExport::OverwriteRule::Step::skip)
            plan->add (file, p);
    }
    // Reached only when the walk finishes without pausing.
    startExportWriter (*plan);
}

void PatchFileFlow::startExportWriter (const ExportPlan& plan)
{
    // If every file was skipped, no writer starts and no done marker is set.
    if (plan.paths.isEmpty())
        return;

    // The export's done marker: the current patch, read again once the files
    // are written, stays marked unloaded.
    device.getLink().startExportWrite();
    // An earlier export still under way ends first, on the writer's thread.
    exportThread.setExport (plan.paths, plan.numbers, presets);
    exportThread.start();
    // exportFinished counts this back down.
    ++writersUnderWay;
}

void PatchFileFlow::setExportFileWriter (PresetExportFileThread::FileWriter writer)
{
    // Replaces the function the writer thread uses to write each file.
    exportThread.writeFile = std::move (writer);
}

const juce::StringArray& PatchFileFlow::overwriteToggles()
{
    // The order here sets the toggle indexes read in askOverwrites: 0 is all covered, 1 is all
    // skip.
    static const juce::StringArray texts{"All Covered (Follow up with the same operation)",
                                         "All Skip (Follow up with the same operation)"};
    return texts;
}

void PatchFileFlow::check_ExportPresetDataState (const juce::Array<short>& unloaded)
{
    juce::WeakReference<PatchFileFlow> self (this);
    dialogs.askQuestion ("Export Patch",
                         "Currently, you need to get the patch information first, which may take some time.", "OK",
                         alertLook,
                         [self, unloaded] (int result)
                         {
                             // Only OK starts the read; any other answer drops the export.
                             if (result != 1 || self == nullptr)
                                 return;
                             // Read first; the read's end comes back here with the folder kept.
                             auto& link = self->device.getLink();
                             link.requests.startExportRead (
                                 link.jobs.fetch(), unloaded,
                                 [self]
                                 {
                                     if (self == nullptr)
                                         return;
                                     // The transfer window ends before the export path starts
                                     // again.
                                     self->windows.endTransferWindow();
                                     self->askToExport (false);
                                 },
                                 self->windows.transferProgress());
                         });
}

void PatchFileFlow::checkExportSelection (const juce::Array<int>& selected, std::function<void()> goOn, int from,
                                          bool askIR)
{
    // Every name is checked, also after the user-IR question was answered:
    // a name from the unit must not lead out of the chosen folder.
    for (int i = from; i < selected.size(); ++i)
    {
        const int p = selected[i];
        const auto& patch = presets.getPatch (p);
        const auto base = PatchExport::baseName (p, patch);
        const auto disallowed = PatchExport::disallowedCharacters (PatchExport::nameText (patch));
        // A name with characters the OS forbids, or one that gives no target file, stops the whole
        // export and clears pending transfers.
        if (disallowed.isNotEmpty() || PatchExport::targetFile (juce::File (exportFolder), base) == juce::File())
        {
            engine.clearPendingTransfers();
            showWarning ("Export Patch",
                         AppConstants::presetSlotNames()[p] + "\n" +
                             juce::translate ("Your patch cannot be exported because it contains characters not "
                                              "allowed in your OS:") +
                             disallowed);
            return;
        }
        // Only the first patch with a user IR asks; after Continue, the rest are checked with
        // askIR false.
        if (askIR && PatchRecordStream::holdsUserIR (patch))
        {
            juce::WeakReference<PatchFileFlow> self (this);
            dialogs.showAlert ("Export Patch",
                               "The patches you selected contain 3rd party IR files, which won't be exported.",
                               {{"Cancel", 0}, {"Continue", 1}}, alertLook,
                               [self, selected, goOn = std::move (goOn), i] (int answer)
                               {
                                   if (self == nullptr)
                                       return;
                                   // Cancel drops pending transfers, and goOn never runs.
                                   if (answer != 1)
                                       self->engine.clearPendingTransfers();
                                   else
                                       self->checkExportSelection (selected, goOn, i + 1, false);
                               });
            return;
        }
    }
    // Reached only when every name passed and no IR question stopped the walk.
    goOn();
}
