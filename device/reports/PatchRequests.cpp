/*
 * Sends the host's patch-data requests and handles their ends. A single download first records the
 * requested patch in PresetManager and only then asks the unit. An export read walks a
 * PatchFetchJob, asking for one patch each time the previous one has been read. A patch switch may
 * wait on beforeLeaving. transferEnded finishes only single patch downloads: it does nothing while
 * an upload batch or a fetch job runs, and it consumes the template or quiet mark set before the
 * download.
 */
#include "device/reports/PatchRequests.h"

#include "device/reports/GlobalReports.h"
#include "device/transfers/TransferCommands.h"

PatchRequests::PatchRequests (MIDIMSGProcess& e, PresetManager& p, const TransferJobs& j)
    : engine (e), presets (p), jobs (j)
{
}

bool PatchRequests::requestPatchDownload (int patch, bool progressShown)
{
    // The patch is recorded before anything is sent, so a refused index leaves the transmission
    // state and the unit untouched.
    if (!presets.setRequestedPatch (patch))
        return false;
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, progressShown);
    engine.send (TransferCommands::askPatchData (patch));
    return true;
}

void PatchRequests::startExportRead (PatchFetchJob& fetch, const juce::Array<short>& patches,
                                     std::function<void()> whenRead, JobProgress onProgress)
{
    // The step callback runs for each patch the job reads. It marks the finished patch loaded if a
    // record exists, moves the job on and asks for the next one; askExportPatch stops by itself
    // once the index passes the end.
    fetch.start (
        patches, std::move (whenRead),
        [this, &fetch]
        {
            if (auto* patch = presets.findPatch (fetch.currentPatch()))
                patch->setDataLoaded (true);
            fetch.advance();
            askExportPatch (fetch);
        },
        std::move (onProgress));
    // Asks for the first patch; the step callback asks for the rest.
    askExportPatch (fetch);
}

void PatchRequests::askExportPatch (const PatchFetchJob& fetch)
{
    const int position = fetch.index();
    // Also stops after the last patch, e.g. with 3 patches advance leaves the index at 3 and
    // nothing more is sent.
    if (!fetch.active() || !juce::isPositiveAndBelow (position, fetch.patches().size()))
        return;
    // The progress text is told once, for the whole read.
    engine.setTransmissionState (TRANSMISSION_RECEIVING, TRANSMISSION_PATCH_DATA, position == 0);
    engine.send (TransferCommands::askPatchData (fetch.patches()[position]));
}

bool PatchRequests::selectPatch (int patch)
{
    if (!PresetManager::isValidPatch (patch))
        return false;
    if (beforeLeaving == nullptr)
    {
        switchTo (patch);
        return true;
    }
    // The weak pointer makes a switch that runs after this object is destroyed do nothing.
    beforeLeaving (
        [alive = std::weak_ptr<bool> (alive), this, patch]
        {
            if (!alive.expired())
                switchTo (patch);
        });
    return true;
}

void PatchRequests::switchTo (int patch)
{
    engine.raise<&MIDIListener::presetWillChange>();
    presets.makeCurrent (patch);
    engine.send (GlobalCommands::currentPatch (patch));
    if (presets.getPatch (patch).isDataLoaded())
        engine.raise<&MIDIListener::currentPresetUpdated>();
    else
        requestPatchDownload (patch);
}

void PatchRequests::transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state)
{
    if (type != TRANSMISSION_PATCH_DATA || state != TRANSMISSION_RECEIVING || jobs.uploadBatchActive() ||
        jobs.fetch().active())
        return;
    // Read before completePatchDownload runs.
    const bool current = presets.getRequestedPatch() == presets.getCurrentPatch();
    // The download is completed even when a template or quiet mark returns early below.
    auto& filled = presets.completePatchDownload();
    if (templateWaiting)
    {
        templateWaiting = false;
        return;
    }
    if (quietNext)
    {
        quietNext = false;
        // The quiet download leaves its record unloaded again, so the next selection downloads the
        // patch anew.
        filled.setDataLoaded (false);
        return;
    }
    // The edit state is the current patch's: another patch's download leaves it.
    if (current)
        engine.raise<&MIDIListener::presetEdited> (false);
}
