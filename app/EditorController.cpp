#include "app/EditorController.h"

#include "app/EditorWindows.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "device/transfers/PatchRecordStream.h"
#include "effects/model/DataManager.h"
#include "patches/ImportPresetWindow.h"
#include "patches/model/NameRules.h"
#include "patches/model/PatchExport.h"
#include "shell/UncoveredArea.h"

namespace
{
const juce::Colour windowBackground (EditorWindows::windowBackground);
} // namespace

EditorController::EditorController (DeviceContext& context, DialogService& d, SettingServices s, ViewEvents& v,
                                    Screen& sc)
    : device (context), engine (context.getEngine()), viewEvents (v), screen (sc), presets (context.getPresets()),
      edits (engine, presets, context.getGlobals(), context.getLink().requests), commands (engine, context.getLink()),
      dialogs (d), settingServices (s)
{
    documentWindowLook.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff433a2d));
    juce::WeakReference<EditorController> self (this);

    presetImport = std::make_unique<PresetImport> (engine, device.getLink());
    presetImport->checkImportPresetIRState = [this] (std::function<void (bool)> goOn)
    { check_ImportPresetIRState (std::move (goOn)); };
    presetImport->fileRefused = [this] (const PresetImport::FileResult& result)
    {
        closeOpenWindows();
        // In a batch the user must learn which file it was.
        auto message = juce::translate (result.alertMessage);
        if (result.fileName.isNotEmpty())
            message << "\n" << result.fileName;
        showWarning (result.alertTitle, message);
    };
    presetImport->showProgress = [self] (int current, int total)
    {
        if (self != nullptr)
            self->reportTransferProgress (current, total);
    };
    auto& clock = device.getManager().getScheduler();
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
            engine.setDeviceScreenLocked (0, true);
        });

    exportThread.onFinished = [self] (const juce::StringArray& failed)
    {
        if (self == nullptr)
            return;
        self->exportFailures = failed;
        self->screen.postCommand (MSG_EXPORT_FINISHED);
    };
    exportThread.onProgress = [self] (int index, int count)
    {
        if (self != nullptr)
            self->reportTransferProgress (index + 1, count);
    };

    // A patch with edits is not left before the user said whether to save it.
    device.getLink().requests.beforeLeaving = [self] (std::function<void()> leave)
    {
        if (self != nullptr)
            self->askToSaveEditedPatch (std::move (leave));
        else
            leave();
    };

    // After the screen's children: the unit's and the views' events reach them first.
    engine.addListener (&events);
    viewEvents.addListener (&events);
}

EditorController::~EditorController()
{
    // Windows draw with the looks held here: they go first.
    closeOpenWindows();
    device.getLink().requests.beforeLeaving = nullptr;
    lockScreenTimer = nullptr;
    unlockTimer = nullptr;
    presetImport = nullptr;
    engine.removeListener (&events);
    viewEvents.removeListener (&events);
    exportThread.stopThread (10000);
}

bool EditorController::unitConnected() const { return device.hasRoad() && device.getRoad().isConnected(); }

