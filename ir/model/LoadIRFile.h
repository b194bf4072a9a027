#pragma once

#include "device/transfers/BulkTransferLink.h"
#include "device/transfers/TransferJobs.h"
#include "device/transport/OffThreadWork.h"
#include "ir/model/IRScratchFolder.h"
#include "ir/model/IRUploadRecord.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class OpenedRegularFile;

// Why a file of the job cannot be sent.
enum class IRFileProblem
{
    // Not a WAV file an IR may be made of, or one that cannot be read.
    unusable,
    // A WAV file whose chunks hold together, without audio.
    noAudio
};

// The alert's text, translated, for a file refused for that reason.
juce::String irFileProblemText (IRFileProblem problem);

// Sends the IR upload job's pairs to the unit, one per call: takes the IR's
// samples from its file (as it stands when the file is already in the
// unit's form, else from its conversion in a private scratch folder), packs
// them with the file's name and the target slot into one upload record and
// hands that to the bulk upload. A conversion runs on a thread of its own,
// one at a time, and its result comes back through the owner's scheduler:
// only the latest call's counts, and only while the job still holds its
// pair; nothing comes back once this object has gone. Owning (message)
// thread only.
class LoadIRFile
{
public:
    // Told when the pair in hand cannot be sent: the file's name, whether
    // an earlier pair of the job reached the unit, and why. Nothing was sent
    // or locked; the job stops there. Called last, so it may delete this
    // object.
    using Unusable = std::function<void (const juce::String& fileName, bool pairSent, IRFileProblem problem)>;

    LoadIRFile (const IRUploadJob& job, BulkTransferLink& link, Scheduler& owner, Unusable onUnusable,
                juce::File scratchParent = juce::File::getSpecialLocation (juce::File::tempDirectory));
    // The conversion under way, if any, is let go, not waited for; its
    // result is dropped.
    ~LoadIRFile();

    // Sends the pair at the job's index: a file in the unit's form at once,
    // any other once its conversion is back, the upload's progress window
    // showing meanwhile. A file that cannot be used gets
    // the Unusable call, at once or then. A call drops the conversion of the
    // one before.
    void sendIRFileToDevice();
    // A conversion was started and its result is not back yet.
    bool isConverting() const noexcept;
    // Waits at most `timeoutMs` until the conversions started have ended
    // (their results may still wait on the scheduler).
    OffThreadWork::Waited waitForConversions (int timeoutMs);

    // The samples of a stream in the unit's form (three bytes each, at most
    // IR_MAX_SAMPLES); empty when the stream is not in that form (with its
    // "fmt " chunk first, empty chunks aside, when asked) or holds no audio.
    // The stream's position is wherever the reading left it.
    static std::optional<juce::MemoryBlock> unitFormatSamples (juce::InputStream& in, bool fmtFirst);
    // The samples of an opened source by way of its conversion into
    // `converted`; empty when it cannot be converted or holds no audio.
    static std::optional<juce::MemoryBlock> convertedSamples (const OpenedRegularFile& source,
                                                              const juce::File& converted);

    IRScratchFolder& getScratchFolder() noexcept { return *scratch; }

private:
    void send (int slot, const juce::String& name, const juce::MemoryBlock& samples);
    void refuse (const juce::String& fileName, bool pairSent, IRFileProblem problem);
    void convert (std::shared_ptr<const OpenedRegularFile> source, int index, int slot, const juce::File& file);

    const IRUploadJob& job;
    BulkTransferLink& link;
    Unusable onUnusable;
    // Shared with a conversion under way, which may outlive this object:
    // the folder goes with the last of them.
    std::shared_ptr<IRScratchFolder> scratch;
    // One conversion writes the scratch file at a time.
    std::shared_ptr<std::mutex> scratchLock = std::make_shared<std::mutex>();
    // Last: it goes first, so no result reaches the rest once it goes.
    OffThreadWork conversion;

    JUCE_DECLARE_NON_COPYABLE (LoadIRFile)
};
