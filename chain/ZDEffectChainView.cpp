/*
 * Hosts the chain editor: one CollectionCell per chain position, nine node buttons inside the line
 * view, four routing blocks, four level meters and six labels, all built in the constructor and
 * placed by ChainGeometry in resized. Most chain changes follow one path. A SlotEdits function
 * edits the edit buffer and returns requests, which go out raw through send or as host edits
 * through sendEdit. The cells, nodes or routing blocks are then refreshed from the buffer, and
 * chainLayoutEdited tells the other views. Dragging is handed to the ChainDragController, which
 * calls back through DragHost, while engine callbacks deliver patch changes, IR names, meter
 * levels and disconnects.
 */
#include "chain/ZDEffectChainView.h"

#include "chain/model/LevelMeterFrames.h"
#include "constants/ConstVar.h"
#include "device/context/DeviceContext.h"
#include "device/reports/HostEdits.h"
#include "device/transport/Scheduler.h"
#include "effects/model/DataManager.h"
#include "effects/model/EffectModel.h"
#include "shell/DialogService.h"
#include "widgets/PictureLoader.h"

namespace
{
// Seven inner node positions plus the chain B input and output buttons.
constexpr int numNodeButtons = 9;
void place (juce::Component& c, const ChainGeometry::Box& b) { c.setBounds (b.x, b.y, b.w, b.h); }

// The scale is read on each call, so layouts follow a change of rate.
ChainGeometry::Sizes sizes() { return ChainGeometry::Sizes (ConstVar::getInstance()->rate); }
} // namespace

ZDEffectChainView::ZDEffectChainView (DeviceContext& d, DialogService& ds, const DataManager& data, ViewEvents& v)
    : lineChainView (std::make_unique<ZDLineChainView>()), device (d), dialogs (ds), catalogue (data), viewEvents (v),
      cabRequests (d.getManager().getScheduler(), [&d] (const Request& r) { d.getEngine().send (r); }),
      drag ({cells, nodeButtons, *lineChainView, routingBlocks}, d.getPresets().getEditBuffer(),
            d.getManager().getScheduler(), dragHost)
{
    addAndMakeVisible (*lineChainView);

    for (int p = 0; p < ChainLayout::numPositions; ++p)
    {
        auto* cell = cells.add (new CollectionCell());
        cell->addListener (this);
        cell->addStateListener (this);
        cell->setPosition (p);
        // Positions from positionsPerChain on belong to chain B.
        cell->setOnChainB (p >= ChainLayout::positionsPerChain);
        // The first cell starts selected, so edits from the browser have a target.
        cell->setSelected (p == 0);
        cell->setMenuActions ([this] { return slotCopied(); }, [this] (short m) { copySlot (m); },
                              [this] (short position, short m) { pasteSlot (position, m); },
                              [this] (short position, short m) { clearSlot (position, m); });
        addAndMakeVisible (cell);
        // Each cell shows the edit buffer's content for its position at once.
        showCell (*cell, ChainCells::contentAt (edit(), p, &catalogue, &device.getIRs()));
    }

    for (int j = 0; j < numNodeButtons; ++j)
    {
        auto* button = nodeButtons.add (new ZDEffectChainViewImageButton());
        lineChainView->addAndMakeVisible (button);
        button->addListener (this);
        button->setDraggable (true);
        button->setIndex (j);
        // The chain B end buttons get no double-click action.
        button->setEndNode (j >= ChainDragController::chainBInputButton);
        if (j < ChainDragController::chainBInputButton)
            button->setOnDoubleClick (
                [this] (ZDEffectChainViewImageButton* b) // the editor screen opens the editor
                {
                    if (onNodeDoubleClicked)
                        onNodeDoubleClicked (b);
                });
    }

    // Starting display modes, indexed by block number.
    const ZDInputOutputView::Display firstModes[] = {ZDInputOutputView::fullDisplay, ZDInputOutputView::outputDisplay,
                                                     ZDInputOutputView::collapsedDisplay,
                                                     ZDInputOutputView::outputDisplay};
    for (int i = 0; i < RoutingBlock::numBlocks; ++i)
    {
        auto* block =
            routingBlocks.add (new ZDInputOutputView (firstModes[i], i, device.getEngine(), device.getPresets()));
        block->addListener (this);
        addAndMakeVisible (block);
    }
    // Blocks 2 and 3 pass their mouse events on to the chain B input and output buttons; the
    // destructor removes these listeners.
    routingBlocks[2]->addMouseListener (nodeButtons[ChainDragController::chainBInputButton], false);
    routingBlocks[3]->addMouseListener (nodeButtons[ChainDragController::chainBOutputButton], false);

    for (int i = 0; i < 4; ++i)
        addAndMakeVisible (levelMeters.add (new ZDLevelMeter()));

    // Names longer than one character ("IN", "OUT") are titles, drawn white; the L/R labels are
    // drawn gold. resized picks the titles by i % 3 == 0, which matches this order.
    for (auto* text : {"IN", "L", "R", "OUT", "L", "R"})
    {
        auto* label = labels.add (new juce::Label ({}, text));
        const bool title = juce::String (text).length() > 1;
        label->setColour (juce::Label::textColourId, juce::Colour (title ? 0xffffffff : 0xffcbab69));
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        addAndMakeVisible (label);
    }

    refreshNodes();
    device.getEngine().addListener (this);
    viewEvents.addListener (this);
}

