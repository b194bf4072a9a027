/*
 * Computes the pixel box of each part of the chain view (cells, node buttons, routing blocks,
 * meters and labels) from the view width and the UI scale. Sizes truncates the scaled base lengths
 * once. Cells and inner node buttons are placed by nodeStep, the width of eight equal slots
 * between the c40 plus c20 margins on each side. Every coordinate is truncated to whole pixels.
 */
#include "chain/model/ChainGeometry.h"

#include "chain/model/ChainLayout.h"

namespace ChainGeometry
{
namespace
{
// Truncates toward zero: 25 at scale 1.3 gives 32.
int cut (double v) { return (int)v; }
} // namespace

Sizes::Sizes (float rate)
    : r (rate), c20 (cut (20 * rate)), c25 (cut (25 * rate)), c40 (cut (40 * rate)), c80 (cut (80 * rate)),
      yA (c25 + c20 / 2.0), yB ((double)(c25 + c20 + c80))
{
}

// Example: width 800 at r 1 gives (800 - 40 - 80) / 8 = 85.
double nodeStep (int width, const Sizes& s) { return (width - 2 * s.c20 - 2 * s.c40) / 8.0; }

Box cellBounds (int index, bool onChainB, int width, const Sizes& s)
{
    const double step = nodeStep (width, s);
    const int k = onChainB ? index - ChainLayout::positionsPerChain : index;
    const double top = onChainB ? s.c25 + s.c80 + s.c20 / 2.0 : (double)s.c25;
    // A cell at chain index k sits in slot k + 1, centred in the step by its 45 r width, and
    // centred vertically on its chain line.
    return {cut (s.c40 + s.c20 + k * step + step + (step - 45 * s.r) / 2), cut (top + s.c20 / 2.0 - 61 * s.r / 2.5),
            cut (45 * s.r), cut (61 * s.r)};
}

Box nodeButtonBounds (int button, int width, const Sizes& s)
{
    const double step = nodeStep (width, s);
    // The two end buttons sit on chain B's centre line, at the left edge and the right edge.
    if (button == 7)
        return {0, cut (s.yB - 32.5 * s.r), cut (120 * s.r), cut (80 * s.r)};
    if (button == 8)
        return {cut (width - 117 * s.r), cut (s.yB - 32.5 * s.r), cut (120 * s.r), cut (80 * s.r)};
    // Inner button n is centred on node position n + 1, one c20 square on chain A's top edge.
    return {cut (button * step + s.c40 + s.c20 + step - s.c20 / 2.0), s.c25, s.c20, s.c20};
}

std::optional<Box> routingBlockBounds (int block, RoutingDisplay displayMode, int width, const Sizes& s)
{
    const double y = block < 2 ? s.yA : s.yB;
    const bool output = block % 2 == 1;
    const int x = output ? cut (width - 130 * s.r) : 0;
    const bool full =
        (displayMode == RoutingDisplay::inputFull && !output) || (displayMode == RoutingDisplay::outputFull && output);
    if (displayMode != RoutingDisplay::collapsed)
    {
        // A full mode gives a box to its own side's blocks on both chains and nothing to the other
        // side's blocks.
        if (!full)
            return std::nullopt;
        return Box{x, cut (y - 32.5 * s.r), cut (130 * s.r), cut (80 * s.r)};
    }
    return Box{x, cut (y - 17.5 * s.r), cut (130 * s.r), cut (38 * s.r)};
}

Box meterBounds (int meter, int width, const Sizes& s)
{
    const double x = meter < 2 ? 50 * s.r : width - 142 * s.r;
    const double y = meter % 2 == 0 ? 175 * s.r : 186 * s.r;
    return {cut (x), cut (y), cut (97 * s.r), cut (9 * s.r)};
}

Box labelBounds (int label, int width, const Sizes& s)
{
    const bool outputSide = label >= 3;
    const int k = label % 3;
    if (k == 0)
        return outputSide ? Box{cut (width - 55 * s.r), cut (170 * s.r), cut (50 * s.r), cut (30 * s.r)}
                          : Box{cut (12 * s.r), cut (170 * s.r), cut (50 * s.r), cut (30 * s.r)};
    const double x = outputSide ? width - 155 * s.r : 145 * s.r;
    const double y = k == 1 ? 172 * s.r : 183 * s.r;
    return {cut (x), cut (y), cut (15 * s.r), cut (15 * s.r)};
}
} // namespace ChainGeometry