//==============================================================================
void EditorController::handleCommandMessage (int id)
{
    switch (id)
    {
    case MSG_IMPORT_PRESET_FILES:
    {
        juce::WeakReference<EditorController> self (this);
        dialogs.chooseFilesToOpen (
            storedLocationOrDocuments ("ImportFilePath"), "*.prst",
            [self] (const juce::Array<juce::File>& files)
            {
                if (self == nullptr || files.isEmpty())
                    return;
                writeAppSetting ("ImportFilePath", files.getFirst().getParentDirectory().getFullPathName());
                auto* window = new ImportPresetWindow (TRANS ("Import Patch"), windowBackground, files,
                                                       self->screen.selectedPatches(), self->presets, self->dialogs,
                                                       *self->presetImport,
                                                       [self]
                                                       {
                                                           if (self != nullptr)
                                                               self->closeOpenWindows();
                                                       });
                self->addOpenWindow (window);
                // The content covers the whole window: no title bar.
                self->showWindow (window, 420, 419, 0);
            });
        break;
    }
    case MSG_EXPORT_PRESET_FILES:
    {
        juce::WeakReference<EditorController> self (this);
        dialogs.chooseFolder (storedLocationOrDocuments ("ExportFilePath"),
                              [self] (const juce::File& folder)
                              {
                                  if (self == nullptr || folder == juce::File())
                                      return;
                                  if (folder.getFullPathName().isEmpty() || !folder.exists())
                                  {
                                      self->closeOpenWindows();
                                      self->showWarning ("WARNING", "Wrong file path. Please try again.");
                                      return;
                                  }
                                  self->exportFolder = folder.getFullPathName();
                                  writeAppSetting ("ExportFilePath", self->exportFolder);
                                  // Patches are imported back from where they were
                                  // last exported or imported: the import starts there.
                                  writeAppSetting ("ImportFilePath", self->exportFolder);
                                  juce::MessageManager::callAsync (
                                      [self]
                                      {
                                          if (self != nullptr)
                                              self->exportPresetFile();
                                      });
                              });
        break;
    }
    case MSG_SHOW_RENAME_PRESET:
        renamePreset (nullptr);
        break;
    case MSG_SHOW_IMPORT_PRESET:
        importPresetChoose (nullptr);
        break;
    case MSG_SHOW_EXPORT_PRESET:
        exportPresetChoose (nullptr, true);
        break;
    case MSG_PASTE_PRESET:
    {
        const auto& clipboard = screen.patchClipboard();
        edits.copyPatch (clipboard.copySource(), clipboard.pasteTarget());
        break;
    }
    case MSG_EXPORT_FINISHED:
        engine.broadcast<&MIDIListener::transferFinished>();
        if (exportFailures.isEmpty())
            showWarning ("Export Patch", "Export success!");
        else
            showWarning ("Export Patch", PresetExportFileThread::describeFailures (exportFailures));
        engine.send (UnitEventCommands::queryCurrentPatch());
        break;
    case MSG_SYNC_EFFECT_BROWSER:
        screen.syncEffectBrowser();
        break;
    case MSG_ENTER_UPDATE_MODE:
        closeOpenWindows();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        commands.enterUpdateMode();
        break;
    default:
        break;
    }
}

void EditorController::showWarning (const juce::String& title, const juce::String& message)
{
    dialogs.showAlert (title, message, {{"OK", 1}}, alertWindowLook, nullptr);
}

void EditorController::volumeChanged (int volume) { edits.setVolume (volume); }

void EditorController::requestSettings() { commands.requestGlobalSettings(); }

//==============================================================================
void EditorController::previousPreset (juce::Component*)
{
    if (presets.getCurrentPatch() != 0)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() - 1));
}

void EditorController::nextPreset (juce::Component*)
{
    if (presets.getCurrentPatch() < PresetManager::numPatches - 1)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() + 1));
}

void EditorController::openControlSettings (juce::Component*)
{
    engine.broadcast<&MIDIListener::presetEdited> (true);
    // Once read, the page opens over a held screen, after the transfer's end.
    juce::WeakReference<EditorController> self (this);
    device.getLink().jobs.patchSettings().start (
        [self, &engine = engine]
        {
            if (self != nullptr)
                self->endTransferWindow();
            engine.raise<&MIDIListener::presetEdited> (false);
            engine.setDeviceScreenLocked (0, true);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openControlSettingsWindow();
                });
        },
        transferProgressOf (self));
    edits.requestPatchSettings();
}

void EditorController::savePreset (juce::Component*)
{
    // Once read, the save dialog opens over a held screen, after the
    // transfer's end.
    juce::WeakReference<EditorController> self (this);
    device.getLink().jobs.patchSettings().start (
        [self, &engine = engine]
        {
            if (self != nullptr)
                self->endTransferWindow();
            engine.setDeviceScreenLocked (0, true);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openNameWindow (TRANS ("Save Patch"));
                });
        },
        transferProgressOf (self));
    edits.requestPatchSettings();
}

void EditorController::renamePreset (juce::Component*) { openNameWindow (TRANS ("Edit Patch Name")); }

