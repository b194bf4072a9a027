/*
 * Builds the CTRL/EXP page's combo lists and value-box settings from a patch record and the effect
 * catalogue, keeping no state between calls. Module lists start with OFF, then one item per chain
 * position, then fixed items, so an item's 1-based id maps to a stored value through idOfStored
 * and storedOfId. moduleAt resolves a position through the chain order to a module; that result
 * both labels the position items and enables them. findAlgorithm and collectParamWidgets give the
 * widget list that the setup functions index, and knobIsSynced decides when a knob's boxes switch
 * to the TempoSync range.
 */
#include "ctrlexp/model/CtrlExpRules.h"

#include "effects/model/TempoSync.h"

#include <cmath>

namespace CtrlExpRules
{
namespace
{
const char* const positionNames[] = {"A1", "A2", "A3", "A4", "A5", "A6", "B1", "B2", "B3", "B4", "B5", "B6"};

// The IR category's algorithms from this place on are the user IR slots.
constexpr int firstUserIRAlgorithm = 30;
constexpr int irCategoryIndex = 8;
constexpr int chainBInputNone = 6;

// Order fixes the ids: OFF is id 1, position p is id p + 2, and the tail follows. With twelve
// positions, a tail of four gives 17 items and a tail of two gives 15. Only position items can be
// disabled.
std::vector<Item> moduleItems (const PatchRecord& record, std::initializer_list<juce::String> tail)
{
    std::vector<Item> items{{TRANS ("OFF"), true}};
    for (int p = 0; p < PatchRecord::numChainPositions; ++p)
        items.push_back ({positionItemText (record, p), moduleAt (record, p).has_value()});
    for (const auto& text : tail)
        items.push_back ({text, true});
    return items;
}

// The category whose rows of the tempo-sync table a module type reads.
juce::String syncCategoryOf (int moduleType)
{
    // Only FREQ, MOD and DLY have tempo-sync rows; the empty name returned for any other type
    // makes knobIsSynced return false at once.
    return moduleType == MODULE_FREQ || moduleType == MODULE_MOD || moduleType == MODULE_DLY
               ? moduleTypeName (moduleType)
               : juce::String();
}

// minimum and maximum bound both boxes; minValue and maxValue are the starting values of the min
// box and the max box.
BoxSetup rangeOf (double step, const juce::String& code, double minimum, double maximum, double minValue,
                  double maxValue)
{
    return {BoxSetup::Kind::range, step, code, minimum, maximum, minValue, maxValue};
}

BoxSetup switchSetup (const catalogue::WidgetSpec& w) { return rangeOf (1, w.valueCode, 0, 1, 0, 1); }

BoxSetup genericSetup (const catalogue::WidgetSpec& w)
{
    return rangeOf (w.step, w.valueCode, w.displayMin, w.displayMax, w.displayMin, w.displayMax);
}
} // namespace

// The bounds are tested on curve + 1 before the cast, so the cast only sees values from 1 up to,
// but not including, 4. For example, 0.0 gives 1, 1.7 gives 2, 2.0 gives 3, and 3.0, -0.5 and NaN
// give 0.
int curveIdOf (float curve) noexcept
{
    if (!std::isfinite (curve) || curve + 1.0f < 1.0f || curve + 1.0f >= 4.0f)
        return 0;
    return (int)(curve + 1.0f);
}

juce::StringArray switchItems()
{
    // With twelve positions this gives 16 items, so stored values 12, 13 and 14 are CTRL, TAP
    // TEMPO and EXP On/Off.
    juce::StringArray items{TRANS ("OFF")};
    for (int p = 0; p < PatchRecord::numChainPositions; ++p)
        items.add (juce::String (positionNames[p]) + " " + TRANS ("On/Off"));
    items.addArray (juce::StringArray{TRANS ("CTRL"), TRANS ("TAP TEMPO"), TRANS ("EXP On/Off")});
    return items;
}

juce::StringArray curveItems()
{
    return {"CTRL/EXP TargetCurve Line", "CTRL/EXP TargetCurve Exp", "CTRL/EXP TargetCurve Log"};
}

std::vector<Item> assignModuleItems (const PatchRecord& record)
{
    auto items = moduleItems (
        record, {TRANS ("Patch Tempo"), TRANS ("Patch Volume"), TRANS ("Input Level A"), TRANS ("Input Level B")});
    // Index 16 is the last item, Input Level B. It is rechecked on every build.
    items[(size_t)assignInputBId - 1].enabled = !inputBUnavailable (record);
    return items;
}

std::vector<Item> targetModuleItems (const PatchRecord& record)
{
    // The tail order differs from the assignment list. Here Patch Volume is id 14 and Patch Tempo
    // is id 15, matching targetVolumeId and targetTempoId, while in the assignment list id 14 is
    // Patch Tempo.
    return moduleItems (record, {TRANS ("Patch Volume"), TRANS ("Patch Tempo")});
}

std::optional<Module> moduleAt (const PatchRecord& record, int position)
{
    // The position's chain-order value is the module index m that keys the type and algorithm
    // fields; each key is checked with contains before at reads it.
    if (!PatchRecord::chainOrder.contains (position))
        return std::nullopt;
    const int m = record.get (PatchRecord::chainOrder.at (position));
    if (!PatchRecord::moduleType.contains (m))
        return std::nullopt;
    const int type = record.get (PatchRecord::moduleType.at (m));
    // A type the catalogue does not know is shown as no module at all.
    if (type < 0 || type >= moduleTypeCount)
        return std::nullopt;
    return Module{m, type, record.get (PatchRecord::algorithmCode.at (m))};
}

juce::String shortName (int moduleType)
{
    const auto name = moduleTypeName (moduleType);
    return name.isEmpty() ? TRANS ("None") : name;
}

juce::String positionItemText (const PatchRecord& record, int position)
{
    const auto module = moduleAt (record, position);
    // For example, a module of type AMP at position 6 gives B1-AMP. setupForChosen later strips
    // the three-character prefix.
    return juce::String (positionNames[juce::jlimit (0, 11, position)]) + "-" + shortName (module ? module->type : -1);
}

juce::String toggleText (const PatchRecord& record, int position)
{
    const auto module = moduleAt (record, position);
    return module ? shortName (module->type) : juce::String ("-");
}

bool inputBUnavailable (const PatchRecord& record)
{
    // Either test is enough: chain B's source set to the none value, or a split position other
    // than -1.
    return record.get (PatchRecord::inputSource.at (1)) == chainBInputNone ||
           record.get (PatchRecord::splitPosition) != -1;
}

//==============================================================================
AlgorithmChoice findAlgorithm (const DataManager& catalogue, int moduleType, int algorithmCode)
{
    AlgorithmChoice choice;
    choice.category = catalogue.getModel (moduleType);
    if (choice.category == nullptr)
        return choice;
    // The loop never stops early, so with duplicate codes the last match wins. Without a match,
    // algorithm stays null and position stays -1.
    for (int i = 0; i < choice.category->algorithms.size(); ++i)
        if (choice.category->algorithms[i]->code == algorithmCode)
        {
            choice.algorithm = choice.category->algorithms[i];
            choice.position = i;
        }
    return choice;
}

juce::String algorithmText (const AlgorithmChoice& choice, const ZDIRManager& irs)
{
    if (choice.algorithm == nullptr)
        return {};
    // Place 32 reads slot firstUserSlot + 2. If findSlot gives no slot, the catalogue name is used
    // instead.
    if (choice.category->index == irCategoryIndex && choice.position >= firstUserIRAlgorithm)
        if (auto* slot = irs.findSlot (ZDIRManager::firstUserSlot + choice.position - firstUserIRAlgorithm))
            return DeviceText::read (slot->textBytes (IRNameRecord::text), 16);
    return choice.algorithm->name;
}

Widgets collectParamWidgets (const AlgorithmModel& algorithm)
{
    Widgets out;
    using K = catalogue::WidgetKind;
    // Kind is the outer loop, so the output is grouped by kind. The setup functions index this
    // vector by the parameter combo's item.
    for (auto kind : {K::knob, K::switchButton, K::combox, K::slider, K::combobox})
        for (const auto& spec : algorithm.widgetSpecs)
            if (spec.kind == kind)
                out.push_back (&spec);
    return out;
}

int lastWithParam (const Widgets& widgets, int paramId)
{
    int found = -1;
    for (size_t k = 0; k < widgets.size(); ++k)
        if (widgets[k]->paramId == paramId)
            found = (int)k;
    return found;
}

//==============================================================================
BoxSetup setupForChoice (int choiceId)
{
    BoxSetup setup;
    // Any id other than OFF, volume or tempo (a chain position, for example) returns keep and
    // leaves the boxes as they are.
    if (choiceId == offId)
    {
        setup.kind = BoxSetup::Kind::dash;
        return setup;
    }
    if (choiceId == targetVolumeId)
        return rangeOf (1, {}, 0, 100, 0, 100);
    if (choiceId == targetTempoId)
        return rangeOf (1, {}, 40, 300, 40, 300);
    return setup;
}

bool knobIsSynced (const PatchRecord& record, const juce::String& category, const juce::String& algorithmName,
                   const Widgets& widgets, const catalogue::WidgetSpec& knob, int position)
{
    if (category.isEmpty() || !PatchRecord::chainOrder.contains (position))
        return false;
    const int m = record.get (PatchRecord::chainOrder.at (position));
    for (const auto& row : TempoSync::table (category))
    {
        if (algorithmName != row.algorithm || knob.paramId != row.knobId)
            continue;
        // Only switch widgets in this list count, and module m's stored value at the row's switch
        // id must equal exactly 1.0.
        for (auto* w : widgets)
            if (w->kind == catalogue::WidgetKind::switchButton && w->paramId == row.switchId &&
                record.getFloat (PatchRecord::moduleParams.at (m, w->paramId)) == 1.0f)
                return true;
    }
    return false;
}

BoxSetup setupForBuild (const PatchRecord& record, int moduleType, const juce::String& algorithmName,
                        const Widgets& widgets, int item, int choiceId)
{
    if (widgets.empty())
        return setupForChoice (choiceId);
    // A stale index is clamped: item 9 of 4 widgets reads widget 3, and item -1 reads widget 0.
    const auto& w = *widgets[(size_t)juce::jlimit (0, (int)widgets.size() - 1, item)];
    if (w.kind == catalogue::WidgetKind::switchButton)
        return switchSetup (w);
    // The position comes from the item id, so choice id 5 gives position 3. A synced knob widens
    // the range to TempoSync's, but keeps the widget's step, code and starting values.
    if (w.kind == catalogue::WidgetKind::knob &&
        knobIsSynced (record, syncCategoryOf (moduleType), algorithmName, widgets, w, storedOfId (choiceId)))
        return rangeOf (w.step, w.valueCode, TempoSync::minimum, TempoSync::maximum, w.displayMin, w.displayMax);
    return genericSetup (w);
}

std::optional<BoxSetup> setupForChosen (const PatchRecord& record, int item, const Widgets& widgets,
                                        const juce::String& moduleText, const juce::String& algorithmName,
                                        int moduleChoice)
{
    const auto category = moduleText.substring (3);
    if (item < 0 || item >= (int)widgets.size())
        return std::nullopt;
    const auto& w = *widgets[(size_t)item];
    using K = catalogue::WidgetKind;
    switch (w.kind)
    {
    case K::switchButton:
        return switchSetup (w);
    case K::combox:
    case K::slider:
    case K::combobox:
        return genericSetup (w);
    case K::knob:
    {
        const bool rowsApply = category == "FREQ" || category == "DLY" || category == "MOD";
        // moduleChoice is used directly as a position, so values from numChainPositions up never
        // sync. A synced knob here takes the note-division code and step, with both boxes at the
        // TempoSync bounds.
        if (rowsApply && moduleChoice < PatchRecord::numChainPositions &&
            knobIsSynced (record, category, algorithmName, widgets, w, moduleChoice))
            return rangeOf (TempoSync::step, tempoNoteCode, TempoSync::minimum, TempoSync::maximum, TempoSync::minimum,
                            TempoSync::maximum);
        return genericSetup (w);
    }
    default:
        return std::nullopt;
    }
}

std::optional<juce::Range<double>> fixedRangeOf (int storedModule)
{
    // lastPositionId 13 gives a stored value of 11, so 12 and 13 are the stored forms of ids 14
    // and 15.
    if (storedModule == storedOfId (lastPositionId) + 1) // 12, the patch volume
        return juce::Range<double> (0, 100);
    if (storedModule == storedOfId (lastPositionId) + 2) // 13, the patch tempo
        return juce::Range<double> (40, 300);
    return std::nullopt;
}
} // namespace CtrlExpRules
