#pragma once

#include "chain/ChainDragController.h"
#include "chain/CollectionCell.h"
#include "chain/ZDInputOutputView.h"
#include "chain/ZDLevelMeter.h"
#include "chain/ZDLineChainView.h"
#include "chain/ZDNodeAdjustWindow.h"
#include "chain/model/ChainCells.h"
#include "chain/model/ChainDragRules.h"
#include "chain/model/ChainGeometry.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/ChainLines.h"
#include "chain/model/PacedRequests.h"
#include "chain/model/SlotEdits.h"
#include "device/engine/MIDIListener.h"
#include "shell/ViewEvents.h"
#include "widgets/ZDAlertWindowLookAndFeel.h"

class DataManager;
class DeviceContext;
class DialogService;

// The chain canvas of the editor screen: the current patch's twelve module
// cells on two rows (chain A above, chain B below), the split and mixer node
// buttons on the line layer, the four routing blocks, the four level meters.
// It mirrors the device context's edit buffer, follows the unit's reports,
// keeps one position selected and makes the slot edits (the cell menu, the
// on/off switch and the browser's choices), each written into the edit
// buffer, sent at once and told to every listener. Alerts go through the
// dialog service; drags go through its drag controller. Message thread only.
class ZDEffectChainView : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::DragAndDropTarget,
                          public ZDEffectChainViewImageButtonListener,
                          public ModulStateChangedListener,
                          public ZDEffectClassifyViewListener,
                          public ZDInputOutputViewListener,
                          public MIDIListener,
                          public ViewListener
{
public:
    // A slot has been copied since the view was built; the cells offer
    // "Paste" only then.
    bool slotCopied() const noexcept { return clipboard.hasCopy(); }

    // Tells chainLayoutChanged on `viewEvents` after every edit of the
    // chain's make-up, and hears it there.
    ZDEffectChainView (DeviceContext& device, DialogService& dialogs, const DataManager& catalogue,
                       ViewEvents& viewEvents);
    ~ZDEffectChainView() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails&) override {}

    // A node dragged along chain A, onto or off chain B's ends.
    void imageButtonDragged (int x, int y, ZDEffectChainViewImageButton* button, bool mouseUp) override;
    // A cell dragged onto another (swap) or into a gap (move).
    void cellDragged (int dx, int dy, CollectionCell* cell, bool mouseUp) override;
    void cellClicked (CollectionCell* cell) override;

    void categorySelected (EffectModel* category, int categoryNumber) override;
    void subCategorySelected (const juce::String&, const juce::String&, int) override {}
    void algorithmSelected (int categoryNumber, int listKind, const juce::String& categoryName, int algorithmCode,
                            const juce::String& algorithmName, int row) override;
    void parameterValueChanged (int parameterId, float value) override;
    void inputOutputChanged (ZDInputOutputView* block, juce::ComboBox* box) override;
    void modulStateChanged (CollectionCell* cell) override;

    void irNamesUpdated (short irSlot, bool all) override;
    void currentPresetUpdated() override;
    void chainNodeValueChanged (int which, short value) override;
    void chainRoutingChanged() override { refreshRoutingBlocks(); }
    void dspUsageChanged (int value) override { dspValue = value; }
    void moduleAlgorithmChanged (short) override { refreshChain(); }
    void deviceDisconnected() override;

    // A module, the chain order or a node changed: the CAB modules ask for
    // their algorithms again.
    void chainLayoutChanged() override { requestCabAlgorithms(); }

    void refreshChain();
    void refreshNodes();
    void refreshRoutingBlocks();
    void layoutRoutingBlock (int index);
    void layoutCells (bool animate, bool storeHome);
    void autoSplitForChainB();
    void requestCabAlgorithms();

    // Builds or reuses the node editor for the button's node and puts it
    // over `owner` as its topmost child; null when the node has no editor.
    ZDNodeAdjustWindow* showNodeAdjustWindow (ZDEffectChainViewImageButton* button, juce::Component& owner);
    // The node editor last built, or null.
    ZDNodeAdjustWindow* getNodeAdjustWindow() const noexcept { return nodeAdjustWindow.get(); }
    void closeNodeAdjustWindow() { nodeAdjustWindow.reset(); }

    void copySlot (short module);
    void pasteSlot (short position, short module);
    void clearSlot (short position, short module);

    CollectionCell* selectedCell() const;

    // The twelve cells in chain order (A1..A6, B1..B6).
    const juce::OwnedArray<CollectionCell>& getCells() const noexcept { return cells; }
    // Node buttons 0..6 on chain A's node positions, 7 and 8 on chain B's ends.
    ZDEffectChainViewImageButton* nodeButton (int index) const noexcept { return nodeButtons[index]; }
    // Chain A's input and output, chain B's input and output.
    ZDInputOutputView* routingBlock (int index) const noexcept { return routingBlocks[index]; }
    ZDLevelMeter* levelMeter (int index) const noexcept { return levelMeters[index]; }
    const ZDLineChainView& getLineChainView() const noexcept { return *lineChainView; }
    const ChainDragController& getDragController() const noexcept { return drag; }
    // The DSP usage last reported, -1 before any.
    int getDspValue() const noexcept { return dspValue; }

    // The editor screen resyncs the effect browser (its sync message).
    void setOnSyncEffectBrowser (std::function<void()> f) { onSyncEffectBrowser = std::move (f); }
    // A double click on a node: the editor screen shows the node editor.
    void setOnNodeDoubleClicked (std::function<void (ZDEffectChainViewImageButton*)> f)
    {
        onNodeDoubleClicked = std::move (f);
    }

private:
    // The drag controller's way back into the view.
    class DragHost : public ChainDragController::Host
    {
    public:
        explicit DragHost (ZDEffectChainView& v) : view (v) {}
        void layoutCells (bool animate, bool storeHome) override;
        void refreshNodes() override;
        void refreshRoutingBlocks() override;
        bool lastItemSelected (int block) const override;
        void send (const std::vector<Request>& requests) override;
        void orderCommitted() override;
        void nodesCommitted() override;

    private:
        ZDEffectChainView& view;
    };

    PatchRecord& edit();
    void send (const std::vector<Request>& requests);
    // An edit: its requests, then every device listener hears presetEdited.
    void sendEdit (const std::vector<Request>& requests);
    void edited();
    void chainLayoutEdited();
    void showCell (CollectionCell& cell, const ChainCells::Content& content);
    void applyCategoryNames (CollectionCell& cell, const juce::String& category, const juce::String& algorithm);
    bool lastItemSelected (int block, int fromEnd = 0) const;

    std::unique_ptr<ZDNodeAdjustWindow> nodeAdjustWindow;
    juce::OwnedArray<ZDInputOutputView> routingBlocks;
    juce::OwnedArray<CollectionCell> cells;
    juce::OwnedArray<ZDEffectChainViewImageButton> nodeButtons;
    std::unique_ptr<ZDLineChainView> lineChainView;
    juce::ComponentAnimator animator;
    std::function<void()> onSyncEffectBrowser;
    std::function<void (ZDEffectChainViewImageButton*)> onNodeDoubleClicked;
    juce::TooltipWindow tooltipWindow{this, 700};
    juce::OwnedArray<ZDLevelMeter> levelMeters;
    juce::OwnedArray<juce::Label> labels;
    SlotEdits::Clipboard clipboard;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    int dspValue = -1;

    DeviceContext& device;
    DialogService& dialogs;
    const DataManager& catalogue;
    ViewEvents& viewEvents;
    PacedRequests cabRequests;
    DragHost dragHost{*this};
    ChainDragController drag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectChainView)
};