ZDEffectChainView::~ZDEffectChainView()
{
    // The view unregisters, closes the node window and stops animations before its members go.
    viewEvents.removeListener (this);
    device.getEngine().removeListener (this);
    nodeAdjustWindow.reset();
    animator.cancelAllAnimations (false);
    routingBlocks[2]->removeMouseListener (nodeButtons[ChainDragController::chainBInputButton]);
    routingBlocks[3]->removeMouseListener (nodeButtons[ChainDragController::chainBOutputButton]);
}

PatchRecord& ZDEffectChainView::edit() { return device.getPresets().getEditBuffer(); }

void ZDEffectChainView::send (const std::vector<Request>& requests)
{
    for (const auto& r : requests)
        device.getEngine().send (r);
}

void ZDEffectChainView::sendEdit (const std::vector<Request>& requests)
{
    // A HostEdits is built for each call from the engine and the presets.
    HostEdits (device.getEngine(), device.getPresets()).send (requests);
}

void ZDEffectChainView::edited() { HostEdits (device.getEngine(), device.getPresets()).edited(); }

bool ZDEffectChainView::isInterestedInDragSource (const SourceDetails& details)
{
    // Only drags described as "swipe" are accepted.
    return details.description.toString() == "swipe";
}

void ZDEffectChainView::imageButtonDragged (int x, int y, ZDEffectChainViewImageButton* button, bool mouseUp)
{
    drag.imageButtonDragged (x, y, button, mouseUp);
}

void ZDEffectChainView::cellDragged (int dx, int dy, CollectionCell* cell, bool mouseUp)
{
    drag.cellDragged (dx, dy, cell, mouseUp);
}

void ZDEffectChainView::chainLayoutEdited() { viewEvents.broadcast<&ViewListener::chainLayoutChanged>(); }

//==============================================================================
void ZDEffectChainView::DragHost::layoutCells (bool animate, bool storeHome) { view.layoutCells (animate, storeHome); }

void ZDEffectChainView::DragHost::refreshNodes() { view.refreshNodes(); }

void ZDEffectChainView::DragHost::refreshRoutingBlocks() { view.refreshRoutingBlocks(); }

bool ZDEffectChainView::DragHost::lastItemSelected (int block) const { return view.lastItemSelected (block); }

void ZDEffectChainView::DragHost::send (const std::vector<Request>& requests) { view.send (requests); }

