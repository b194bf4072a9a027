/*
 * Fills one zeroed record: the wire slot high byte first, the name's bytes, each sample widened to
 * 32 bits, then the CRC of everything before it, high byte first.
 */
#include "ir/model/IRUploadRecord.h"

#include "device/transfers/PatchRecordStream.h"

namespace IRUploadRecord
{
juce::MemoryBlock make (int slotEntry, const juce::String& name, const juce::uint8* samples24, int sampleCount)
{
    juce::MemoryBlock record ((size_t)size, true);
    auto* bytes = static_cast<juce::uint8*> (record.getData());

    // For example, slot entry 5 becomes wire slot 35, written as 0x00 0x23.
    const int wireSlot = slotEntry + firstWireSlot;
    bytes[slotOffset] = (juce::uint8) (wireSlot >> 8);
    bytes[slotOffset + 1] = (juce::uint8)wireSlot;

    auto chars = name.getCharPointer();
    // A name shorter than 32 bytes leaves the rest of its field zero.
    for (int i = 0; i < IR_NAME_BYTES && !chars.isEmpty(); ++i)
        bytes[nameOffset + i] = (juce::uint8) (chars.getAndAdvance() & 0xFF);

    const int count = juce::jlimit (0, IR_MAX_SAMPLES, sampleCount);
    for (int i = 0; i < count; ++i)
    {
        const auto* in = samples24 + 3 * i;
        auto* out = bytes + audioOffset + 4 * i;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        // The top byte repeats bit 23: the bytes 00 00 80 become 00 00 80 FF. Words past `count`
        // stay zero because the record starts cleared.
        out[3] = (in[2] & 0x80) != 0 ? 0xFF : 0x00;
    }

    const auto crc = presetFileCrc (bytes, (std::size_t)crcOffset);
    for (int i = 0; i < 4; ++i)
        bytes[crcOffset + i] = (juce::uint8) (crc >> (24 - 8 * i));
    return record;
}
} // namespace IRUploadRecord
