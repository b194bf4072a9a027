/*
 * Holds the patch tree's rules with no view involved. Slot names, shading, filtering, catalogue
 * texts and menu entries depend only on their inputs. A drag is handled in three stages.
 * planPatchMove turns a selection and a drop point into move, swap and current-patch steps,
 * tracking where the current patch and the copy source end up. applyToOrder replays those steps on
 * a plain order. carryOut applies them to the store and sends each frame in turn.
 */
#include "patches/model/PatchTreeRules.h"

#include "device/reports/GlobalReports.h"
#include "device/reports/UnitEventReports.h"

#include <algorithm>
#include <numeric>

namespace PatchTreeRules
{
juce::String slotName (int slot)
{
    // Three slots make a bank: slot 35 is bank 11, position 3, giving "P11-3".
    return "P" + juce::String (slot / 3).paddedLeft ('0', 2) + "-" + juce::String (slot % 3 + 1);
}

// Each run of six slots holds two banks, and its last three slots are the darker one: slot 4 is
// dark, slot 7 is not.
bool isDarkBank (int slot) { return slot % 6 >= 3; }

bool rowShown (const PatchRecord& patch, const juce::String& filterText, int styleFilter)
{
    // The style filter is applied first. When a filter text is set, a patch with an empty name is
    // hidden.
    if (styleFilter >= 0 && styleFilter != patch.get (PatchRecord::style))
        return false;
    if (filterText.isEmpty())
        return true;
    const auto name = patch.getName();
    return name.isNotEmpty() && name.containsIgnoreCase (filterText);
}

juce::String catalogueEntryText (int styleIndex, const juce::String& styleName)
{
    if (styleIndex < 10)
        return styleName;
    // Index 12 gives "03 - " before the name.
    return juce::String (styleIndex - 9).paddedLeft ('0', 2) + " - " + styleName;
}

std::vector<MenuEntry> patchMenuEntries (bool singlePatch, bool pasteAvailable, const juce::StringArray& styleNames)
{
    std::vector<MenuEntry> entries;
    entries.push_back ({MenuId::importPatches, "Import"});
    entries.push_back ({MenuId::exportPatches, "Export"});
    // Ids run from firstStyle through lastStyle, 60 entries, so an id minus firstStyle is the
    // style index into styleNames.
    for (int i = 0; i <= MenuId::lastStyle - MenuId::firstStyle; ++i)
        entries.push_back ({MenuId::firstStyle + i, catalogueEntryText (i, styleNames[i]), 0xffffffff, true, true});
    if (singlePatch)
    {
        entries.push_back ({MenuId::rename, "Rename"});
        entries.push_back ({MenuId::copy, "Copy"});
        // For a single patch, Paste is always listed; without a copy it is greyed and disabled.
        entries.push_back ({MenuId::paste, "Paste", pasteAvailable ? 0xffffffffu : 0xff808080u, pasteAvailable});
    }
    entries.push_back ({MenuId::clear, "Clear", 0xffe04949});
    return entries;
}

int dropTargetSlot (bool ontoPatchRow, int rowSlot, int insertIndex, const std::vector<int>& visibleSlots)
{
    // With visible slots {3, 7, 9}, insert 1 targets 7, insert 3 targets 10 and a negative insert
    // targets 3. With no visible rows the target is 0.
    if (ontoPatchRow)
        return rowSlot;
    if (visibleSlots.empty())
        return 0;
    if (insertIndex >= 0 && insertIndex < (int)visibleSlots.size())
        return visibleSlots[(size_t)insertIndex];
    if (insertIndex < 0)
        return visibleSlots.front();
    return visibleSlots.back() + 1;
}

int patchOrderAfterMove (int from, int to, int slot, bool isMove)
{
    // Builds the identity order of all slots, applies the one move or swap and finds where slot's
    // patch ended. Moving 2 to 5 puts patch 2 at 5 and shifts 3..5 to 2..4, so slot 4 answers 3.
    const int n = PresetManager::numPatches;
    std::vector<int> order ((size_t)n);
    std::iota (order.begin(), order.end(), 0);
    if (isMove)
    {
        if (from != to && from >= 0 && from < n && to >= 0)
        {
            const int entry = order[(size_t)from];
            order.erase (order.begin() + from);
            // A `to` past the end is clamped, so the patch lands last.
            order.insert (order.begin() + std::min (to, n - 1), entry);
        }
    }
    else if (from >= 0 && from < n && to >= 0 && to < n)
    {
        std::swap (order[(size_t)from], order[(size_t)to]);
    }
    const auto found = std::find (order.begin(), order.end(), slot);
    return found == order.end() ? -1 : (int)(found - order.begin());
}

namespace
{
struct Planner
{
    PatchMovePlan& plan;

    void moveStep (int from, int to)
    {
        // Each move is recorded, then the copy source (when held) and the current patch are
        // remapped through it, so later steps see where they now are.
        plan.steps.push_back ({PatchMoveStep::Kind::move, from, to});
        if (plan.copySource != -1)
            plan.copySource = patchOrderAfterMove (from, to, plan.copySource, true);
        // The current patch goes where its patch goes, moved or not.
        plan.currentPatch = patchOrderAfterMove (from, to, plan.currentPatch, true);
    }