void ZDEffectChainView::DragHost::orderCommitted()
{
    // The DSP usage request names the selected cell's position, or 0 with no selection.
    const auto* selected = view.selectedCell();
    const int position = selected != nullptr ? selected->getPosition() : 0;
    view.edited();
    // After a reorder the chain may auto-split; then DSP usage is asked for and the other views
    // are told.
    view.autoSplitForChainB();
    view.device.getEngine().send (UnitEventCommands::askDspUsage (position));
    view.chainLayoutEdited();
}

void ZDEffectChainView::DragHost::nodesCommitted()
{
    view.edited();
    view.chainLayoutEdited();
}

//==============================================================================
void ZDEffectChainView::resized()
{
    const auto s = sizes();
    const int width = getWidth();
    // The line view covers the whole component; blocks and cells are laid out over it.
    lineChainView->setBounds (getLocalBounds());
    for (int i = 0; i < routingBlocks.size(); ++i)
        layoutRoutingBlock (i);
    // No animation on resize, and each cell's home bounds are stored again.
    layoutCells (false, true);

    const int c20 = s.c20;
    for (int h = 0; h < 7; ++h)
    {
        auto* button = nodeButtons[h];
        place (*button, ChainGeometry::nodeButtonBounds (h, width, s));
        button->setEndNode (false);
        // Inner button h stands for node position h + 1, so positions 1 to 7.
        button->setNodePosition (h + 1);
        if (button->getNodePosition() == lineChainView->getSplitNode())
            button->setNodeType (NODE_SPLIT);
        else if (button->getNodePosition() == lineChainView->getMixerNode())
            button->setNodeType (NODE_MIXER);
        else
            button->setNodeType (NODE_NONE);
        // Only split and mixer buttons are enabled and visible.
        button->setEnabled (button->getNodeType() != NODE_NONE);
        button->setVisible (button->getNodeType() != NODE_NONE);
        // Images are rescaled to a c20 square; an invalid image passes through unchanged.
        const auto scaledTo = [c20] (const juce::Image& i) { return i.isValid() ? i.rescaled (c20, c20) : i; };
        button->setImages (true, true, true, scaledTo (loadButtonImageNormal ("home_chain_btn_source")), 1.0f, {},
                           scaledTo (loadButtonImageHovering ("home_chain_btn_source")), 1.0f, {},
                           scaledTo (loadButtonImageClick ("home_chain_btn_source")), 1.0f, {});
        place (*button, ChainGeometry::nodeButtonBounds (h, width, s));
    }
    for (int j : {ChainDragController::chainBInputButton, ChainDragController::chainBOutputButton})
    {
        auto* button = nodeButtons[j];
        place (*button, ChainGeometry::nodeButtonBounds (j, width, s));
        button->setEndNode (true);
        // The end buttons take the line view's split entry and mixer exit positions.
        button->setNodePosition (j == ChainDragController::chainBInputButton ? lineChainView->getSplitEntryNode()
                                                                             : lineChainView->getMixerExitNode());
        button->setNodeType (j == ChainDragController::chainBInputButton ? NODE_SPLIT : NODE_MIXER);
        button->setEnabled (true);
    }

    for (int i = 0; i < levelMeters.size(); ++i)
        place (*levelMeters[i], ChainGeometry::meterBounds (i, width, s));
    for (int i = 0; i < labels.size(); ++i)
    {
        place (*labels[i], ChainGeometry::labelBounds (i, width, s));
        const bool title = i % 3 == 0;
        // Indices 0 and 3 are "IN" and "OUT", with an 11-unit font; the others use 10.
        labels[i]->setFont (juce::Font ((title ? 11 : 10) * s.r, juce::Font::bold));
    }
}

void ZDEffectChainView::layoutRoutingBlock (int index)
{
    auto* block = routingBlocks[index];
    if (block == nullptr)
        return;
    // With no bounds for its mode the block stays where it is, but its own layout still runs.
    if (const auto b = ChainGeometry::routingBlockBounds (index, block->getDisplayMode(), getWidth(), sizes()))
        place (*block, *b);
    block->resized();
}

