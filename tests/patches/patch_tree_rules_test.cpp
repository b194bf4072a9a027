/*
 * Checks the pure rules behind the patch tree, which need no window or unit. They cover slot names
 * and bank shading, which rows a text and style filter shows, the row menu table, where a drop
 * lands, and where a slot ends after a move or swap. They also cover the step plans for dragging a
 * selection, including where the current patch and the copy source end. Move plans are checked by
 * applying them to an identity order of 300 slots.
 */
#include "patches/model/PatchTreeRules.h"
#include "support/TestSupport.h"

#include <numeric>

using namespace PatchTreeRules;

namespace
{
using Kind = PatchMoveStep::Kind;
// Builders for expected steps. A current-patch step carries only its first field and leaves the
// second at 0.
PatchMoveStep mv (int a, int b) { return {Kind::move, a, b}; }
PatchMoveStep sw (int a, int b) { return {Kind::swap, a, b}; }
PatchMoveStep cur (int a) { return {Kind::currentPatch, a, 0}; }

// Slot i holds patch i, so after a plan each slot's value names the patch that moved there.
std::vector<int> identity()
{
    std::vector<int> order (300);
    std::iota (order.begin(), order.end(), 0);
    return order;
}

// Turns steps into text such as "move{8,2} current{0} " so a failed comparison prints readable
// plans. Current-patch steps print no second field.
std::string describe (const std::vector<PatchMoveStep>& steps)
{
    std::string s;
    for (const auto& st : steps)
        s += (st.kind == Kind::move   ? "move{"
              : st.kind == Kind::swap ? "swap{"
                                      : "current{") +
             std::to_string (st.a) + (st.kind == Kind::currentPatch ? "" : "," + std::to_string (st.b)) + "} ";
    return s;
}
} // namespace

TEST (PatchTreeRules, SlotNamesAndBankShades)
{
    // A slot name is the bank, slot / 3, in two digits plus a one-based position, slot % 3 + 1.
    // For example 29 gives bank 9, position 3, so "P09-3", and 299 gives "P99-3".
    const std::pair<int, const char*> names[] = {
        {0, "P00-1"}, {2, "P00-3"}, {29, "P09-3"}, {30, "P10-1"}, {299, "P99-3"}};
    for (const auto& [slot, text] : names)
        EXPECT_EQ (slotName (slot), text) << slot;
    // The shade alternates by bank. Banks 0, 2 and 98 (slots 0–2, 6–8 and 296) are light, and
    // banks 1, 3 and 99 (slots 3–5, 9 and 299) are dark.
    for (int slot : {0, 1, 2, 6, 7, 8, 296})
        EXPECT_FALSE (isDarkBank (slot)) << slot;
    for (int slot : {3, 4, 5, 9, 299})
        EXPECT_TRUE (isDarkBank (slot)) << slot;
}

TEST (PatchTreeRules, RowFilterByStyleAndText)
{
    PatchRecord named;
    named.setText (PatchRecord::name, "Crunch Lead");
    named.set (PatchRecord::style, 4);
    PatchRecord unnamed;
    unnamed.set (PatchRecord::style, 4);

    struct Case
    {
        const PatchRecord* patch;
        const char* text;
        int style;
        bool shown;
    } cases[] = {
        {&named, "", -1, true},       {&named, "", 4, true},     {&named, "", 5, false},
        {&named, "lead", -1, true},   {&named, "LEAD", 4, true}, {&named, "lead", 3, false},
        {&named, "clean", -1, false}, {&unnamed, "", -1, true},  {&unnamed, " ", -1, false},
    };
    // Style -1 accepts any style, and text is matched without regard to case. An unnamed record
    // passes an empty search, but a single space is not treated as empty, so it hides that record.
    for (const auto& c : cases)
        EXPECT_EQ (rowShown (*c.patch, c.text, c.style), c.shown) << c.text << " / " << c.style;
}

