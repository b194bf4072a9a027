#include "app/MainView.h"

#include "effects/model/DescriptionModel.h"

#include "app/EditorWindows.h"
#include "constants/AppConstants.h"
#include "constants/AppSettings.h"
#include "constants/ConstVar.h"
#include "device/transfers/PatchRecordStream.h"
#include "effects/model/DataManager.h"
#include "effects/model/DescriptionModel.h"
#include "patches/ImportPresetWindow.h"
#include "patches/model/NameRules.h"
#include "patches/model/PatchExport.h"
#include "widgets/PictureLoader.h"

namespace
{
const juce::Colour windowBackground (EditorWindows::windowBackground);

// A folder setting, or the documents (else home) folder when it is empty or gone.
juce::File folderSetting (const juce::String& key)
{
    const juce::File folder (readAppSetting (key));
    if (readAppSetting (key).isEmpty() || !folder.exists())
        return documentsOrHomeFolder();
    return folder;
}
} // namespace

MainView::MainView (DeviceContext& context, DialogService& d, SettingServices s)
    : device (context), engine (context.getEngine()), presets (context.getPresets()),
      edits (engine, presets, context.getGlobals(), context.getLink().requests), commands (engine, context.getLink()),
      dialogs (d), settingServices (s)
{
    documentWindowLook.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff433a2d));

    settingsButton = std::make_unique<juce::ImageButton>();
    settingsButton->setName ("set");
    addAndMakeVisible (*settingsButton);
    setButtonImages (*settingsButton, TRANS ("Manu"));
    settingsButton->addListener (this);

    presetPanel = std::make_unique<ZDPresetView> (this, device, dialogs, viewEvents);
    presetPanel->setBounds (10, 78, 200, 500);
    addAndMakeVisible (*presetPanel);

    operationBar = std::make_unique<ZDPresetOperationView> (device, &popupMenuLook, dialogs);
    operationBar->addListener (this);
    addAndMakeVisible (*operationBar);

    chainEditor = std::make_unique<ZDEffectChainView> (device, dialogs, *DataManager::getInstance());
    juce::Component::SafePointer<MainView> owner (this);
    chainEditor->onSyncEffectBrowser = [owner]
    {
        if (owner != nullptr)
            owner->postCommandMessage (MSG_SYNC_EFFECT_BROWSER);
    };
    // The node editor covers the whole editor screen.
    chainEditor->onNodeDoubleClicked = [owner] (ZDEffectChainViewImageButton* b)
    {
        if (owner != nullptr && owner->chainEditor != nullptr)
            owner->chainEditor->showNodeAdjustWindow (b, *owner);
    };
    addAndMakeVisible (*chainEditor);

    effectBrowser = std::make_unique<ZDEffectClassifyView> (device, *DataManager::getInstance(),
                                                            DescriptionModel::getInstance(), viewEvents);
    addAndMakeVisible (*effectBrowser);
    juce::Component::SafePointer<MainView> self (this);
    effectBrowser->onImportIR = [self]
    {
        if (self != nullptr)
            self->onImportIRClicked();
    };

    // The chain view listens after the browser, so it applies a choice first.
    effectBrowser->addChoiceListener (chainEditor.get());
    for (auto* cell : chainEditor->cells)
        cell->addListener (effectBrowser.get());

    volumeSlider = std::make_unique<ZDBaseSlider>();
    addAndMakeVisible (*volumeSlider);
    volumeSlider->setRange (0.0, 100.0, 1.0);
    volumeSlider->addListener (this);
    volumeSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    volumeLook.trackImage = loadPicture ("Background/volume_background.png");
    volumeLook.transparentTextBox = false;
    volumeSlider->setLookAndFeel (&volumeLook);
    volumeSlider->setValue (50.0, juce::dontSendNotification);

    presetImport = std::make_unique<PresetImport> (engine, device.getLink());
    presetImport->checkImportPresetIRState = [this] { return check_ImportPresetIRState(); };
    presetImport->fileRefused = [this] (const PresetImport::FileResult& result)
    {
        closeOpenWindows();
        showWarning (result.alertTitle, result.alertMessage);
    };
    auto& clock = device.getManager().getScheduler();
    lockScreenTimer = clock.createTimer (
        [this]
        {
            lockScreenTimer->stopTimer();
            // The unit may have gone, or the screen been left, meanwhile.
            if (isShowing() && unitConnected())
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
        self->postCommandMessage (MSG_EXPORT_FINISHED);
    };
    exportThread.onProgress = [&engine = engine] (int index, int count)
    { engine.broadcast<&MIDIListener::transferProgress> ((short)(index + 1), (short)count); };

    engine.addListener (this);
    viewEvents.addListener (this);
}

