#pragma once

#include "device/records/PatchRecord.h"
#include "device/stores/ZDIRManager.h"
#include "effects/model/DataManager.h"

#include <optional>
#include <vector>

// What the CTRL/EXP page lists and how it sets up its value boxes, read from
// a patch record and the effect catalogue. Plain values: the page turns them
// into combo items and box settings.
namespace CtrlExpRules
{
// A combo box item id is its 1-based place in its list. Switch and module
// targets store id - 2, a curve id - 1.
constexpr int offId = 1;
constexpr int numSwitchItems = 16;
constexpr int numAssignModuleItems = 17;
constexpr int numTargetModuleItems = 15;
constexpr int firstPositionId = 2, lastPositionId = 13;
// The ids that are no chain position.
constexpr int targetVolumeId = 14, targetTempoId = 15;
constexpr int assignInputBId = 17;

inline int idOfStored (int stored) noexcept { return stored + 2; }
inline int storedOfId (int id) noexcept { return id - 2; }
inline bool isPositionId (int id) noexcept { return id >= firstPositionId && id <= lastPositionId; }
// A curve held as float: the id the truncated value + 1 gives, 0 (no item)
// for a value outside the list or not a number.
int curveIdOf (float curve) noexcept;

struct Item
{
    juce::String text;
    bool enabled = true;
};

// The page's own words in these lists ("OFF", "On/Off", "TAP TEMPO", "Patch
// Tempo", "None", ...) are translated; the positions and the catalogue's
// category names stay as they are.
juce::StringArray switchItems();
// Translation keys of the three curves.
juce::StringArray curveItems();
// The 17 module items of a control assignment and the 15 of a CTRL/EXP
// target; a position without a module is disabled, and so is "Input Level B"
// while chain B takes no input of its own.
std::vector<Item> assignModuleItems (const PatchRecord& record);
std::vector<Item> targetModuleItems (const PatchRecord& record);

// The module at a chain position, if there is one the page can show: the
// chain order names a module 0..11 whose type is a category 0..15.
struct Module
{
    int index = -1;
    int type = -1;
    int algorithm = -1;
};
std::optional<Module> moduleAt (const PatchRecord& record, int position);
// The category's short name ("AMP"); "None" (translated) for an empty
// position, "-" on a toggle.
juce::String shortName (int moduleType);
juce::String positionItemText (const PatchRecord& record, int position);
juce::String toggleText (const PatchRecord& record, int position);
// Chain B has no input of its own: its source is "None" or the split is placed.
bool inputBUnavailable (const PatchRecord& record);

//==============================================================================
// The catalogue side.
struct AlgorithmChoice
{
    const EffectModel* category = nullptr;
    const AlgorithmModel* algorithm = nullptr;
    int position = -1; // in the category's list
};
// The last algorithm of the category with the code; nothing for a type
// outside 0..15, a category the catalogue lacks or an unknown code.
AlgorithmChoice findAlgorithm (const DataManager& catalogue, int moduleType, int algorithmCode);
// The algorithm's name, or in the IR category from place 30 on the name of
// the user IR slot it stands for (16 bytes at most, printable ones only).
juce::String algorithmText (const AlgorithmChoice& choice, const ZDIRManager& irs);

using Widgets = std::vector<const catalogue::WidgetSpec*>;
// The algorithm's parameter widgets in the parameter list's order: knobs,
// switches, comboxes, sliders, comboboxes, each kind in file order.
Widgets collectParamWidgets (const AlgorithmModel& algorithm);
// The place of the last widget with the parameter id; -1 when none has it.
int lastWithParam (const Widgets& widgets, int paramId);

//==============================================================================
// Value box set-up.
struct BoxSetup
{
    enum class Kind
    {
        keep, // range, value and text stay
        dash, // the box shows only "-"
        range
    };
    Kind kind = Kind::keep;
    double step = 1;
    juce::String valueCode;
    double minimum = 0, maximum = 0;
    double minValue = 0, maxValue = 0; // the min box's and the max box's values
};

// A tempo-synced knob shows note divisions 0..10.
inline const juce::String tempoNoteCode{"0x99999999"};

// Both boxes of a target whose parameter list came out empty, by its module
// item id: "-" for OFF, 0..100 for the patch volume, 40..300 for the tempo.
BoxSetup setupForChoice (int choiceId);
// Both boxes of a target built from the patch: the widget at `item` of the
// list, a knob counting as synced when the switch its row names is stored
// as 1.0 in the module at the target's position.
BoxSetup setupForBuild (const PatchRecord& record, int moduleType, const juce::String& algorithmName,
                        const Widgets& widgets, int item, int choiceId);
// Both boxes for a parameter the user chose (a knob synced by the same
// test turns to the note divisions); nullopt leaves them alone.
std::optional<BoxSetup> setupForChosen (const PatchRecord& record, int item, const Widgets& widgets,
                                        const juce::String& moduleText, const juce::String& algorithmName,
                                        int moduleChoice);
// The fixed range of a target on the patch volume (0..100) or the patch
// tempo (40..300), by its stored module value; nothing for any other.
std::optional<juce::Range<double>> fixedRangeOf (int storedModule);

// Whether the knob follows the patch tempo: a row of the category's table
// names the algorithm, the knob and a switch of the list that the record
// holds as 1.0 for the module at the position.
bool knobIsSynced (const PatchRecord& record, const juce::String& category, const juce::String& algorithmName,
                   const Widgets& widgets, const catalogue::WidgetSpec& knob, int position);
} // namespace CtrlExpRules
