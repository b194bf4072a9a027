/*
 * Decides, without a window, what a drag on the chain view means, and turns the result into record
 * writes and device requests. CellDrop::decide walks the twelve cells in array order. For each
 * cell it tests the dragged cell's centre first against the cell's body, then against the gap zone
 * on the side gapSide picks, and returns the first hit together with the misses seen before it.
 * ChainOrderEdit reshuffles place orders and commits them to the record. NodeDrop keeps the split
 * left of the mixer, writes node positions and queues the routing queries.
 */
#include "chain/model/ChainDragRules.h"

#include "device/reports/PatchReports.h"

namespace CellDrop
{
Side gapSide (int index, bool cellOnChainB, bool draggedOnChainB, int dx, int previewFrom, int previewTo)
{
    // The crossing between A6 and B1 while a preview holds a cell across it.
    if (index == 5 && previewFrom == 0 && previewTo == 6)
        return Side::right;
    if (index == 6 && previewFrom == 11 && previewTo == 5)
        return Side::left;
    // Across chains the zone follows the dragged cell's chain rather than the drag direction: left
    // when dragging from chain B, right from chain A.
    if (cellOnChainB != draggedOnChainB)
        return draggedOnChainB ? Side::left : Side::right;
    // On the same chain the zone lies in the drag direction; with no horizontal movement there is
    // no zone.
    if (dx > 0)
        return Side::right;
    if (dx < 0)
        return Side::left;
    return Side::none;
}

bool inBody (const ChainGeometry::Box& b, double cx, double cy)
{
    // The comparisons are strict, so a centre exactly on an edge, or in the bottom bodyFoot
    // pixels, is outside the body.
    return cy > b.y && cy < b.y + b.h - bodyFoot && cx > b.x && cx < b.x + b.w;
}

bool inGap (const ChainGeometry::Box& b, Side side, int cx, int cy)
{
    // The zone spans the cell's full height. Example: with x 100 and w 45, a right zone takes
    // centres with x strictly between 150 and 185.
    if (side == Side::none || cy <= b.y || cy >= b.y + b.h)
        return false;
    if (side == Side::right)
        return cx > b.x + b.w + gapNear && cx < b.x + b.w + gapFar;
    return cx > b.x - gapFar && cx < b.x - gapNear;
}

Decision decide (const std::array<Cell, 12>& cells, const Drag& drag)
{
    Decision out;
    // An out-of-range dragged index gives the default decision: action none, no misses.
    if (drag.dragged < 0 || drag.dragged >= (int)cells.size())
        return out;
    const auto& d = cells[(size_t)drag.dragged];
    const double cx = d.home.x + drag.dx + d.home.w / 2.0, cy = d.home.y + drag.dy + d.home.h / 2.0;
    // The body test uses the exact centre and the gap test the integer one, so a width of 45 adds
    // 22.5 to the first and 22 to the second.
    const int icx = d.home.x + drag.dx + d.home.w / 2, icy = d.home.y + drag.dy + d.home.h / 2;
    const bool pending = drag.previewFrom != -1 && drag.previewTo != -1;
    const int last = (int)cells.size() - 1;
    // Copied so that a gap hit earlier in this pass holds off every later hover hit in the same
    // pass.
    bool heldOff = drag.heldOff;

    for (int i = 0; i <= last; ++i)
    {
        const auto& x = cells[(size_t)i];
        if (inBody (x.home, cx, cy))
        {
            // The dragged cell is skipped entirely, including its gap test and the misses list.
            if (i == drag.dragged)
                continue;
            if (drag.released)
                return out.action = Action::swap, out.target = i, out;
            // Once a preview has moved the dragged cell, hovering over a body raises nothing.
            if (d.previewMoved)
                continue;
            return out.action = Action::raise, out.target = i, out;
        }
        const auto side = gapSide (i, x.onChainB, d.onChainB, drag.dx, drag.previewFrom, drag.previewTo);
        if (inGap (x.home, side, icx, icy))
        {
            // While the hold-off runs, a hover gap hit reports only heldOff; a release still
            // commits.
            if (heldOff && !drag.released)
                return out.action = Action::heldOff, out.target = i, out;
            // The hold-off runs from this hit, for the rest of the pass too.
            out.restartHoldOff = heldOff = true;
            // The zone belongs to the dragged cell itself (same home box), so the pass goes on,
            // with the hold-off already restarted.
            if (d.home == x.home)
                continue;
            if (drag.released)
                return out.action = Action::commitInPlace, out.target = i, out;
            // A cell the preview already shifted gives no new preview.
            if (x.previewMoved)
                continue;
            return out.action = Action::preview, out.target = i, out;
        }
        out.misses.push_back (i);
        // Reaching the last cell's miss means the pass returned no action, so a pending preview is
        // undone.
        if (i == last && pending)
            out.undoPreview = true;
    }
    return out;
}
} // namespace CellDrop

