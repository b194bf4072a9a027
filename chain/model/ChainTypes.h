#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

class EffectModel;
class MIDIMSGProcess;
class IRNameRecord;

// The chain editor's shared vocabulary: where the twelve modules sit on the
// two chains, where the split and mixer nodes sit on chain A, which list the
// browser shows, which algorithms the unit can run, and how user IRs are
// numbered. Plain rules over the patch record; no GUI.

// What a node button stands for; also the node editor's argument.
enum ZDEffectChainView_NodeType
{
    NODE_NONE = 0,
    NODE_SPLIT = 1,
    NODE_MIXER = 2
};

// What the algorithm list shows.
enum LIST_KIND
{
    LIST_KIND_ALL = 0,
    LIST_KIND_ACOUSTIC_IR = 1,
    LIST_KIND_SUB_CATEGORY = 2,
    LIST_KIND_USER_IR = 3
};

namespace ChainLayout
{
constexpr int numPositions = PatchRecord::numChainPositions;
constexpr int positionsPerChain = numPositions / 2;
// Node positions 1..7 lie on chain A: 1 before A1, n between A(n-1) and
// A(n), 7 after A6.
constexpr int firstNodePosition = 1;
constexpr int lastNodePosition = positionsPerChain + 1;

constexpr bool isPosition (int position) noexcept { return position >= 0 && position < numPositions; }
// 0 for A1..A6, 1 for B1..B6.
constexpr int chainOf (int position) noexcept { return position < positionsPerChain ? 0 : 1; }
// "A1" .. "A6", "B1" .. "B6"; empty outside 0..11.
juce::String positionName (int position);

// The module index shown at a chain position, or -1 when the position is
// not one or the record names no module there.
int moduleAt (const PatchRecord& patch, int position);

// The split and mixer as node positions 1..7, 0 for none. A record holding
// 0 in both counts as a split at node position 1 and no mixer.
struct Nodes
{
    int split = 0;
    int mixer = 0;

    bool hasSplit() const noexcept { return split != 0; }
    bool hasMixer() const noexcept { return mixer != 0; }
    // A split after A6 with no mixer: chain A feeds chain B.
    bool isSerial() const noexcept { return split == lastNodePosition && mixer == 0; }
};
Nodes nodesOf (const PatchRecord& patch);
} // namespace ChainLayout

// The chain editor tells every device listener of its edits through the
// engine's one listener walk (last registered first, the list re-read after
// each call). These name the two broadcasts it makes.
namespace ChainBroadcast
{
void presetEdited (MIDIMSGProcess& engine);
void chainLayoutChanged (MIDIMSGProcess& engine);
} // namespace ChainBroadcast

namespace AlgorithmAvailability
{
// Marks each algorithm of the category unavailable when its reported state
// is above the DSP value, and the category unavailable when none is left.
void update (EffectModel& category, int dspValue);
// A sub-category text ("All" included) counts as unavailable when no
// available algorithm of the category carries it; "All" when the category
// has no available algorithm at all. Texts compare ignoring case.
bool isSubCategoryUnavailable (const EffectModel& category, const juce::String& subCategory);
} // namespace AlgorithmAvailability

// The list kind a sub-category text selects, ignoring case.
LIST_KIND listKindFor (const juce::String& subCategory);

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
