#include "ir/model/LoadIRFile.h"

#include "constants/RegularFile.h"
#include "ir/model/IRConversion.h"
#include "ir/model/IRWavLayout.h"

juce::String irFileProblemText (IRFileProblem problem)
{
    switch (problem)
    {
    case IRFileProblem::noAudio:
        return TRANS ("This WAV file holds no audio. Choose a WAV file that holds audio. ");
    case IRFileProblem::unusable:
        break;
    }
    return TRANS ("This IR file cannot be used. Choose a WAV file that holds audio. ");
}

namespace
{
// Why a source gave no samples: a WAV without audio is told apart.
IRFileProblem problemOf (const OpenedRegularFile& source)
{
    const auto in = source.createInputStream();
    const auto layout = IRWavLayout::read (*in);
    return layout.isReadable() && layout.noAudio ? IRFileProblem::noAudio : IRFileProblem::unusable;
}
} // namespace

LoadIRFile::LoadIRFile (const IRUploadJob& j, BulkTransferLink& l, Scheduler& owner, Unusable unusable,
                        juce::File scratchParent)
    : job (j), link (l), onUnusable (std::move (unusable)),
      scratch (std::make_shared<IRScratchFolder> (std::move (scratchParent))), conversion (owner)
{
}

// The conversion goes first (member order): no result reaches the rest.
LoadIRFile::~LoadIRFile() = default;

std::optional<juce::MemoryBlock> LoadIRFile::unitFormatSamples (juce::InputStream& in, bool fmtFirst)
{
    const auto layout = IRWavLayout::read (in);
    if (!layout.isUnitFormat() || (fmtFirst && !layout.fmtFirst) || !in.setPosition (layout.dataStart))
        return std::nullopt;
    // Whole samples only: a stray byte at the end of the audio is not one.
    const auto bytes = (int)juce::jmin (layout.dataBytes, (juce::int64)IRUploadRecord::IR_DATA_BYTES) / 3 * 3;
    if (bytes == 0)
        return std::nullopt;
    juce::MemoryBlock samples ((size_t)bytes, true);
    if (in.read (samples.getData(), bytes) != bytes)
        return std::nullopt;
    return samples;
}

std::optional<juce::MemoryBlock> LoadIRFile::convertedSamples (const OpenedRegularFile& source,
                                                               const juce::File& converted)
{
    if (converted == juce::File() || !convertIRSource (source.createInputStream(), converted))
        return std::nullopt;
    const auto result = OpenedRegularFile::open (converted);
    return result != nullptr ? unitFormatSamples (*result->createInputStream(), false) : std::nullopt;
}

void LoadIRFile::sendIRFileToDevice()
{
    // The call before is over: its conversion's result no longer counts.
    conversion.drop();

    const int index = job.nextIndex();
    const bool pairSent = index > 0;
    const bool inJob = index >= 0 && index < job.files().size() && index < job.slots().size();
    const auto file = inJob ? job.files()[index] : juce::File();
    const int slot = inJob ? job.slots()[index] : -1;

    // Opened once and checked on the handle: a named pipe or a device would
    // block the thread that opens it.
    const auto source = slot >= 0 && slot < IRUploadRecord::numSlots ? OpenedRegularFile::open (file) : nullptr;
    if (source == nullptr)
        return refuse (file.getFileName(), pairSent, IRFileProblem::unusable);
    // Used as it stands only with "fmt " first, as the unit reads it: at
    // most a few kilobytes are read.
    if (const auto samples = unitFormatSamples (*source->createInputStream(), true))
        return send (slot, file.getFileNameWithoutExtension(), *samples);
    convert (source, index, slot, file);
}

void LoadIRFile::convert (std::shared_ptr<const OpenedRegularFile> source, int index, int slot, const juce::File& file)
{
    link.showIrProgress();
    conversion.run (
        [this, source, index, slot, file, folder = scratch, converted = scratch->convertedFile(),
         lock = scratchLock] (const std::atomic<bool>& dropped) -> std::function<void()>
        {
            std::optional<juce::MemoryBlock> samples;
            auto problem = IRFileProblem::unusable;
            {
                const std::lock_guard<std::mutex> held (*lock);
                if (dropped)
                    return {};
                samples = convertedSamples (*source, converted);
                if (!samples)
                    problem = problemOf (*source);
            }
            return [this, samples = std::make_shared<std::optional<juce::MemoryBlock>> (std::move (samples)), problem,
                    index, slot, file]
            {
                // The job ended meanwhile (the unit gone, the job cleared).
                if (job.nextIndex() != index || index >= job.files().size() || job.files()[index] != file)
                    return;
                const bool pairSent = index > 0;
                if (*samples)
                    send (slot, file.getFileNameWithoutExtension(), **samples);
                else
                    refuse (file.getFileName(), pairSent, problem);
            };
        });
}

void LoadIRFile::send (int slot, const juce::String& name, const juce::MemoryBlock& samples)
{
    link.startIrUpload (IRUploadRecord::make (slot, name, static_cast<const juce::uint8*> (samples.getData()),
                                              (int)samples.getSize() / 3));
}

void LoadIRFile::refuse (const juce::String& fileName, bool pairSent, IRFileProblem problem)
{
    // The callback may delete this object: nothing of it is used after.
    const auto unusable = onUnusable;
    if (unusable)
        unusable (fileName, pairSent, problem);
}

bool LoadIRFile::isConverting() const noexcept { return conversion.isRunning(); }

OffThreadWork::Waited LoadIRFile::waitForConversions (int timeoutMs) { return conversion.waitForThreads (timeoutMs); }
