/*
 * Runs the chain view's two kinds of drag. A cell drag gathers each cell's home box, chain side
 * and preview mark into zones, lets CellDrop::decide pick an action, and then raises a target,
 * swaps two cells, previews or undoes a gap move, or commits the order through ChainOrderEdit and
 * the host. A node drag hit-tests every node button, previews or applies NodeDrop results on the
 * line layer, and on release may remove a split or mixer dropped on chain B's blocks before
 * committing the nodes. A node drag also restarts the hold-off counter that cell drags read, and
 * the scheduler's timer counts it down.
 */
#include "chain/ChainDragController.h"

#include "chain/model/ChainLayout.h"
#include "chain/model/PacedRequests.h"
#include "constants/ConstVar.h"
#include "device/transport/Scheduler.h"

namespace
{
// The layout scale factor, read through ChainGeometry::Sizes from the shared rate on each call, so
// a changed rate takes effect on the next drag.
float scale() { return ChainGeometry::Sizes (ConstVar::getInstance()->rate).r; }

// Copies a JUCE rectangle into the plain box type that the drop and node rules work on.
ChainGeometry::Box boxOf (const juce::Rectangle<int>& r) { return {r.getX(), r.getY(), r.getWidth(), r.getHeight()}; }
} // namespace

ChainDragController::ChainDragController (Parts parts, PatchRecord& editBuffer, Scheduler& clock, Host& h)
    : cells (parts.cells), nodeButtons (parts.nodeButtons), lineChainView (parts.lineChainView),
      routingBlocks (parts.routingBlocks), edit (editBuffer), host (h),
      holdOffTimer (clock.createTimer ([this] { timerCallback(); }))
{
}

// The timer's callback captures this, so the timer is stopped before the controller goes away.
ChainDragController::~ChainDragController() { holdOffTimer->stopTimer(); }

// Counts the hold-off down once per tick and stops the timer at zero; a count already at or below
// zero only stops it.
void ChainDragController::timerCallback()
{
    if (dragHoldOff > 0)
        --dragHoldOff;
    if (dragHoldOff <= 0)
        holdOffTimer->stopTimer();
}

void ChainDragController::startHoldOff (int ticks)
{
    // Setting the count again restarts the hold-off from the full value even while an earlier one
    // is running, so repeated node drag events keep it topped up.
    dragHoldOff = ticks;
    holdOffTimer->startTimer (PacedRequests::spacingMs);
}

//==============================================================================
int ChainDragController::rowTop (const CollectionCell& cell, const CollectionCell& dragged) const
{
    // Worked: at scale 1 the row distance is 80 + 10 = 90 px. A cell on the dragged cell's chain
    // gets the dragged cell's top. A chain B cell sits 90 px lower while a chain A cell is
    // dragged, and a chain A cell sits 90 px higher while a chain B cell is dragged.
    const float r = scale();
    const int rowDistance = (int)(80 * r + 10 * r);
    if (cell.isOnChainB() == dragged.isOnChainB())
        return dragged.getY();
    return cell.isOnChainB() ? dragged.getY() + rowDistance : dragged.getY() - rowDistance;
}

void ChainDragController::lower (CollectionCell& cell, const CollectionCell& dragged)
{
    // Only a raised cell is moved back, to its row top and the dragged cell's height, which undoes
    // the 10 px lift that raise gives it.
    if (!cell.isRaised())
        return;
    cell.setBounds (cell.getX(), rowTop (cell, dragged), cell.getWidth(), dragged.getHeight());
    cell.setRaised (false);
}

void ChainDragController::reorderCells (const ChainOrderEdit::Order& order)
{
    // The snapshot is needed because set overwrites slots that later lookups still read; order[i]
    // names the old index whose cell goes to slot i.
    juce::Array<CollectionCell*> before;
    for (auto* c : cells)
        before.add (c);
    // false stops OwnedArray from deleting the overwritten cell, which is still held at another
    // slot.
    for (int i = 0; i < cells.size(); ++i)
        cells.set (i, before[order[(size_t)i]], false);
    // Positions are renumbered to the new array indexes, so each cell reports its new place.
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setPosition (i);
}

void ChainDragController::clearPreview()
{
    // Resets the preview pair to none (-1) and clears every cell's preview mark; no cell is moved
    // here.
    previewFrom = previewTo = -1;
    previewActive = false;
    for (auto* c : cells)
        c->setPreviewMoved (false);
}

