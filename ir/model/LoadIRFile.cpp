#include "ir/model/LoadIRFile.h"

#include "constants/RegularFile.h"
#include "ir/model/IRConversion.h"
#include "ir/model/IRWavLayout.h"

LoadIRFile::LoadIRFile (const IRUploadJob& j, BulkTransferLink& l, Unusable unusable, juce::File scratchParent)
    : job (j), link (l), onUnusable (std::move (unusable)), scratch (std::move (scratchParent))
{
}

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

std::optional<juce::MemoryBlock> LoadIRFile::samplesOf (const juce::File& file)
{
    // Opened once and checked on the handle: a named pipe or a device would
    // block the message thread.
    const auto source = OpenedRegularFile::open (file);
    if (source == nullptr)
        return std::nullopt;
    // Used as it stands only with "fmt " first, as the unit reads it.
    if (auto samples = unitFormatSamples (*source->createInputStream(), true))
        return samples;

    const auto converted = scratch.convertedFile();
    if (converted == juce::File() || !convertIRSource (source->createInputStream(), converted))
        return std::nullopt;
    const auto result = OpenedRegularFile::open (converted);
    return result != nullptr ? unitFormatSamples (*result->createInputStream(), false) : std::nullopt;
}

bool LoadIRFile::sendIRFileToDevice()
{
    const int index = job.nextIndex();
    const bool pairSent = index > 0;
    const bool inJob = index >= 0 && index < job.files().size() && index < job.slots().size();
    const auto file = inJob ? job.files()[index] : juce::File();
    const int slot = inJob ? job.slots()[index] : -1;

    std::optional<juce::MemoryBlock> samples;
    if (slot >= 0 && slot < IRUploadRecord::numSlots)
        samples = samplesOf (file);
    if (!samples)
    {
        // The callback may delete this object: nothing of it is used after.
        const auto unusable = onUnusable;
        if (unusable)
            unusable (file.getFileName(), pairSent);
        return false;
    }

    const auto name = file.getFileNameWithoutExtension();
    link.startIrUpload (IRUploadRecord::make (slot, name, static_cast<const juce::uint8*> (samples->getData()),
                                              (int)samples->getSize() / 3));
    return true;
}
