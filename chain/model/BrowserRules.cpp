/*
 * Builds the browser's filtered algorithm sets and answers row questions for its lists.
 * subCategorySet and searchResult copy a category's header fields into a new set and add the
 * source's own algorithm objects to it. displayedName puts a user IR's stored name in place of the
 * catalogue name. The row helpers treat a null set or an out-of-range row as unavailable or not
 * found. Knob values are mapped between device and display ranges.
 */
#include "chain/model/BrowserRules.h"

#include "device/stores/ZDIRManager.h"
#include "effects/model/DataManager.h"

namespace BrowserRules
{
namespace
{
std::unique_ptr<EffectModel> emptyCopyOf (const EffectModel& source)
{
    auto set = std::make_unique<EffectModel>();
    set->name = source.name;
    set->index = source.index;
    set->classifyNames = source.classifyNames;
    set->catelogImage = source.catelogImage;
    set->unavailable = source.unavailable;
    // Algorithms added to such a set are the source's objects, not copies; the flag is set on
    // every set built here.
    set->sharesAlgorithms = true;
    return set;
}

const AlgorithmModel* algorithmAt (const EffectModel* set, int row)
{
    return set != nullptr && row >= 0 && row < set->algorithms.size() ? set->algorithms[row] : nullptr;
}
} // namespace

std::unique_ptr<EffectModel> subCategorySet (const EffectModel& category, const juce::String& subCategory)
{
    auto set = emptyCopyOf (category);
    const bool all = subCategory.equalsIgnoreCase ("All");
    for (auto* algorithm : category.algorithms)
        if (all || algorithm->classify.equalsIgnoreCase (subCategory))
            set->algorithms.add (algorithm);
    return set;
}

juce::String displayedName (const AlgorithmModel& algorithm, int categoryNumber, const ZDIRManager* irs)
{
    // The catalogue name is kept for other categories, without an IR manager, for a code that is
    // not a user IR number, for a missing slot or for an empty stored name.
    if (categoryNumber != UserIR::categoryNumber || irs == nullptr)
        return algorithm.name;
    const int n = UserIR::numberFromCode (algorithm.code);
    const auto* record = n >= 0 ? irs->findSlot (UserIR::wireSlotOf (n)) : nullptr;
    const auto stored = record != nullptr ? UserIR::displayedName (*record) : juce::String();
    return stored.isNotEmpty() ? stored : algorithm.name;
}

std::unique_ptr<EffectModel> searchResult (const EffectModel& listing, const juce::String& subCategory,
                                           const juce::String& text, const ZDIRManager* irs)
{
    auto result = emptyCopyOf (listing);
    const bool all = subCategory.equalsIgnoreCase ("All");
    for (auto* algorithm : listing.algorithms)
    {
        if (!all && !algorithm->classify.equalsIgnoreCase (subCategory))
            continue;
        // Nameless algorithms are dropped from the "All" listing but kept under a named
        // sub-category.
        if (all && algorithm->name.isEmpty())
            continue;
        // An empty search keeps every row; otherwise the shown name must contain the text,
        // ignoring case.
        if (text.isEmpty() || displayedName (*algorithm, listing.index, irs).containsIgnoreCase (text))
            result->algorithms.add (algorithm);
    }
    return result;
}

int rowOfCode (const EffectModel& set, int code)
{
    for (int i = 0; i < set.algorithms.size(); ++i)
        if (set.algorithms[i]->code == code)
            return i;
    return -1;
}

bool applyDspValue (const DataManager& catalogue, int dspValue)
{
    bool changed = false;
    for (auto* category : catalogue.effectModels)
        changed = AlgorithmAvailability::update (*category, dspValue) || changed;
    return changed;
}

bool categoryRowUnavailable (const EffectModel* category, int row)
{
    // Row 0 is never unavailable; any other row follows the category's flag, and a null category
    // counts as unavailable.
    if (row == 0)
        return false;
    return category == nullptr || category->unavailable;
}

bool subCategoryRowUnavailable (const EffectModel* category, int row)
{
    if (category == nullptr || row < 0 || row >= category->classifyNames.size())
        return true;
    return AlgorithmAvailability::isSubCategoryUnavailable (*category, category->classifyNames[row]);
}

bool algorithmRowUnavailable (const EffectModel* set, int row)
{
    const auto* algorithm = algorithmAt (set, row);
    return algorithm == nullptr || algorithm->unavailable;
}

std::optional<int> userIRMenuSlot (const EffectModel* set, int listKind, bool searchActive, int row)
{
    if (set == nullptr || set->index != UserIR::categoryNumber || searchActive)
        return std::nullopt;
    int slot = -1;
    // In the user IR list, row r maps to slot firstWireSlot plus r; in the "All" list, the row is
    // the slot itself.
    if (listKind == LIST_KIND_USER_IR)
        slot = row + UserIR::firstWireSlot;
    else if (listKind == LIST_KIND_ALL)
        slot = row;
    else
        return std::nullopt;
    const int number = slot - UserIR::firstWireSlot;
    const auto* algorithm = algorithmAt (set, row);
    // The row must show a user IR and its number a real slot: a catalogue
    // out of step with the unit's 50 slots opens no menu.
    if (number < 0 || number >= UserIR::count || algorithm == nullptr || UserIR::numberFromCode (algorithm->code) < 0)
        return std::nullopt;
    return slot;
}

int rowOfIRSlot (int listKind, int wireSlot, int rowCount)
{
    // The inverse of userIRMenuSlot's mapping; a row outside the list gives -1.
    const int row = listKind == LIST_KIND_USER_IR ? wireSlot - UserIR::firstWireSlot : wireSlot;
    return row >= 0 && row < rowCount ? row : -1;
}
} // namespace BrowserRules

namespace ParameterRules
{
namespace
{
bool hasSpan (double a, double b) { return b - a != 0.0; }
} // namespace

double KnobRange::toDisplay (double v) const
{
    // The value passes through unchanged when both ranges match or either has zero span; the
    // zero-span check also rules out a division by zero.
    if ((displayMin == minValue && displayMax == maxValue) || !hasSpan (minValue, maxValue) ||
        !hasSpan (displayMin, displayMax))
        return v;
    // Device range 0 to 100 with display range -50 to 50 maps 25 to -25; toDevice maps -25 back to
    // 25.
    return displayMin + (v - minValue) * (displayMax - displayMin) / (maxValue - minValue);
}

double KnobRange::toDevice (double d) const
{
    if ((displayMin == minValue && displayMax == maxValue) || !hasSpan (minValue, maxValue) ||
        !hasSpan (displayMin, displayMax))
        return d;
    return minValue + (d - displayMin) * (maxValue - minValue) / (displayMax - displayMin);
}

PanelLayout::Cell getWidgetCellBounds (int count, int position, float scale)
{
    return PanelLayout::widgetCell (count, position, scale);
}
} // namespace ParameterRules