    // One block of selected slots g1 < ... < gn moved up to start at t (t not
    // above g1) or down to end at t - 1.
    void pass (const std::vector<int>& g, int t)
    {
        const int n = (int)g.size();
        const int startCurrent = plan.currentPatch;
        // The steps are ordered so that the move of the current patch comes last when it is the
        // block's last slot, or its first slot in the other order.
        const bool currentLast = startCurrent == g.back();
        if (t <= g.front())
        {
            // For g = {5, 6} and t = 2 the steps are (6, 2), (6, 2), or with the current patch
            // last (5, 2), (6, 3). Either way 5 ends at 2 and 6 at 3; the from numbers allow for
            // the shifts made by earlier steps.
            if (!currentLast)
                for (int j = n; j >= 1; --j)
                    moveStep (g[(size_t)j - 1] + n - j, t);
            else
                for (int j = 1; j <= n; ++j)
                    moveStep (g[(size_t)j - 1], t + j - 1);
        }
        else
        {
            // Moving down, g = {1, 2} with t = 6 gives (2, 5), (1, 4), or with the current patch
            // last (1, 5), (1, 5). Either way 1 ends at 4 and 2 at 5.
            if (!currentLast)
                for (int j = n; j >= 1; --j)
                    moveStep (g[(size_t)j - 1], t - (n - j + 1));
            else
                for (int j = 1; j <= n; ++j)
                    moveStep (g[(size_t)j - 1] - (j - 1), t - 1);
        }
        // Without the current patch last, the unit is told which slot is
        // current once the block is in place.
        if (!currentLast && g.front() != startCurrent)
            plan.steps.push_back ({PatchMoveStep::Kind::currentPatch, plan.currentPatch, 0});
    }
};
} // namespace

PatchMovePlan planPatchMove (std::vector<int> selected, int target, bool ontoRow, int currentPatch, int copySource)
{
    PatchMovePlan plan;
    plan.currentPatch = currentPatch;
    plan.copySource = copySource;

    // Invalid slots are dropped and the rest sorted and made unique, so input order and repeats do
    // not matter. A target equal to numPatches means after the last slot.
    selected.erase (
        std::remove_if (selected.begin(), selected.end(), [] (int s) { return !PresetManager::isValidPatch (s); }),
        selected.end());
    std::sort (selected.begin(), selected.end());
    selected.erase (std::unique (selected.begin(), selected.end()), selected.end());
    if (selected.empty() || target < 0 || target > PresetManager::numPatches)
        return plan;

    if (ontoRow)
    {
        // A swap needs exactly one selected slot and a different, valid target. The copy source
        // follows the swap, while the current patch becomes the target.
        const int s = selected.front();
        if (selected.size() != 1 || s == target || !PresetManager::isValidPatch (target))
            return plan;
        plan.nothing = false;
        plan.isSwap = true;
        plan.steps.push_back ({PatchMoveStep::Kind::swap, s, target});
        if (copySource != -1)
            plan.copySource = patchOrderAfterMove (s, target, copySource, false);
        plan.currentPatch = target;
        return plan;
    }

    Planner planner{plan};
    // Selected {2, 8} with target 5: below = {2} moves patch 2 to 4, then above = {8} moves patch
    // 8 to 5. The block ends contiguous at 4..5, and the first pass leaves the slots at or above
    // the target unchanged.
    if (selected.front() < target && target < selected.back())
    {
        // Two blocks: those below the target move down to it, then those at
        // or above it move up; together they end as one block.
        std::vector<int> below, above;
        for (int s : selected)
            (s < target ? below : above).push_back (s);
        plan.nothing = false;
        planner.pass (below, target);
        planner.pass (above, target);
        return plan;
    }
    if (target == selected.front())
        return plan;
    plan.nothing = false;
    // Here every selected slot lies at or on one side of the target, so one pass is enough.
    planner.pass (selected, target);
    return plan;
}

void applyToOrder (const PatchMovePlan& plan, std::vector<int>& order)
{
    const int n = (int)order.size();
    for (const auto& step : plan.steps)
    {
        // Steps are checked against the order's size, and current-patch steps change nothing, so
        // the order moves exactly as patchOrderAfterMove computes.
        if (step.kind == PatchMoveStep::Kind::move && step.a != step.b && step.a >= 0 && step.a < n && step.b >= 0)
        {
            const int entry = order[(size_t)step.a];
            order.erase (order.begin() + step.a);
            order.insert (order.begin() + std::min (step.b, n - 1), entry);
        }
        else if (step.kind == PatchMoveStep::Kind::swap && step.a >= 0 && step.a < n && step.b >= 0 && step.b < n)
        {
            std::swap (order[(size_t)step.a], order[(size_t)step.b]);
        }
    }
}

void carryOut (const PatchMovePlan& plan, PresetManager& presets, MIDIMSGProcess& engine)
{
    for (const auto& step : plan.steps)
    {
        // Each step updates the store before its frame is sent, in plan order.
        switch (step.kind)
        {
        case PatchMoveStep::Kind::move:
            presets.movePatch (step.a, step.b);
            engine.send (UnitEventCommands::movePatch (step.a, step.b));
            break;
        case PatchMoveStep::Kind::swap:
            presets.swapPatches (step.a, step.b);
            engine.send (UnitEventCommands::swapPatches (step.a, step.b));
            break;
        case PatchMoveStep::Kind::currentPatch:
            engine.send (GlobalCommands::currentPatch (step.a));
            break;
        }
    }
    // An empty plan leaves the current patch alone. Otherwise the store takes the plan's final
    // current patch after all frames.
    if (plan.nothing)
        return;
    presets.setCurrentPatch (plan.currentPatch);
}
} // namespace PatchTreeRules