void EditorController::saveEffectChainTemplate (juce::Component*) { openTemplateWindow(); }

void EditorController::importPresetChoose (juce::Component*)
{
    juce::WeakReference<EditorController> self (this);
    dialogs.askQuestion ("Import Patch", "Please select patch file (with a \".prst\" suffix).", "OK", alertWindowLook,
                         [self] (int result)
                         {
                             if (result == 1 && self != nullptr)
                                 self->screen.postCommand (MSG_IMPORT_PRESET_FILES);
                         });
}

void EditorController::exportPresetChoose (juce::Component*, bool resetFolder)
{
    if (resetFolder)
        exportFolder.clear();
    if (exportFolder.isNotEmpty())
    {
        exportPresetFile();
        return;
    }
    juce::WeakReference<EditorController> self (this);
    dialogs.askQuestion ("Export Patch",
                         "All exported patches will be stored as a \".prst\" file. Click \"OK\" to enter select an "
                         "export directory.\n Note: Make sure to save all changes before exporting. Unsaved changes "
                         "will be cleared. ",
                         "OK", alertWindowLook,
                         [self] (int result)
                         {
                             if (result == 1 && self != nullptr)
                                 self->screen.postCommand (MSG_EXPORT_PRESET_FILES);
                         });
}

//==============================================================================
void EditorController::globalSettingsLoaded() { openSettingsWindow(); }

void EditorController::presetSaved (short index)
{
    presets.setCurrentPatch (index);
    if (PresetManager::isValidPatch (index))
        presets.saveEditBufferAs (index);
}

void EditorController::currentPresetUpdated()
{
    screen.showPatchVolume (edits.currentVolume());
    screen.syncEffectBrowser();
    for (int node = 0; node < 4; ++node)
        engine.broadcast<&MIDIListener::chainNodeValueChanged> (node, (short)0);
    if (const int position = screen.selectedChainPosition(); position >= 0)
        commands.requestDspUsage (position);

    if (presetImport != nullptr)
    {
        for (auto patch : presetImport->importedPatches)
            importedPatches.addIfNotAlreadyThere (patch);
        presetImport->importedPatches.clear();
    }
    if (importedPatches.isEmpty())
    {
        // Released a moment later, on the link's clock: the message thread
        // does not wait.
        unlockTimer->startTimer (unlockDelayMs);
        return;
    }
    commands.readBackNames (importedPatches);
    importedPatches.clear();
}

void EditorController::clearImportedPatches()
{
    importedPatches.clear();
    if (presetImport != nullptr)
        presetImport->importedPatches.clear();
}

void EditorController::presetWillChange()
{
    // The host's own switches asked before they left the patch; this is the
    // unit's (it has already switched).
    askToSaveEditedPatch ({});
}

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
                           if (self != nullptr && answer == 1)
                               self->openNameWindow (TRANS ("Save Patch"), leave);
                           else if (leave)
                               leave();
                       });
}

void EditorController::lockScreenListener()
{
    juce::WeakReference<EditorController> self (this);
    engine.post (
        [self]
        {
            if (self != nullptr)
                self->lockScreenJob();
        });
}

void EditorController::lockScreenJob()
{
    if (!screen.isOnScreen())
        return;
    closeOpenWindows();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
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
    if (finished)
    {
        closeOpenWindows();
        return;
    }
    if (!screen.isOnScreen())
        return;
    engine.broadcast<&MIDIListener::presetEdited> (false);
    presets.setFactoryResetOccurred (true);
    presets.setCurrentPatchEdited (false);
    closeOpenWindows();
    openResetFactoryWindow();
}

void EditorController::reloadDeviceData() { commands.reloadDeviceData(); }

void EditorController::irRenameRequested (int action, short slot, juce::String name)
{
    if (action == 3)
    {
        // The browser's import button.
        onImportIRClicked();
        return;
    }
    // Only the user slots have names of their own.
    if (!ZDIRManager::isUserSlot (slot))
        return;
    if (action == 2)
    {
        juce::WeakReference<EditorController> self (this);
        dialogs.showAlert ("Delete", "Are you sure to delete the selected IR file?", {{"Cancel", 0}, {"Continue", 1}},
                           alertWindowLook,
                           [self, slot] (int answer)
                           {
                               if (answer == 1 && self != nullptr)
                                   self->device.getLink().irNames.remove (slot);
                           });
    }
    else if (action == 1)
    {
        openIRRenameWindow (slot, name);
    }
}

