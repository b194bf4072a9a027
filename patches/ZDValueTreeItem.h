#pragma once

#include "patches/PatchRowHost.h"
#include "widgets/LaidOutText.h"
#include "widgets/PopupMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A row of the patch tree: the hidden root row, which builds the patch rows
// that pass its filter, or the row of one patch slot, which paints the slot
// and the patch name, selects the patch on a click, opens the patch menu on
// a right click, shows its information row on a double click and takes row
// and file drops.
class ZDValueTreeItem : public juce::TreeViewItem, private juce::ValueTree::Listener
{
public:
    ZDValueTreeItem (const juce::ValueTree& node, PatchRowHost& host, bool isRoot, int patchIndex,
                     const juce::String& filterText, int styleFilter);
    ~ZDValueTreeItem() override;

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemHeight() const override;
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemDoubleClicked (const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int insertIndex) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override { return true; }
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    // The patch menu of this row as it would open now.
    juce::PopupMenu buildPatchMenu();
    // Whether this row is the one patch a menu would act on: no other
    // visible row is selected and none other holds the current patch.
    bool isSinglePatch() const;
    // The slot a drop handed to this row at `insertIndex` targets.
    int dropTarget (int insertIndex) const;

    const juce::ValueTree& getNode() const noexcept { return node; }
    bool isRootRow() const noexcept { return isRoot; }
    int getPatchIndex() const noexcept { return patchIndex; }

    // Marked by the arrow keys: the row the selection moves to when the
    // keys rest.
    bool isPendingSelect() const noexcept { return pendingSelect; }
    void setPendingSelect (bool pending) noexcept { pendingSelect = pending; }
    // Shown as selected: the current patch's row, or a selected row last
    // painted.
    bool isHighlighted() const noexcept { return highlighted; }
    void setHighlighted (bool shown) noexcept { highlighted = shown; }

private:
    void buildPatchRows();

    juce::ValueTree node;
    PatchRowHost& host;
    bool isRoot = false;
    juce::String filterText;
    int patchIndex = 0;
    int styleFilter = -1;
    bool pendingSelect = false;
    bool highlighted = false;
    // A scroll across the list paints a screenful of rows anew.
    LaidOutText slotText, nameText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDValueTreeItem)
};

// The information row under an open patch row: it holds the patch's
// information panel and repaints when a property of its node changes.
class ValueTreeItemCustom : public juce::TreeViewItem, private juce::ValueTree::Listener
{
public:
    ValueTreeItemCustom (PopupMenuLookAndFeel* look, const juce::ValueTree& node, PatchRowHost& host, int patchIndex);
    ~ValueTreeItemCustom() override;

    bool mightContainSubItems() override { return node.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return node["name"].toString(); }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemHeight() const override;
    std::unique_ptr<juce::Component> createItemComponent() override;
    bool canBeSelected() const override { return false; }

    int getPatchIndex() const noexcept { return patchIndex; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }

    PopupMenuLookAndFeel* look;
    juce::ValueTree node;
    PatchRowHost& host;
    int patchIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeItemCustom)
};
