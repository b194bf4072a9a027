#pragma once

#include "device/engine/MIDIMSGProcess.h"
#include "device/stores/PresetManager.h"

#include <vector>

// The patch tree's rules without a view: row texts, the row filter, the
// patch menu's table, where a drop lands, and the plan of a patch move or
// swap with the frames it sends. The tree applies them; tests run them alone.
namespace PatchTreeRules
{
//==============================================================================
// Rows.

// "P" + two-digit bank + "-" + position 1..3: slot 0 is "P00-1", 299 "P99-3".
juce::String slotName (int slot);
// Banks of three rows alternate between two shades: true for the darker one.
bool isDarkBank (int slot);
// A row is shown when its style passes the style filter (-1: every style)
// and, with a filter text, its name contains the text regardless of case.
bool rowShown (const PatchRecord& patch, const juce::String& filterText, int styleFilter);

//==============================================================================
// The patch menu.
namespace MenuId
{
enum
{
    dismissed = 0,
    importPatches = 1,
    exportPatches = 2,
    rename = 3,
    copy = 4,
    paste = 5,
    clear = 6,
    firstStyle = 7,
    lastStyle = 66
};
}

struct MenuEntry
{
    int id = 0;
    juce::String text;
    juce::uint32 colour = 0xffffffff;
    bool enabled = true;
    // Inside the "Catalog" submenu.
    bool inCatalog = false;
};

// The catalogue entry of style i: entries 0..9 the name alone, then "01 - "
// up to "50 - " before the name.
juce::String catalogueEntryText (int styleIndex, const juce::String& styleName);

// The menu of a row in order, the catalogue entries included. The rename,
// copy and paste entries belong to a patch only when it is the one patch
// involved: no other visible row is selected and no other visible row holds
// the current patch. Paste is enabled once a patch was copied.
std::vector<MenuEntry> patchMenuEntries (bool singlePatch, bool pasteAvailable, const juce::StringArray& styleNames);

//==============================================================================
// Drops.

// The slot a drop (rows or files) targets. `ontoPatchRow`: the tree handed
// the drop to a patch row (onto it, or onto its open information row, in
// which case the insert position is 0 or 1): the drop targets that row's
// slot. Otherwise the drop went to the root between visible rows: it targets
// the slot of the visible row below the insert point, or the slot after the
// last visible row. Without a filter that is the insert position itself.
int dropTargetSlot (bool ontoPatchRow, int rowSlot, int insertIndex, const std::vector<int>& visibleSlots);

//==============================================================================
// Moves.

// Where the patch now at `slot` is after moving `from` to `to` (isMove) or
// swapping them; -1 when `slot` is not a patch.
int patchOrderAfterMove (int from, int to, int slot, bool isMove);

struct PatchMoveStep
{
    enum class Kind
    {
        move,
        swap,
        currentPatch
    };
    Kind kind = Kind::move;
    int a = 0, b = 0;

    bool operator== (const PatchMoveStep& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

struct PatchMovePlan
{
    // Nothing to do (empty selection, a drop beyond the end, a drop on the
    // first selected slot, several rows dropped onto one row).
    bool nothing = true;
    bool isSwap = false;
    // The frames, in sending order.
    std::vector<PatchMoveStep> steps;
    int currentPatch = 0;
    int copySource = -1;
};

// The plan of dropping the selected slots (in row order) on `target`:
// between rows (a move: the selection becomes one block in its order before
// `target`) or onto a row (a swap of a single patch). The current patch and
// the copy source follow their patches, except that a swap makes its target
// current.
PatchMovePlan planPatchMove (std::vector<int> selectedSlots, int target, bool ontoRow, int currentPatch,
                             int copySource);

// The plan's order applied to `order` (entry i: the patch at slot i).
void applyToOrder (const PatchMovePlan& plan, std::vector<int>& order);

// Carries the plan out: each step changes the store and sends its frame, in
// order; then the current patch takes the plan's value (the copy source is
// the clipboard's holder's to take).
void carryOut (const PatchMovePlan& plan, PresetManager& presets, MIDIMSGProcess& engine);
} // namespace PatchTreeRules
