/*
 * Free functions over a PatchRecord, an EffectModel or the MIDI engine, keeping no state of their
 * own. ChainLayout turns stored indices into position names, module indices and node positions.
 * AlgorithmAvailability marks algorithms against a DSP value. UserIR maps codes, catalogue names
 * and stored name records to user IR numbers, giving -1 or empty text for anything out of range.
 */
#include "chain/model/ChainTypes.h"

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/EffectModel.h"

namespace ChainLayout
{
juce::String positionName (int position)
{
    if (!isPosition (position))
        return {};
    // Position 7 is on chain B (7 >= 6) and gives "B" + (7 % 6 + 1), so "B2"; position 0 gives
    // "A1".
    return juce::String (chainOf (position) == 0 ? "A" : "B") + juce::String (position % positionsPerChain + 1);
}

int moduleAt (const PatchRecord& patch, int position)
{
    // The chain order gives the record field holding the position's module index; an invalid entry
    // and a stored index outside 0..numModules-1 both give -1.
    const auto entry = PatchRecord::chainOrder.at (position);
    if (!entry.isValid())
        return -1;
    const int module = patch.get (entry);
    return module >= 0 && module < PatchRecord::numModules ? module : -1;
}

Nodes nodesOf (const PatchRecord& patch)
{
    const int split = patch.get (PatchRecord::splitPosition);
    const int mixer = patch.get (PatchRecord::mixerPosition);
    const auto toNode = [] (int stored) { return stored >= 0 && stored < lastNodePosition ? stored + 1 : 0; };
    // Without this case, two stored zeros would read as split 1 and mixer 1; here the mixer is
    // dropped instead.
    if (split == 0 && mixer == 0)
        return {firstNodePosition, 0};
    return {toNode (split), toNode (mixer)};
}
} // namespace ChainLayout

namespace ChainBroadcast
{
void presetEdited (MIDIMSGProcess& engine) { engine.broadcast<&MIDIListener::presetEdited> (true); }

void chainLayoutChanged (MIDIMSGProcess& engine) { engine.broadcast<&MIDIListener::chainLayoutChanged>(); }
} // namespace ChainBroadcast

namespace AlgorithmAvailability
{
void update (EffectModel& category, int dspValue)
{
    bool anyAvailable = false;
    for (auto* algorithm : category.algorithms)
    {
        // With dspValue 3, an algorithm of state 2 stays available and one of state 5 is marked
        // unavailable; the category stays available because one is left.
        algorithm->unavailable = algorithm->state > dspValue;
        anyAvailable = anyAvailable || !algorithm->unavailable;
    }
    category.unavailable = !anyAvailable;
}

bool isSubCategoryUnavailable (const EffectModel& category, const juce::String& subCategory)
{
    const bool all = subCategory.equalsIgnoreCase ("All");
    for (auto* algorithm : category.algorithms)
        if (!algorithm->unavailable && (all || algorithm->classify.equalsIgnoreCase (subCategory)))
            return false;
    return true;
}
} // namespace AlgorithmAvailability

LIST_KIND listKindFor (const juce::String& subCategory)
{
    if (subCategory.equalsIgnoreCase ("All"))
        return LIST_KIND_ALL;
    if (subCategory.equalsIgnoreCase ("Acoustic IR"))
        return LIST_KIND_ACOUSTIC_IR;
    if (subCategory.equalsIgnoreCase ("User IR"))
        return LIST_KIND_USER_IR;
    return LIST_KIND_SUB_CATEGORY;
}

namespace UserIR
{
int numberFromCode (int algorithmCode) noexcept
{
    const int n = algorithmCode - firstCode;
    return n >= 0 && n < count ? n : -1;
}

int numberFromName (const juce::String& algorithmName)
{
    static const juce::String prefix ("User IR ");
    if (!algorithmName.startsWith (prefix))
        return -1;
    const auto digits = algorithmName.substring (prefix.length());
    // Capping the digits at three keeps getIntValue from overflowing. Leading zeros pass, so "User
    // IR 007" gives 6 like "User IR 7"; "User IR 0" and "User IR 51" give -1.
    if (digits.isEmpty() || !digits.containsOnly ("0123456789") || digits.length() > 3)
        return -1;
    const int n = digits.getIntValue() - 1;
    return n >= 0 && n < count ? n : -1;
}

juce::String displayedName (const IRNameRecord& record)
{
    const auto* bytes = record.textBytes (IRNameRecord::text);
    return bytes != nullptr ? DeviceText::read (bytes, 16) : juce::String();
}
} // namespace UserIR
