// What a drag on the chain view decides, from rectangles and node fields:
// the cell hit tests, the order after a swap or move, the node tables and
// the node editor's values, each as a table of cases.
#include "chain/model/ChainDragRules.h"
#include "chain/model/NodeAdjustRules.h"
#include "device/protocol/CommandCodes.h"
#include "support/RequestText.h"

#include <gtest/gtest.h>

namespace
{
using CellDrop::Action;
using CellDrop::Side;

using testsupport::describe;

// The twelve cells resting on a 750 px view at scale 1: A1 at x 155, each
// next one 78.75 px on; chain A at y 10, chain B at y 100, 45 x 61.
std::array<CellDrop::Cell, 12> restingCells()
{
    // Chain geometry at scale 1, which the cell rectangles in the table comments assume.
    const ChainGeometry::Sizes one (1.0f);
    std::array<CellDrop::Cell, 12> cells;
    // Indices 6 to 11 are marked as chain B, matching the second flag passed to cellBounds, and no
    // cell starts out moved.
    for (int i = 0; i < 12; ++i)
        cells[(size_t)i] = {ChainGeometry::cellBounds (i, i >= 6, 750, one), i >= 6, false};
    return cells;
}

// Turns an action into the text the tables hold, so a failing case prints a word rather than a
// number. "?" is returned only for a value outside the listed enumerators.
const char* name (Action a)
{
    switch (a)
    {
    case Action::none:
        return "none";
    case Action::raise:
        return "raise";
    case Action::swap:
        return "swap";
    case Action::commitInPlace:
        return "commit";
    case Action::preview:
        return "preview";
    case Action::heldOff:
        return "held off";
    }
    return "?";
}
} // namespace

// Each case describes one moment of a drag: the dragged index, its offset from rest, whether the
// button is released, whether the hold-off is running, and any pending preview range. It then
// checks the chosen action, the target cell and whether the preview is undone.
TEST (CellDrop, DecisionTable)
{
    struct Case
    {
        const char* what;
        int dragged, dx, dy;
        bool released, heldOff;
        int previewFrom, previewTo;
        const char* action;
        int target;
        bool undo;
    };
    // Worked case: A2's centre (256.5, 40.5) plus (79, 90) gives (335.5, 130.5). That lies in B3's
    // box 313..358 x 100..141, so index 8 is raised on hover and swapped on release.
    const Case cases[] = {
        // A2's centre (256.5, 40.5) moved onto B3 (313..358 x 100..141).
        {"body of B3, hover", 1, 79, 90, false, false, -1, -1, "raise", 8, false},
        {"body of B3, release", 1, 79, 90, true, false, -1, -1, "swap", 8, false},
        // Within 20 px of the body's bottom is no body.
        {"foot of B3", 1, 79, 81 + 20, false, false, -1, -1, "none", -1, false},
        {"own body", 1, 3, 2, true, false, -1, -1, "none", -1, false},
        // A1 right by 120: the centre 297 lies right of A2 (284..319).
        {"gap right of A2", 0, 120, 0, false, false, -1, -1, "preview", 1, false},
        {"gap right of A2, release", 0, 120, 0, true, false, -1, -1, "commit", 1, false},
        // A6 left by 110: the centre 461 lies left of A5 (430..465).
        {"gap left of A5", 5, -110, 0, false, false, -1, -1, "preview", 4, false},
        // Moving left, A2's right zone is no zone.
        {"leftwards past a right zone", 2, -40, 0, false, false, -1, -1, "none", -1, false},
        // A second gap hit while the hold-off runs is ignored, unless released.
        {"gap hit held off", 0, 120, 0, false, true, -1, -1, "held off", 1, false},
        {"gap hit held off, release", 0, 120, 0, true, true, -1, -1, "commit", 1, false},
        // Nothing hit with a preview pending: undone at the last cell.
        {"nothing hit, preview pending", 0, 0, 50, false, false, 0, 1, "none", -1, true},
        {"nothing hit, release", 0, 0, 50, true, false, -1, -1, "none", -1, false},
    };
    // decide takes the cells as const, so one resting layout serves every case.
    const auto cells = restingCells();
    for (const auto& c : cases)
    {
        // Names the case in any failure message, since all cases share the same EXPECT lines.
        SCOPED_TRACE (c.what);
        const auto d =
            CellDrop::decide (cells, {c.dragged, c.dx, c.dy, c.released, c.heldOff, c.previewFrom, c.previewTo});
        EXPECT_STREQ (name (d.action), c.action);
        EXPECT_EQ (d.target, c.target);
        EXPECT_EQ (d.undoPreview, c.undo);
    }
}

