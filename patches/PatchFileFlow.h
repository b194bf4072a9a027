#pragma once

#include "device/context/DeviceContext.h"
#include "patches/model/PatchExport.h"
#include "patches/model/PresetExportFileThread.h"
#include "patches/model/PresetImport.h"
#include "shell/DialogService.h"
#include "shell/OpenWindows.h"
#include "widgets/TextButtonLooks.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

// The patch files: the import of ".prst" files (chosen in "Import Patch" or
// dropped on the patch rows) and the export of the selected patches into a
// folder, with their questions. The import's windows are kept in the
// screen's open-window list. Message thread only.
class PatchFileFlow
{
public:
    // The steps that come back through the screen's command messages.
    enum Command
    {
        chooseImportFilesCommand = 229,
        chooseExportFolderCommand = 230,
        exportFinishedCommand = 238
    };

    // What the flow asks of the screen.
    struct Screen
    {
        std::function<juce::Array<int>()> selectedPatches;
        // Comes back as the screen's command message, whose handler calls
        // the step's method below.
        std::function<void (int commandId)> postCommand;
    };

    // How long the flow's end waits for the file being written.
    static constexpr int exportEndWaitMs = 1000;

    PatchFileFlow (DeviceContext& device, DialogService& dialogs, OpenWindows& windows, Screen screen);
    // Waits at most exportEndWaitMs for the export's writer.
    ~PatchFileFlow();

    // "Import Patch": the question, then the chooser, then the slots.
    void askToImport();
    void chooseImportFiles();
    // Files dropped on the patch rows, imported from the first row on.
    void filesDropped (int firstRow, juce::Array<juce::File> files);

    // "Export Patch": the question (unless a folder is kept), then the
    // folder, the checks and the writer.
    void askToExport (bool resetFolder);
    void chooseExportFolder();
    void exportPresetFile();
    // The writer has finished: the user hears how it went.
    void exportFinished();
    // A writer has started whose end the user has not been told yet. The
    // progress window's watchdog runs on the link's clock while the writer
    // runs in the machine's time: tests wait on this, not on that clock.
    bool isExportWriting() const noexcept { return writersUnderWay > 0; }
    // How the writer writes each file of the exports started after, for
    // tests that hold or slow it.
    void setExportFileWriter (PresetExportFileThread::FileWriter writer);
    // The texts of the overwrite question's two toggles.
    static const juce::StringArray& overwriteToggles();

    // The folder of the export under way; empty when the next one asks.
    const juce::String& getExportFolder() const noexcept { return exportFolder; }
    void setExportFolder (const juce::String& folder) { exportFolder = folder; }
    // Patches written by an import, whose names are read back when the unit
    // next reports its current patch.
    const juce::Array<short>& getImportedPatches() const noexcept { return importedPatches; }
    void setImportedPatches (const juce::Array<short>& patches) { importedPatches = patches; }
    void clearImportedPatches();
    // The imported patches gathered so far, handed over once.
    juce::Array<short> takeImportedPatches();

private:
    // Asks whether the patches not read yet may be read first; on OK reads
    // them and exports again into the same folder.
    void check_ExportPresetDataState (const juce::Array<short>& unloaded);
    // The import's user-IR question; goOn hears whether the import goes on.
    void check_ImportPresetIRState (std::function<void (bool)> goOn);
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
    void showWarning (const juce::String& title, const juce::String& message);

    // The alerts draw with these: declared first, they outlive them.
    ZDAlertWindowLookAndFeel alertLook;
    SelectIRFileTextButtonLook toggleLook;

    DeviceContext& device;
    MIDIMSGProcess& engine;
    PresetManager& presets;
    DialogService& dialogs;
    OpenWindows& windows;
    Screen screen;
    PresetExportFileThread exportThread;
    int writersUnderWay = 0;
    juce::StringArray exportFailures;
    juce::String exportFolder;
    juce::Array<short> importedPatches;
    std::unique_ptr<PresetImport> presetImport;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PatchFileFlow)
    JUCE_DECLARE_NON_COPYABLE (PatchFileFlow)
};
