#pragma once

#include "device/context/DeviceContext.h"
#include "patches/ZDValueTreeItem.h"
#include "patches/model/PatchClipboard.h"
#include "shell/ViewEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZDPresetTreeView;

// The tree control of the patch list. Arrow keys move only a highlight
// (the pending row); the patch is selected on the unit 800 ms after the last
// accepted key, and keys within 50 ms of an accepted one are passed over.
// Every key also goes on to the parents. Its timers run on the device link's
// clock.
class ZDTreeView : public juce::TreeView
{
public:
    static constexpr int keyBlockMs = 50;
    static constexpr int applyDelayMs = 800;

    ZDTreeView (ZDPresetTreeView& owner, Scheduler& clock);
    ~ZDTreeView() override;

    bool keyPressed (const juce::KeyPress& key) override;
    // 0: the key block ends; 1: the pending row is applied.
    void timerCallback (int timerId);

    // Every visible row from the top that is a patch row (information rows
    // are skipped).
    std::vector<ZDValueTreeItem*> patchRows() const;
    // Closes every open patch row.
    void closeAllRows();
    // A row lies wholly inside the list's visible area, at the place it
    // takes once the list is laid out again.
    bool showsWholeRow (const juce::TreeViewItem& row) const;
    // Scrolls the list the least that shows the whole row at that place.
    void scrollToShowRow (const juce::TreeViewItem& row);
    // Marks the row `step` rows away from each selected row as pending,
    // clamping the step at either end, and scrolls it into view.
    void showPendingRow();
    // Selects the pending rows' patches on the unit; downwards also closes
    // every other row that is neither pending nor selected.
    void applyPendingRows (bool downwards);
    // Makes `row` the only selected row, where no row moves, and repaints
    // only the rows whose selection changed and `row` itself: JUCE repaints
    // the whole list on every change of selection.
    void selectOnlyRowInPlace (juce::TreeViewItem& row);
    // JUCE's scroll, with the rows hidden while it makes the components of
    // the rows coming into view and deletes those leaving: each of those
    // changes on a showing window asks the X server whether the window is
    // minimised. Hides JUCE's own (not virtual): the list's callers get it.
    void scrollToKeepItemVisible (const juce::TreeViewItem* item);

    ZDPresetTreeView& getOwner() noexcept { return owner; }
    // Rows the pending row is away from the selected one (negative: up).
    int getPendingStep() const noexcept { return pendingStep; }

private:
    class WholeRepaintHold;

    // A patch row paints all of its area, so its component is opaque: the
    // pictures behind the list are not painted under every row shown. Its
    // information row holds a component of its own and stays as it is.
    struct OpaqueRows final : juce::ComponentListener
    {
        void componentChildrenChanged (juce::Component& rows) override;
    };
    OpaqueRows opaqueRows;

    // The row's top in the list once laid out again. JUCE lays the list out
    // on a later message after a row opens or closes, and until then every
    // row keeps its old place (its own scrolling works from those).
    int laidOutTop (const juce::TreeViewItem& row) const;
    void whileRowsHidden (const std::function<void()>& scroll);

    ZDPresetTreeView& owner;
    WholeRepaintHold* wholeRepaints = nullptr; // owned by the component
    int keyBlock = 0;
    int pendingStep = 0;
    std::unique_ptr<SchedulerTimer> blockTimer, applyTimer;

    JUCE_DECLARE_NON_COPYABLE (ZDTreeView)
};

