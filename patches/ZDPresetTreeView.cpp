#include "patches/ZDPresetTreeView.h"

#include "constants/ConstVar.h"
#include "device/reports/HostEdits.h"

#include <functional>

// Paints the list as it paints itself, and drops the list's own repaints of
// its whole area while held; its rows' and other parts' repaints pass.
class ZDTreeView::WholeRepaintHold final : public juce::CachedComponentImage
{
public:
    explicit WholeRepaintHold (juce::Component& c) : list (c) {}

    void paint (juce::Graphics& g) override { list.paintEntireComponent (g, false); }
    bool invalidateAll() override { return !held; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    bool held = false;

private:
    juce::Component& list;
};

ZDTreeView::ZDTreeView (ZDPresetTreeView& o, Scheduler& clock) : owner (o)
{
    wholeRepaints = new WholeRepaintHold (*this);
    setCachedComponentImage (wholeRepaints);
    getViewport()->getViewedComponent()->addComponentListener (&opaqueRows);
    blockTimer = clock.createTimer ([this] { timerCallback (0); });
    applyTimer = clock.createTimer ([this] { timerCallback (1); });
}

ZDTreeView::~ZDTreeView()
{
    getViewport()->getViewedComponent()->removeComponentListener (&opaqueRows);
    blockTimer.reset();
    applyTimer.reset();
}

void ZDTreeView::OpaqueRows::componentChildrenChanged (juce::Component& rows)
{
    // JUCE adds each row's component last, holding the item's own component
    // if it makes one.
    if (auto* row = rows.getChildComponent (rows.getNumChildComponents() - 1))
        row->setOpaque (row->getNumChildComponents() == 0);
}

std::vector<ZDValueTreeItem*> ZDTreeView::patchRows() const
{
    // The patch rows are the hidden root's items, in the order they are
    // shown; an open row's information row is an item of its own. Walked as
    // items: finding a row by its number walks the tree from the top.
    std::vector<ZDValueTreeItem*> rows;
    auto* root = getRootItem();
    if (root == nullptr || !root->isOpen())
        return rows;
    rows.reserve ((size_t)root->getNumSubItems());
    for (int i = 0; i < root->getNumSubItems(); ++i)
        if (auto* row = dynamic_cast<ZDValueTreeItem*> (root->getSubItem (i)); row != nullptr && !row->isRootRow())
            rows.push_back (row);
    return rows;
}

int ZDTreeView::laidOutTop (const juce::TreeViewItem& row) const
{
    // As JUCE places them: each shown item right below the one before, an
    // open item's items below it, from the hidden root's bottom.
    auto* root = getRootItem();
    if (root == nullptr)
        return row.getItemPosition (false).getY();
    int y = isRootItemVisible() ? root->getItemHeight() : 0;
    const std::function<bool (const juce::TreeViewItem&)> reach = [&] (const juce::TreeViewItem& item)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            const auto* sub = item.getSubItem (i);
            if (sub == &row)
                return true;
            y += sub->getItemHeight();
            if (sub->isOpen() && reach (*sub))
                return true;
        }
        return false;
    };
    return root->isOpen() && reach (*root) ? y : row.getItemPosition (false).getY();
}

bool ZDTreeView::showsWholeRow (const juce::TreeViewItem& row) const
{
    const auto* view = getViewport();
    const int top = laidOutTop (row), viewTop = view->getViewPositionY();
    return top >= viewTop && top + row.getItemHeight() <= viewTop + view->getViewHeight();
}

void ZDTreeView::scrollToShowRow (const juce::TreeViewItem& row)
{
    // The list only shrinks before it is laid out again here (rows close):
    // a position that fits the laid-out list fits the list as it stands.
    auto* view = getViewport();
    const int top = laidOutTop (row), bottom = top + row.getItemHeight();
    const int viewTop = view->getViewPositionY(), viewHeight = view->getViewHeight();
    if (top < viewTop)
        whileRowsHidden ([view, top] { view->setViewPosition (view->getViewPositionX(), top); });
    else if (bottom > viewTop + viewHeight)
        whileRowsHidden ([view, y = bottom - viewHeight] { view->setViewPosition (view->getViewPositionX(), y); });
}