void EditorController::renameAndSaveIR (juce::String name, int slot)
{
    device.getLink().irNames.rename (slot, name);
    closeOpenWindowsLater();
}

void EditorController::presetFilesDropped (int firstRow, juce::Array<juce::File> files)
{
    if (presetImport == nullptr || files.isEmpty())
        return;
    // A drop outside the patch rows imports nothing; the targets run on past
    // the last patch to the first.
    if (!PresetManager::isValidPatch (firstRow))
        return;
    juce::Array<short> targets;
    for (int i = 0; i < files.size(); ++i)
        targets.add ((short)((firstRow + i) % PresetManager::numPatches));
    presetImport->startImport (targets, files);
}

void EditorController::check_ImportPresetIRState (std::function<void (bool)> goOn)
{
    if (presetImport == nullptr || !presetImport->batchNeedsIRQuestion())
        return goOn (true);
    device.getLink().jobs.import().setWarnThirdPartyIR (false);
    juce::WeakReference<EditorController> self (this);
    dialogs.showAlert (
        "Import Patch",
        juce::translate (
            "The patches you selected contain 3rd party IR files, which won't be imported with the patches.") +
            "\n" +
            juce::translate (
                "You need to import the IR files manually after importing patches, or the unit may be muted."),
        {{"Cancel", 0}, {"Continue", 1}}, alertWindowLook,
        [self, goOn = std::move (goOn)] (int answer)
        {
            if (self == nullptr)
                return;
            if (answer != 1)
            {
                self->closeOpenWindows();
                juce::PopupMenu::dismissAllActiveMenus();
                self->engine.broadcast<&MIDIListener::transferFinished>();
            }
            goOn (answer == 1);
        });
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
void EditorController::exportPresetFile()
{
    if (exportFolder.isEmpty())
        return;
    const auto selected = screen.selectedPatches();
    if (selected.isEmpty())
        return;
    juce::Array<short> unloaded;
    for (auto p : selected)
        if (auto* patch = presets.findPatch (p); patch != nullptr && !patch->isDataLoaded())
            unloaded.add ((short)p);
    if (!unloaded.isEmpty())
    {
        check_ExportPresetDataState (unloaded);
        return;
    }
    juce::WeakReference<EditorController> self (this);
    checkExportSelection (selected,
                          [self, selected]
                          {
                              if (self != nullptr)
                                  self->askOverwrites (std::make_shared<ExportPlan> (selected), 0);
                          });
}

void EditorController::askOverwrites (std::shared_ptr<ExportPlan> plan, int from)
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
            juce::WeakReference<EditorController> self (this);
            dialogs.showToggledAlert (
                "Export Patch", juce::translate ("File already exists, replace or not?") + "\n" + base,
                {{"Skip", 0}, {"OK", 1}}, overwriteToggles(), alertWindowLook, selectFileButtonLook,
                [self, plan, i, file] (DialogService::ToggledAnswer answer)
                {
                    if (self == nullptr)
                        return;
                    const auto toggle = answer.toggle == 0   ? PatchExport::OverwriteRule::Toggle::allCovered
                                        : answer.toggle == 1 ? PatchExport::OverwriteRule::Toggle::allSkip
                                                             : PatchExport::OverwriteRule::Toggle::none;
                    if (plan->overwrite.answer (answer.result, toggle))
                        plan->add (file, plan->selected[i]);
                    self->askOverwrites (plan, i + 1);
                });
            return;
        }
        if (step != PatchExport::OverwriteRule::Step::skip)
            plan->add (file, p);
    }
    startExportWriter (*plan);
}

