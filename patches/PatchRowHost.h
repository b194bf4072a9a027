#pragma once

#include "device/stores/PresetManager.h"
#include "widgets/PopupMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZDValueTreeItem;

// What a row of the patch tree asks or tells the tree it sits in. The patch
// list implements it; rows know nothing else of it. Message thread only.
class PatchRowHost
{
public:
    virtual ~PatchRowHost() = default;

    // The patches the rows show, read only.
    virtual const PresetManager& patchStore() const = 0;
    // Every visible patch row from the top (information rows are skipped).
    virtual std::vector<ZDValueTreeItem*> visiblePatchRows() const = 0;
    // A search text or a style filter hides some rows: rows are not dragged.
    virtual bool isFilterActive() const = 0;
    // A patch was copied with the row menu (a paste has something to take).
    virtual bool holdsCopy() const = 0;
    // The root row built its patch rows.
    virtual void patchRowsBuilt() = 0;

    // A plain left press on a row: the release may select its patch.
    virtual void rowClicked (int patchIndex) = 0;
    // Closes every open row (before a row menu opens).
    virtual void closeAllRows() = 0;
    // The look of the row menus; it outlives any row.
    virtual PopupMenuLookAndFeel& rowMenuLook() = 0;
    // Shows a row's menu at the pointer; the tree hears the choice.
    virtual void showRowMenu (juce::PopupMenu menu, juce::Point<int> pointerOnScreen, int patchIndex) = 0;

    // The selected rows (their nodes and slots, in row order) dropped on the
    // row of `receivingNode` at slot `target`.
    virtual void rowsDropped (const juce::Array<juce::ValueTree>& nodes, const juce::Array<int>& slots,
                              const juce::ValueTree& receivingNode, int target) = 0;
    // Files from outside dropped at slot `target`.
    virtual void filesDroppedOnSlot (int target, const juce::Array<juce::File>& files) = 0;

    // What an open row shows under it, with the look its fields take; null
    // when the tree builds none.
    virtual std::unique_ptr<juce::Component> makeInformationView (int patchIndex, PopupMenuLookAndFeel* look) = 0;
};