void ChainDragController::undoPreview()
{
    // Moves the previewed cell back from previewTo to previewFrom, with previewFrom clamped to 11.
    // Nothing moves when the two are equal or either is out of range, but the preview state is
    // cleared either way.
    if (previewTo != previewFrom && juce::isPositiveAndBelow (previewTo, cells.size()) && previewFrom >= 0)
        reorderCells (ChainOrderEdit::moved (ChainOrderEdit::identity(), previewTo, juce::jmin (previewFrom, 11)));
    clearPreview();
    // The chain side comes from the index: indexes from ChainLayout::positionsPerChain upward are
    // chain B.
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setOnChainB (i >= ChainLayout::positionsPerChain);
    // Lays out with animation but without storing new home bounds.
    host.layoutCells (true, false);
}

void ChainDragController::commitOrder (bool layoutAfterOrder)
{
    // Positions past the cell count stay zero; at most twelve cells are read.
    std::array<int, 12> modules{};
    for (int p = 0; p < 12 && p < cells.size(); ++p)
        modules[(size_t)p] = cells[p]->getModule();
    // When commit yields no request, nothing is sent, laid out or reported.
    const auto request = ChainOrderEdit::commit (edit, modules);
    if (!request)
        return;
    host.send ({*request});
    // Layout comes after the send and stores home bounds without animating.
    if (layoutAfterOrder)
        host.layoutCells (false, true);
    host.orderCommitted();
}

void ChainDragController::cellDragged (int dx, int dy, CollectionCell* d, bool mouseUp)
{
    // A cell that is not in the array is ignored.
    const int dragged = cells.indexOf (d);
    if (dragged < 0)
        return;
    // On release every cell's dragging flag is cleared and the cell repainted. During a drag only
    // cells whose flag is not yet set are updated, so repeated drag events repaint nothing new.
    for (auto* c : cells)
        if (c->isDragging() != !mouseUp || mouseUp)
        {
            c->setDragging (!mouseUp);
            c->repaint();
        }

    // Zones past the cell count stay default-constructed.
    std::array<CellDrop::Cell, 12> zones;
    for (int i = 0; i < 12 && i < cells.size(); ++i)
        zones[(size_t)i] = {boxOf (cells[i]->getHomeBounds()), cells[i]->isOnChainB(), cells[i]->isPreviewMoved()};
    // Whether the hold-off is still ticking is passed in along with the current preview pair.
    const auto decision = CellDrop::decide (zones, {dragged, dx, dy, mouseUp, dragHoldOff > 0, previewFrom, previewTo});

    // Each cell that the decision lists as missed is lowered back to its row.
    for (int i : decision.misses)
        lower (*cells[i], *d);
    if (decision.restartHoldOff)
        startHoldOff (CellDrop::gapHoldOffTicks);
    if (decision.undoPreview)
        undoPreview();

    // The target cell, or null when the decision names no target.
    auto* x = decision.target >= 0 ? cells[decision.target] : nullptr;
    switch (decision.action)
    {
    case CellDrop::Action::raise:
        // Only one cell stays raised: all are lowered first, then the target is lifted 10 px and
        // made 10 px taller than the dragged cell.
        for (auto* c : cells)
            lower (*c, *d);
        x->setRaised (true);
        x->setBounds (x->getX(), rowTop (*x, *d) - 10, x->getWidth(), d->getHeight() + 10);
        break;
    case CellDrop::Action::swap:
        // The two cells trade array slots and chain sides. Layout animates and stores the new home
        // bounds, then the order is committed without a second layout.
        reorderCells (ChainOrderEdit::swapped (ChainOrderEdit::identity(), dragged, decision.target));
        {
            const bool dOnB = d->isOnChainB();
            d->setOnChainB (x->isOnChainB());
            x->setOnChainB (dOnB);
        }
        host.layoutCells (true, true);
        clearPreview();
        commitOrder (false);
        break;
    case CellDrop::Action::commitInPlace:
        // Keeps the current order, clears any preview, and commits with a layout afterwards.
        clearPreview();
        commitOrder (true);
        break;
    case CellDrop::Action::preview:
    {
        // An earlier preview is undone first, so at most one move is previewed at a time; from and
        // to are read after that undo, once the array is back in order.
        if (previewFrom != -1 && previewTo != -1)
            undoPreview();
        const int from = cells.indexOf (d), to = cells.indexOf (x);
        reorderCells (ChainOrderEdit::moved (ChainOrderEdit::identity(), from, to));
        x->setPreviewMoved (true);
        d->setPreviewMoved (true);
        previewFrom = from;
        previewTo = to;
        // Chain sides follow the new indexes, and layout animates without storing home bounds.
        for (int i = 0; i < cells.size(); ++i)
            cells[i]->setOnChainB (i >= ChainLayout::positionsPerChain);
        host.layoutCells (true, false);
        previewActive = true;
        break;
    }
    case CellDrop::Action::heldOff:
    case CellDrop::Action::none:
        break;
    }
}