void EditorController::startExportWriter (const ExportPlan& plan)
{
    if (plan.paths.isEmpty())
        return;

    // The export's done marker: the current patch, read again once the files
    // are written, stays marked unloaded.
    device.getLink().requests.markNextDownloadQuiet();
    engine.broadcast<&MIDIListener::progressTextChanged> (2, TRANS ("Exporting..."));
    // The writer never stops half way: an earlier export ends first.
    exportThread.stopThread (-1);
    exportThread.setExport (plan.paths, plan.numbers, presets, exportFolder);
    exportThread.startThread();
}

const juce::StringArray& EditorController::overwriteToggles()
{
    static const juce::StringArray texts{"All Covered (Follow up with the same operation)",
                                         "All Skip (Follow up with the same operation)"};
    return texts;
}

void EditorController::check_ExportPresetDataState (const juce::Array<short>& unloaded)
{
    juce::WeakReference<EditorController> self (this);
    dialogs.askQuestion ("Export Patch",
                         "Currently, you need to get the patch information first, which may take some time.", "OK",
                         alertWindowLook,
                         [self, unloaded] (int result)
                         {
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
                                     self->endTransferWindow();
                                     self->exportPresetChoose (nullptr, false);
                                 },
                                 transferProgressOf (self));
                         });
}

void EditorController::checkExportSelection (const juce::Array<int>& selected, std::function<void()> goOn, int from,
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
        if (askIR && PatchRecordStream::holdsUserIR (patch))
        {
            juce::WeakReference<EditorController> self (this);
            dialogs.showAlert ("Export Patch",
                               "The patches you selected contain 3rd party IR files, which won't be exported.",
                               {{"Cancel", 0}, {"Continue", 1}}, alertWindowLook,
                               [self, selected, goOn = std::move (goOn), i] (int answer)
                               {
                                   if (self == nullptr)
                                       return;
                                   if (answer != 1)
                                       self->engine.clearPendingTransfers();
                                   else
                                       self->checkExportSelection (selected, goOn, i + 1, false);
                               });
            return;
        }
    }
    goOn();
}

//==============================================================================
void EditorController::addOpenWindow (juce::Component* window) { openWindows.add (window); }

int EditorController::getNumOpenWindows() const
{
    int n = 0;
    for (const auto& w : openWindows)
        n += w != nullptr ? 1 : 0;
    return n;
}

void EditorController::closeOpenWindows()
{
    if (openWindows.isEmpty())
        return;
    const auto windows = openWindows;
    openWindows.clear();
    for (const auto& window : windows)
        if (auto* w = window.getComponent())
            delete w;
    juce::PopupMenu::dismissAllActiveMenus();
}

void EditorController::closeOpenWindowsLater()
{
    // The caller is a window's own button handler: the window goes once the
    // handler has returned.
    juce::WeakReference<EditorController> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->closeOpenWindows();
        });
}

void EditorController::showWindow (juce::DocumentWindow* window, int designWidth, int designHeight, int titleBarHeight,
                                   bool runLoop)
{
    if (!openWindows.contains (window))
        addOpenWindow (window);
    window->setLookAndFeel (&documentWindowLook);
    UncoveredArea::watch (*window);
    const int width = scaled (designWidth), height = scaled (designHeight);
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getPrimaryDisplay();
    if (width == 0 || height == 0 || display == nullptr)
    {
        window->setBounds (0, 0, width, height);
    }
    else
    {
        const auto area = display->userArea;
        window->setBounds ((int)(area.getX() + (area.getWidth() - width) * 0.5),
                           (int)(area.getY() + (area.getHeight() - height) * 0.5), width, height);
    }
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (false);
    window->setTitleBarHeight (scaled (titleBarHeight));

    if (windowRun == WindowRun::modalState || !runLoop)
    {
        window->enterModalState (true);
        return;
    }
#if JUCE_MODAL_LOOPS_PERMITTED
    window->runModalLoop();
#else
    window->enterModalState (true);
#endif
}

void EditorController::openSettingsWindow()
{
    auto* window =
        new SettingsWindow (TRANS (" Settings"), windowBackground, juce::DocumentWindow::closeButton, settingServices,
                            [self = juce::WeakReference<EditorController> (this)] (const juce::String& path)
                            {
                                if (self != nullptr)
                                    self->requestFirmwareUpdate (path);
                            });
    showWindow (window, 770, 541);
}