// A gap hit asks for the hold-off to restart even when the cell it hits is refused.
TEST (CellDrop, GapHitsRestartTheHoldOffAndPreviewedCellsAreSkipped)
{
    auto cells = restingCells();
    // A1 moved 120 px right, neither released nor held off, with no preview pending.
    const CellDrop::Drag drag{0, 120, 0, false, false, -1, -1};
    EXPECT_TRUE (CellDrop::decide (cells, drag).restartHoldOff);
    // A cell already moved by the running preview takes no new one.
    cells[1].previewMoved = true;
    // Cell 1 already moved by the running preview, so the same drag gives no action but still
    // restarts the hold-off.
    const auto d = CellDrop::decide (cells, drag);
    EXPECT_EQ (d.action, Action::none);
    EXPECT_TRUE (d.restartHoldOff);
    // A dragged cell moved by a preview raises no body.
    cells = restingCells();
    cells[1].previewMoved = true;
    // Same body hit as the decision table's first case, but cell 1 is the dragged one and is
    // marked as moved, so nothing is raised.
    EXPECT_EQ (CellDrop::decide (cells, {1, 79, 90, false, false, 1, 2}).action, Action::none);
}

// gapSide picks which side of a cell gets a drop zone, from its chain, the dragged cell's chain,
// the drag direction and any preview range crossing the A6/B1 boundary.
TEST (CellDrop, GapSideTable)
{
    struct Case
    {
        int index;
        bool cellOnB, draggedOnB;
        int dx, previewFrom, previewTo;
        Side side;
    };
    const Case cases[] = {
        {2, false, false, 5, -1, -1, Side::right},
        {2, false, false, -5, -1, -1, Side::left},
        // dx = 0: no zone on the dragged cell's own chain.
        {2, false, false, 0, -1, -1, Side::none},
        {8, true, true, 0, -1, -1, Side::none},
        // The other chain: right from chain A, left from chain B, whatever dx.
        {8, true, false, -7, -1, -1, Side::right},
        {2, false, true, 7, -1, -1, Side::left},
        {8, true, false, 0, -1, -1, Side::right},
        // The A6/B1 crossing while a preview holds a cell across it.
        {5, false, true, -3, 0, 6, Side::right},
        {6, true, false, 3, 11, 5, Side::left},
        {5, false, true, -3, 0, 7, Side::left},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (CellDrop::gapSide (c.index, c.cellOnB, c.draggedOnB, c.dx, c.previewFrom, c.previewTo), c.side);
    }
    // The zone lies 5 to 40 px beside the cell, both ends excluded.
    const ChainGeometry::Box b{100, 10, 45, 61};
    // The box's right edge is 145, so the right zone runs from 150 to 185, both excluded: 151 and
    // 184 are in, while 150 and 185 are out.
    EXPECT_FALSE (CellDrop::inGap (b, Side::right, 150, 40));
    EXPECT_TRUE (CellDrop::inGap (b, Side::right, 151, 40));
    EXPECT_TRUE (CellDrop::inGap (b, Side::right, 184, 40));
    EXPECT_FALSE (CellDrop::inGap (b, Side::right, 185, 40));
    // The left zone runs from 60 to 95, both excluded (100 - 40 and 100 - 5).
    EXPECT_TRUE (CellDrop::inGap (b, Side::left, 61, 40));
    EXPECT_FALSE (CellDrop::inGap (b, Side::left, 60, 40));
    EXPECT_FALSE (CellDrop::inGap (b, Side::left, 95, 40));
    // x 70 is inside the left zone, but y 10 is the box's top edge, which counts as outside.
    EXPECT_FALSE (CellDrop::inGap (b, Side::left, 70, 10));
}

