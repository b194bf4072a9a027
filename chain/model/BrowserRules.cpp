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
        if (all && algorithm->name.isEmpty())
            continue;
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

void applyDspValue (const DataManager& catalogue, int dspValue)
{
    for (auto* category : catalogue.effectModels)
        AlgorithmAvailability::update (*category, dspValue);
}

bool categoryRowUnavailable (const EffectModel* category, int row)
{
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
    if ((displayMin == minValue && displayMax == maxValue) || !hasSpan (minValue, maxValue) ||
        !hasSpan (displayMin, displayMax))
        return v;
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

const std::vector<TempoSyncRule>& tempoSyncTable (const juce::String& category)
{
    static const std::vector<TempoSyncRule> freq{
        {"Crier G", 5, 1},       {"Crier B", 5, 1},       {"LFO Filter", 9, 2},     {"Vocal Filter", 7, 2},
        {"Path Filter 4", 5, 4}, {"Path Filter 8", 9, 8}, {"Pattern Filter", 6, 2},
    };
    static const std::vector<TempoSyncRule> dly{
        {"Analog Delay M", 4, 1},  {"Analog Delay S", 6, 1},  {"BBD Delay M", 4, 1},   {"BBD Delay S", 6, 1},
        {"Digital Delay M", 4, 1}, {"Digital Delay S", 6, 1}, {"Tape Delay M", 8, 1},  {"Tape Delay S", 10, 1},
        {"Dual Delay", 10, 1},     {"Dual Delay", 11, 4},     {"Ping-Pong", 6, 1},     {"Sweep Delay", 6, 1},
        {"Sweep Delay", 7, 3},     {"Tremolo Delay", 6, 1},   {"Tremolo Delay", 7, 3}, {"Lo-Fi Delay", 6, 1},
        {"Ring Delay", 6, 1},      {"Reverse Delay", 4, 1},   {"Vintage Rack", 5, 1},  {"Ambience 1", 6, 1},
        {"Ambience 2", 6, 1},      {"Infidelay 1", 17, 3},    {"Infidelay 1", 18, 6},  {"Infidelay 1", 19, 9},
        {"Infidelay 1", 20, 12},   {"Infidelay 2", 17, 3},    {"Infidelay 2", 18, 6},  {"Infidelay 2", 19, 9},
        {"Infidelay 2", 20, 12},   {"Sweetie", 3, 1},         {"Recaller", 3, 1},      {"Ekopress 80", 3, 1},
        {"Ekopress 900", 3, 1},    {"Ekopress 999", 3, 1},    {"2290 Mod", 9, 1},      {"2290 Ducker", 10, 1},
    };
    static const std::vector<TempoSyncRule> mod{
        {"Aozora Chorus", 3, 1}, {"Grand Choruium", 3, 1}, {"Bass Chorus", 3, 1},  {"Liquid Dream", 2, 1},
        {"3D Chorus", 6, 1},     {"Flanger", 4, 1},        {"Bass Flanger", 4, 1}, {"Neg Flanger", 4, 1},
        {"Trem Flanger", 5, 1},  {"Trem Flanger", 6, 4},   {"Pulser", 2, 1},       {"Grand Vibrato", 3, 1},
        {"Vibrato", 3, 1},       {"Vibrato T", 3, 1},      {"90 Phaser", 1, 0},    {"Green Phaser", 2, 1},
        {"Stone Phaser", 2, 1},  {"Notch Phaser", 6, 1},   {"Pan Phaser", 4, 1},   {"Pan Phaser", 5, 3},
        {"Minivibe", 2, 1},      {"Revolver", 4, 1},       {"Helicopter", 2, 1},   {"Custom Trem", 6, 1},
        {"Rotary", 8, 1},        {"Rotary", 9, 3},
    };
    static const std::vector<TempoSyncRule> none;
    if (category.equalsIgnoreCase ("FREQ"))
        return freq;
    if (category.equalsIgnoreCase ("DLY"))
        return dly;
    if (category.equalsIgnoreCase ("MOD"))
        return mod;
    return none;
}

std::vector<TempoSyncRule> tempoSyncRules (const juce::String& category, const juce::String& algorithm, int switchId)
{
    std::vector<TempoSyncRule> rows;
    for (const auto& row : tempoSyncTable (category))
        if (row.switchId == switchId && algorithm.equalsIgnoreCase (row.algorithm))
            rows.push_back (row);
    return rows;
}
} // namespace ParameterRules
