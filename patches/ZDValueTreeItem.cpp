/*
 * Builds and draws the rows of the patch tree from a ValueTree. The root row walks the node's
 * children as patch slots and adds a row for each slot that passes its text and style filter, then
 * tells the host the rows are built. A patch row opens into information rows, one per child node,
 * and each one asks the host for its panel. Painting keeps the current patch's row selected.
 * Clicks, menus, drags and drops all go to PatchRowHost, which owns the store, the menu look and
 * the actions.
 */
#include "patches/ZDValueTreeItem.h"

#include "constants/ConstVar.h"
#include "patches/model/PatchTreeRules.h"

ZDValueTreeItem::ZDValueTreeItem (const juce::ValueTree& n, PatchRowHost& h, bool root, int slot,
                                  const juce::String& text, int style)
    : node (n), host (h), isRoot (root), filterText (text), patchIndex (slot), styleFilter (style)
{
    node.addListener (this);
    // The item is opened as soon as it is built, so itemOpennessChanged fills its children
    // straight away.
    setOpen (true);
}

ZDValueTreeItem::~ZDValueTreeItem()
{
    node.removeListener (this);
    clearSubItems();
}

bool ZDValueTreeItem::mightContainSubItems() { return node.getNumChildren() > 0; }

juce::String ZDValueTreeItem::getUniqueName() const { return node["name"].toString(); }

void ZDValueTreeItem::itemOpennessChanged (bool isNowOpen)
{
    // On close the children go; on a reopen that already has children they are cleared first so
    // the rows are not added twice.
    if (!isNowOpen || getNumSubItems() > 0)
    {
        clearSubItems();
        if (!isNowOpen)
            return;
    }
    if (isRoot)
    {
        buildPatchRows();
        return;
    }
    for (int i = 0; i < node.getNumChildren(); ++i)
        addSubItem (new ValueTreeItemCustom (&host.rowMenuLook(), node.getChild (i), host, patchIndex));
}

void ZDValueTreeItem::buildPatchRows()
{
    const auto& presets = host.patchStore();
    // The child index is also the patch slot, capped at numPatches. Rows skipped by the filter
    // leave gaps, so each row keeps its slot in patchIndex rather than its position.
    for (int i = 0; i < node.getNumChildren() && i < PresetManager::numPatches; ++i)
    {
        if (!PatchTreeRules::rowShown (presets.getPatch (i), filterText, styleFilter))
            continue;
        // Child rows get no filter of their own: empty text and style -1.
        addSubItem (new ZDValueTreeItem (node.getChild (i), host, false, i, {}, -1));
    }
    // The host is told only once, after every row that passed has been added.
    host.patchRowsBuilt();
}

int ZDValueTreeItem::getItemHeight() const { return scaled (25); }

void ZDValueTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isRoot)
        return;
    const auto& presets = host.patchStore();
    const float w = (float)width, h = (float)height;

    // The background alternates by bank, and a half-pixel line at the bottom separates the rows.
    g.fillAll (juce::Colour (PatchTreeRules::isDarkBank (patchIndex) ? 0xff262629 : 0xff2b2b2e));
    g.setColour (juce::Colour (0xff1d1d1f));
    g.drawLine (0.0f, h - 0.5f, w, h - 0.5f, 0.5f);

    const bool current = patchIndex == presets.getCurrentPatch();
    // The current patch's row always shows as selected.
    if (current && !isSelected())
    {
        // Passing false adds to the selection without clearing it; the tree is repainted because
        // the selection changed during a paint.
        setSelected (true, false);
        if (auto* tree = getOwnerView())
            tree->repaint();
    }

    juce::Colour text (0xffffffff);
    if (isSelected())
    {
        g.fillAll (juce::Colour (0xffe4b262));
        text = juce::Colour (0xff000000);
        // The flag records what this paint showed, so it holds the state from the last paint.
        highlighted = true;
    }
    else
    {
        highlighted = false;
        // A row the arrow keys have marked but not yet selected gets a dimmer tint.
        if (pendingSelect)
            g.fillAll (juce::Colour (0xff504536));
    }

    g.setColour (text);
    g.setFont (juce::Font (scaledf (10)));
    slotText.draw (g, PatchTreeRules::slotName (patchIndex), {scaled (8), 0, scaled (34), height},
                   juce::Justification::centredLeft);
    nameText.draw (g, presets.getPatch (patchIndex).getName(), {scaled (45), 0, width - (scaled (40) + 2), height},
                   juce::Justification::centredLeft);
    // The asterisk marks unsaved edits and is drawn only on the current patch's row while it shows
    // as selected.
    if (presets.isCurrentPatchEdited() && isSelected() && current)
        g.drawText ("*", 2, 0, 5, height, juce::Justification::centredLeft, false);
}

void ZDValueTreeItem::itemClicked (const juce::MouseEvent& e)
{
    if (isRoot)
        return;
    const auto& mods = e.mods;
    // Clicks with Shift, Ctrl or Command held return here without calling the host.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown())
        return;

    if (mods.isPopupMenu())
    {
        // Open rows are closed before the menu opens.
        host.closeAllRows();
        // The tree hands the event relative to this row.
        const auto inTree = e.position + getItemPosition (false).getPosition().toFloat();
        host.showRowMenu (buildPatchMenu(),
                          e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (inTree).roundToInt()
                                                      : e.getScreenPosition(),
                          patchIndex);
        return;
    }
    host.rowClicked (patchIndex);
}

void ZDValueTreeItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    if (isRoot)
        return;
    // A right double-click only opens the row and never closes it.
    if (e.mods.isPopupMenu())
    {
        if (!isOpen())
            setOpen (true);
        return;
    }
    // Toggling one row closes every other open visible row, so a double-click leaves at most one
    // of them open.
    const bool openThis = !isOpen();
    for (auto* row : host.visiblePatchRows())
        if (row != this && row->isOpen())
            row->setOpen (false);
    setOpen (openThis);
}

juce::var ZDValueTreeItem::getDragSourceDescription()
{
    // An empty var refuses the drag: the root, any row while the tree is filtered, and any
    // unselected row.
    if (isRoot || host.isFilterActive() || !isSelected())
        return {};
    // The row is closed first so its information row is not dragged along with it.
    if (isOpen())
        setOpen (false);
    return "patchRows";
}

int ZDValueTreeItem::dropTarget (int insertIndex) const
{
    std::vector<int> visible;
    // The slots of the visible rows are passed in screen order, which the rule needs to turn an
    // insert position into a slot.
    for (auto* row : host.visiblePatchRows())
        visible.push_back (row->patchIndex);
    return PatchTreeRules::dropTargetSlot (!isRoot, patchIndex, insertIndex, visible);
}

void ZDValueTreeItem::filesDropped (const juce::StringArray& files, int insertIndex)
{
    const int target = dropTarget (insertIndex);
    juce::Array<juce::File> paths;
    for (const auto& f : files)
        paths.add (juce::File (f));
    host.filesDroppedOnSlot (target, paths);
}

void ZDValueTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex)
{
    auto* tree = getOwnerView();
    if (tree == nullptr)
        return;
    const int target = dropTarget (insertIndex);
    juce::Array<juce::ValueTree> nodes;
    juce::Array<int> slots;
    // Only selected patch rows are collected, and their nodes and slots stay in matching order.
    for (int i = 0; i < tree->getNumSelectedItems(); ++i)
        if (auto* row = dynamic_cast<ZDValueTreeItem*> (tree->getSelectedItem (i)); row != nullptr && !row->isRoot)
        {
            nodes.add (row->node);
            slots.add (row->patchIndex);
        }
    host.rowsDropped (nodes, slots, node, target);
}

bool ZDValueTreeItem::isSinglePatch() const
{
    const int current = host.patchStore().getCurrentPatch();
    // The count starts at 1 for this row. Another visible row adds one if it is selected or holds
    // the current patch; for example one other selected row gives 2, which is false.
    int count = 1;
    for (auto* row : host.visiblePatchRows())
    {
        if (row == this)
            continue;
        if (row->isSelected())
            ++count;
        else if (row->patchIndex == current)
            ++count;
    }
    return count == 1;
}

juce::PopupMenu ZDValueTreeItem::buildPatchMenu()
{
    juce::PopupMenu menu, catalog;
    // The container's look: a rebuild may delete this row while its menu is
    // up. The catalogue takes its parent window's look; a look named in it
    // would be held by the open menu until its window is gone.
    menu.setLookAndFeel (&host.rowMenuLook());
    const auto& presets = host.patchStore();
    juce::StringArray styles;
    for (int i = 0; i < PresetManager::numStyles; ++i)
        styles.add (presets.getStyleName (i));

    const auto entries = PatchTreeRules::patchMenuEntries (isSinglePatch(), host.holdsCopy(), styles);
    auto toItem = [] (const PatchTreeRules::MenuEntry& e)
    {
        // Catalog entries keep their text as given (style names); the other entries are
        // translated.
        juce::PopupMenu::Item item (e.inCatalog ? e.text : juce::translate (e.text));
        item.itemID = e.id;
        item.colour = juce::Colour (e.colour);
        item.isEnabled = e.enabled;
        return item;
    };
    for (const auto& e : entries)
        if (e.inCatalog)
            catalog.addItem (toItem (e));

    bool catalogAdded = false;
    for (const auto& e : entries)
    {
        if (e.inCatalog)
            continue;
        // The catalogue follows Export.
        if (!catalogAdded && e.id != PatchTreeRules::MenuId::importPatches &&
            e.id != PatchTreeRules::MenuId::exportPatches)
        {
            menu.addSubMenu (juce::translate ("Catalog"), catalog, true);
            catalogAdded = true;
        }
        menu.addItem (toItem (e));
    }
    return menu;
}

//==============================================================================
ValueTreeItemCustom::ValueTreeItemCustom (PopupMenuLookAndFeel* l, const juce::ValueTree& n, PatchRowHost& h, int slot)
    : look (l), node (n), host (h), patchIndex (slot)
{
    node.addListener (this);
}

ValueTreeItemCustom::~ValueTreeItemCustom()
{
    node.removeListener (this);
    clearSubItems();
}

void ValueTreeItemCustom::itemOpennessChanged (bool isNowOpen)
{
    // Children are always cleared first, so reopening never duplicates them.
    clearSubItems();
    if (!isNowOpen)
        return;
    for (int i = 0; i < node.getNumChildren(); ++i)
        addSubItem (new ValueTreeItemCustom (look, node.getChild (i), host, patchIndex));
}

int ValueTreeItemCustom::getItemHeight() const { return scaled (99); }

std::unique_ptr<juce::Component> ValueTreeItemCustom::createItemComponent()
{
    if (auto view = host.makeInformationView (patchIndex, look))
        return view;
    // An empty component stands in when the host makes no panel, so the row still takes its
    // height.
    return std::make_unique<juce::Component>();
}
