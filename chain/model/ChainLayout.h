#pragma once

#include "device/records/PatchRecord.h"

#include <juce_core/juce_core.h>

// Where the twelve modules sit on the two chains and where the split and
// mixer nodes sit on chain A: plain rules over the patch record.

// What a node button stands for; also the node editor's argument.
enum ZDEffectChainView_NodeType
{
    NODE_NONE = 0,
    NODE_SPLIT = 1,
    NODE_MIXER = 2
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
