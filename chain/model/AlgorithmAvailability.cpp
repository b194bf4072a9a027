/*
 * Recomputes the unavailable flags of algorithms and categories from a DSP value, answers whether
 * a sub-category still has an available algorithm, and maps sub-category texts to list kinds.
 */
#include "chain/model/AlgorithmAvailability.h"

#include "effects/model/EffectModel.h"

namespace AlgorithmAvailability
{
bool update (EffectModel& category, int dspValue)
{
    bool anyAvailable = false, changed = false;
    for (auto* algorithm : category.algorithms)
    {
        // A state equal to the DSP value stays available: with state 5, DSP value 4 marks the
        // algorithm unavailable and 5 does not.
        const bool unavailable = algorithm->state > dspValue;
        changed = changed || unavailable != algorithm->unavailable;
        algorithm->unavailable = unavailable;
        anyAvailable = anyAvailable || !unavailable;
    }
    // The old flag equal to anyAvailable means it differs from the new one. A category with no
    // algorithms ends up unavailable.
    changed = changed || category.unavailable == anyAvailable;
    category.unavailable = !anyAvailable;
    return changed;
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