//==============================================================================
void ChainDragController::setLayerNodes (const ChainLines::Nodes& n)
{
    // The line layer takes the new node set and is redrawn.
    lineChainView.setNodes (n);
    lineChainView.repaint();
}

void ChainDragController::showNodesCarried()
{
    // A button is shown only while its type is not NODE_NONE.
    for (auto* b : nodeButtons)
        b->setVisible (b->getNodeType() != NODE_NONE);
}

void ChainDragController::clearInnerNodes (ZDEffectChainView_NodeType type, bool hide)
{
    // End buttons are left alone; only inner buttons of the given type are emptied and disabled,
    // and also hidden when hide is set.
    for (auto* b : nodeButtons)
        if (!b->isEndNode() && b->getNodeType() == type)
        {
            b->setNodeType (NODE_NONE);
            b->setEnabled (false);
            if (hide)
                b->setVisible (false);
        }
}

void ChainDragController::applyNodeDrop (ZDEffectChainViewImageButton& c, ZDEffectChainViewImageButton& f,
                                         const NodeDrop::Drop& drop)
{
    // The type is read before any clearing, so the clearOthers match below still uses the dragged
    // node's type.
    const auto type = c.getNodeType();
    if (type != NODE_NONE)
    {
        // The target takes the dragged node's type and is enabled; an end button's visibility is
        // left as it is.
        f.setNodeType (type);
        f.setEnabled (true);
        if (!f.isEndNode())
            f.setVisible (true);
    }
    const auto clear = [] (ZDEffectChainViewImageButton& b)
    {
        b.setNodeType (NODE_NONE);
        b.setEnabled (false);
        if (!b.isEndNode())
            b.setVisible (false);
    };
    if (drop.clearSource)
        clear (c);
    // With clearOthers, every other button of the same kind (inner or end) that still carries the
    // type is emptied, which leaves f as the only carrier among that kind.
    if (drop.clearOthers)
        for (auto* b : nodeButtons)
            if (b != &f && b->isEndNode() == f.isEndNode() && b->getNodeType() == type)
                clear (*b);
    setLayerNodes (drop.nodes);
    // Each of these steps runs only when the drop asks for it.
    if (drop.resetSerial)
        NodeDrop::resetSerialRouting (edit);
    if (drop.refreshBlocks)
        host.refreshRoutingBlocks();
}

void ChainDragController::rebuildLayerFromButtons (ZDEffectChainViewImageButton& c, int hx, int hy)
{
    auto& layer = lineChainView;
    // Inner split and mixer positions are reset to -1 and set again from the buttons that still
    // carry them; an end position is overwritten only when an end button carries that type.
    layer.setSplitNode (-1);
    layer.setMixerNode (-1);
    for (auto* b : nodeButtons)
    {
        const int p = b->getNodePosition();
        if (b->getNodeType() == NODE_SPLIT && b->isEndNode())
            layer.setSplitEntryNode (p);
        else if (b->getNodeType() == NODE_SPLIT)
            layer.setSplitNode (p);
        else if (b->getNodeType() == NODE_MIXER && b->isEndNode())
            layer.setMixerExitNode (p);
        else if (b->getNodeType() == NODE_MIXER)
            layer.setMixerNode (p);
    }
    // Only an inner node is checked against chain B's end buttons: a mixer against the output
    // button, a split against the input button. The split case also resets serial routing.
    if (!c.isEndNode())
    {
        // A node dragged onto its own chain B end is gone once released.
        if (c.getNodeType() == NODE_MIXER && NodeDrop::isOverEnd (hx, hy, nodeButtons[chainBOutputButton]->getX(),
                                                                  nodeButtons[chainBOutputButton]->getY()))
        {
            layer.setMixerNode (-1);
            clearInnerNodes (NODE_MIXER, false);
            host.refreshRoutingBlocks();
        }
        if (c.getNodeType() == NODE_SPLIT && NodeDrop::isOverEnd (hx, hy, nodeButtons[chainBInputButton]->getX(),
                                                                  nodeButtons[chainBInputButton]->getY()))
        {
            layer.setSplitNode (-1);
            clearInnerNodes (NODE_SPLIT, false);
            NodeDrop::resetSerialRouting (edit);
            host.refreshRoutingBlocks();
        }
    }
    layer.repaint();
    showNodesCarried();
    // The routing blocks are refreshed on every rebuild, even when a branch above already
    // refreshed them.
    host.refreshRoutingBlocks();
}

void ChainDragController::commitNodes (ZDEffectChainView_NodeType dragged)
{
    // Sends the requests that NodeDrop::commit builds from the edit buffer, the layer's nodes and
    // the dragged type.
    host.send (NodeDrop::commit (edit, lineChainView.nodes(), dragged));
    host.nodesCommitted();
}

