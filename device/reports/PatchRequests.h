#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"
#include "device/transfers/TransferJobs.h"

#include <functional>
#include <memory>

// The host's requests for patch data. Every patch download starts through
// requestPatchDownload, which records the patch asked for, so the download
// lands in that patch whatever becomes current meanwhile; at its end the
// patch is marked loaded and the edit buffer refreshed.
class PatchRequests
{
public:
    PatchRequests (MIDIMSGProcess& engine, PresetManager& presets, const TransferJobs& jobs);

    // Receiving patch data; CMD_PATCH_DATA with the index as four nibbles,
    // registered for resending; its progress text is told unless
    // `progressShown` is false. False, nothing sent, for a non-patch index.
    bool requestPatchDownload (int patch, bool progressShown = true);

    // The export read: the patches read one by one into their records, each
    // marked loaded when the next is asked for (an entry that is no patch is
    // passed over); whenRead runs once the last has been read, the unit's
    // screen freed; onProgress counts the patches.
    void startExportRead (PatchFetchJob& fetch, const juce::Array<short>& patches, std::function<void()> whenRead,
                          JobProgress onProgress = nullptr);

    // The host selects a patch (patch tree, previous/next): once the
    // current patch may be left (see beforeLeaving), listeners hear
    // presetWillChange, the patch becomes current with its stored copy in
    // the edit buffer, the unit is told, and the views refresh at once when
    // the patch is loaded, else its download starts. False for a non-patch.
    bool selectPatch (int patch);
    // Asked before the host leaves the current patch, with the switch to
    // run once the user is done with that patch (at once, or after the
    // question whether to save it was answered); a switch never run is
    // dropped. Unset: the switch runs at once.
    std::function<void (std::function<void()> leave)> beforeLeaving;

    // The quiet download: the next single patch download only brings the
    // current patch up to date; its stored record stays unloaded and no edit
    // state changes. Taken by that download's end.
    bool quietNextPatchDownload() const noexcept { return quietNext; }
    void markNextDownloadQuiet() noexcept { quietNext = true; }
    // A template was applied to the current patch: the next single patch
    // download's end leaves the edit state alone. Taken by that end.
    bool templateApplied() const noexcept { return templateWaiting; }
    void markTemplateApplied() noexcept { templateWaiting = true; }
    // The running download was given up: its quiet and template marks go
    // with it, as its end would take them.
    void forgetPendingDownload() noexcept
    {
        quietNext = false;
        templateWaiting = false;
    }
    // As just built.
    void reset() noexcept
    {
        quietNext = false;
        templateWaiting = false;
    }

    // A transfer has ended (the data link's step, after the road's). A
    // single patch download's end (batches mark their patches themselves):
    // the patch is loaded and, unless a template awaits it or the download was
    // a quiet one, the current patch has no unsaved edit.
    void transferEnded (TRANSMISSION_TYPE type, TRANSMISSION_STATE state);

private:
    void askExportPatch (const PatchFetchJob& fetch);
    void switchTo (int patch);

    MIDIMSGProcess& engine;
    PresetManager& presets;
    const TransferJobs& jobs;
    bool quietNext = false;
    bool templateWaiting = false;
    // Goes with this object: a switch run late finds it gone.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (PatchRequests)
};
