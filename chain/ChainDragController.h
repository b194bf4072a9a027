#pragma once

#include "chain/CollectionCell.h"
#include "chain/ZDInputOutputView.h"
#include "chain/ZDLineChainView.h"
#include "chain/model/ChainDragRules.h"

#include <memory>
#include <vector>

class Scheduler;
class SchedulerTimer;

// The drags on the chain view: a cell onto another cell (a swap) or into a
// gap (a move, previewed while hovering and made on release), and a split
// or mixer node along chain A or onto and off chain B's ends. It moves the
// view's cells and node buttons, writes the edit buffer, and leaves sending
// and telling the rest to the view. Message thread only.
class ChainDragController
{
public:
    // The node buttons at chain B's input and output.
    static constexpr int chainBInputButton = 7, chainBOutputButton = 8;

    // What a drag needs of the chain view it runs in.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The cells to the places of their array indexes.
        virtual void layoutCells (bool animate, bool storeHome) = 0;
        // Nodes and routing blocks shown again from the edit buffer.
        virtual void refreshNodes() = 0;
        virtual void refreshRoutingBlocks() = 0;
        // The routing block's box has its last item chosen (it is collapsed).
        virtual bool lastItemSelected (int block) const = 0;
        virtual void send (const std::vector<Request>& requests) = 0;
        // The chain order or node command has gone out.
        virtual void orderCommitted() = 0;
        virtual void nodesCommitted() = 0;
    };

    // The view's children a drag moves.
    struct Parts
    {
        juce::OwnedArray<CollectionCell>& cells;
        juce::OwnedArray<ZDEffectChainViewImageButton>& nodeButtons;
        ZDLineChainView& lineChainView;
        juce::OwnedArray<ZDInputOutputView>& routingBlocks;
    };

    // The hold-off ticks on `clock` (the device link's).
    ChainDragController (Parts parts, PatchRecord& editBuffer, Scheduler& clock, Host& host);
    ~ChainDragController();

    // A node dragged along chain A, onto or off chain B's ends.
    void imageButtonDragged (int x, int y, ZDEffectChainViewImageButton* button, bool mouseUp);
    // A cell dragged onto another (swap) or into a gap (move).
    void cellDragged (int dx, int dy, CollectionCell* cell, bool mouseUp);
    // One 20 ms tick of the drag hold-off.
    void timerCallback();

    bool isPreviewActive() const noexcept { return previewActive; }
    int getPreviewFrom() const noexcept { return previewFrom; }
    // Ticks left before a gap preview is taken again.
    int getDragHoldOff() const noexcept { return dragHoldOff; }

private:
    void startHoldOff (int ticks);
    // Cells in drags.
    int rowTop (const CollectionCell& cell, const CollectionCell& dragged) const;
    void lower (CollectionCell& cell, const CollectionCell& dragged);
    void reorderCells (const ChainOrderEdit::Order& order);
    void undoPreview();
    void clearPreview();
    void commitOrder (bool layoutAfterOrder);
    // Nodes in drags.
    void setLayerNodes (const ChainLines::Nodes& n);
    void showNodesCarried();
    void applyNodeDrop (ZDEffectChainViewImageButton& c, ZDEffectChainViewImageButton& f, const NodeDrop::Drop& drop);
    void rebuildLayerFromButtons (ZDEffectChainViewImageButton& c, int hx, int hy);
    void commitNodes (ZDEffectChainView_NodeType dragged);
    void clearInnerNodes (ZDEffectChainView_NodeType type, bool hide);

    juce::OwnedArray<CollectionCell>& cells;
    juce::OwnedArray<ZDEffectChainViewImageButton>& nodeButtons;
    ZDLineChainView& lineChainView;
    juce::OwnedArray<ZDInputOutputView>& routingBlocks;
    PatchRecord& edit;
    Host& host;

    int previewFrom = -1, previewTo = -1;
    bool previewActive = false;
    int dragHoldOff = 0;
    std::unique_ptr<SchedulerTimer> holdOffTimer;

    JUCE_DECLARE_NON_COPYABLE (ChainDragController)
};