void ZDEffectChainView::layoutCells (bool animate, bool storeHome)
{
    const auto s = sizes();
    for (int i = 0; i < cells.size(); ++i)
    {
        auto* cell = cells[i];
        // Positions are renumbered by array index on each layout, so a cell's position follows its
        // place in cells.
        cell->setPosition (i);
        const auto b = ChainGeometry::cellBounds (i, cell->isOnChainB(), getWidth(), s);
        const juce::Rectangle<int> target (b.x, b.y, b.w, b.h);
        if (storeHome)
            cell->setHomeBounds (target);
        if (animate)
            animator.animateComponent (cell, target, 1.0f, 200, true, 0.0, 0.0);
        else
            cell->setBounds (target);
    }
}

//==============================================================================
void ZDEffectChainView::showCell (CollectionCell& cell, const ChainCells::Content& content)
{
    cell.setModule ((short)content.module);
    cell.setCategoryName (content.categoryName);
    cell.setAlgorithmName (content.algorithmName);
    cell.setName (content.categoryName);
    cell.getSwitch().setToggleState (content.on, juce::dontSendNotification);
    cell.repaint();
    // Switch images are updated after the toggle state is set.
    cell.updateSwitchImages();
}

void ZDEffectChainView::refreshChain()
{
    for (int p = 0; p < cells.size(); ++p)
        showCell (*cells[p], ChainCells::contentAt (edit(), p, &catalogue, &device.getIRs()));
}

void ZDEffectChainView::refreshNodes()
{
    auto n = ChainLines::fromPatch (edit());
    // Split entry and mixer exit are set to 1 and 7 whatever the patch holds.
    n.splitEntry = 1;
    n.mixerExit = 7;
    lineChainView->showNodes (n);
    for (auto* b : nodeButtons)
        b->setVisible (b->getNodeType() != NODE_NONE);
}

bool ZDEffectChainView::lastItemSelected (int block, int fromEnd) const
{
    auto& box = routingBlocks[block]->getSourceBox();
    // Compares the selected id with the item count minus fromEnd. With 6 items, fromEnd 0 matches
    // id 6 and fromEnd 1 matches id 5; with fewer than fromEnd + 1 items it is false.
    return box.getNumItems() > fromEnd && box.getSelectedId() == box.getNumItems() - fromEnd;
}

void ZDEffectChainView::refreshRoutingBlocks()
{
    for (auto* block : routingBlocks)
    {
        block->setAlpha (1.0f);
        block->refreshFromPatch();
        const int i = block->getIndex();
        auto mode = ZDInputOutputView::fullDisplay;
        // Block 0 is always full. Block 2 collapses on its last or second-to-last item, otherwise
        // it is full. Blocks 1 and 3 collapse on their last item, otherwise they show output only.
        if (i == 2)
            mode = lastItemSelected (2) || lastItemSelected (2, 1) ? ZDInputOutputView::collapsedDisplay
                                                                   : ZDInputOutputView::fullDisplay;
        else if (i != 0)
            mode = lastItemSelected (i) ? ZDInputOutputView::collapsedDisplay : ZDInputOutputView::outputDisplay;
        bool shown = block->isVisible();
        // Block 1 hides when the split node is 7; blocks 2 and 3 show only while the line view has
        // no split or no mixer node respectively; block 0 keeps its visibility.
        if (i == 1)
            shown = lineChainView->getSplitNode() != 7;
        else if (i == 2)
            shown = lineChainView->getSplitNode() == -1;
        else if (i == 3)
            shown = lineChainView->getMixerNode() == -1;
        // A block whose display changes is laid out hidden: while it shows,
        // JUCE asks the X server whether the window is minimised for every
        // child moved or resized, a round trip each. Not one holding the
        // keyboard, which hiding would take from it.
        if (mode != block->getDisplayMode() && !block->hasKeyboardFocus (true))
            block->setVisible (false);
        block->setDisplayMode (mode);
        layoutRoutingBlock (i);
        // Visibility is set last, after the block has its new layout.
        block->setVisible (shown);
    }
}