MainView::~MainView()
{
    // Windows draw with the looks held here: they go first.
    closeOpenWindows();
    settingsButton = nullptr;
    volumeSlider = nullptr;
    presetPanel = nullptr;
    operationBar = nullptr;
    chainEditor = nullptr;
    effectBrowser = nullptr;
    lockScreenTimer = nullptr;
    unlockTimer = nullptr;
    presetImport = nullptr;
    engine.removeListener (this);
    viewEvents.removeListener (this);
    exportThread.stopThread (10000);
}

bool MainView::unitConnected() const { return device.hasRoad() && device.getRoad().isConnected(); }

//==============================================================================
void MainView::layOut()
{
    const auto l = MainViewLayout::forSize (getWidth(), getHeight());
    settingsButton->setBounds (l.settingsButton);
    operationBar->setBounds (l.operationBar);
    presetPanel->setBounds (l.presetPanel);
    chainEditor->setBounds (l.chainEditor);
    effectBrowser->setBounds (l.effectBrowser);
    volumeSlider->setBounds (l.volumeSlider);
    volumeSlider->setTextBoxStyle (juce::Slider::TextBoxRight, false, l.volumeTextBoxWidth, l.volumeTextBoxHeight);
}

void MainView::paint (juce::Graphics& g)
{
    const auto l = MainViewLayout::forSize (getWidth(), getHeight());
    g.drawImage (loadPicture ("Background/background.png"), l.background.toFloat(),
                 juce::RectanglePlacement::stretchToFit);
    g.setFont (juce::Font (scaledf (12)));
    g.setColour (juce::Colour (0xfff4f4f4));
    g.drawFittedText (TRANS ("Patch Volume"), l.volumeCaption, juce::Justification::centred, 1);
}