TEST (PatchTreeRules, MenuTableFollowsTheSinglePatchRuleAndTheCopy)
{
    juce::StringArray styles;
    for (int i = 0; i < 60; ++i)
        styles.add ("S" + juce::String (i));

    // Keeps only the ids of entries on one side of the catalog flag, so row commands and styles
    // can be checked apart.
    auto ids = [] (const std::vector<MenuEntry>& entries, bool catalog)
    {
        std::vector<int> out;
        for (const auto& e : entries)
            if (e.inCatalog == catalog)
                out.push_back (e.id);
        return out;
    };

    // With several rows selected, only commands 1, 2 and 6 are offered. A single row gets all six
    // commands, 1 to 6.
    const auto several = patchMenuEntries (false, true, styles);
    EXPECT_EQ (ids (several, false), (std::vector<int>{1, 2, 6}));
    const auto single = patchMenuEntries (true, false, styles);
    EXPECT_EQ (ids (single, false), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Paste is the second-to-last entry. With nothing copied it is disabled and drawn in a
    // different colour than when a copy exists, and the last entry has its own colour.
    const auto& paste = single[single.size() - 2];
    EXPECT_EQ (paste.text, "Paste");
    EXPECT_FALSE (paste.enabled);
    EXPECT_EQ (paste.colour, 0xff808080u);
    const auto withCopy = patchMenuEntries (true, true, styles);
    EXPECT_TRUE (withCopy[withCopy.size() - 2].enabled);
    EXPECT_EQ (withCopy[withCopy.size() - 2].colour, 0xffffffffu);
    EXPECT_EQ (withCopy.back().colour, 0xffe04949u);

    // There is one catalog entry per style, with ids 7 to 66 for the 60 styles.
    const auto catalog = ids (single, true);
    ASSERT_EQ (catalog.size(), 60u);
    EXPECT_EQ (catalog.front(), 7);
    EXPECT_EQ (catalog.back(), 66);
    // Catalog texts start at index 2 of the table. Styles 0 to 9 show their bare name, and from
    // style 10 on the name gets a two-digit prefix of index − 9. So 10 gives "01 - S10" and 59
    // gives "50 - S59".
    const std::pair<int, const char*> texts[] = {{0, "S0"},        {9, "S9"},        {10, "01 - S10"},
                                                 {18, "09 - S18"}, {19, "10 - S19"}, {59, "50 - S59"}};
    for (const auto& [i, text] : texts)
        EXPECT_EQ (single[(size_t)(2 + i)].text, text) << i;
}

// A drop the tree hands to a patch row (onto it, or onto its open
// information row with insert position 0 or 1) targets that row; a drop
// between rows targets the visible row below, or the slot after the last.
TEST (PatchTreeRules, DropTargets)
{
    // Drop cases with no filter. Here insert position n between rows is slot n, up to 300 past the
    // last row.
    std::vector<int> all (300);
    std::iota (all.begin(), all.end(), 0);
    // Under a filter the insert position counts visible rows. Position 2 lands on visible[2], slot
    // 30, and position 3 lands past the end at the last visible slot + 1, slot 31. When nothing is
    // visible the drop goes to slot 0.
    const std::vector<int> filtered{4, 17, 30};
    struct Case
    {
        const char* what;
        bool ontoRow;
        int rowSlot, insert;
        const std::vector<int>* visible;
        int slot;
    } cases[] = {
        {"onto row 40", true, 40, 0, &all, 40},
        {"information row of 40, upper half", true, 40, 0, &all, 40},
        {"information row of 40, lower half", true, 40, 1, &all, 40},
        {"information row of slot 0, lower half", true, 0, 1, &all, 0},
        {"above the first row", false, 0, 0, &all, 0},
        {"between rows 7 and 8", false, 0, 8, &all, 8},
        {"below the last row", false, 0, 300, &all, 300},
        {"filtered: above the first row", false, 0, 0, &filtered, 4},
        {"filtered: between 17 and 30", false, 0, 2, &filtered, 30},
        {"filtered: below the last row", false, 0, 3, &filtered, 31},
        {"filtered: onto row 17", true, 17, 0, &filtered, 17},
        {"filter showing nothing", false, 0, 0, nullptr, 0},
    };
    const std::vector<int> none;
    for (const auto& c : cases)
        EXPECT_EQ (dropTargetSlot (c.ontoRow, c.rowSlot, c.insert, c.visible != nullptr ? *c.visible : none), c.slot)
            << c.what;
}

// Each case gives where the patch now at slot sits after the move or swap. Moving 7 to 2 sends
// slot 7 to 2 and pushes slot 2 to 3, while slot 8 stays put. Moving 2 to 7 lands the patch at 6,
// and a move to 300 lands at 299. A swap of 5 and 40 trades those two slots only, and a partner at
// 400 changes nothing. Slots 300 and -1 give -1.
TEST (PatchTreeRules, OrderAfterMoveAndSwap)
{
    struct Case
    {
        int from, to, slot;
        bool isMove;
        int result;
    } cases[] = {
        {7, 2, 7, true, 2},     {7, 2, 2, true, 3},    {7, 2, 8, true, 8},    {2, 7, 7, true, 6},
        {2, 300, 2, true, 299}, {5, 5, 5, true, 5},    {5, 40, 40, false, 5}, {5, 40, 12, false, 12},
        {5, 400, 5, false, 5},  {1, 2, 300, true, -1}, {1, 2, -1, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (patchOrderAfterMove (c.from, c.to, c.slot, c.isMove), c.result)
            << c.from << "->" << c.to << " slot " << c.slot << (c.isMove ? " move" : " swap");
}

// The worked moves: frames in order, where the moved patches end, the
// current patch and the copy source.
TEST (PatchTreeRules, WorkedMoves)
{
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        int target;
        bool ontoRow;
        int current, copy;
        std::vector<PatchMoveStep> steps;
        std::vector<std::pair<int, int>> patchAt; // (slot, patch) afterwards
        int currentAfter, copyAfter;
    } cases[] = {
        {"7, 8 up to 2, current elsewhere",
         {7, 8},
         2,
         false,
         0,
         -1,
         {mv (8, 2), mv (8, 2), cur (0)},
         {{2, 7}, {3, 8}, {4, 2}, {0, 0}},
         0,
         -1},
        {"7, 8 up to 2, current last", {7, 8}, 2, false, 8, -1, {mv (7, 2), mv (8, 3)}, {{2, 7}, {3, 8}}, 3, -1},
        {"2, 3 down to 8, current last",
         {2, 3},
         8,
         false,
         3,
         -1,
         {mv (2, 7), mv (2, 7)},
         {{6, 2}, {7, 3}, {8, 8}},
         7,
         -1},
        {"1 and 8 around 5",
         {1, 8},
         5,
         false,
         0,
         -1,
         {mv (1, 4), cur (0), mv (8, 5), cur (0)},
         {{3, 4}, {4, 1}, {5, 8}, {6, 5}},
         0,
         -1},
        {"10 dropped at 11", {10}, 11, false, 0, -1, {mv (10, 10), cur (0)}, {{10, 10}, {11, 11}}, 0, -1},
        {"swap onto 40", {12}, 40, true, 0, 40, {sw (12, 40)}, {{12, 40}, {40, 12}}, 40, 12},
        {"5..12 up to 0, 12 copied",
         {5, 6, 7, 8, 9, 10, 11, 12},
         0,
         false,
         0,
         12,
         {mv (12, 0), mv (12, 0), mv (12, 0), mv (12, 0), mv (12, 0), mv (12, 0), mv (12, 0), mv (12, 0), cur (8)},
         {{0, 5}, {7, 12}, {8, 0}},
         8,
         7},
        {"below the end", {3}, 300, false, 3, -1, {mv (3, 299)}, {{299, 3}, {3, 4}}, 299, -1},
        {"selection around a selected target",
         {1, 5, 8},
         5,
         false,
         0,
         -1,
         {mv (1, 4), cur (0), mv (8, 5), mv (6, 5), cur (0)},
         {{4, 1}, {5, 5}, {6, 8}},
         0,
         -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // In the first case, mv(8,2) twice first gives 0,1,8,2,…,7 and then moves the 7, now at
        // slot 8, to slot 2. The result is 7 at 2, 8 at 3 and 2 at 4.
        const auto plan = planPatchMove (c.selected, c.target, c.ontoRow, c.current, c.copy);
        EXPECT_FALSE (plan.nothing);
        EXPECT_EQ (describe (plan.steps), describe (c.steps));
        auto order = identity();
        applyToOrder (plan, order);
        for (const auto& [slot, patch] : c.patchAt)
            EXPECT_EQ (order[(size_t)slot], patch) << "slot " << slot;
        EXPECT_EQ (plan.currentPatch, c.currentAfter);
        EXPECT_EQ (plan.copySource, c.copyAfter);
        // The current patch and the copy source still name their patches.
        EXPECT_EQ (order[(size_t)plan.currentPatch], c.ontoRow ? order[(size_t)c.target] : c.current);
        if (c.copy != -1)
        {
            EXPECT_EQ (order[(size_t)plan.copySource], c.copy);
        }
    }
}

TEST (PatchTreeRules, DropsThatChangeNothing)
{
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        int target;
        bool ontoRow;
    } cases[] = {
        {"no selection", {}, 4, false},
        {"beyond the end", {3}, 301, false},
        {"on the first selected slot", {4, 9}, 4, false},
        {"several onto one row", {4, 9}, 20, true},
        {"a row onto itself", {4}, 4, true},
    };
    for (const auto& c : cases)
    {
        // Every case uses current patch 2 and copy source 6. A no-op plan must return both
        // unchanged with no steps.
        const auto plan = planPatchMove (c.selected, c.target, c.ontoRow, 2, 6);
        EXPECT_TRUE (plan.nothing) << c.what;
        EXPECT_TRUE (plan.steps.empty()) << c.what;
        EXPECT_EQ (plan.currentPatch, 2) << c.what;
        EXPECT_EQ (plan.copySource, 6) << c.what;
    }
}
