#pragma once

#include "device/protocol/Transmission.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// The host's queued work above single requests, each an object with its own
// state: the patches read before an export, the patch files of an import, the
// IR files of an IR upload and the patch names read again. The views fill a
// job and advance it; the bulk transfer's end asks the jobs what follows. A
// job carries what its starter gave it: the step that sends its next item,
// the progress it shows and the ending the data link runs when its last item
// has ended, so nobody keeps a job's end elsewhere. Message thread only.

// A job's progress: the item (or packet) shown of the count.
using JobProgress = std::function<void (int current, int total)>;

// The patches read from the unit one by one before an export.
class PatchFetchJob
{
public:
    bool active() const noexcept { return isActive; }
    const juce::Array<short>& patches() const noexcept { return list; }
    juce::int16 index() const noexcept { return position; }
    // The same, under the engine's older names.
    bool exportReadActive() const noexcept { return isActive; }
    const juce::Array<short>& exportReadList() const noexcept { return list; }
    juce::int16 exportReadIndex() const noexcept { return position; }

    // Active, the patches to read, at the first; whenRead runs once the last
    // has been read (not when the read is dropped); readNext each time a
    // patch was read and another follows; onProgress as each patch arrives.
    void start (const juce::Array<short>& patchesToRead, std::function<void()> whenRead = nullptr,
                std::function<void()> readNext = nullptr, JobProgress onProgress = nullptr);
    const std::function<void()>& nextStep() const noexcept { return stepNext; }
    const JobProgress& progress() const noexcept { return shown; }
    // The patch being read; -1 when the index is outside the list.
    int currentPatch() const noexcept;
    // A further patch follows the one being read (the index as int16).
    bool hasNext() const noexcept { return isActive && (juce::int16) (position + 1) != list.size(); }
    // On to the next patch; returns it (-1 past the end).
    int advance() noexcept;
    // The read is over; the list and index stay for the end's own use.
    void finish() noexcept { isActive = false; }
    // What follows the read, taken once; empty when none was given.
    std::function<void()> takeEnding() noexcept { return std::exchange (ending, nullptr); }
    // Inactive, no patches, index 0, no ending, step or progress.
    void clear() noexcept;

private:
    bool isActive = false;
    juce::Array<short> list;
    juce::int16 position = 0;
    std::function<void()> ending, stepNext;
    JobProgress shown;
};

// The current patch's settings read before a save or the CTRL/EXP page:
// started with what follows the read, which the read's end takes, and the
// packets' progress.
class PatchSettingsRead
{
public:
    bool pending() const noexcept { return ending != nullptr; }
    void start (std::function<void()> whenRead, JobProgress onProgress = nullptr)
    {
        ending = std::move (whenRead);
        shown = std::move (onProgress);
    }
    const JobProgress& progress() const noexcept { return shown; }
    // What follows the read, taken once; empty when no read was started.
    std::function<void()> takeEnding() noexcept
    {
        shown = nullptr;
        return std::exchange (ending, nullptr);
    }
    void clear() noexcept
    {
        ending = nullptr;
        shown = nullptr;
    }

private:
    std::function<void()> ending;
    JobProgress shown;
};

// Patch files uploaded one by one into their target patches.
class PatchImportJob
{
public:
    const juce::Array<juce::File>& files() const noexcept { return fileList; }
    const juce::Array<short>& targets() const noexcept { return targetList; }
    int index() const noexcept { return position; }
    const juce::Array<juce::File>& importFiles() const noexcept { return fileList; }
    const juce::Array<short>& importTargets() const noexcept { return targetList; }
    int importIndex() const noexcept { return position; }
    // The batch still asks the user-IR question.
    bool warnThirdPartyIR() const noexcept { return warn; }

    // The files, their targets in the same order, at the first; the user-IR
    // question is still to be asked. sendNext runs each time a file's upload
    // ended and another follows: the starter moves the job on and sends it.
    // whenDone runs once the last file's upload has ended (not when the batch
    // is dropped), after the pending transfers were emptied; onProgress
    // counts the files.
    void start (const juce::Array<short>& targets, const juce::Array<juce::File>& files,
                std::function<void()> sendNext = nullptr, std::function<void()> whenDone = nullptr,
                JobProgress onProgress = nullptr);
    const std::function<void()>& nextStep() const noexcept { return stepNext; }
    const JobProgress& progress() const noexcept { return shown; }
    std::function<void()> takeEnding() noexcept { return std::exchange (ending, nullptr); }
    void dropNextStep() noexcept { stepNext = nullptr; }
    void setWarnThirdPartyIR (bool shouldWarn) noexcept { warn = shouldWarn; }
    bool hasNext() const noexcept { return !fileList.isEmpty() && position + 1 != targetList.size(); }
    void advance() noexcept { ++position; }
    // Files whose upload the unit has ended as done, from the first on.
    int delivered() const noexcept { return deliveredCount; }
    void markDelivered() noexcept { ++deliveredCount; }
    // No files, index 0, no question, no step, ending or progress; the
    // targets are left as they were.
    void clear() noexcept;

private:
    juce::Array<juce::File> fileList;
    juce::Array<short> targetList;
    int position = 0;
    int deliveredCount = 0;
    bool warn = false;
    std::function<void()> stepNext, ending;
    JobProgress shown;
};

