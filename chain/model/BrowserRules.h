#pragma once

#include "chain/model/AlgorithmAvailability.h"
#include "chain/model/UserIR.h"
#include "widgets/model/PanelLayout.h"

#include <memory>
#include <optional>
#include <vector>

class AlgorithmModel;
class DataManager;
class EffectModel;
class ZDIRManager;

// What the effect browser shows and refuses, without a view: the algorithm
// sets its lists show, the search over them, the rows the unit cannot run
// and the user IR rows' menu. Sets built here share the catalogue's
// algorithms (they never own one).
namespace BrowserRules
{
// The category's algorithms carrying the sub-category text (letter case
// ignored), in catalogue order; "All" gives every algorithm.
std::unique_ptr<EffectModel> subCategorySet (const EffectModel& category, const juce::String& subCategory);

// The name a list row shows: the stored user IR name for a user IR of the
// IR category (the catalogue name when the stored one is empty), else the
// catalogue name.
juce::String displayedName (const AlgorithmModel& algorithm, int categoryNumber, const ZDIRManager* irs);

// The listing's algorithms of the sub-category ("All": any with a name)
// whose displayed name holds the text, letter case ignored; every one of
// them for an empty text.
std::unique_ptr<EffectModel> searchResult (const EffectModel& listing, const juce::String& subCategory,
                                           const juce::String& text, const ZDIRManager* irs);

// The first row whose algorithm has the code, or -1.
int rowOfCode (const EffectModel& set, int code);

// Marks every algorithm and category of the catalogue by the DSP value:
// an algorithm is available when its state is at most the value. True when
// any mark changed.
bool applyDspValue (const DataManager& catalogue, int dspValue);

// Row availability of the three lists. Row 0 of the category list ("None")
// is always available; rows beyond a list are not.
bool categoryRowUnavailable (const EffectModel* category, int row);
bool subCategoryRowUnavailable (const EffectModel* category, int row);
bool algorithmRowUnavailable (const EffectModel* set, int row);

// The wire slot the user IR row menu acts on, or nothing when the row gets
// no menu: only the IR category, no search, the "All" or "User IR" list, a
// row of a user IR (number 0..49, wire slot 30..79) and no factory IR.
std::optional<int> userIRMenuSlot (const EffectModel* set, int listKind, bool searchActive, int row);

// The row of an IR list that shows a wire slot, or -1 when the list does
// not show it.
int rowOfIRSlot (int listKind, int wireSlot, int rowCount);

// The menu's items, in order: id and text (untranslated).
enum UserIRMenuItem
{
    userIRRename = 1,
    userIRDelete = 2,
    userIRImport = 3
};
} // namespace BrowserRules

// The parameter panel's value rules.
namespace ParameterRules
{
constexpr int parameterCount = 25;
constexpr bool isParameterId (int id) noexcept { return id >= 0 && id < parameterCount; }

// A knob's device range (minValue..maxValue) and display range; values map
// linearly when the two differ, pass through when they agree or either has
// no span.
struct KnobRange
{
    double minValue = 0, maxValue = 0, displayMin = 0, displayMax = 0;
    double toDisplay (double deviceValue) const;
    double toDevice (double displayValue) const;
};

// The panel's grid cell of widget `position` among `count` widgets, in
// pixels at the scale.
PanelLayout::Cell getWidgetCellBounds (int count, int position, float scale);
} // namespace ParameterRules
