/*
 * Carries out a drop of selected patch rows onto a slot. The function locks the unit's screen,
 * asks PatchTreeRules for a move plan, applies it to the store and the engine, and lets the
 * clipboard's copy source follow the plan. It then reports the edit and rebuilds the rows around
 * the current patch, reopening the rows that were open before.
 */
#include "device/reports/HostEdits.h"
#include "patches/ZDPresetTreeView.h"
#include "patches/model/PatchTreeRules.h"

void movePatches (ZDTreeView& tree, const juce::Array<juce::ValueTree>& nodes, const juce::Array<int>& slots,
                  const juce::ValueTree& receivingNode, int target)
{
    auto& container = tree.getOwner();
    auto& engine = container.getEngine();
    auto& presets = container.getPresets();

    engine.setDeviceScreenLocked (1, true);
    // Every way out unlocks the screen last.
    struct Unlock
    {
        MIDIMSGProcess& engine;
        ~Unlock() { engine.setDeviceScreenLocked (0, true); }
    } unlock{engine};

    // An empty selection or a target past the last patch changes nothing. The Unlock guard still
    // releases the screen on this return.
    if (slots.isEmpty() || target > PresetManager::numPatches)
        return;
    // The openness is captured before closeAllRows below, so the same rows can reopen at the end.
    const auto openness = tree.getOpennessState (true);
    // The drop counts as onto a row when no nodes came along, or when the receiving node is not
    // the parent of the dragged rows.
    const bool ontoRow = nodes.isEmpty() || receivingNode != nodes.getFirst().getParent();

    std::vector<int> selected (slots.begin(), slots.end());
    const auto plan = PatchTreeRules::planPatchMove (selected, target, ontoRow, presets.getCurrentPatch(),
                                                     container.getClipboard().copySource());
    if (plan.nothing)
        return;
    PatchTreeRules::carryOut (plan, presets, engine);
    // A copy source other than -1 is handed back to the clipboard, so a later paste reads from the
    // slot the plan gives.
    if (plan.copySource != -1)
        container.getClipboard().copy (plan.copySource);

    // A move of several patches waits for the unit's current patch.
    if (!plan.isSwap)
        HostEdits (engine, presets)
            .patchesMoved (slots.size() >= 2, juce::String ("Updating..."),
                           juce::String ("Processing patch data. This may take a long time if processing mass data. "
                                         "Thank you for your patience. "));

    tree.closeAllRows();
    // Only the row showing the current patch stays highlighted. If it can be selected, it is
    // selected and scrolled into view.
    for (auto* row : tree.patchRows())
    {
        const bool current = row->getPatchIndex() == presets.getCurrentPatch();
        row->setHighlighted (current);
        if (current && row->canBeSelected())
        {
            row->setSelected (true, true);
            tree.scrollToKeepItemVisible (row);
        }
    }
    HostEdits (engine, presets).patchListRebuilt();
    if (openness != nullptr)
        tree.restoreOpennessState (*openness, false);
}
