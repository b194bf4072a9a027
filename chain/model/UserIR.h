#pragma once

#include <juce_core/juce_core.h>

class IRNameRecord;

// How user IRs are numbered: their algorithm codes, catalogue names and
// wire slots.
namespace UserIR
{
constexpr int count = 50;
constexpr int firstCode = 0x0A100000;
constexpr int firstWireSlot = 30;
// The IR category's number (MODULE_TYPE + 1).
constexpr int categoryNumber = 8;

// User IR n (0..49) from an algorithm code, or -1.
int numberFromCode (int algorithmCode) noexcept;
// User IR n from a catalogue name "User IR " + (n + 1), or -1.
int numberFromName (const juce::String& algorithmName);
constexpr int codeOf (int number) noexcept { return firstCode + number; }
constexpr int wireSlotOf (int number) noexcept { return firstWireSlot + number; }
// The stored name as shown: at most 16 bytes, ending at 0xF7, keeping
// bytes 32..126 and skipping any other.
juce::String displayedName (const IRNameRecord& record);
} // namespace UserIR