void EditorController::requestFirmwareUpdate (const juce::String& firmwarePath)
{
    if (firmwareUpdateStart)
        firmwareUpdateStart (juce::File (firmwarePath),
                             [self = juce::WeakReference<EditorController> (this)]
                             {
                                 if (self != nullptr)
                                     self->screen.postCommand (MSG_ENTER_UPDATE_MODE);
                             });
}

void EditorController::openNameWindow (const juce::String& title, std::function<void()> whenClosed)
{
    auto* window =
        new InputNameWindow (title, windowBackground, true, device, &alertWindowLook, &popupMenuLook, dialogs);
    window->inputName.closeCallback = [this, whenClosed]
    {
        closeOpenWindowsLater();
        if (whenClosed)
            whenClosed();
    };
    showWindow (window, 420, 180);
}

void EditorController::openTemplateWindow()
{
    auto* window =
        new SaveEffectSloatWindow (TRANS ("Save Effect Chain Template"), windowBackground, true, device, dialogs);
    window->saveEffectSloat.closeCallback = [this] { closeOpenWindowsLater(); };
    showWindow (window, 420, 180);
}

void EditorController::openControlSettingsWindow()
{
    const CtrlExpServices services{engine, device.getPresets(), device.getIRs(), *DataManager::getInstance()};
    showWindow (new CtrlAndEXPsWindow (services), 830, 500);
}

void EditorController::openLockScreen() { showWindow (new BasicWindow (viewEvents), 740, 302); }

void EditorController::openResetFactoryWindow() { showWindow (new ResetFactoryWindow(), 740, 302); }

void EditorController::openIRRenameWindow (int slot, const juce::String& name)
{
    auto* window = new IRRenameWindow ("IR " + TRANS ("Rename"), windowBackground, name, slot);
    window->irRename.addListener (&events);
    window->setTitleBarTextCentred (false);
    showWindow (window, 430, 150);
}

//==============================================================================
void EditorController::onImportIRClicked()
{
    juce::WeakReference<EditorController> self (this);
    dialogs.chooseFilesToOpen (storedLocationOrDocuments (AppConstants::IRFilePath), "*.wav",
                               [self] (const juce::Array<juce::File>& files)
                               {
                                   if (self != nullptr)
                                       self->irFilesChosen (files);
                               });
}

void EditorController::irFilesChosen (const juce::Array<juce::File>& files)
{
    if (files.isEmpty())
        return;
    // A file's name becomes the IR's name on the unit.
    constexpr auto kind = NameRules::Kind::irName;
    for (const auto& file : files)
        if (NameRules::firstUnsupported (kind, file.getFileName()) >= 0)
        {
            dialogs.showWarning ("WARNING", NameRules::rule (kind).unsupported, alertWindowLook);
            return;
        }
    writeAppSetting (AppConstants::IRFilePath, files[0].getParentDirectory().getFullPathName());
    engine.setDeviceScreenLocked (1, false);

    juce::WeakReference<EditorController> self (this);
    IRPreviewWindow::Calls calls{closeIRWindowsCall(), [self] (juce::Array<juce::File> chosen)
                                 {
                                     if (self != nullptr)
                                         self->openLoadIRWindow (chosen);
                                 }};
    auto* window = new IRPreviewWindow (TRANS ("Import IR Files"), windowBackground, files,
                                        makePreviewOutput ? makePreviewOutput() : nullptr, dialogs, std::move (calls));
    juce::Component::SafePointer<IRPreviewWindow> safe (window);
    window->preview.closeRequested = [safe]
    {
        if (safe != nullptr)
            safe->onClose();
    };
    window->preview.filesChosen = [safe] (juce::Array<juce::File> chosen)
    {
        if (safe != nullptr)
            safe->onImportFilesChosen (chosen);
    };
    window->setTitleBarTextCentred (true);
    window->setVisible (true);
    showWindow (window, 500, 330, 40, false);
}