//==============================================================================
CollectionCell* ZDEffectChainView::selectedCell() const
{
    for (auto* c : cells)
        if (c->isSelected())
            return c;
    return nullptr;
}

void ZDEffectChainView::cellClicked (CollectionCell* cell)
{
    // Selection is single: every other selected cell is cleared.
    for (auto* c : cells)
        if (c != cell && c->isSelected())
        {
            c->setSelected (false);
            c->repaint();
        }
    cell->setSelected (true);
    cell->repaint();
}

void ZDEffectChainView::inputOutputChanged (ZDInputOutputView* block, juce::ComboBox*)
{
    const int i = block->getIndex();
    // Applies the same display rules as refreshRoutingBlocks to the changed block.
    if (i == 2 && lastItemSelected (2, 1))
        block->setDisplayMode (ZDInputOutputView::collapsedDisplay);
    else if (lastItemSelected (i))
        block->setDisplayMode (i == 0 ? ZDInputOutputView::fullDisplay : ZDInputOutputView::collapsedDisplay);
    else
        block->setDisplayMode (i % 2 == 0 ? ZDInputOutputView::fullDisplay : ZDInputOutputView::outputDisplay);
    layoutRoutingBlock (i);
    block->repaint();

    const auto selected = block->getSourceBox().getSelectedId();
    // Id 3 on block 1 or id 6 on block 2 rewrites the record through makeSerial. The request is
    // built first, the nodes are refreshed, only the seventh inner button stays as a split node,
    // the blocks are refreshed and the request is sent last.
    if ((i == 1 && selected == 3) || (i == 2 && selected == 6))
    {
        const auto request = SlotEdits::makeSerial (edit());
        refreshNodes();
        for (int h = 0; h < 7; ++h)
        {
            auto* b = nodeButtons[h];
            b->setNodeType (h == 6 ? NODE_SPLIT : NODE_NONE);
            b->setEnabled (h == 6);
            b->setVisible (h == 6);
        }
        refreshRoutingBlocks();
        device.getEngine().send (request);
    }
}

void ZDEffectChainView::autoSplitForChainB()
{
    int modules = 0;
    // Counts the chain B cells that hold an algorithm.
    for (int p = ChainLayout::positionsPerChain; p < cells.size(); ++p)
        modules += cells[p]->getAlgorithmName().isNotEmpty() ? 1 : 0;
    // When SlotEdits asks for it, split 1 and mixer 7 are shown, the record is edited, and the
    // whole view refreshes as for a new patch.
    if (!SlotEdits::wantsAutoSplit (modules, lastItemSelected (2), lastItemSelected (3), lineChainView->nodes()))
        return;
    auto n = lineChainView->nodes();
    n.split = 1;
    n.mixer = 7;
    lineChainView->showNodes (n);
    SlotEdits::applyAutoSplit (edit());
    currentPresetUpdated();
}

void ZDEffectChainView::requestCabAlgorithms()
{
    for (auto* cell : cells)
        if (cell->getCategoryName() == "CAB" && cell->getModule() >= 0)
            cabRequests.add (PatchCommands::askModuleAlgorithm (cell->getModule()));
}

//==============================================================================
void ZDEffectChainView::currentPresetUpdated()
{
    // Another patch: the node editor would show the old one's values.
    nodeAdjustWindow.reset();
    // Order: nodes, routing blocks, inner button types from the line view's split and mixer, chain
    // cells; finally the selected cell reports its click again so views that follow the selection
    // reload.
    refreshNodes();
    refreshRoutingBlocks();
    for (int h = 0; h < 7; ++h)
    {
        auto* b = nodeButtons[h];
        if (b->getNodePosition() == lineChainView->getSplitNode())
            b->setNodeType (NODE_SPLIT);
        else if (b->getNodePosition() == lineChainView->getMixerNode())
            b->setNodeType (NODE_MIXER);
        else
            b->setNodeType (NODE_NONE);
        b->setEnabled (b->getNodeType() != NODE_NONE);
        b->setVisible (b->getNodeType() != NODE_NONE);
    }
    refreshChain();
    if (auto* cell = selectedCell())
    {
        cell->tellClicked();
    }
}

