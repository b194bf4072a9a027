#pragma once

#include "chain/model/ChainGeometry.h"
#include "device/records/PatchRecord.h"

#include <vector>

// The segments of the chain view's two chain lines and their connectors.
namespace ChainLines
{
// The four node fields of the line layer: split and mixer on chain A (node
// position 1..7, -1 none), where the split branch enters chain B and where
// chain B leaves for the mixer.
struct Nodes
{
    int split = -1, splitEntry = 1, mixer = -1, mixerExit = 7;

    bool operator== (const Nodes& o) const
    {
        return split == o.split && splitEntry == o.splitEntry && mixer == o.mixer && mixerExit == o.mixerExit;
    }
    bool operator!= (const Nodes& o) const { return !(*this == o); }
};
// The fields as the patch sets them: a record holding 0 in both counts as a
// split at node position 1 and no mixer; a stored value outside 0..6 as none.
Nodes fromPatch (const PatchRecord& patch);

struct Segment
{
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator== (const Segment& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// The four corner anchors of a line layer of the given size.
struct Anchors
{
    ChainGeometry::Box topLeft, topRight, bottomLeft, bottomRight;
};
Anchors anchors (int width, float r);

// Every segment of both chain lines and the connectors, in drawing order.
// Node fields outside 1..7 draw no connector.
std::vector<Segment> segments (const Anchors& a, const Nodes& nodes, float r);
} // namespace ChainLines