void EditorController::openLoadIRWindow (juce::Array<juce::File> files)
{
    auto& link = device.getLink();
    auto& road = device.getRoad();
    SelectIRFileServices services{
        device.getIRs(), link.jobs.irUpload(), link.bulk,
        [&road, self = juce::WeakReference<EditorController> (this)] (const juce::String& name, bool pairSent)
        {
            road.irFileUnusable (pairSent);
            if (self != nullptr)
                self->warnIRFileUnsupported (name);
        },
        dialogs};
    juce::WeakReference<EditorController> self (this);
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
    auto* window = new LoadIRWindow (TRANS (" Load IR"), windowBackground, juce::DocumentWindow::closeButton, files,
                                     std::move (services), std::move (calls));
    window->setVisible (true);
    showWindow (window, 420, 419);
}

void EditorController::warnIRFileUnsupported (const juce::String& fileName)
{
    // Once the IR windows have gone.
    const auto message =
        juce::translate ("This IR file cannot be used. Choose a WAV file that holds audio. ") + "\n" + fileName;
    juce::WeakReference<EditorController> self (this);
    juce::MessageManager::callAsync (
        [self, message]
        {
            if (self != nullptr)
                self->dialogs.showWarning ("WARNING", message, self->alertWindowLook);
        });
}

void EditorController::startIRUpload (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> files)
{
    auto& jobs = device.getLink().jobs;
    // A second press while the job runs starts nothing.
    if (jobs.uploadBatchActive())
        return;
    juce::WeakReference<EditorController> self (this);
    auto& readOut = device.getLink().readOut;
    jobs.irUpload().start (
        slots, files,
        [self]
        {
            if (self == nullptr)
                return;
            self->device.getLink().jobs.irUpload().advance();
            if (auto* running = self->runningSlotDialog.getComponent())
                running->loadIRFile.sendIRFileToDevice();
            else
                self->device.getRoad().irUploadCancelled (true);
        },
        // The last pair is in: the names are read back, which frees the
        // unit's screen, and the IR windows close.
        [self, &readOut]
        {
            if (self != nullptr)
                self->endTransferWindow();
            readOut.startIRNamesOnly();
            if (self != nullptr)
                self->closeOpenWindows();
        },
        transferProgressOf (self));
    jobs.beginUploadBatch();
    runningSlotDialog = &dialog;
    // A file the sender cannot use closes the IR windows at once.
    juce::Component::SafePointer<SelectIRFile> target (&dialog);
    juce::MessageManager::callAsync (
        [target]
        {
            if (target != nullptr)
                target->loadIRFile.sendIRFileToDevice();
        });
}

void EditorController::reportTransferProgress (int current, int total)
{
    if (transferWindow.showProgress)
        transferWindow.showProgress (current, total);
}

void EditorController::endTransferWindow()
{
    if (transferWindow.close)
        transferWindow.close();
}

JobProgress EditorController::transferProgressOf (juce::WeakReference<EditorController> self)
{
    return [self] (int current, int total)
    {
        if (self != nullptr)
            self->reportTransferProgress (current, total);
    };
}

bool EditorController::endSlotDialogJob()
{
    const bool hadDialog = runningSlotDialog != nullptr;
    runningSlotDialog = nullptr;
    auto& jobs = device.getLink().jobs;
    if (!hadDialog || !jobs.uploadBatchActive() || jobs.irUpload().files().isEmpty())
        return false;
    const bool pairSent = jobs.irUpload().nextIndex() > 0;
    device.getRoad().irUploadCancelled (pairSent);
    return pairSent;
}

void EditorController::slotDialogClosing (SelectIRFile& dialog)
{
    if (runningSlotDialog.getComponent() == &dialog)
        endSlotDialogJob();
}

void EditorController::closeIRWindows()
{
    const bool namesReadBack = endSlotDialogJob();
    closeOpenWindowsLater();
    if (!namesReadBack)
        engine.setDeviceScreenLocked (0, true);
}

std::function<bool()> EditorController::closeIRWindowsCall()
{
    return [self = juce::WeakReference<EditorController> (this)]
    {
        if (self == nullptr)
            return false;
        self->closeIRWindows();
        return true;
    };
}