void ZDTreeView::selectOnlyRowInPlace (juce::TreeViewItem& row)
{
    std::vector<juce::TreeViewItem*> changed{&row};
    if (auto* root = getRootItem())
        for (int i = 0; i < root->getNumSubItems(); ++i)
            if (auto* item = root->getSubItem (i); item->isSelected())
                changed.push_back (item);
    {
        const juce::ScopedValueSetter<bool> hold (wholeRepaints->held, true);
        clearSelectedItems();
        row.setSelected (true, true, juce::dontSendNotification);
    }
    for (auto* item : changed)
        item->repaintItem();
}

void ZDTreeView::whileRowsHidden (const std::function<void()>& scroll)
{
    // A scroll adds and deletes row components, and each change to a showing
    // one costs an X round trip; hidden, it costs none.
    auto* rows = getViewport()->getViewedComponent();
    // A field of an information row keeps the keyboard: hiding would take it.
    if (rows == nullptr || !rows->isVisible() || rows->hasKeyboardFocus (true))
        return scroll();
    rows->setVisible (false);
    const juce::ScopeGuard showAgain{[rows] { rows->setVisible (true); }};
    scroll();
}

void ZDTreeView::scrollToKeepItemVisible (const juce::TreeViewItem* item)
{
    whileRowsHidden ([this, item] { juce::TreeView::scrollToKeepItemVisible (item); });
}

void ZDTreeView::closeAllRows()
{
    for (auto* row : patchRows())
        if (row->isOpen())
            row->setOpen (false);
}

bool ZDTreeView::keyPressed (const juce::KeyPress& key)
{
    if (keyBlock != 0)
        return false;
    closeAllRows();
    keyBlock = keyBlockMs;
    blockTimer->startTimer (keyBlockMs);
    applyTimer->startTimer (applyDelayMs);

    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        pendingStep -= 1;
        showPendingRow();
    }
    else if (key.isKeyCode (juce::KeyPress::downKey))
    {
        pendingStep += 1;
        showPendingRow();
    }

    const auto mods = key.getModifiers();
    const bool onlyCommand =
        mods.isCommandDown() && !mods.isShiftDown() && !mods.isAltDown() &&
        (mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier)) ==
            juce::ModifierKeys::commandModifier;
    if ((key.getKeyCode() == 'A' || key.getKeyCode() == 'a') && onlyCommand)
        owner.getViewEvents().broadcast<&ViewListener::selectAllPresets>();
    return false;
}

void ZDTreeView::showPendingRow()
{
    // The rows in the order shown, walked once: finding each by its number
    // walks the tree from the top.
    std::vector<juce::TreeViewItem*> shown;
    const std::function<void (juce::TreeViewItem&)> walk = [&] (juce::TreeViewItem& item)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            auto* sub = item.getSubItem (i);
            shown.push_back (sub);
            if (sub->isOpen())
                walk (*sub);
        }
    };
    if (auto* root = getRootItem(); root != nullptr && root->isOpen())
        walk (*root);

    const int last = (int)shown.size() - 1;
    std::vector<bool> targets (shown.size(), false);
    for (int c = 0; c <= last; ++c)
    {
        if (!shown[(size_t)c]->isSelected())
            continue;
        int target = c + pendingStep;
        if (target < 0)
        {
            target = 0;
            pendingStep = -c;
        }
        else if (target > last)
        {
            target = last;
            pendingStep = last - c;
        }
        targets[(size_t)target] = true;
    }
    for (int r = 0; r <= last; ++r)
        if (auto* row = dynamic_cast<ZDValueTreeItem*> (shown[(size_t)r]))
        {
            row->setPendingSelect (targets[(size_t)r]);
            if (row->isPendingSelect())
                scrollToKeepItemVisible (row);
            row->repaintItem();
        }
}

