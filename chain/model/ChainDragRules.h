#pragma once

#include "chain/model/ChainGeometry.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/ChainLines.h"
#include "device/engine/Request.h"

#include <array>
#include <optional>
#include <vector>

// What a drag on the chain view decides, without a window: which cell's body
// or gap zone the dragged cell's centre hits, the order after a swap or a
// move, and where the split and the mixer may go. The hit tolerances are
// pixels of the screen and stay the same at every UI scale.
namespace CellDrop
{
constexpr int gapNear = 5, gapFar = 40;
// The bottom strip of a cell that does not count as its body.
constexpr int bodyFoot = 20;
// Ticks of the chain view's 20 ms clock between two gap previews.
constexpr int gapHoldOffTicks = 20;

struct Cell
{
    ChainGeometry::Box home;
    bool onChainB = false;
    bool previewMoved = false;
};

struct Drag
{
    int dragged = 0; // array index of the dragged cell
    int dx = 0, dy = 0;
    bool released = false;
    bool heldOff = false; // the gap-preview hold-off is still running
    int previewFrom = -1, previewTo = -1;
};

enum class Side
{
    none,
    left,
    right
};

enum class Action
{
    none,          // nothing hit: lower raised cells, undo a pending preview
    raise,         // hover over another cell's body
    swap,          // released over another cell's body
    commitInPlace, // released in a gap zone
    preview,       // hover in a gap zone: move the dragged cell there for now
    heldOff        // a gap hit too soon after the last one
};

struct Decision
{
    Action action = Action::none;
    int target = -1; // array index of the cell hit
    // A gap zone was hit: the hold-off starts again.
    bool restartHoldOff = false;
    // The pass reached the last cell with nothing hit and a preview pending.
    bool undoPreview = false;
    // Cells the pass found neither body nor zone of (a raised one is lowered).
    std::vector<int> misses;
};

// Which side of cell `index` has a gap zone for this drag.
Side gapSide (int index, bool cellOnChainB, bool draggedOnChainB, int dx, int previewFrom, int previewTo);
bool inBody (const ChainGeometry::Box& home, double cx, double cy);
bool inGap (const ChainGeometry::Box& home, Side side, int cx, int cy);

// One pass over the twelve cells for a pointer event of the drag.
Decision decide (const std::array<Cell, 12>& cells, const Drag& drag);
} // namespace CellDrop

// The chain order as array indexes: which cell stands at each place after
// an edit. Places out of range change nothing.
namespace ChainOrderEdit
{
using Order = std::array<int, 12>;
Order identity();
Order swapped (Order order, int a, int b);
// The cell at `from` goes to `to`; the ones in between shift towards `from`.
Order moved (Order order, int from, int to);

// chainOrder := the modules in place order, and the chain order command. A
// module outside -1..11 refuses it.
std::optional<Request> commit (PatchRecord& patch, const std::array<int, 12>& modules);
} // namespace ChainOrderEdit

namespace NodeDrop
{
// The hot spot of a dragged node sits this far inside its top-left corner;
// it is over a node button within the reach beyond that button's corner.
constexpr int hotSpot = 24, reachX = 68, reachY = 48, endReach = 48;
constexpr int holdOffTicks = 30;

bool isUnder (int hx, int hy, int buttonX, int buttonY);
// Over the chain B end handle (the tighter reach used when a node is
// dragged onto it).
bool isOverEnd (int hx, int hy, int buttonX, int buttonY);

// A hover of a node carrying `carried` over the button at node position p
// (`targetIsEnd`: button 7 or 8). Nothing when the split would not stay
// left of the mixer.
std::optional<ChainLines::Nodes> preview (const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType carried,
                                          bool targetIsEnd, int p);

// A release over another button. Nothing when the order is broken.
struct Drop
{
    ChainLines::Nodes nodes;
    // Same kind of button (inner to inner, end to end): the source is
    // cleared; otherwise every other button of the target's kind carrying
    // the node is.
    bool clearSource = false;
    bool clearOthers = false;
    bool resetSerial = false;
    bool refreshBlocks = false;
};
std::optional<Drop> drop (const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType carried, bool sourceIsEnd,
                          bool targetIsEnd, int p);

// Chain B's input (2) or output (3) block as a drop area: a collapsed block
// (its last item chosen) reaches up by 13.5 r and is as tall as the chain A
// block above it.
ChainGeometry::Box chainBDropArea (ChainGeometry::Box bounds, bool collapsed, int chainAHeight, float r);
bool strictlyInside (const ChainGeometry::Box& b, int x, int y);

// When chain B is fed from "Chain A" or chain A goes to "Chain B", both
// become "Input" and "Output". Whether anything changed.
bool resetSerialRouting (PatchRecord& patch);

// The nodes into the record (each position only when it changed), then
// the position command of the dragged node and the three routing queries.
std::vector<Request> commit (PatchRecord& patch, const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType dragged);
} // namespace NodeDrop