void MainView::resized()
{
    layOut();
    dragConstrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void MainView::mouseDown (const juce::MouseEvent& e) { dragger.startDraggingComponent (this, e); }

void MainView::mouseDrag (const juce::MouseEvent& e) { dragger.dragComponent (this, e, &dragConstrainer); }

//==============================================================================
void MainView::handleCommandMessage (int id)
{
    switch (id)
    {
    case MSG_IMPORT_PRESET_FILES:
    {
        juce::Component::SafePointer<MainView> self (this);
        dialogs.chooseFilesToOpen (
            folderSetting ("ImportFilePath"), "*.prst",
            [self] (const juce::Array<juce::File>& files)
            {
                if (self == nullptr || files.isEmpty())
                    return;
                writeAppSetting ("ImportFilePath", files.getFirst().getParentDirectory().getFullPathName());
                auto* window = new ImportPresetWindow (TRANS ("Import Patch"), windowBackground, files,
                                                       self->presetPanel->presetTree->getSelectedPresetRows(),
                                                       self->presets, self->dialogs, *self->presetImport,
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
        juce::Component::SafePointer<MainView> self (this);
        dialogs.chooseFolder (folderSetting ("ExportFilePath"),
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
        const auto& clipboard = presetPanel->presetTree->getClipboard();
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
        effectBrowser->syncToSelectedSlot();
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

void MainView::showWarning (const juce::String& title, const juce::String& message)
{
    dialogs.showAlert (title, message, {{"OK", 1}}, alertWindowLook);
}

void MainView::sliderValueChanged (juce::Slider* slider)
{
    if (slider != volumeSlider.get())
        return;
    edits.setVolume ((int)slider->getValue());
}

void MainView::buttonClicked (juce::Button* button)
{
    if (button->getName() != "set")
        return;
    commands.requestGlobalSettings();
}

//==============================================================================
void MainView::previousPreset (juce::Component*)
{
    if (presets.getCurrentPatch() != 0)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() - 1));
}

void MainView::nextPreset (juce::Component*)
{
    if (presets.getCurrentPatch() < PresetManager::numPatches - 1)
        viewEvents.broadcast<&ViewListener::presetSelectRequested> ((short)(presets.getCurrentPatch() + 1));
}

void MainView::openControlSettings (juce::Component*)
{
    engine.broadcast<&MIDIListener::presetEdited> (true);
    // Once read, the page opens over a held screen, after the transfer's end.
    device.getLink().jobs.patchSettings().start (
        [self = juce::Component::SafePointer<MainView> (this), &engine = engine]
        {
            engine.raise<&MIDIListener::presetEdited> (false);
            engine.setDeviceScreenLocked (0, true);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openControlSettingsWindow();
                });
        });
    edits.requestPatchSettings();
}

void MainView::savePreset (juce::Component*)
{
    // Once read, the save dialog opens over a held screen, after the
    // transfer's end.
    device.getLink().jobs.patchSettings().start (
        [self = juce::Component::SafePointer<MainView> (this), &engine = engine]
        {
            engine.setDeviceScreenLocked (0, true);
            juce::MessageManager::callAsync (
                [self]
                {
                    if (self != nullptr)
                        self->openNameWindow (TRANS ("Save Patch"));
                });
        });
    edits.requestPatchSettings();
}

void MainView::renamePreset (juce::Component*) { openNameWindow (TRANS ("Edit Patch Name")); }

void MainView::saveEffectChainTemplate (juce::Component*) { openTemplateWindow(); }

void MainView::importPresetChoose (juce::Component*)
{
    juce::Component::SafePointer<MainView> self (this);
    dialogs.askQuestion ("Import Patch", "Please select patch file (with a \".prst\" suffix).", "OK", alertWindowLook,
                         [self] (int result)
                         {
                             if (result == 1 && self != nullptr)
                                 self->postCommandMessage (MSG_IMPORT_PRESET_FILES);
                         });
}

void MainView::exportPresetChoose (juce::Component*, bool resetFolder)
{
    if (resetFolder)
        exportFolder.clear();
    if (exportFolder.isNotEmpty())
    {
        exportPresetFile();
        return;
    }
    juce::Component::SafePointer<MainView> self (this);
    dialogs.askQuestion ("Export Patch",
                         "All exported patches will be stored as a \".prst\" file. Click \"OK\" to enter select an "
                         "export directory.\n Note: Make sure to save all changes before exporting. Unsaved changes "
                         "will be cleared. ",
                         "OK", alertWindowLook,
                         [self] (int result)
                         {
                             if (result == 1 && self != nullptr)
                                 self->postCommandMessage (MSG_EXPORT_PRESET_FILES);
                         });
}

//==============================================================================
void MainView::globalSettingsLoaded() { openSettingsWindow(); }

void MainView::presetSaved (short index)
{
    presets.setCurrentPatch (index);
    if (PresetManager::isValidPatch (index))
        presets.saveEditBufferAs (index);
}

void MainView::currentPresetUpdated()
{
    volumeSlider->setValue (edits.currentVolume(), juce::dontSendNotification);
    effectBrowser->syncToSelectedSlot();
    for (int node = 0; node < 4; ++node)
        engine.broadcast<&MIDIListener::chainNodeValueChanged> (node, (short)0);
    if (auto* cell = chainEditor->selectedCell())
        commands.requestDspUsage (cell->position);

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

void MainView::clearImportedPatches()
{
    importedPatches.clear();
    if (presetImport != nullptr)
        presetImport->importedPatches.clear();
}

void MainView::presetWillChange()
{
    if (!presets.isCurrentPatchEdited())
        return;
    const int answer = dialogs.showAlert ("Save", "Previous patch has been changed, do you want to save the patch?",
                                          {{"Don't Save", 0}, {"Save", 1}}, alertWindowLook);
    if (answer == 1)
        openNameWindow (TRANS ("Save Patch"));
    presets.setCurrentPatchEdited (false);
}

void MainView::lockScreenListener()
{
    juce::Component::SafePointer<MainView> self (this);
    engine.post (
        [self]
        {
            if (self != nullptr)
                self->lockScreenJob();
        });
}

void MainView::lockScreenJob()
{
    if (!isVisible())
        return;
    closeOpenWindows();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    lockScreenTimer->startTimer (lockScreenDelayMs);
}

void MainView::resetFactoryListener (bool finished)
{
    juce::Component::SafePointer<MainView> self (this);
    engine.post (
        [self, finished]
        {
            if (self != nullptr)
                self->resetFactoryJob (finished);
        });
}

void MainView::resetFactoryJob (bool finished)
{
    if (finished)
    {
        closeOpenWindows();
        return;
    }
    if (!isVisible())
        return;
    engine.broadcast<&MIDIListener::presetEdited> (false);
    presets.setFactoryResetOccurred (true);
    presets.setCurrentPatchEdited (false);
    closeOpenWindows();
    openResetFactoryWindow();
}

void MainView::reloadDeviceData() { commands.reloadDeviceData(); }

void MainView::irRenameRequested (int action, short slot, juce::String name)
{
    if (action == 3)
    {
        if (effectBrowser->onImportIR)
            effectBrowser->onImportIR();
        return;
    }
    // Only the user slots have names of their own.
    if (!ZDIRManager::isUserSlot (slot))
        return;
    if (action == 2)
    {
        const int answer = dialogs.showAlert ("Delete", "Are you sure to delete the selected IR file?",
                                              {{"Cancel", 0}, {"Continue", 1}}, alertWindowLook);
        if (answer == 1)
            device.getLink().irNames.remove (slot);
    }
    else if (action == 1)
    {
        openIRRenameWindow (slot, name);
    }
}

void MainView::renameAndSaveIR (juce::String name, int slot)
{
    device.getLink().irNames.rename (slot, name);
    closeOpenWindowsLater();
}

void MainView::presetFilesDropped (int firstRow, juce::Array<juce::File> files)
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

bool MainView::check_ImportPresetIRState()
{
    if (presetImport == nullptr || !presetImport->batchNeedsIRQuestion())
        return true;
    device.getLink().jobs.import().setWarnThirdPartyIR (false);
    const int answer = dialogs.showAlert (
        "Import Patch",
        juce::translate (
            "The patches you selected contain 3rd party IR files, which won't be imported with the patches.") +
            "\n" +
            juce::translate (
                "You need to import the IR files manually after importing patches, or the unit may be muted."),
        {{"Cancel", 0}, {"Continue", 1}}, alertWindowLook);
    if (answer != 1)
    {
        closeOpenWindows();
        juce::PopupMenu::dismissAllActiveMenus();
        engine.broadcast<&MIDIListener::transferFinished>();
    }
    return answer == 1;
}

void MainView::patchVolumeChanged() { volumeSlider->setValue (edits.currentVolume(), juce::dontSendNotification); }

void MainView::dspOverloadListener (bool overloaded)
{
    if (!overloaded)
    {
        // The unit takes its report back: only the overload alert closes.
        dialogs.dismissAlert (overloadAlertTag);
        return;
    }
    const int answer = dialogs.showAlert ("WARNING", "System overload. Please try to reorganize your effect chain.",
                                          {{"OK", 1}}, alertWindowLook, overloadAlertTag);
    if (answer == 1)
        commands.acknowledgeOverload();
}

//==============================================================================
void MainView::exportPresetFile()
{
    if (exportFolder.isEmpty())
        return;
    const auto selected = presetPanel->presetTree->getSelectedPresetRows();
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
    if (!checkExportSelection (selected))
        return;

    juce::StringArray paths;
    juce::Array<std::int16_t> numbers;
    PatchExport::OverwriteRule overwrite;
    for (auto p : selected)
    {
        const auto base = PatchExport::baseName (p, presets.getPatch (p));
        const auto file = PatchExport::targetFile (juce::File (exportFolder), base);
        // A folder at the path is no file to ask about: the writer reports it.
        auto step = overwrite.before (file.existsAsFile());
        if (step == PatchExport::OverwriteRule::Step::ask)
        {
            const auto answer = dialogs.showToggledAlert (
                "Export Patch", juce::translate ("File already exists, replace or not?") + "\n" + base,
                {{"Skip", 0}, {"OK", 1}}, overwriteToggles(), alertWindowLook, selectFileButtonLook);
            const auto toggle = answer.toggle == 0   ? PatchExport::OverwriteRule::Toggle::allCovered
                                : answer.toggle == 1 ? PatchExport::OverwriteRule::Toggle::allSkip
                                                     : PatchExport::OverwriteRule::Toggle::none;
            step = overwrite.answer (answer.result, toggle) ? PatchExport::OverwriteRule::Step::replace
                                                            : PatchExport::OverwriteRule::Step::skip;
        }
        if (step == PatchExport::OverwriteRule::Step::skip)
            continue;
        // A file to replace stays until its successor is written whole.
        paths.add (file.getFullPathName());
        numbers.add ((std::int16_t)p);
    }
    if (paths.isEmpty())
        return;

    // The export's done marker: the current patch, read again once the files
    // are written, stays marked unloaded.
    device.getLink().requests.markNextDownloadQuiet();
    engine.broadcast<&MIDIListener::progressTextChanged> (2, TRANS ("Exporting..."));
    // The writer never stops half way: an earlier export ends first.
    exportThread.stopThread (-1);
    exportThread.setExport (paths, numbers, presets, exportFolder);
    exportThread.startThread();
}

const juce::StringArray& MainView::overwriteToggles()
{
    static const juce::StringArray texts{"All Covered (Follow up with the same operation)",
                                         "All Skip (Follow up with the same operation)"};
    return texts;
}

void MainView::check_ExportPresetDataState (const juce::Array<short>& unloaded)
{
    juce::Component::SafePointer<MainView> self (this);
    dialogs.askQuestion ("Export Patch",
                         "Currently, you need to get the patch information first, which may take some time.", "OK",
                         alertWindowLook,
                         [self, unloaded] (int result)
                         {
                             if (result != 1 || self == nullptr)
                                 return;
                             // Read first; the read's end comes back here with the folder kept.
                             auto& link = self->device.getLink();
                             link.requests.startExportRead (link.jobs.fetch(), unloaded,
                                                            [self]
                                                            {
                                                                if (self != nullptr)
                                                                    self->exportPresetChoose (nullptr, false);
                                                            });
                         });
}

bool MainView::checkExportSelection (const juce::Array<int>& selected)
{
    // Every name is checked, also after the user-IR question was answered:
    // a name from the unit must not lead out of the chosen folder.
    bool askIR = true;
    for (auto p : selected)
    {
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
            return false;
        }
        if (askIR && PatchRecordStream::holdsUserIR (patch))
        {
            askIR = false;
            const int answer = dialogs.showAlert (
                "Export Patch", "The patches you selected contain 3rd party IR files, which won't be exported.",
                {{"Cancel", 0}, {"Continue", 1}}, alertWindowLook);
            if (answer != 1)
            {
                engine.clearPendingTransfers();
                return false;
            }
        }
    }
    return true;
}

//==============================================================================
void MainView::addOpenWindow (juce::Component* window) { openWindows.add (window); }

int MainView::getNumOpenWindows() const
{
    int n = 0;
    for (const auto& w : openWindows)
        n += w != nullptr ? 1 : 0;
    return n;
}

void MainView::closeOpenWindows()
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

void MainView::closeOpenWindowsLater()
{
    // The caller is a window's own button handler: the window goes once the
    // handler has returned.
    juce::Component::SafePointer<MainView> self (this);
    juce::MessageManager::callAsync (
        [self]
        {
            if (self != nullptr)
                self->closeOpenWindows();
        });
}

void MainView::showWindow (juce::DocumentWindow* window, int designWidth, int designHeight, int titleBarHeight,
                           bool runLoop)
{
    if (!openWindows.contains (window))
        addOpenWindow (window);
    window->setLookAndFeel (&documentWindowLook);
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

void MainView::openSettingsWindow()
{
    auto* window = new SettingsWindow (TRANS (" Settings"), windowBackground, juce::DocumentWindow::closeButton, *this,
                                       settingServices);
    showWindow (window, 770, 541);
}

void MainView::requestFirmwareUpdate (const juce::String& firmwarePath)
{
    device.getRoad().requestFirmwareUpdate (firmwarePath);
    postCommandMessage (MSG_ENTER_UPDATE_MODE);
}

void MainView::openNameWindow (const juce::String& title)
{
    auto* window =
        new InputNameWindow (title, windowBackground, true, *this, device, &alertWindowLook, &popupMenuLook, dialogs);
    window->inputName.closeCallback = [this] { closeOpenWindowsLater(); };
    showWindow (window, 420, 180);
}

void MainView::openTemplateWindow()
{
    auto* window = new SaveEffectSloatWindow (TRANS ("Save Effect Chain Template"), windowBackground, true, *this,
                                              device, dialogs);
    window->saveEffectSloat.closeCallback = [this] { closeOpenWindowsLater(); };
    showWindow (window, 420, 180);
}

void MainView::openControlSettingsWindow()
{
    const CtrlExpServices services{engine, device.getPresets(), device.getIRs(), *DataManager::getInstance()};
    showWindow (new CtrlAndEXPsWindow (*this, services), 830, 500);
}

void MainView::openLockScreen() { showWindow (new BasicWindow (*this, viewEvents), 740, 302); }

void MainView::openResetFactoryWindow() { showWindow (new ResetFactoryWindow(), 740, 302); }

void MainView::openIRRenameWindow (int slot, const juce::String& name)
{
    auto* window = new IRRenameWindow ("IR " + TRANS ("Rename"), windowBackground, name, slot);
    window->irRename.addListener (this);
    window->setTitleBarTextCentred (false);
    showWindow (window, 430, 150);
}

//==============================================================================
void MainView::onImportIRClicked()
{
    juce::Component::SafePointer<MainView> self (this);
    dialogs.chooseFilesToOpen (folderSetting (AppConstants::IRFilePath), "*.wav",
                               [self] (const juce::Array<juce::File>& files)
                               {
                                   if (self != nullptr)
                                       self->irFilesChosen (files);
                               });
}

void MainView::irFilesChosen (const juce::Array<juce::File>& files)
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

    auto* window = new IRPreviewWindow (TRANS ("Import IR Files"), windowBackground, *this, files,
                                        makePreviewOutput ? makePreviewOutput() : nullptr, dialogs);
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

void MainView::openLoadIRWindow (juce::Array<juce::File> files)
{
    auto& link = device.getLink();
    auto& road = device.getRoad();
    SelectIRFileServices services{
        device.getIRs(), link.jobs.irUpload(), link.bulk,
        [&road, self = juce::Component::SafePointer<MainView> (this)] (const juce::String& name, bool pairSent)
        {
            road.irFileUnusable (pairSent);
            if (self != nullptr)
                self->warnIRFileUnsupported (name);
        },
        dialogs};
    auto* window = new LoadIRWindow (TRANS (" Load IR"), windowBackground, juce::DocumentWindow::closeButton, *this,
                                     files, std::move (services));
    window->setVisible (true);
    showWindow (window, 420, 419);
}

void MainView::warnIRFileUnsupported (const juce::String& fileName)
{
    // Once the IR windows have gone.
    const auto message =
        juce::translate ("This IR file cannot be used. Choose a WAV file that holds audio. ") + "\n" + fileName;
    juce::Component::SafePointer<MainView> self (this);
    juce::MessageManager::callAsync (
        [self, message]
        {
            if (self != nullptr)
                self->dialogs.showWarning ("WARNING", message, self->alertWindowLook);
        });
}

void MainView::startIRUpload (SelectIRFile& dialog, juce::Array<short> slots, juce::Array<juce::File> files)
{
    auto& jobs = device.getLink().jobs;
    // A second press while the job runs starts nothing.
    if (jobs.uploadBatchActive())
        return;
    juce::Component::SafePointer<MainView> self (this);
    jobs.irUpload().start (slots, files,
                           [self]
                           {
                               if (self == nullptr)
                                   return;
                               self->device.getLink().jobs.irUpload().advance();
                               if (auto* running = self->runningSlotDialog.getComponent())
                                   running->loadIRFile.sendIRFileToDevice();
                               else
                                   self->device.getRoad().irUploadCancelled (true);
                           });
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

bool MainView::endSlotDialogJob()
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

void MainView::slotDialogClosing (SelectIRFile& dialog)
{
    if (runningSlotDialog.getComponent() == &dialog)
        endSlotDialogJob();
}

void MainView::closeIRWindows()
{
    const bool namesReadBack = endSlotDialogJob();
    closeOpenWindowsLater();
    if (!namesReadBack)
        engine.setDeviceScreenLocked (0, true);
}
