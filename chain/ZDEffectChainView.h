#pragma once

#include "chain/CollectionCell.h"
#include "chain/ZDInputOutputView.h"
#include "chain/ZDLevelMeter.h"
#include "chain/ZDLineChainView.h"
#include "chain/ZDNodeAdjustWindow.h"
#include "chain/model/ChainBroadcast.h"
#include "chain/model/ChainCells.h"
#include "chain/model/ChainDragRules.h"
#include "chain/model/ChainGeometry.h"
#include "chain/model/ChainLayout.h"
#include "chain/model/ChainLines.h"
#include "chain/model/PacedRequests.h"
#include "chain/model/SlotEdits.h"
#include "device/engine/MIDIListener.h"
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
// dialog service. Message thread only.
class ZDEffectChainView : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::DragAndDropTarget,
                          public ZDEffectChainViewImageButtonListener,
                          public ModulStateChangedListener,
                          public ZDEffectClassifyViewListener,
                          public ZDInputOutputViewListener,
                          public MIDIListener
{
public:
    // A slot has been copied since the view was built; the cells offer
    // "Paste" only then.
    bool slotCopied() const noexcept { return clipboard.hasCopy(); }

    ZDEffectChainView (DeviceContext& device, DialogService& dialogs, const DataManager& catalogue);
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
    // One 20 ms tick of the drag hold-off (on the device link's clock).
    void timerCallback();
    void modulStateChanged (CollectionCell* cell) override;

    void irNamesUpdated (short irSlot, bool all) override;
    void currentPresetUpdated() override;
    void chainNodeValueChanged (int which, short value) override;
    void chainRoutingChanged() override { refreshRoutingBlocks(); }
    void dspUsageChanged (int value) override { dspValue = value; }
    void moduleAlgorithmChanged (short) override { refreshChain(); }
    void deviceDisconnected() override;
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
    std::unique_ptr<ZDNodeAdjustWindow> nodeAdjustWindow;

    void copySlot (short module);
    void pasteSlot (short position, short module);
    void clearSlot (short position, short module);

    CollectionCell* selectedCell() const;

    juce::OwnedArray<ZDInputOutputView> routingBlocks;
    juce::OwnedArray<CollectionCell> cells;
    juce::OwnedArray<ZDEffectChainViewImageButton> nodeButtons;
    std::unique_ptr<ZDLineChainView> lineChainView;
    juce::ComponentAnimator animator;
    int dragHoldOff = 0;
    // The editor screen resyncs the effect browser (its sync message).
    std::function<void()> onSyncEffectBrowser;
    // A double click on a node: the editor screen shows the node editor.
    std::function<void (ZDEffectChainViewImageButton*)> onNodeDoubleClicked;
    int previewFrom = -1, previewTo = -1;
    bool previewActive = false;
    juce::TooltipWindow tooltipWindow{this, 700};
    juce::OwnedArray<ZDLevelMeter> levelMeters;
    juce::OwnedArray<juce::Label> labels;
    SlotEdits::Clipboard clipboard;
    ZDAlertWindowLookAndFeel alertLookAndFeel;
    int dspValue = -1;

private:
    PatchRecord& edit();
    void send (const std::vector<Request>& requests);
    void edited();
    void showCell (CollectionCell& cell, const ChainCells::Content& content);
    void applyCategoryNames (CollectionCell& cell, const juce::String& category, const juce::String& algorithm);
    bool lastItemSelected (int block, int fromEnd = 0) const;
    void startHoldOff (int ticks);
    // Cells and nodes in drags.
    int rowTop (const CollectionCell& cell, const CollectionCell& dragged) const;
    void lower (CollectionCell& cell, const CollectionCell& dragged);
    void reorderCells (const ChainOrderEdit::Order& order);
    void undoPreview();
    void clearPreview();
    void commitOrder (bool layoutAfterOrder);
    void setLayerNodes (const ChainLines::Nodes& n);
    void showNodesCarried();
    void applyNodeDrop (ZDEffectChainViewImageButton& c, ZDEffectChainViewImageButton& f, const NodeDrop::Drop& drop);
    void rebuildLayerFromButtons (ZDEffectChainViewImageButton& c, int hx, int hy);
    void commitNodes (ZDEffectChainView_NodeType dragged);
    void clearInnerNodes (ZDEffectChainView_NodeType type, bool hide);

    DeviceContext& device;
    DialogService& dialogs;
    const DataManager& catalogue;
    PacedRequests cabRequests;
    std::unique_ptr<SchedulerTimer> holdOffTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZDEffectChainView)
};