void ZDEffectChainView::irNamesUpdated (short irSlot, bool all)
{
    // A renamed user IR may be shown by any cell, not only the selected one.
    if (all || ZDIRManager::isUserSlot (irSlot))
        refreshChain();
}

void ZDEffectChainView::chainNodeValueChanged (int which, short value)
{
    // Indices outside the meters are ignored; the reported value is mapped through levelFor.
    if (juce::isPositiveAndBelow (which, levelMeters.size()))
        levelMeters[which]->setLevel (LevelMeterFrames::levelFor (value));
}

void ZDEffectChainView::deviceDisconnected()
{
    // Meters drop to zero when the unit goes away.
    for (auto* m : levelMeters)
        m->setLevel (0.0f);
}

//==============================================================================
void ZDEffectChainView::copySlot (short module)
{
    // copy fills the clipboard and returns requests; with none there is nothing to send.
    const auto requests = SlotEdits::copy (clipboard, edit(), module);
    if (requests.empty())
        return;
    send (requests);
}

void ZDEffectChainView::pasteSlot (short position, short)
{
    if (!clipboard.hasCopy())
    {
        dialogs.showWarning ("WARNING", "Please copy the data of any slot and try again.", alertLookAndFeel);
        return;
    }
    // Shared by the direct and the confirmed path: the chain and browser refresh before the host
    // edits go out, then auto-split, a DSP usage request for the pasted position and the broadcast
    // follow.
    const auto paste = [this, position]
    {
        const auto requests = SlotEdits::paste (clipboard, edit(), position);
        if (requests.empty())
            return;
        refreshChain();
        if (onSyncEffectBrowser)
            onSyncEffectBrowser();
        sendEdit (requests);
        autoSplitForChainB();
        device.getEngine().send (UnitEventCommands::askDspUsage (position));
        chainLayoutEdited();
    };
    // Confirmation is asked only when the paste replaces a module.
    if (!SlotEdits::pasteReplacesModule (edit(), position))
        return paste();
    // The SafePointer makes the answer do nothing if the view is gone while the dialog is open;
    // only answer 1 pastes.
    juce::Component::SafePointer<ZDEffectChainView> safe (this);
    dialogs.askQuestion ("Paste",
                         "Caution: The effect in the selected slot will be replaced. Are you sure to continue?",
                         "Continue", alertLookAndFeel,
                         [safe, paste] (int answer)
                         {
                             if (safe != nullptr && answer == 1)
                                 paste();
                         });
}

void ZDEffectChainView::clearSlot (short position, short)
{
    // Clearing always asks first; the callback works through the SafePointer, as the view may be
    // deleted meanwhile.
    juce::Component::SafePointer<ZDEffectChainView> safe (this);
    dialogs.askQuestion ("Delete",
                         "Caution: The effect in the selected slot will be cleared. Are you sure to continue?",
                         "Continue", alertLookAndFeel,
                         [safe, position] (int answer)
                         {
                             if (safe == nullptr || answer != 1)
                                 return;
                             const auto requests = SlotEdits::clear (safe->edit(), position);
                             if (requests.empty())
                                 return;
                             // Requests go out raw and are then marked as edited separately.
                             safe->send (requests);
                             safe->refreshChain();
                             if (safe->onSyncEffectBrowser)
                                 safe->onSyncEffectBrowser();
                             safe->edited();
                             safe->chainLayoutEdited();
                         });
}

void ZDEffectChainView::modulStateChanged (CollectionCell* cell)
{
    // Turns the cell's module on or off to match its switch.
    const auto requests = SlotEdits::setModuleOn (edit(), cell->getModule(), cell->getSwitch().getToggleState());
    if (requests.empty())
        return;
    sendEdit (requests);
}