void ChainDragController::imageButtonDragged (int x, int y, ZDEffectChainViewImageButton* c, bool mouseUp)
{
    if (c == nullptr)
        return;
    // Cell gap previews wait while a node is dragged.
    startHoldOff (NodeDrop::holdOffTicks);
    // While a node is dragged, every node button and both chain B blocks (indexes 2 and 3) are
    // shown, and a block that was hidden appears at 30% opacity.
    for (auto* b : nodeButtons)
        b->setVisible (true);
    for (int i : {2, 3})
        if (!routingBlocks[i]->isVisible())
        {
            routingBlocks[i]->setAlpha (0.3f);
            routingBlocks[i]->setVisible (true);
        }
    // A button that can't be dragged still changes what is shown, but it neither previews nor
    // drops.
    if (!c->isDraggable())
        return;

    const auto t = c->getNodeType();
    // Button hit tests use the point offset by NodeDrop::hotSpot; the block tests below use the
    // raw x, y.
    const int hx = x + NodeDrop::hotSpot, hy = y + NodeDrop::hotSpot;
    auto& layer = lineChainView;
    for (auto* f : nodeButtons)
    {
        // Per button: if the dragged button itself is under the pointer, the pass ends, and on
        // release the carried nodes are shown. Another button under the pointer is previewed while
        // dragging or takes the drop on release. Any other button, on release only, triggers a
        // rebuild unless a drop was already handled.
        const bool under = NodeDrop::isUnder (hx, hy, f->getX(), f->getY());
        if (under && f == c)
        {
            if (mouseUp)
                showNodesCarried();
            return;
        }
        if (under && !mouseUp)
        {
            // The handled flag is cleared while hovering and set on a release over a button, so
            // buttons visited after it on that release skip the rebuild.
            layer.setDropHandled (false);
            if (const auto n =
                    NodeDrop::preview (layer.nodes(), c->getNodeType(), f->isEndNode(), f->getNodePosition()))
                setLayerNodes (*n);
            continue;
        }
        if (under)
        {
            layer.setDropHandled (true);
            const auto drop =
                NodeDrop::drop (layer.nodes(), c->getNodeType(), c->isEndNode(), f->isEndNode(), f->getNodePosition());
            if (!drop)
            {
                // The split must stay left of the mixer.
                host.refreshNodes();
                // A refused drop stops the pass and redraws the nodes from the edit buffer.
                return;
            }
            applyNodeDrop (*c, *f, *drop);
            commitNodes (t);
            continue;
        }
        if (!mouseUp)
            continue;
        if (layer.isDropHandled())
        {
            showNodesCarried();
            host.refreshRoutingBlocks();
            continue;
        }
        rebuildLayerFromButtons (*c, hx, hy);
    }
    if (!mouseUp)
        return;

    // Released over chain B's input or output block: the node is removed.
    const float r = scale();
    // The boxes of chain B's input (2) and output (3) blocks.
    const auto area = [this] (int i) { return boxOf (routingBlocks[i]->getBounds()); };
    auto input = area (2), output = area (3);
    // When a block's last item is chosen, its area is widened through NodeDrop::chainBDropArea
    // using block 0's or block 1's height. Only one area is adjusted, and the input is checked
    // first.
    if (host.lastItemSelected (2))
        input = NodeDrop::chainBDropArea (input, true, routingBlocks[0]->getHeight(), r);
    else if (host.lastItemSelected (3))
        output = NodeDrop::chainBDropArea (output, true, routingBlocks[1]->getHeight(), r);
    if (t == NODE_SPLIT && NodeDrop::strictlyInside (input, x, y))
    {
        layer.setSplitNode (-1);
        // The position is cleared in the edit buffer as well as on the layer, and the inner
        // buttons are emptied and hidden.
        edit.set (PatchRecord::splitPosition, -1);
        clearInnerNodes (NODE_SPLIT, true);
        NodeDrop::resetSerialRouting (edit);
        host.refreshRoutingBlocks();
    }
    else if (t == NODE_MIXER && NodeDrop::strictlyInside (output, x, y))
    {
        layer.setMixerNode (-1);
        edit.set (PatchRecord::mixerPosition, -1);
        clearInnerNodes (NODE_MIXER, true);
    }
    else
        return;
    // The layer is rebuilt from the edit buffer with the entry and exit ends fixed at 1 and 7,
    // then the nodes are committed.
    auto fromPatch = ChainLines::fromPatch (edit);
    fromPatch.splitEntry = 1;
    fromPatch.mixerExit = 7;
    setLayerNodes (fromPatch);
    commitNodes (t);
}
