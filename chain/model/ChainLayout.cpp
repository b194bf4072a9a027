/*
 * Reads chain positions and the split and mixer nodes from the patch record, turning out-of-range
 * values into none.
 */
#include "chain/model/ChainLayout.h"

namespace ChainLayout
{
juce::String positionName (int position)
{
    if (!isPosition (position))
        return {};
    // Example: position 7 gives "B2".
    return juce::String (chainOf (position) == 0 ? "A" : "B") + juce::String (position % positionsPerChain + 1);
}

int moduleAt (const PatchRecord& patch, int position)
{
    const auto entry = PatchRecord::chainOrder.at (position);
    if (!entry.isValid())
        return -1;
    const int module = patch.get (entry);
    // A value outside the module range reads as no module.
    return module >= 0 && module < PatchRecord::numModules ? module : -1;
}

Nodes nodesOf (const PatchRecord& patch)
{
    const int split = patch.get (PatchRecord::splitPosition);
    const int mixer = patch.get (PatchRecord::mixerPosition);
    const auto toNode = [] (int stored) { return stored >= 0 && stored < lastNodePosition ? stored + 1 : 0; };
    // Otherwise stored 0..6 maps to node 1..7 and any other value to 0, so stored 6 gives node 7.
    if (split == 0 && mixer == 0)
        return {firstNodePosition, 0};
    return {toNode (split), toNode (mixer)};
}
} // namespace ChainLayout