void ZDTreeView::applyPendingRows (bool downwards)
{
    // The pending rows are collected first: a selection may rebuild nothing,
    // but it closes rows, which renumbers them.
    std::vector<ZDValueTreeItem*> pending;
    for (auto* row : patchRows())
        if (row->isPendingSelect())
            pending.push_back (row);
    for (auto* row : pending)
    {
        if (downwards && row->isOpen())
            row->setOpen (false);
        row->setPendingSelect (false);
        owner.selectPatchFromList (*row);
    }
    if (downwards)
        for (auto* row : patchRows())
            if (!row->isPendingSelect() && !row->isSelected() && row->isOpen())
                row->setOpen (false);
}

void ZDTreeView::timerCallback (int timerId)
{
    if (timerId == 0)
    {
        keyBlock = 0;
        blockTimer->stopTimer();
        return;
    }
    if (pendingStep == 0)
        return;
    const bool downwards = pendingStep > 0;
    applyTimer->stopTimer();
    pendingStep = 0;
    applyPendingRows (downwards);
}

//==============================================================================
ZDPresetTreeView::ZDPresetTreeView (DeviceContext& d, ViewEvents& v)
    : treeView (*this, d.getManager().getScheduler()), device (d), viewEvents (v)
{
    treeView.setRootItemVisible (false);
    treeView.setDefaultOpenness (true);
    treeView.setMultiSelectEnabled (true);
    treeView.setIndentSize (0);
    treeView.setOpenCloseButtonsVisible (false);
    treeView.setColour (juce::TreeView::backgroundColourId, juce::Colour (0x00000000));
    treeView.clearSelectedItems();
    addAndMakeVisible (treeView);
    treeView.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (&focusWatch);
    // Registered first, so the rows' first refresh selects the current patch.
    getEngine().addListener (this);
    viewEvents.addListener (this);
    rebuildPresetTree ({}, -1);
}

ZDPresetTreeView::~ZDPresetTreeView()
{
    juce::Desktop::getInstance().removeFocusChangeListener (&focusWatch);
    treeView.removeMouseListener (this);
    getEngine().removeListener (this);
    viewEvents.removeListener (this);
    // A row menu still up uses this container's look.
    if (menuShown)
        juce::PopupMenu::dismissAllActiveMenus();
    treeView.setRootItem (nullptr);
    rootItem.reset();
}

void createPresetTree (juce::ValueTree& root, const ZDPresetTreeView& container)
{
    root = juce::ValueTree ("Item");
    root.setProperty ("name", "root", nullptr);
    for (int i = 0; i < container.getNumPatches(); ++i)
    {
        juce::ValueTree patch ("Item");
        patch.setProperty ("name", "patch" + juce::String (i), nullptr);
        juce::ValueTree info ("Item");
        info.setProperty ("name", "info" + juce::String (i), nullptr);
        patch.appendChild (info, nullptr);
        root.appendChild (patch, nullptr);
    }
}

void ZDPresetTreeView::rebuildPresetTree (const juce::String& filterText, int styleFilter)
{
    treeView.setRootItem (nullptr);
    rootItem.reset();
    juce::ValueTree root;
    createPresetTree (root, *this);
    PatchRowHost& host = *this;
    rootItem = std::make_unique<ZDValueTreeItem> (root, host, true, 0, filterText, styleFilter);
    treeView.setRootItem (rootItem.get());
}

void ZDPresetTreeView::mouseUp (const juce::MouseEvent& e)
{
    finishClick (e.getMouseDownScreenPosition(), e.getScreenPosition());
}

void ZDPresetTreeView::finishClick (juce::Point<int> down, juce::Point<int> up)
{
    const int slot = armedClickSlot;
    armedClickSlot = -1;
    if (!PresetManager::isValidPatch (slot) || slot == getPresets().getCurrentPatch())
        return;
    if (std::abs (up.x - down.x) > 9 || std::abs (up.y - down.y) > 4)
        return;
    for (auto* row : treeView.patchRows())
        if (row->getPatchIndex() == slot)
            return selectPatchFromList (*row);
}

