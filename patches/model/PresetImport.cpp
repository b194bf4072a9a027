#include "patches/model/PresetImport.h"

PresetImport::PresetImport (MIDIMSGProcess& e, DeviceDataLink& l) : engine (e), link (l) { engine.addListener (this); }

PresetImport::~PresetImport() { engine.removeListener (this); }

PresetImport::FileResult PresetImport::refused (PresetFile::Problem problem)
{
    FileResult result;
    result.problem = problem;
    result.alertTitle = PresetFile::wrongFileTitle;
    result.alertMessage = PresetFile::wrongFileMessage;
    return result;
}

bool PresetImport::startImport (const juce::Array<short>& targets, const juce::Array<juce::File>& files)
{
    engine.uploadBatchActive = true;
    engine.importFiles = files;
    engine.importTargets = targets;
    engine.importIndex = 0;
    engine.warnThirdPartyIR = true;

    if (files.isEmpty() || (checkImportPresetIRState != nullptr && !checkImportPresetIRState()))
    {
        engine.clearPendingTransfers();
        return false;
    }
    return loadCurrentFile();
}

bool PresetImport::batchNeedsIRQuestion() const
{
    if (!engine.warnThirdPartyIR)
        return false;
    for (const auto& file : engine.importFiles)
        if (PresetFile::readThirdPartyIRFlag (file))
            return true;
    return false;
}

PresetImport::FileResult PresetImport::readPresetFile()
{
    const int i = engine.importIndex;
    // A batch whose lists disagree, or a target outside the patches, has no
    // file to send.
    if (!juce::isPositiveAndBelow (i, engine.importFiles.size()) ||
        !juce::isPositiveAndBelow (i, engine.importTargets.size()) ||
        !PresetManager::isValidPatch (engine.importTargets[i]))
        return refused (PresetFile::Problem::unreadable);

    PresetFile file;
    const auto problem = PresetFile::load (engine.importFiles[i], file);
    if (problem != PresetFile::Problem::none)
        return refused (problem);

    const int target = engine.importTargets[i];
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
    const bool someLoaded = engine.importIndex > 0;
    engine.clearPendingTransfers();
    if (someLoaded)
        engine.getManager().sendRawSysEx (CMD_QUERY_CURRENT_PATCH, {}, 0);
    if (fileRefused != nullptr)
        fileRefused (result);
    return false;
}

void PresetImport::bigData_transmission_next()
{
    // An export read takes the engine's next first; IR batches have no files
    // of this kind.
    if (engine.exportReadActive || !engine.uploadBatchActive || engine.importFiles.isEmpty())
        return;
    if (engine.importIndex + 1 >= engine.importTargets.size())
        return;
    ++engine.importIndex;
    loadCurrentFile();
}