// Converted IR files uploaded one by one into user IR slots.
class IRUploadJob
{
public:
    const juce::Array<short>& slots() const noexcept { return slotList; }
    const juce::Array<juce::File>& files() const noexcept { return fileList; }
    int nextIndex() const noexcept { return position; }
    const juce::Array<short>& irUploadSlots() const noexcept { return slotList; }
    const juce::Array<juce::File>& irUploadFiles() const noexcept { return fileList; }
    int irUploadIndex() const noexcept { return position; }

    // sendNext runs each time a pair's upload ended and another follows:
    // the starter moves the job on and sends it. whenDone runs once the last
    // pair's upload has ended (not when the job is dropped), after the
    // pending transfers were emptied; onProgress counts the pairs of a
    // batch, or the packets of a single IR.
    void start (const juce::Array<short>& slots, const juce::Array<juce::File>& files,
                std::function<void()> sendNext = nullptr, std::function<void()> whenDone = nullptr,
                JobProgress onProgress = nullptr);
    const std::function<void()>& nextStep() const noexcept { return stepNext; }
    const JobProgress& progress() const noexcept { return shown; }
    std::function<void()> takeEnding() noexcept { return std::exchange (ending, nullptr); }
    bool hasNext() const noexcept { return !fileList.isEmpty() && position + 1 != slotList.size(); }
    void advance() noexcept { ++position; }
    // Pairs whose upload the unit has ended as done, from the first on.
    int delivered() const noexcept { return deliveredCount; }
    void markDelivered() noexcept { ++deliveredCount; }
    // No files, index 0, no step, ending or progress; the slots are left as
    // they were.
    void clear() noexcept;

private:
    juce::Array<short> slotList;
    juce::Array<juce::File> fileList;
    int position = 0;
    int deliveredCount = 0;
    std::function<void()> stepNext, ending;
    JobProgress shown;
};

// The patch names read again after an import or a move, in list order.
class PartialNameRead
{
public:
    const juce::Array<short>& partialReadList() const noexcept { return list; }
    bool isEmpty() const noexcept { return list.isEmpty(); }

    void start (const juce::Array<short>& patches) { list = patches; }
    void clear() noexcept { list.clear(); }

private:
    juce::Array<short> list;
};

// An upload batch that the loss of the unit cut short: each item as
// "file -> target", split by whether the unit ended its upload as done.
// What the unit holds of the others shows once it is back: its names are
// read again then.
struct CutShortBatch
{
    enum class Kind
    {
        patchImport,
        irUpload
    };
    Kind kind = Kind::patchImport;
    juce::StringArray reached, notConfirmed;

    // The alert's text, translated.
    juce::String message() const;
};

// Every job, and whether an upload batch (import or IR upload) runs.
class TransferJobs
{
public:
    PatchFetchJob& fetch() noexcept { return patchFetch; }
    PatchImportJob& import() noexcept { return patchImport; }
    IRUploadJob& irUpload() noexcept { return irUploadJob; }
    PartialNameRead& partialRead() noexcept { return partialNames; }
    PatchSettingsRead& patchSettings() noexcept { return settingsRead; }
    const PatchFetchJob& fetch() const noexcept { return patchFetch; }
    const PatchImportJob& import() const noexcept { return patchImport; }
    const IRUploadJob& irUpload() const noexcept { return irUploadJob; }
    const PartialNameRead& partialRead() const noexcept { return partialNames; }

    // The running upload batch as it stands, if one runs: read it before
    // a lost connection empties the jobs.
    std::optional<CutShortBatch> cutShortBatch() const;
    // An upload of `type` ended as done: the running batch counts it.
    void itemDelivered (TRANSMISSION_TYPE type) noexcept;

    bool uploadBatchActive() const noexcept { return batchActive; }
    bool fileImportActive() const noexcept { return batchActive; }
    void beginUploadBatch() noexcept { batchActive = true; }
    void endUploadBatch() noexcept { batchActive = false; }

    // A finished transfer of a job has a further item to send or read: the
    // job goes on (bigData_transmission_next, then its step), else the
    // transfer's end is the batch's (bigData_transmission_complete).
    bool hasNextItem() const noexcept;
    // What sends the running job's next item, as its starter gave it; empty
    // when no job runs or its starter gave none.
    std::function<void()> nextItemStep() const;
    // The ending of the batch job whose last item was a transfer of `type`
    // (the import's for patch data, the IR upload's for IR data), taken
    // once; empty otherwise.
    std::function<void()> takeBatchEnding (TRANSMISSION_TYPE type) noexcept;
    // Where the running job shows its progress, as its starter gave it; null
    // when no job's transfer runs or its starter gave none.
    const JobProgress* jobProgress (TRANSMISSION_TYPE type) const noexcept;

    // What the progress of a transfer of `type` shows after `packets` of
    // `count` packets: a job's item of its count while the job runs, else
    // the packets for the types that show them; false for no progress.
    struct Progress
    {
        int current = 0, total = 0;
    };
    bool downloadProgress (TRANSMISSION_TYPE type, int packets, int count, Progress& shown) const noexcept;
    bool uploadProgress (TRANSMISSION_TYPE type, int packets, int count, Progress& shown) const noexcept;

    // The pending transfers are dropped: every job emptied as its clear()
    // says, no batch running.
    void clear() noexcept;
    // As just built, the import targets and IR slots included.
    void reset() { *this = {}; }

private:
    PatchFetchJob patchFetch;
    PatchImportJob patchImport;
    IRUploadJob irUploadJob;
    PartialNameRead partialNames;
    PatchSettingsRead settingsRead;
    bool batchActive = false;
};