void ZDPresetTreeView::selectPatch (const ZDValueTreeItem& row)
{
    device.getLink().requests.selectPatch (row.getPatchIndex());
}

void ZDPresetTreeView::selectPatchFromList (const ZDValueTreeItem& row)
{
    keysBackAfterSwitch = true;
    selectPatch (row);
}

juce::Array<int> ZDPresetTreeView::getSelectedPresetRows() const
{
    juce::Array<int> slots;
    for (auto* row : treeView.patchRows())
        if (row->isSelected() || row->isHighlighted())
            slots.add (row->getPatchIndex());
    return slots;
}

void ZDPresetTreeView::resized()
{
    const int w = getWidth(), h = getHeight();
    const int innerH = juce::jmax (0, h - 16);
    treeView.setBounds (8, 8, juce::jmax (0, w - 16), innerH - juce::jmin (innerH, 4));
}

void ZDPresetTreeView::repaintSelectedRows()
{
    for (auto* row : treeView.patchRows())
        if (row->isSelected())
            row->repaintItem();
}

void ZDPresetTreeView::repaintRow (int patch)
{
    for (auto* row : treeView.patchRows())
        if (row->getPatchIndex() == patch)
            row->repaintItem();
}

void ZDPresetTreeView::repaintAllRows()
{
    for (auto* row : treeView.patchRows())
        row->repaintItem();
}

void ZDPresetTreeView::bigData_transmission_complete (TRANSMISSION_TYPE type, TRANSMISSION_STATE)
{
    if (type != TRANSMISSION_PATCH_DATA)
        return;
    getEngine().post (
        [safe = SafePointer<ZDPresetTreeView> (this)]
        {
            if (safe == nullptr)
                return;
            if (safe->getPresets().hasFactoryResetOccurred())
                safe->repaintAllRows();
            else
                safe->repaintSelectedRows();
        });
}

void ZDPresetTreeView::presetListItemChanged (PresetListChange change, short index)
{
    if (change == PresetListChange::onePatch)
        repaintRow (index);
    else
        repaintSelectedRows();
}

void ZDPresetTreeView::presetSelectRequested (short index)
{
    const auto rows = treeView.patchRows();
    const int n = (int)rows.size();
    for (int r = 0; r < n; ++r)
    {
        auto* row = rows[(size_t)r];
        if (!row->isSelected())
            continue;
        if (row->getPatchIndex() < index && r != n - 1)
        {
            rows[(size_t)r + 1]->setPendingSelect (true);
            treeView.applyPendingRows (true);
            return;
        }
    }
    for (int r = 0; r < n; ++r)
    {
        auto* row = rows[(size_t)r];
        if (!row->isSelected())
            continue;
        if (r != 0 && row->getPatchIndex() > index)
        {
            rows[(size_t)r - 1]->setPendingSelect (true);
            treeView.applyPendingRows (false);
            return;
        }
    }
}

void ZDPresetTreeView::selectAllPresets()
{
    for (auto* row : treeView.patchRows())
        if (row->canBeSelected())
        {
            row->setSelected (true, false, juce::dontSendNotification);
            row->repaintItem();
        }
    treeView.repaint();
}

void ZDPresetTreeView::currentPresetUpdated()
{
    // A switch started here may have passed through a progress window, which
    // takes the keyboard; the list asks for it back once the switch is done.
    if (keysBackAfterSwitch)
        getEngine().post (
            [safe = SafePointer<ZDPresetTreeView> (this)]
            {
                if (safe != nullptr)
                    safe->takeKeysBack (juce::Component::getCurrentlyFocusedComponent());
            });
    const int current = getPresets().getCurrentPatch();
    bool closedAny = false;
    ZDValueTreeItem* currentRow = nullptr;
    for (auto* row : treeView.patchRows())
    {
        if (row->isOpen())
        {
            row->setOpen (false);
            closedAny = true;
        }
        row->setHighlighted (row->getPatchIndex() == current);
        if (row->getPatchIndex() == current)
            currentRow = row;
    }
    if (currentRow == nullptr)
        return;
    // JUCE lays the whole list out again and repaints it for every scroll
    // call, even when the row is in view already and nothing moves. The rows
    // just closed have not moved yet: the scroll goes where they move to.
    if (closedAny || !treeView.showsWholeRow (*currentRow))
    {
        treeView.clearSelectedItems();
        currentRow->setSelected (true, true, juce::dontSendNotification);
        treeView.scrollToShowRow (*currentRow);
    }
    else
    {
        treeView.selectOnlyRowInPlace (*currentRow);
    }
}

