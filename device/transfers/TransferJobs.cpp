/*
 * Holds the state of the export's patch reads, the patch import batch, the IR upload batch and a
 * settings read, and answers the link's questions from it. These are whether another item follows
 * and which step sends it, where progress goes and what it shows, which batch items the unit
 * confirmed, and which ending a batch takes. Every query checks the jobs in the same order: the
 * patch read first, then, while batchActive, the import if it has files, otherwise the IR upload.
 * Each job's start stores its lists and callbacks, and clear drops them.
 */
#include "device/transfers/TransferJobs.h"

#include "constants/AppConstants.h"
#include "device/stores/ZDIRManager.h"

void PatchFetchJob::start (const juce::Array<short>& patchesToRead, std::function<void()> whenRead,
                           std::function<void()> readNext, JobProgress onProgress)
{
    // position restarts at 0, so currentPatch is the first listed patch.
    isActive = true;
    list = patchesToRead;
    position = 0;
    ending = std::move (whenRead);
    stepNext = std::move (readNext);
    shown = std::move (onProgress);
}

int PatchFetchJob::currentPatch() const noexcept
{
    // Past the end of the list, or with an empty list, this is -1. For the list {4, 9}: 4, then 9
    // after advance, then -1.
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
    stepNext = nullptr;
    shown = nullptr;
}

void PatchImportJob::start (const juce::Array<short>& targets, const juce::Array<juce::File>& files,
                            std::function<void()> sendNext, std::function<void()> whenDone, JobProgress onProgress)
{
    fileList = files;
    targetList = targets;
    position = 0;
    // The delivered count restarts at 0 so cutShortBatch splits this batch's files only.
    deliveredCount = 0;
    warn = true;
    stepNext = std::move (sendNext);
    ending = std::move (whenDone);
    shown = std::move (onProgress);
}

void PatchImportJob::clear() noexcept
{
    warn = false;
    position = 0;
    deliveredCount = 0;
    fileList.clear();
    stepNext = nullptr;
    ending = nullptr;
    shown = nullptr;
}

void IRUploadJob::start (const juce::Array<short>& slots, const juce::Array<juce::File>& files,
                         std::function<void()> sendNext, std::function<void()> whenDone, JobProgress onProgress)
{
    slotList = slots;
    fileList = files;
    position = 0;
    deliveredCount = 0;
    stepNext = std::move (sendNext);
    ending = std::move (whenDone);
    shown = std::move (onProgress);
}

void IRUploadJob::clear() noexcept
{
    position = 0;
    deliveredCount = 0;
    fileList.clear();
    stepNext = nullptr;
    ending = nullptr;
    shown = nullptr;
}

bool TransferJobs::hasNextItem() const noexcept
{
    // A patch read continues whether or not a batch is active; batch items count only while
    // batchActive.
    if (patchFetch.hasNext())
        return true;
    return batchActive && (patchImport.hasNext() || irUploadJob.hasNext());
}

std::function<void()> TransferJobs::nextItemStep() const
{
    // An export read goes first; a batch runs either patch files or IRs.
    if (patchFetch.active())
        return patchFetch.nextStep();
    if (!batchActive)
        return nullptr;
    // The import is chosen by having files; with an empty file list the IR upload is tried
    // instead.
    if (!patchImport.files().isEmpty())
        return patchImport.nextStep();
    if (!irUploadJob.files().isEmpty())
        return irUploadJob.nextStep();
    return nullptr;
}

// Returns null without a batch, or when the transfer's type does not match the batch running.
std::function<void()> TransferJobs::takeBatchEnding (TRANSMISSION_TYPE type) noexcept
{
    if (!batchActive)
        return nullptr;
    if (type == TRANSMISSION_PATCH_DATA && !patchImport.files().isEmpty())
        return patchImport.takeEnding();
    if (type == TRANSMISSION_IR_DATA && !irUploadJob.files().isEmpty())
        return irUploadJob.takeEnding();
    return nullptr;
}

