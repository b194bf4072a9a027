/*
 * Converts the patch's split and mixer into line-layer nodes and computes the segments the chain
 * view draws. anchors places four 20 r squares at the corners of the layer. segments spreads node
 * positions 0..8 evenly between the two top anchors. It draws the chain A and chain B lines first,
 * then a three-segment connector for the split branch and one for the mixer return.
 */
#include "chain/model/ChainLines.h"

#include "chain/model/ChainLayout.h"

namespace ChainLines
{
Nodes fromPatch (const PatchRecord& patch)
{
    const auto stored = ChainLayout::nodesOf (patch);
    Nodes n;
    // Absent nodes become -1; splitEntry and mixerExit keep their defaults of 1 and 7.
    n.split = stored.hasSplit() ? stored.split : -1;
    n.mixer = stored.hasMixer() ? stored.mixer : -1;
    return n;
}

Anchors anchors (int width, float r)
{
    const int e = (int)(40 * r), f = (int)(25 * r), g = (int)(20 * r);
    const int yb = (int)(g * 0.5 + f + (int)(80 * r));
    return {{e, f, g, g}, {width - e - g, f, g, g}, {e, yb, g, g}, {width - e - g, yb, g, g}};
}

std::vector<Segment> segments (const Anchors& a, const Nodes& given, float r)
{
    const auto isNode = [] (int v)
    { return v >= ChainLayout::firstNodePosition && v <= ChainLayout::lastNodePosition; };
    // A field outside 1..7 is no node at all.
    const Nodes n{isNode (given.split) ? given.split : -1, given.splitEntry, isNode (given.mixer) ? given.mixer : -1,
                  given.mixerExit};
    const auto& tl = a.topLeft;
    const auto& tr = a.topRight;
    const float x0 = (float)(tl.x + tl.w);
    // One eighth of the span, so node 0 is the left anchor's right edge and node 8 the right
    // anchor's left edge.
    const float step = (float)(tr.x - x0) * 0.125f;
    const auto at = [&] (int node) { return x0 + (float)node * step; };
    const float rowGap = (float)(int)(80 * r), drop = (float)(int)(40 * r);
    const float yA = (float)tl.y + (float)tl.h * 0.5f, yA2 = (float)tr.y + (float)tr.h * 0.5f;
    const float yB = (float)(tl.y + tl.h) + rowGap, yB2 = (float)(tr.y + tr.h) + rowGap;

    std::vector<Segment> out;
    const bool serial = n.split == 7 && n.mixer == -1;
    // In serial routing chain A's line stops at node 7, where the split leads down.
    out.push_back ({x0, yA, serial ? at (7) : (float)tr.x, yA2});
    // Chain B starts at node 1 when a split exists and ends at node 7 when a mixer exists;
    // otherwise it runs anchor to anchor.
    out.push_back ({n.split == -1 ? x0 : at (1), yB, n.mixer == -1 ? (float)tr.x : at (7), yB2});
    if (isNode (n.split) && isNode (n.splitEntry))
    {
        // The split connector's horizontal runs 5 pixels above the mixer connector's.
        const float xs = at (n.split), xe = at (n.splitEntry), yd = (float)(tl.y + tl.h) + drop - 5.0f;
        out.push_back ({xs, yA, xs, yd});
        out.push_back ({xs, yd, xe, yd});
        out.push_back ({xe, yd, xe, yB});
    }
    if (isNode (n.mixer) && isNode (n.mixerExit))
    {
        const float xm = at (n.mixer), xx = at (n.mixerExit), yr = (float)(tl.y + tl.h) + drop;
        out.push_back ({xm, yA, xm, yr});
        out.push_back ({xm, yr, xx, yr});
        out.push_back ({xx, yr, xx, yB});
    }
    return out;
}
} // namespace ChainLines
