#pragma once

#include <optional>

// Where every part of the chain view sits at a UI scale, without a window.
namespace ChainGeometry
{
struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator== (const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The common sizes at UI scale r, each cut to an integer.
struct Sizes
{
    explicit Sizes (float r);
    float r;
    int c20, c25, c40, c80;
    // Centre lines of chain A and chain B.
    double yA, yB;
};

// Distance between node positions on a view `width` wide.
double nodeStep (int width, const Sizes& s);
// Cell at array index i (0..11) resting on its chain.
Box cellBounds (int index, bool onChainB, int width, const Sizes& s);
// Node buttons 0..6 (node positions 1..7), 7 (chain B's input end) and 8
// (chain B's output end).
Box nodeButtonBounds (int button, int width, const Sizes& s);
// How a routing block is shown: its chain's input full size, its output
// full size, or both collapsed to a strip.
enum class RoutingDisplay
{
    inputFull = 0,
    outputFull = 1,
    collapsed = 2
};
// Routing block 0..3 in a display mode; nothing where that mode leaves the
// block where it is.
std::optional<Box> routingBlockBounds (int block, RoutingDisplay displayMode, int width, const Sizes& s);
// Meters 0..3: input L, input R, output L, output R.
Box meterBounds (int meter, int width, const Sizes& s);
// Labels 0..5: "IN", "L", "R" (input side), "OUT", "L", "R".
Box labelBounds (int label, int width, const Sizes& s);
} // namespace ChainGeometry