void ZDPresetTreeView::takeKeysBack (juce::Component* focused)
{
    if (!keysBackAfterSwitch || !treeView.isShowing())
        return;
    auto* window = getTopLevelComponent();
    // Anything the user chose inside the window keeps the keyboard; another
    // window's focus is waited out.
    if (focused != nullptr && focused != window)
    {
        if (window->isParentOf (focused) && !treeView.isParentOf (focused) && focused != &treeView)
            keysBackAfterSwitch = false;
        return;
    }
    // Nothing focused while another program is in front: the window is not
    // pulled back over it.
    auto* peer = window->getPeer();
    if (focused == nullptr && (peer == nullptr || !peer->isFocused()))
        return;
    // The system hands the keyboard to the window itself when it comes
    // back (or to nothing): it goes on to the list.
    treeView.grabKeyboardFocus();
}

void ZDPresetTreeView::presetEdited (bool modified)
{
    auto& presets = getPresets();
    if (presets.isCurrentPatchEdited() == modified)
        return;
    presets.setCurrentPatchEdited (modified);
    repaintSelectedRows();
}

//==============================================================================
void ZDPresetTreeView::patchRowsBuilt()
{
    HostEdits (getEngine(), getPresets()).currentPatchShown (HostEdits::Notice::now);
}

void ZDPresetTreeView::rowClicked (int patchIndex)
{
    // The arrows step through the list from now on, whatever had the
    // keyboard before.
    if (treeView.isShowing())
        treeView.grabKeyboardFocus();
    // The tree reports the press; the patch changes on the release (mouseUp),
    // unless the pointer moved.
    armedClickSlot = patchIndex;
}

void ZDPresetTreeView::closeAllRows()
{
    treeView.closeAllRows();
    treeView.repaint();
}

void ZDPresetTreeView::showRowMenu (juce::PopupMenu menu, juce::Point<int> pointerOnScreen, int patchIndex)
{
    juce::Component* parent = mainView != nullptr ? mainView : static_cast<juce::Component*> (this);
    const auto options =
        juce::PopupMenu::Options()
            .withParentComponent (parent)
            .withTargetScreenArea (juce::Rectangle<int> (pointerOnScreen, pointerOnScreen + juce::Point<int> (1, 1)))
            .withMaximumNumColumns (1)
            .withStandardItemHeight (scaled (20));
    menuShown = true;
    menu.showMenuAsync (options, [container = SafePointer<ZDPresetTreeView> (this), slot = patchIndex] (int result)
                        { presetMenuCallback (result, container, slot); });
}

void presetMenuCallback (int menuResult, juce::Component::SafePointer<ZDPresetTreeView> container, int patchIndex)
{
    if (container == nullptr)
        return;
    container->menuShown = false;
    if (container->menuHandler)
        container->menuHandler (menuResult, patchIndex);
}

void ZDPresetTreeView::rowsDropped (const juce::Array<juce::ValueTree>& nodes, const juce::Array<int>& slots,
                                    const juce::ValueTree& receivingNode, int target)
{
    movePatches (treeView, nodes, slots, receivingNode, target);
}

void ZDPresetTreeView::filesDroppedOnSlot (int target, const juce::Array<juce::File>& files)
{
    viewEvents.broadcast<&ViewListener::presetFilesDropped> (target, files);
}

std::unique_ptr<juce::Component> ZDPresetTreeView::makeInformationView (int patchIndex, PopupMenuLookAndFeel* look)
{
    return informationViewFactory ? informationViewFactory (patchIndex, look) : nullptr;
}
