#pragma once

#include "device/transfers/BulkTransferLink.h"
#include "device/transfers/TransferJobs.h"
#include "ir/model/IRScratchFolder.h"
#include "ir/model/IRUploadRecord.h"

#include <functional>
#include <optional>

// Sends the IR upload job's pairs to the unit, one per call: takes the IR's
// samples from its file (as it stands when the file is already in the
// unit's form, else from its conversion in a private scratch folder), packs
// them with the file's name and the target slot into one upload record and
// hands that to the bulk upload. Message thread only.
class LoadIRFile
{
public:
    // Told when the pair in hand cannot be sent: the file's name, and whether
    // an earlier pair of the job reached the unit. Nothing was sent or
    // locked; the job stops there. Called last, so it may delete this object.
    using Unusable = std::function<void (const juce::String& fileName, bool pairSent)>;

    LoadIRFile (const IRUploadJob& job, BulkTransferLink& link, Unusable onUnusable,
                juce::File scratchParent = juce::File::getSpecialLocation (juce::File::tempDirectory));

    // Sends the pair at the job's index; false (and the Unusable call) when
    // its file cannot be used.
    bool sendIRFileToDevice();

    // The samples of a stream in the unit's form (three bytes each, at most
    // IR_MAX_SAMPLES); empty when the stream is not in that form (with its
    // "fmt " chunk first, when asked) or holds no audio. The stream's
    // position is wherever the reading left it.
    static std::optional<juce::MemoryBlock> unitFormatSamples (juce::InputStream& in, bool fmtFirst);

    // The file's samples in the unit's form, converted first when needed.
    std::optional<juce::MemoryBlock> samplesOf (const juce::File& file);

    IRScratchFolder& getScratchFolder() noexcept { return scratch; }

private:
    const IRUploadJob& job;
    BulkTransferLink& link;
    Unusable onUnusable;
    IRScratchFolder scratch;

    JUCE_DECLARE_NON_COPYABLE (LoadIRFile)
};