// swapped exchanges two positions. moved takes an entry out and reinserts it, shifting the ones
// between: moving 0 to 2 gives 1, 2, 0.
TEST (ChainOrderEdit, SwapMoveAndCommit)
{
    using O = ChainOrderEdit::Order;
    const auto id = ChainOrderEdit::identity();
    EXPECT_EQ (ChainOrderEdit::swapped (id, 1, 8), (O{0, 8, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11}));
    EXPECT_EQ (ChainOrderEdit::moved (id, 0, 2), (O{1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ (ChainOrderEdit::moved (id, 5, 6), (O{0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11}));
    EXPECT_EQ (ChainOrderEdit::moved (id, 11, 9), (O{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10}));
    // Undoing a move is the move back.
    EXPECT_EQ (ChainOrderEdit::moved (ChainOrderEdit::moved (id, 3, 9), 9, 3), id);
    // An index outside 0..11 leaves the order unchanged rather than failing.
    EXPECT_EQ (ChainOrderEdit::moved (id, 3, 12), id);
    EXPECT_EQ (ChainOrderEdit::swapped (id, -1, 2), id);

    PatchRecord patch;
    const std::array<int, 12> modules{0, 8, 2, 3, 4, 5, 6, 7, 1, 9, 10, -1};
    // commit writes the twelve entries into the patch and returns one request at 02000F00 carrying
    // two bytes per entry. The -1 in the last slot goes out as 00 FF and reads back as -1.
    const auto r = ChainOrderEdit::commit (patch, modules);
    ASSERT_TRUE (r.has_value());
    EXPECT_EQ (describe (*r), "02000F00: 00 00 00 08 00 02 00 03 00 04 00 05 00 06 00 07 00 01 00 09 00 0A 00 FF");
    EXPECT_EQ (patch.get (PatchRecord::chainOrder.at (1)), 8);
    EXPECT_EQ (patch.get (PatchRecord::chainOrder.at (11)), -1);
    PatchRecord untouched;
    // Module 12 is out of range, so no request is made and the patch keeps its old order.
    EXPECT_FALSE (ChainOrderEdit::commit (untouched, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}).has_value());
    EXPECT_EQ (untouched.get (PatchRecord::chainOrder.at (0)), 0);
}

// Nodes are {split, splitEntry, mixer, mixerExit}. In these cases, a split dropped onto or past
// the mixer is refused, and so is a mixer dropped onto or left of the split. An accepted drop also
// reports whether the source button is cleared, whether serial routing is reset, and whether the
// routing blocks are redrawn.
TEST (NodeDrop, PreviewAndDropTables)
{
    struct Case
    {
        const char* what;
        ChainLines::Nodes before;
        ZDEffectChainView_NodeType carried;
        bool sourceEnd, targetEnd;
        int p;
        bool accepted;
        ChainLines::Nodes after;
        bool clearSource, resetSerial, refreshBlocks;
    };
    const Case cases[] = {
        {"split 2 onto 5, mixer at 4", {2, 1, 4, 7}, NODE_SPLIT, false, false, 5, false, {}, false, false, false},
        {"split 2 onto 3, mixer at 4", {2, 1, 4, 7}, NODE_SPLIT, false, false, 3, true, {3, 1, 4, 7}, true, true, true},
        {"mixer 6 to 7", {3, 1, 6, 7}, NODE_MIXER, false, false, 7, true, {3, 1, 7, 7}, true, false, true},
        {"mixer onto the split", {3, 1, 6, 7}, NODE_MIXER, false, false, 3, false, {}, false, false, false},
        {"mixer, no split", {-1, 1, 6, 7}, NODE_MIXER, false, false, 1, true, {-1, 1, 1, 7}, true, false, true},
        {"chain B input onto 3", {-1, 1, -1, 7}, NODE_SPLIT, true, false, 3, true, {3, 1, -1, 7}, false, true, true},
        {"chain B output onto 5", {3, 1, -1, 7}, NODE_MIXER, true, false, 5, true, {3, 1, 5, 7}, false, false, true},
        {"chain B output left of the split", {3, 1, -1, 7}, NODE_MIXER, true, false, 2, false, {}, false, false, false},
        {"split onto an end", {3, 1, 6, 7}, NODE_SPLIT, false, true, 1, true, {3, 1, 6, 7}, false, false, false},
        {"end to end", {3, 1, 6, 7}, NODE_MIXER, true, true, 7, true, {3, 1, 6, 7}, true, false, false},
        {"nothing carried", {3, 1, 6, 7}, NODE_NONE, false, false, 5, true, {3, 1, 6, 7}, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto d = NodeDrop::drop (c.before, c.carried, c.sourceEnd, c.targetEnd, c.p);
        // A refused drop yields no value at all, so only accepted cases check the fields.
        ASSERT_EQ (d.has_value(), c.accepted);
        if (!d)
            continue;
        EXPECT_EQ (d->nodes.split, c.after.split);
        EXPECT_EQ (d->nodes.splitEntry, c.after.splitEntry);
        EXPECT_EQ (d->nodes.mixer, c.after.mixer);
        EXPECT_EQ (d->nodes.mixerExit, c.after.mixerExit);
        EXPECT_EQ (d->clearSource, c.clearSource);
        EXPECT_EQ (d->resetSerial, c.resetSerial);
        EXPECT_EQ (d->refreshBlocks, c.refreshBlocks);
        // A hover shows the same place without touching buttons.
        if (c.carried != NODE_NONE)
        {
            // Hover and release must agree on where the mixer lands.
            EXPECT_EQ (NodeDrop::preview (c.before, c.carried, c.targetEnd, c.p)->mixer, c.after.mixer);
        }
    }
    // The split carried onto position 4, where the mixer sits, has no preview.
    EXPECT_FALSE (NodeDrop::preview ({2, 1, 4, 7}, NODE_SPLIT, false, 4).has_value());
    EXPECT_FALSE (NodeDrop::preview ({2, 7, 4, 7}, NODE_MIXER, true, 7).has_value());
}

// Both bounds are inclusive from the button at (100, 50): isUnder spans x 100..168 and y 50..98,
// and isOverEnd spans only x up to 148.
TEST (NodeDrop, ReachOfAButtonAndOfChainBBlocks)
{
    // The hot spot (x + 24, y + 24) within 0..68 x 0..48 of the button.
    EXPECT_TRUE (NodeDrop::isUnder (100, 50, 100, 50));
    EXPECT_TRUE (NodeDrop::isUnder (168, 98, 100, 50));
    EXPECT_FALSE (NodeDrop::isUnder (169, 60, 100, 50));
    EXPECT_FALSE (NodeDrop::isUnder (120, 99, 100, 50));
    EXPECT_FALSE (NodeDrop::isUnder (99, 60, 100, 50));
    EXPECT_TRUE (NodeDrop::isOverEnd (148, 98, 100, 50));
    EXPECT_FALSE (NodeDrop::isOverEnd (149, 60, 100, 50));

    // Outside chain B the block itself is the area. On chain B the area takes the given height and
    // rises 14 px at scale 1 (148 to 134) and 17 px at scale 1.2 (to 131).
    const ChainGeometry::Box block{0, 148, 130, 38};
    EXPECT_EQ (NodeDrop::chainBDropArea (block, false, 80, 1.0f), block);
    EXPECT_EQ (NodeDrop::chainBDropArea (block, true, 80, 1.0f), (ChainGeometry::Box{0, 134, 130, 80}));
    EXPECT_EQ (NodeDrop::chainBDropArea (block, true, 96, 1.2f), (ChainGeometry::Box{0, 131, 130, 96}));
    // The edges are excluded: x 0 is the left edge and y 186 is 148 + 38, the bottom.
    EXPECT_TRUE (NodeDrop::strictlyInside (block, 1, 149));
    EXPECT_FALSE (NodeDrop::strictlyInside (block, 0, 150));
    EXPECT_FALSE (NodeDrop::strictlyInside (block, 50, 186));
}

// The mixer on node 7 is sent and stored as position 6, one below the node. Three routing queries
// always follow the position write.
TEST (NodeDrop, CommitWritesTheNodesAndSendsThePositionAndRoutingQueries)
{
    PatchRecord patch;
    patch.set (PatchRecord::splitPosition, 2);
    patch.set (PatchRecord::mixerPosition, 5);
    EXPECT_EQ (describe (NodeDrop::commit (patch, {3, 1, 7, 7}, NODE_MIXER)),
               juce::StringArray ({"00002800: 00 06", "01000D00 raw: 00 00 00 01", "01000F00 raw: 00 00 00 00",
                                   "01000F00 raw: 00 00 00 01"}));
    EXPECT_EQ (patch.get (PatchRecord::mixerPosition), 6);
    EXPECT_EQ (patch.get (PatchRecord::splitPosition), 2);
    // A removed split is written as -1 and sent as FF FF.
    EXPECT_EQ (describe (NodeDrop::commit (patch, {-1, 1, 7, 7}, NODE_SPLIT))[0], "00002700: FF FF");
    EXPECT_EQ (patch.get (PatchRecord::splitPosition), -1);
    // With nothing carried, only the three routing queries are sent.
    EXPECT_EQ (NodeDrop::commit (patch, {-1, 1, 7, 7}, NODE_NONE).size(), 3u);
}

TEST (NodeDrop, ResetSerialRouting)
{
    struct Case
    {
        int inputB, outputA;
        bool changed;
        int inputAfter, outputAfter;
    };
    // Chain B fed from source 5, or chain A sent to target 2, resets both to 0 and reports a
    // change. This happens even when one of them was already 0. Other values are left alone.
    const Case cases[] = {{5, 0, true, 0, 0}, {0, 2, true, 0, 0}, {5, 2, true, 0, 0}, {3, 1, false, 3, 1}};
    for (const auto& c : cases)
    {
        PatchRecord patch;
        patch.set (PatchRecord::inputSource.at (1), c.inputB);
        patch.set (PatchRecord::outputTarget.at (0), c.outputA);
        EXPECT_EQ (NodeDrop::resetSerialRouting (patch), c.changed);
        EXPECT_EQ (patch.get (PatchRecord::inputSource.at (1)), c.inputAfter);
        EXPECT_EQ (patch.get (PatchRecord::outputTarget.at (0)), c.outputAfter);
    }
}

TEST (NodeAdjust, ControlsByNodeAndMode)
{
    // Renders each control as "TEXT min..max" so a whole layout compares as one string.
    const auto texts = [] (ZDEffectChainView_NodeType n, int mode)
    {
        juce::StringArray out;
        for (const auto& c : NodeAdjust::controls (n, mode))
            out.add (juce::String (c.text) + " " + juce::String (c.minimum) + ".." + juce::String (c.maximum));
        return out.joinIntoString (", ");
    };
    EXPECT_EQ (texts (NODE_SPLIT, 0), "LEVEL TO A 0..100, LEVEL TO B 0..100");
    // The split has two layouts, for modes 0 and 1. The mixer's seven controls come with mode 7,
    // which is no valid split mode.
    EXPECT_EQ (texts (NODE_SPLIT, 1), "LEVEL TO A 0..100, BALANCE A -50..50, LEVEL TO B 0..100, BALANCE B -50..50");
    EXPECT_EQ (texts (NODE_MIXER, 7), "A LEVEL 0..100, A PAN -50..50, B LEVEL 0..100, B PAN -50..50, "
                                      "B POLARITY 0..1, MASTER 0..100, MASTER SUM 0..1");
    // A stored mode the editor does not know shows no sliders at all.
    for (int mode : {-1, 2, 7, 32767})
        EXPECT_TRUE (NodeAdjust::controls (NODE_SPLIT, mode).empty()) << mode;
}

TEST (NodeAdjust, ModeSliderAndResetWriteAndSend)
{
    PatchRecord patch;
    // Mode 1 writes the mode, resets the four split parameters to 100, 0, 100, 0 and returns one
    // request carrying the mode in two bytes.
    const auto r = NodeAdjust::changeMode (patch, 1);
    ASSERT_TRUE (r.has_value());
    EXPECT_EQ (describe (*r), "00005100: 00 01");
    EXPECT_EQ (patch.get (PatchRecord::splitMode), 1);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ (patch.getFloat (PatchRecord::splitParams.at (p)), (p % 2 == 0 ? 100.0f : 0.0f)) << p;
    // Mode 2 is refused and the stored mode stays 1.
    EXPECT_FALSE (NodeAdjust::changeMode (patch, 2).has_value());
    EXPECT_EQ (patch.get (PatchRecord::splitMode), 1);

    // The payload is the parameter index in two bytes, then the value as a big-endian IEEE 754
    // float: -20.0f is C1 A0 00 00 and 50.0f is 42 48 00 00.
    EXPECT_EQ (describe (*NodeAdjust::setValue (patch, NODE_MIXER, 1, -20.0f)), "01001200: 00 01 C1 A0 00 00");
    EXPECT_EQ (patch.getFloat (PatchRecord::mixerParams.at (1)), -20.0f);
    EXPECT_EQ (describe (*NodeAdjust::setValue (patch, NODE_SPLIT, 2, 50.0f)), "01001100: 00 02 42 48 00 00");
    EXPECT_EQ (patch.getFloat (PatchRecord::splitParams.at (2)), 50.0f);
    // The mixer has parameters 0..6, so index 7 is refused, as is -1 for the split.
    EXPECT_FALSE (NodeAdjust::setValue (patch, NODE_MIXER, 7, 1.0f).has_value());
    EXPECT_FALSE (NodeAdjust::setValue (patch, NODE_SPLIT, -1, 1.0f).has_value());

    // A reset request has no payload; the defaults are written into the patch directly.
    EXPECT_EQ (describe (*NodeAdjust::reset (patch, NODE_MIXER, 0)), "00005000: ");
    const float mixerDefaults[] = {100, 0, 100, 0, 0, 50, 0};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ (patch.getFloat (PatchRecord::mixerParams.at (p)), mixerDefaults[p]) << p;
    EXPECT_EQ (describe (*NodeAdjust::reset (patch, NODE_SPLIT, 0)), "00004F00: ");
    EXPECT_EQ (patch.getFloat (PatchRecord::splitParams.at (1)), 100.0f);
}

// Names match without regard to case. Polarity names only exactly 0 and 1 and prints any other
// value as a number. MASTER SUM shows On for any nonzero value. Pans and balances show Center at
// 0, otherwise L or R with the magnitude.
TEST (NodeAdjust, ValueTexts)
{
    struct Case
    {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"B POLARITY", 0, "Normal"}, {"b polarity", 1, "Reverse"}, {"B POLARITY", 0.5, "0.5"},
        {"MASTER SUM", 0, "Off"},    {"MASTER SUM", 1, "On"},      {"MASTER SUM", 0.25, "On"},
        {"A PAN", 0, "Center"},      {"A PAN", -20, "L20"},        {"BALANCE B", 7.5, "R7.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (NodeAdjust::valueText (c.name, c.value), c.text) << c.name << " " << c.value;
}