const JobProgress* TransferJobs::jobProgress (TRANSMISSION_TYPE type) const noexcept
{
    // An unset callback yields null, so reportProgress falls back to the listeners.
    auto given = [] (const JobProgress& p) { return p != nullptr ? &p : nullptr; };
    // The same order as the progress itself is measured in.
    if (patchFetch.active())
        return given (patchFetch.progress());
    if (batchActive && !patchImport.files().isEmpty())
        return given (patchImport.progress());
    if (batchActive && !irUploadJob.files().isEmpty())
        return given (irUploadJob.progress());
    // The settings read's callback applies only to settings transfers.
    if (type == TRANSMISSION_PATCH_SETTINGS && settingsRead.pending())
        return given (settingsRead.progress());
    return nullptr;
}

bool TransferJobs::downloadProgress (TRANSMISSION_TYPE type, int packets, int count, Progress& shown) const noexcept
{
    if (patchFetch.active())
    {
        // A patch read counts patches, not packets: at index 2 of a 5-patch list it shows 3/5.
        shown = {patchFetch.index() + 1, patchFetch.patches().size()};
        return true;
    }
    if (type == TRANSMISSION_PATCH_DATA || type == TRANSMISSION_IR_DATA || type == TRANSMISSION_PATCH_SETTINGS ||
        type == TRANSMISSION_PATCH_DSP_RESOURCES)
    {
        shown = {packets, count};
        return true;
    }
    // Any other type shows nothing.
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

//==============================================================================
namespace
{
juce::String patchTarget (int target)
{
    // A target outside the slot-name list, negative included, prints as its number.
    return juce::isPositiveAndBelow (target, AppConstants::presetSlotNames().size())
               ? AppConstants::presetSlotNames()[target]
               : juce::String (target);
}

// Entries are counted from the first user slot.
juce::String irTarget (int entry) { return ZDIRManager::defaultName (ZDIRManager::firstUserSlot + entry); }

template <typename TargetName>
CutShortBatch split (CutShortBatch::Kind kind, const juce::Array<juce::File>& files, const juce::Array<short>& targets,
                     int delivered, TargetName targetName)
{
    CutShortBatch cut;
    cut.kind = kind;
    // Files and targets are paired up to the shorter list; the first `delivered` pairs reached the
    // unit. With 3 files and 1 delivered, one is listed as reached and two as not confirmed.
    const int count = juce::jmin (files.size(), targets.size());
    for (int i = 0; i < count; ++i)
        (i < delivered ? cut.reached : cut.notConfirmed)
            .add (files[i].getFileName() + " -> " + targetName ((int)targets[i]));
    return cut;
}
} // namespace

juce::String CutShortBatch::message() const
{
    auto list = [] (const juce::StringArray& items)
    { return items.isEmpty() ? juce::translate ("(none)") : items.joinIntoString ("\n"); };
    const auto head = kind == Kind::irUpload
                          ? juce::translate ("The IR upload was cut short: the connection to the unit was lost.")
                          : juce::translate ("The patch import was cut short: the connection to the unit was lost.");
    return head + "\n\n" + juce::translate ("Reached the unit:") + "\n" + list (reached) + "\n\n" +
           juce::translate ("Not confirmed by the unit:") + "\n" + list (notConfirmed);
}

std::optional<CutShortBatch> TransferJobs::cutShortBatch() const
{
    // There is no report without a batch, or when neither batch list holds files.
    if (!batchActive)
        return std::nullopt;
    if (!patchImport.files().isEmpty())
        return split (CutShortBatch::Kind::patchImport, patchImport.files(), patchImport.targets(),
                      patchImport.delivered(), patchTarget);
    if (!irUploadJob.files().isEmpty())
        return split (CutShortBatch::Kind::irUpload, irUploadJob.files(), irUploadJob.slots(), irUploadJob.delivered(),
                      irTarget);
    return std::nullopt;
}

void TransferJobs::itemDelivered (TRANSMISSION_TYPE type) noexcept
{
    if (!batchActive)
        return;
    // Only a transfer whose type matches the running batch counts toward it.
    if (type == TRANSMISSION_PATCH_DATA && !patchImport.files().isEmpty())
        patchImport.markDelivered();
    else if (type == TRANSMISSION_IR_DATA && !irUploadJob.files().isEmpty())
        irUploadJob.markDelivered();
}
