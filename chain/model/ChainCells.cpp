/*
 * Builds what a chain cell shows from the patch record: the module at a position, whether it is
 * on, and its category and algorithm names looked up in the catalogue. A user IR code of the IR
 * category takes its stored name from the IR store when a record exists there. chooseAlgorithm
 * picks the algorithm a category choice starts with, by the DSP value.
 */
#include "chain/model/ChainCells.h"

#include "chain/model/ChainLayout.h"
#include "chain/model/UserIR.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"

namespace ChainCells
{
namespace
{
// The unsigned cast makes every negative code count as above the bound, so it takes the user IR
// path too.
bool isUserIRCode (int code) { return (std::uint32_t)code > 0x0A0FFFFFu; }

// A module type the catalogue can name, or -1.
int typeOf (const PatchRecord& patch, int module)
{
    const int t = patch.get (PatchRecord::moduleType.at (module));
    // Types outside 0..15 give -1, so the catalogue is never asked for an unknown category.
    return t >= 0 && t < 16 ? t : -1;
}
} // namespace

juce::String shownAlgorithmName (int categoryNumber, int algorithmCode, const juce::String& catalogueName,
                                 const ZDIRManager* irs)
{
    if (categoryNumber != UserIR::categoryNumber || !isUserIRCode (algorithmCode) || irs == nullptr)
        return catalogueName;
    const int n = UserIR::numberFromCode (algorithmCode);
    // A negative number, or a slot with no stored record, keeps the catalogue name.
    const auto* record = n >= 0 ? irs->findSlot (UserIR::wireSlotOf (n)) : nullptr;
    return record != nullptr ? UserIR::displayedName (*record) : catalogueName;
}

Content contentAt (const PatchRecord& patch, int position, const DataManager* catalogue, const ZDIRManager* irs)
{
    Content c;
    c.module = ChainLayout::moduleAt (patch, position);
    if (c.module < 0)
        return c;
    c.on = patch.get (PatchRecord::moduleOn.at (c.module)) != 0;
    const int type = typeOf (patch, c.module);
    auto* category = type >= 0 && catalogue != nullptr ? catalogue->getModel (type) : nullptr;
    if (category == nullptr)
        return c;
    const int code = patch.get (PatchRecord::algorithmCode.at (c.module));
    c.categoryName = category->name;
    // With no algorithm of that code, algorithmName stays empty.
    for (auto* algorithm : category->algorithms)
        if (algorithm->code == code)
        {
            c.algorithmName = algorithm->name;
            break;
        }
    // Either the category index or its name marks the IR category.
    if (category->index == UserIR::categoryNumber || category->name == "IR")
        c.algorithmName = shownAlgorithmName (UserIR::categoryNumber, code, c.algorithmName, irs);
    return c;
}

AlgorithmModel* chooseAlgorithm (const EffectModel& category, int dspValue)
{
    for (auto* algorithm : category.algorithms)
        if (!algorithm->unavailable && algorithm->state <= dspValue)
            return algorithm;
    // Falls back to the last algorithm even if it is unavailable; an empty array gives null here.
    return category.algorithms.getLast();
}
} // namespace ChainCells
