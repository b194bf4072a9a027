#include "device/transfers/TransferJobs.h"

void PatchFetchJob::start (const juce::Array<short>& patchesToRead, std::function<void()> whenRead)
{
    isActive = true;
    list = patchesToRead;
    position = 0;
    ending = std::move (whenRead);
}

int PatchFetchJob::currentPatch() const noexcept
{
    return juce::isPositiveAndBelow ((int)position, list.size()) ? (int)list[(int)position] : -1;
}

int PatchFetchJob::advance() noexcept
{
    ++position;
    return currentPatch();
}

void PatchFetchJob::clear() noexcept
{
    isActive = false;
    position = 0;
    list.clear();
    ending = nullptr;
}

void PatchImportJob::start (const juce::Array<short>& targets, const juce::Array<juce::File>& files)
{
    fileList = files;
    targetList = targets;
    position = 0;
    warn = true;
}

void PatchImportJob::clear() noexcept
{
    warn = false;
    position = 0;
    fileList.clear();
}

void IRUploadJob::start (const juce::Array<short>& slots, const juce::Array<juce::File>& files)
{
    slotList = slots;
    fileList = files;
    position = 0;
}

void IRUploadJob::clear() noexcept
{
    position = 0;
    fileList.clear();
}

bool TransferJobs::hasNextItem() const noexcept
{
    if (patchFetch.hasNext())
        return true;
    return batchActive && (patchImport.hasNext() || irUploadJob.hasNext());
}

bool TransferJobs::downloadProgress (TRANSMISSION_TYPE type, int packets, int count, Progress& shown) const noexcept
{
    if (patchFetch.active())
    {
        shown = {patchFetch.index() + 1, patchFetch.patches().size()};
        return true;
    }
    if (type == TRANSMISSION_PATCH_DATA || type == TRANSMISSION_IR_DATA || type == TRANSMISSION_PATCH_SETTINGS ||
        type == TRANSMISSION_PATCH_DSP_RESOURCES)
    {
        shown = {packets, count};
        return true;
    }
    return false;
}

bool TransferJobs::uploadProgress (TRANSMISSION_TYPE type, int packets, int count, Progress& shown) const noexcept
{
    if (batchActive && !patchImport.files().isEmpty())
    {
        shown = {patchImport.index() + 1, patchImport.targets().size()};
        return true;
    }
    // A single IR counts its packets like any upload.
    if (batchActive && irUploadJob.files().size() >= 2)
    {
        shown = {irUploadJob.nextIndex() + 1, irUploadJob.slots().size()};
        return true;
    }
    if (type == TRANSMISSION_PATCH_DATA || type == TRANSMISSION_IR_DATA || type == TRANSMISSION_PATCH_SETTINGS)
    {
        shown = {packets, count};
        return true;
    }
    return false;
}

void TransferJobs::clear() noexcept
{
    batchActive = false;
    patchImport.clear();
    irUploadJob.clear();
    patchFetch.clear();
    partialNames.clear();
    // A read dropped has no ending: no save window opens after a give-up.
    settingsRead.clear();
}