void ZDEffectChainView::applyCategoryNames (CollectionCell& cell, const juce::String& category,
                                            const juce::String& algorithm)
{
    cell.setCategoryName (category);
    cell.setAlgorithmName (algorithm);
    cell.setName (category);
    cell.repaint();
    cell.updateSwitchImages();
}

void ZDEffectChainView::categorySelected (EffectModel* category, int categoryNumber)
{
    auto* cell = selectedCell();
    if (cell == nullptr)
        return;
    // An empty choice means nothing changes; otherwise it carries the names and the requests.
    const auto choice = SlotEdits::selectCategory (edit(), cell->getPosition(), category, categoryNumber, dspValue);
    if (!choice)
        return;
    // The cell's switch is turned on for the new category without notification.
    cell->getSwitch().setToggleState (true, juce::dontSendNotification);
    applyCategoryNames (*cell, choice->categoryName, choice->algorithmName);
    sendEdit (choice->requests);
    autoSplitForChainB();
    chainLayoutEdited();
}

void ZDEffectChainView::algorithmSelected (int categoryNumber, int, const juce::String& categoryName, int code,
                                           const juce::String& algorithmName, int)
{
    auto* cell = selectedCell();
    // A cell without a module ignores algorithm choices.
    if (cell == nullptr || ChainLayout::moduleAt (edit(), cell->getPosition()) < 0)
        return;
    const auto requests = SlotEdits::selectAlgorithm (edit(), cell->getPosition(), categoryNumber, code);
    if (requests.empty())
        return;
    applyCategoryNames (*cell, categoryName,
                        ChainCells::shownAlgorithmName (categoryNumber, code, algorithmName, &device.getIRs()));
    sendEdit (requests);
    constexpr int ampCategory = 5;
    // After an amp algorithm change, with the global general switch at 1, each CAB cell's
    // algorithm is asked for again.
    if (categoryNumber == ampCategory && device.getGlobals().getGlobalRecord().get (GlobalRecord::generalSwitch) == 1)
        requestCabAlgorithms();
}

void ZDEffectChainView::parameterValueChanged (int parameterId, float value)
{
    auto* cell = selectedCell();
    if (cell == nullptr)
        return;
    // Parameter edits from the panel apply to the selected cell's position.
    const auto requests = SlotEdits::setParameter (edit(), cell->getPosition(), parameterId, value);
    if (requests.empty())
        return;
    sendEdit (requests);
}

//==============================================================================
ZDNodeAdjustWindow* ZDEffectChainView::showNodeAdjustWindow (ZDEffectChainViewImageButton* b, juce::Component& owner)
{
    // A button without a node type opens nothing.
    if (b == nullptr || b->getNodeType() == NODE_NONE)
        return nullptr;
    const auto t = b->getNodeType();
    // Chain A feeding chain B in series has no split to edit.
    if (t == NODE_SPLIT && b->getNodePosition() == ChainLayout::lastNodePosition)
        return nullptr;
    // The split mode is read from the record for a reused window; a new one is built from the
    // device and the type alone.
    const auto mode = (short)edit().get (PatchRecord::splitMode);
    if (nodeAdjustWindow != nullptr)
    {
        nodeAdjustWindow->showNode (t, mode);
    }
    else
        nodeAdjustWindow = std::make_unique<ZDNodeAdjustWindow> (device, t);
    // The window keeps its position and takes the owner's size.
    nodeAdjustWindow->setBounds (nodeAdjustWindow->getX(), nodeAdjustWindow->getY(), owner.getWidth(),
                                 owner.getHeight());
    // The window is added to the owner, not this view, and brought to the front without taking
    // focus.
    owner.addAndMakeVisible (*nodeAdjustWindow);
    nodeAdjustWindow->toFront (false);
    return nodeAdjustWindow.get();
}
