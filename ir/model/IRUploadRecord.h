#pragma once

#include <juce_core/juce_core.h>

// The record one IR travels to the unit in, 8230 bytes, numbers high byte
// first: the wire slot, the name, 2048 sign-extended 24-bit samples as
// little-endian 32-bit words (zero after the last), and the CRC-32 of the
// nibbles of everything before it.
namespace IRUploadRecord
{
constexpr int IR_MAX_SAMPLES = 2048;
constexpr int IR_DATA_BYTES = IR_MAX_SAMPLES * 3;
constexpr int IR_PACKED_BYTES = IR_MAX_SAMPLES * 4;
constexpr int IR_NAME_BYTES = 32;
// User IR slot entries 0..49 are wire slots 30..79.
constexpr int firstWireSlot = 30;
constexpr int numSlots = 50;

constexpr int slotOffset = 0;
constexpr int nameOffset = 2;
constexpr int audioOffset = nameOffset + IR_NAME_BYTES;
constexpr int crcOffset = audioOffset + IR_PACKED_BYTES;
constexpr int size = crcOffset + 4;

// The record for slot entry 0..49, the name (its characters' low 8 bits,
// cut at 32) and `sampleCount` samples of three bytes each, least
// significant first (at most IR_MAX_SAMPLES are taken).
juce::MemoryBlock make (int slotEntry, const juce::String& name, const juce::uint8* samples24, int sampleCount);
} // namespace IRUploadRecord
