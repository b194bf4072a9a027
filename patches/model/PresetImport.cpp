#include "patches/model/PresetImport.h"

#include <utility>

PresetImport::PresetImport (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) {}

// A batch still running sends nothing more through an importer that is gone.
PresetImport::~PresetImport() { link.jobs.import().dropNextStep(); }

PresetImport::FileResult PresetImport::refused (PresetFile::Problem problem, const juce::File& file)
{
    FileResult result;
    result.problem = problem;
    result.fileName = file.getFileName();
    result.alertTitle = PresetFile::wrongFileTitle;
    result.alertMessage = PresetFile::wrongFileMessage;
    return result;
}

bool PresetImport::startImport (const juce::Array<short>& targets, const juce::Array<juce::File>& files)
{
    link.jobs.beginUploadBatch();
    // The unit reports its current patch again, which reads back the names
    // of the patches loaded; the engine outlives an importer that goes.
    link.jobs.import().start (
        targets, files, [this] { sendNextFile(); }, [&e = engine] { e.send (UnitEventCommands::queryCurrentPatch()); },
        showProgress);

    if (files.isEmpty())
    {
        engine.clearPendingTransfers();
        return false;
    }
    // Tested before the user is asked about what they hold.
    readBatchFiles();
    if (checkImportPresetIRState == nullptr)
        return loadCurrentFile();

    auto loaded = std::make_shared<bool> (false);
    // The answer may come after this importer has gone, or a new batch began.
    checkImportPresetIRState (
        [alive = std::weak_ptr<bool> (alive), this, batch = ++batches, loaded] (bool goOn)
        {
            if (alive.expired() || batch != batches)
                return;
            if (!goOn)
                engine.clearPendingTransfers();
            else
                *loaded = loadCurrentFile();
        });
    return *loaded;
}

void PresetImport::readBatchFiles()
{
    batchFiles.clear();
    for (const auto& file : link.jobs.import().files())
    {
        auto& read = batchFiles.emplace_back();
        read.problem = PresetFile::load (file, read.file);
        if (read.problem != PresetFile::Problem::none)
            break;
    }
}

bool PresetImport::batchNeedsIRQuestion() const
{
    if (!link.jobs.import().warnThirdPartyIR())
        return false;
    for (const auto& read : batchFiles)
        if (read.problem == PresetFile::Problem::none && read.file.holdsThirdPartyIR())
            return true;
    return false;
}

PresetImport::FileResult PresetImport::readPresetFile()
{
    const auto& job = link.jobs.import();
    const int i = job.index();
    // A batch whose lists disagree, or a target outside the patches, has no
    // file to send.
    if (!juce::isPositiveAndBelow (i, job.files().size()) || !juce::isPositiveAndBelow (i, job.targets().size()) ||
        !PresetManager::isValidPatch (job.targets()[i]))
        return refused (PresetFile::Problem::unreadable, job.files()[i]);

    // Read with the batch; a batch this importer did not start has no file.
    if (!juce::isPositiveAndBelow (i, (int)batchFiles.size()))
        return refused (PresetFile::Problem::unreadable, job.files()[i]);
    const auto problem = batchFiles[(size_t)i].problem;
    if (problem != PresetFile::Problem::none)
        return refused (problem, job.files()[i]);
    const auto file = std::exchange (batchFiles[(size_t)i].file, {});

    const int target = job.targets()[i];
    link.bulk.startPatchUpload (file.makeUploadBody (target), target);
    if (auto* patch = link.stores.presets.findPatch (target))
        patch->setDataLoaded (false);
    importedPatches.addIfNotAlreadyThere ((short)target);

    FileResult result;
    result.sent = true;
    return result;
}

bool PresetImport::loadCurrentFile()
{
    const auto result = readPresetFile();
    if (result.sent)
        return true;

    // The rest of the batch is not loaded; ending it here lets the unit's
    // current-patch reports through again. Files loaded before stay, and the
    // current patch is read again as after a finished batch.
    const bool someLoaded = link.jobs.import().index() > 0;
    engine.clearPendingTransfers();
    if (someLoaded)
        engine.send (UnitEventCommands::queryCurrentPatch());
    if (fileRefused != nullptr)
        fileRefused (result);
    return false;
}

void PresetImport::sendNextFile()
{
    auto& job = link.jobs.import();
    if (job.index() + 1 >= job.targets().size())
        return;
    job.advance();
    loadCurrentFile();
}