// The patch list of the patch panel: one row per patch slot, the current
// patch's row kept selected, clicks and arrow keys turned into a patch change
// on the unit, the row menu handed to its menu handler, rows dragged to move
// or swap patches. Listens to the device link on the message thread.
class ZDPresetTreeView : public juce::Component,
                         public juce::DragAndDropContainer,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public MIDIListener,
                         public ViewListener,
                         private PatchRowHost
{
public:
    using MenuHandler = std::function<void (int menuResult, int patchIndex)>;
    using InformationViewFactory =
        std::function<std::unique_ptr<juce::Component> (int patchIndex, PopupMenuLookAndFeel* look)>;

    ZDPresetTreeView (DeviceContext& device, ViewEvents& viewEvents);
    ~ZDPresetTreeView() override;

    // The row menu's choice: (menu result, patch slot); 0 when dismissed.
    void setMenuHandler (MenuHandler handler) { menuHandler = std::move (handler); }
    // Builds what an open row shows under it (the patch panel's information
    // view), with the look its fields take; an empty component while unset.
    void setInformationViewFactory (InformationViewFactory factory) { informationViewFactory = std::move (factory); }
    // Row menus open inside this component (the editor screen); the tree
    // itself while it is unset.
    void setMainView (juce::Component* view) noexcept { mainView = view; }
    // Set while the search text or the style filter hides rows.
    void setFilterActive (bool active) noexcept { filterActive = active; }
    bool isFilterActive() const override { return filterActive; }
    // The patch chosen with the row menu's "Copy"; moves keep it on its patch.
    PatchClipboard& getClipboard() noexcept { return clipboard; }
    const PatchClipboard& getClipboard() const noexcept { return clipboard; }
    // A row menu is up.
    bool isMenuShown() const noexcept { return menuShown; }
    int getNumPatches() const noexcept { return numPatches; }
    ZDTreeView& getTreeView() noexcept { return treeView; }
    const ZDTreeView& getTreeView() const noexcept { return treeView; }

    // Replaces the rows with those passing the filter; the selection follows
    // the current patch.
    void rebuildPresetTree (const juce::String& filterText, int styleFilter);
    // The patch change on the unit for one row (listeners first hear
    // presetWillChange).
    void selectPatch (const ZDValueTreeItem& row);
    // A patch switch from a click or the arrows: from then on the list takes
    // the keyboard back whenever it goes to the window itself or to nothing
    // (a progress window came and went), until the user puts it elsewhere in
    // the window.
    void selectPatchFromList (const ZDValueTreeItem& row);
    // The slots of the visible patch rows that are selected or shown as
    // selected, in row order.
    juce::Array<int> getSelectedPresetRows() const;

    void takeKeysBack (juce::Component* focused);
    // A plain left click on a row arms it; the release selects its patch
    // unless the pointer moved more than 9 pixels across or 4 down, or the
    // row is the current patch already.
    void finishClick (juce::Point<int> downOnScreen, juce::Point<int> upOnScreen);
    void mouseUp (const juce::MouseEvent& e) override;

    DeviceContext& getDevice() noexcept { return device; }
    PresetManager& getPresets() noexcept { return device.getPresets(); }
    MIDIMSGProcess& getEngine() noexcept { return device.getEngine(); }
    ViewEvents& getViewEvents() noexcept { return viewEvents; }

    void resized() override;
    void buttonClicked (juce::Button*) override {}

    // MIDIListener
    void bigData_transmission_complete (TRANSMISSION_TYPE type, TRANSMISSION_STATE state) override;
    void presetListItemChanged (PresetListChange change, short index) override;
    void currentPresetUpdated() override;
    void presetEdited (bool modified) override;

    // ViewListener
    void presetSelectRequested (short index) override;
    void selectAllPresets() override;

    void repaintSelectedRows();
    void repaintAllRows();
    // The row of one patch, when it is shown (a name changed: nothing else
    // of the list did).
    void repaintRow (int patch);

private:
    friend void presetMenuCallback (int, juce::Component::SafePointer<ZDPresetTreeView>, int);

    // PatchRowHost
    const PresetManager& patchStore() const override { return device.getPresets(); }
    std::vector<ZDValueTreeItem*> visiblePatchRows() const override { return treeView.patchRows(); }
    bool holdsCopy() const override { return clipboard.copySource() != -1; }
    void patchRowsBuilt() override;
    void rowClicked (int patchIndex) override;
    void closeAllRows() override;
    PopupMenuLookAndFeel& rowMenuLook() override { return menuLook; }
    void showRowMenu (juce::PopupMenu menu, juce::Point<int> pointerOnScreen, int patchIndex) override;
    void rowsDropped (const juce::Array<juce::ValueTree>& nodes, const juce::Array<int>& slots,
                      const juce::ValueTree& receivingNode, int target) override;
    void filesDroppedOnSlot (int target, const juce::Array<juce::File>& files) override;
    std::unique_ptr<juce::Component> makeInformationView (int patchIndex, PopupMenuLookAndFeel* look) override;

    struct FocusWatch : juce::FocusChangeListener
    {
        explicit FocusWatch (ZDPresetTreeView& t) : tree (t) {}
        void globalFocusChanged (juce::Component* focused) override { tree.takeKeysBack (focused); }

    private:
        ZDPresetTreeView& tree;
    };

    ZDTreeView treeView;
    DeviceContext& device;
    ViewEvents& viewEvents;
    MenuHandler menuHandler;
    InformationViewFactory informationViewFactory;
    juce::Component* mainView = nullptr;
    std::unique_ptr<ZDValueTreeItem> rootItem;
    int numPatches = PresetManager::numPatches;
    PatchClipboard clipboard;
    // The look of the row menus, and whether one is up (it is taken down
    // before the look goes).
    PopupMenuLookAndFeel menuLook;
    bool menuShown = false;
    bool filterActive = false;
    int armedClickSlot = -1;
    bool keysBackAfterSwitch = false;
    FocusWatch focusWatch{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDPresetTreeView)
};

// Hands a menu choice to the container's handler while both exist.
void presetMenuCallback (int menuResult, juce::Component::SafePointer<ZDPresetTreeView> container, int patchIndex);

// The row model: a root node with one node per patch slot, each holding one
// child node for its information row.
void createPresetTree (juce::ValueTree& root, const ZDPresetTreeView& container);

// Moves the selected patches (slots in row order, with their nodes) to the
// drop position `target`, or swaps a single one with the row it was dropped
// on; the store and the unit change alike, the unit's screen locked meanwhile.
void movePatches (ZDTreeView& tree, const juce::Array<juce::ValueTree>& nodes, const juce::Array<int>& slots,
                  const juce::ValueTree& receivingNode, int target);