namespace ChainOrderEdit
{
namespace
{
bool inRange (int i) { return i >= 0 && i < 12; }
} // namespace

Order identity()
{
    Order o{};
    for (int i = 0; i < 12; ++i)
        o[(size_t)i] = i;
    return o;
}

Order swapped (Order order, int a, int b)
{
    // An index out of range leaves the order unchanged.
    if (inRange (a) && inRange (b))
        std::swap (order[(size_t)a], order[(size_t)b]);
    return order;
}

Order moved (Order order, int from, int to)
{
    if (!inRange (from) || !inRange (to) || from == to)
        return order;
    const int item = order[(size_t)from];
    const int step = to > from ? 1 : -1;
    // Example: from the identity, moving 2 to 5 gives 0,1,3,4,5,2,6..11.
    for (int i = from; i != to; i += step)
        order[(size_t)i] = order[(size_t)(i + step)];
    order[(size_t)to] = item;
    return order;
}

std::optional<Request> commit (PatchRecord& patch, const std::array<int, 12>& modules)
{
    // Every module is checked before any write, so a refused order leaves the record untouched; -1
    // stands for an empty place.
    for (int m : modules)
        if (m < -1 || m >= PatchRecord::numModules)
            return std::nullopt;
    for (int p = 0; p < 12; ++p)
        patch.set (PatchRecord::chainOrder.at (p), modules[(size_t)p]);
    return PatchCommands::chainOrder (modules);
}
} // namespace ChainOrderEdit

namespace NodeDrop
{
bool isUnder (int hx, int hy, int bx, int by)
{
    // The hot spot must lie at or right of, and at or below, the button corner, within reachX and
    // reachY; both limits are inclusive.
    return hx - bx >= 0 && hx - bx <= reachX && hy - by >= 0 && hy - by <= reachY;
}

bool isOverEnd (int hx, int hy, int bx, int by)
{
    return hx - bx >= 0 && hx - bx <= endReach && hy - by >= 0 && hy - by <= endReach;
}

std::optional<ChainLines::Nodes> preview (const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType carried,
                                          bool targetIsEnd, int p)
{
    auto n = nodes;
    if (carried == NODE_MIXER)
    {
        // An end target checks the branch entry and sets mixerExit; an inner target checks the
        // split and sets mixer. Example: split 3, p 5 gives mixer 5, while p 3 is refused.
        const int split = targetIsEnd ? n.splitEntry : n.split;
        if (!(split < p || split == -1))
            return std::nullopt;
        (targetIsEnd ? n.mixerExit : n.mixer) = p;
        return n;
    }
    if (carried == NODE_SPLIT)
    {
        // Mirror of the mixer case: the split must stay strictly left of its mixer field unless
        // that field is -1.
        const int mixer = targetIsEnd ? n.mixerExit : n.mixer;
        if (!(p < mixer || mixer == -1))
            return std::nullopt;
        (targetIsEnd ? n.splitEntry : n.split) = p;
        return n;
    }
    return std::nullopt;
}

std::optional<Drop> drop (const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType carried, bool sourceIsEnd,
                          bool targetIsEnd, int p)
{
    Drop d;
    d.nodes = nodes;
    // A drop that carries no node returns the nodes unchanged, with every flag false, rather than
    // nothing.
    if (carried != NODE_MIXER && carried != NODE_SPLIT)
        return d;
    // The same condition as a hover; the target's kind says which field.
    const auto moved = preview (nodes, carried, targetIsEnd, p);
    if (!moved)
        return std::nullopt;
    d.nodes = *moved;
    // The two clearing flags are always opposite.
    d.clearSource = sourceIsEnd == targetIsEnd;
    d.clearOthers = !d.clearSource;
    // Only an inner target moves a node on chain A, so only then are the blocks refreshed and, for
    // a split, serial routing reset.
    d.refreshBlocks = !targetIsEnd;
    d.resetSerial = carried == NODE_SPLIT && !targetIsEnd;
    return d;
}

ChainGeometry::Box chainBDropArea (ChainGeometry::Box b, bool collapsed, int chainAHeight, float r)
{
    if (collapsed)
    {
        // Example: at r 2 the area starts 27 pixels higher.
        b.y = (int)(b.y - 13.5 * r);
        b.h = chainAHeight;
    }
    return b;
}

bool strictlyInside (const ChainGeometry::Box& b, int x, int y)
{
    return x > b.x && x < b.x + b.w && y > b.y && y < b.y + b.h;
}

bool resetSerialRouting (PatchRecord& patch)
{
    constexpr int fromChainA = 5, toChainB = 2;
    // Either value alone triggers the reset, and both fields are then written 0.
    if (patch.get (PatchRecord::inputSource.at (1)) != fromChainA &&
        patch.get (PatchRecord::outputTarget.at (0)) != toChainB)
        return false;
    patch.set (PatchRecord::inputSource.at (1), 0);
    patch.set (PatchRecord::outputTarget.at (0), 0);
    return true;
}

std::vector<Request> commit (PatchRecord& patch, const ChainLines::Nodes& nodes, ZDEffectChainView_NodeType dragged)
{
    // Line-layer node positions 1..7 are stored as 0..6, the inverse of ChainLayout::nodesOf; a
    // split at node 7 is stored as 6.
    const auto stored = [] (int node) { return node == -1 ? -1 : node - 1; };
    const int split = stored (nodes.split), mixer = stored (nodes.mixer);
    if (patch.get (PatchRecord::splitPosition) != split)
        patch.set (PatchRecord::splitPosition, split);
    if (patch.get (PatchRecord::mixerPosition) != mixer)
        patch.set (PatchRecord::mixerPosition, mixer);

    std::vector<Request> out;
    // With NODE_NONE only the three routing queries go out.
    if (dragged == NODE_MIXER)
        out.push_back (PatchCommands::mixerPosition (mixer));
    else if (dragged == NODE_SPLIT)
        out.push_back (PatchCommands::splitPosition (split));
    out.push_back (PatchCommands::askInputSource (1));
    out.push_back (PatchCommands::askOutputTarget (0));
    out.push_back (PatchCommands::askOutputTarget (1));
    return out;
}
} // namespace NodeDrop
