#include "patches/ZDValueTreeItem.h"

#include "constants/ConstVar.h"
#include "patches/ZDPresetTreeView.h"
#include "patches/model/PatchTreeRules.h"

ZDValueTreeItem::ZDValueTreeItem (const juce::ValueTree& n, ZDPresetTreeView* o, bool root, int slot,
                                  const juce::String& text, int style)
    : filterText (text), patchIndex (slot), styleFilter (style), node (n), owner (o), isRoot (root)
{
    node.addListener (this);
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
        addSubItem (new ValueTreeItemCustom (&popupLook, node.getChild (i), owner, patchIndex));
}

void ZDValueTreeItem::buildPatchRows()
{
    if (owner == nullptr)
        return;
    auto& presets = owner->getPresets();
    for (int i = 0; i < node.getNumChildren() && i < PresetManager::numPatches; ++i)
    {
        if (!PatchTreeRules::rowShown (presets.getPatch (i), filterText, styleFilter))
            continue;
        addSubItem (new ZDValueTreeItem (node.getChild (i), owner, false, i, {}, -1));
    }
    owner->getEngine().broadcast<&MIDIListener::currentPresetUpdated>();
}

int ZDValueTreeItem::getItemHeight() const { return scaled (25); }

void ZDValueTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isRoot || owner == nullptr)
        return;
    const auto& presets = owner->getPresets();
    const float w = (float)width, h = (float)height;

    g.fillAll (juce::Colour (PatchTreeRules::isDarkBank (patchIndex) ? 0xff262629 : 0xff2b2b2e));
    g.setColour (juce::Colour (0xff1d1d1f));
    g.drawLine (0.0f, h - 0.5f, w, h - 0.5f, 0.5f);

    const bool current = patchIndex == presets.getCurrentPatch();
    // The current patch's row always shows as selected.
    if (current && !isSelected())
    {
        setSelected (true, false);
        if (auto* tree = getOwnerView())
            tree->repaint();
    }

    juce::Colour text (0xffffffff);
    if (isSelected())
    {
        g.fillAll (juce::Colour (0xffe4b262));
        text = juce::Colour (0xff000000);
        highlighted = true;
    }
    else
    {
        highlighted = false;
        if (pendingSelect)
            g.fillAll (juce::Colour (0xff504536));
    }

    g.setColour (text);
    g.setFont (juce::Font (scaledf (10)));
    g.drawText (PatchTreeRules::slotName (patchIndex), scaled (8), 0, scaled (34), height,
                juce::Justification::centredLeft, false);
    g.drawText (presets.getPatch (patchIndex).getName(), scaled (45), 0, width - (scaled (40) + 2), height,
                juce::Justification::centredLeft, false);
    if (presets.isCurrentPatchEdited() && isSelected() && current)
        g.drawText ("*", 2, 0, 5, height, juce::Justification::centredLeft, false);
}

void ZDValueTreeItem::itemClicked (const juce::MouseEvent& e)
{
    if (isRoot || owner == nullptr)
        return;
    const auto& mods = e.mods;
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown())
        return;

    if (mods.isPopupMenu())
    {
        owner->treeView.closeAllRows();
        owner->treeView.repaint();
        // The tree hands the event relative to this row.
        const auto inTree = e.position + getItemPosition (false).getPosition().toFloat();
        openPatchMenu (e.eventComponent != nullptr ? e.eventComponent->localPointToGlobal (inTree).roundToInt()
                                                   : e.getScreenPosition());
        return;
    }
    // The arrows step through the list from now on, whatever had the
    // keyboard before.
    if (owner->treeView.isShowing())
        owner->treeView.grabKeyboardFocus();
    // The tree reports the press; the patch changes on the release (the
    // container's mouseUp), unless the pointer moved.
    owner->armedClickSlot = patchIndex;
}

void ZDValueTreeItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    if (isRoot || owner == nullptr)
        return;
    if (e.mods.isPopupMenu())
    {
        if (!isOpen())
            setOpen (true);
        return;
    }
    const bool openThis = !isOpen();
    for (auto* row : owner->treeView.patchRows())
        if (row != this && row->isOpen())
            row->setOpen (false);
    setOpen (openThis);
}

juce::var ZDValueTreeItem::getDragSourceDescription()
{
    if (isRoot || owner == nullptr || owner->treeView.filterActive || !isSelected())
        return {};
    if (isOpen())
        setOpen (false);
    return "patchRows";
}

int ZDValueTreeItem::dropTarget (int insertIndex) const
{
    std::vector<int> visible;
    if (owner != nullptr)
        for (auto* row : owner->treeView.patchRows())
            visible.push_back (row->patchIndex);
    return PatchTreeRules::dropTargetSlot (!isRoot, patchIndex, insertIndex, visible);
}

void ZDValueTreeItem::filesDropped (const juce::StringArray& files, int insertIndex)
{
    if (owner == nullptr)
        return;
    const int target = dropTarget (insertIndex);
    juce::Array<juce::File> paths;
    for (const auto& f : files)
        paths.add (juce::File (f));
    owner->getViewEvents().broadcast<&ViewListener::presetFilesDropped> (target, paths);
}

void ZDValueTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex)
{
    if (owner == nullptr)
        return;
    const int target = dropTarget (insertIndex);
    juce::Array<juce::ValueTree> nodes;
    juce::Array<int> slots;
    auto& tree = owner->treeView;
    for (int i = 0; i < tree.getNumSelectedItems(); ++i)
        if (auto* row = dynamic_cast<ZDValueTreeItem*> (tree.getSelectedItem (i)); row != nullptr && !row->isRoot)
        {
            nodes.add (row->node);
            slots.add (row->patchIndex);
        }
    movePatches (tree, nodes, slots, node, target);
}

bool ZDValueTreeItem::isSinglePatch() const
{
    if (owner == nullptr)
        return false;
    const int current = owner->getPresets().getCurrentPatch();
    int count = 1;
    for (auto* row : owner->treeView.patchRows())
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
    if (owner == nullptr)
        return menu;
    // The container's look: a rebuild may delete this row while its menu is
    // up. The catalogue takes its parent window's look; a look named in it
    // would be held by the open menu until its window is gone.
    menu.setLookAndFeel (&owner->menuLook);
    const auto& presets = owner->getPresets();
    juce::StringArray styles;
    for (int i = 0; i < PresetManager::numStyles; ++i)
        styles.add (presets.getStyleName (i));

    const auto entries =
        PatchTreeRules::patchMenuEntries (isSinglePatch(), owner->clipboard.copySource() != -1, styles);
    auto toItem = [] (const PatchTreeRules::MenuEntry& e)
    {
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

void ZDValueTreeItem::openPatchMenu (juce::Point<int> pointerOnScreen)
{
    auto menu = buildPatchMenu();
    juce::Component* parent = owner->mainView != nullptr ? owner->mainView : static_cast<juce::Component*> (owner);
    const auto options =
        juce::PopupMenu::Options()
            .withParentComponent (parent)
            .withTargetScreenArea (juce::Rectangle<int> (pointerOnScreen, pointerOnScreen + juce::Point<int> (1, 1)))
            .withMaximumNumColumns (1)
            .withStandardItemHeight (scaled (20));
    owner->menuShown = true;
    menu.showMenuAsync (options, [container = juce::Component::SafePointer<ZDPresetTreeView> (owner),
                                  slot = patchIndex] (int result) { presetMenuCallback (result, container, slot); });
}

void presetMenuCallback (int menuResult, juce::Component::SafePointer<ZDPresetTreeView> container, int patchIndex)
{
    if (container == nullptr)
        return;
    container->menuShown = false;
    if (container->menuHandler)
        container->menuHandler (menuResult, patchIndex);
}

//==============================================================================
ValueTreeItemCustom::ValueTreeItemCustom (PopupMenuLookAndFeel* l, const juce::ValueTree& n, ZDPresetTreeView* o,
                                          int slot)
    : look (l), node (n), owner (o), patchIndex (slot)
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
    clearSubItems();
    if (!isNowOpen)
        return;
    for (int i = 0; i < node.getNumChildren(); ++i)
        addSubItem (new ValueTreeItemCustom (look, node.getChild (i), owner, patchIndex));
}

int ValueTreeItemCustom::getItemHeight() const { return scaled (99); }

std::unique_ptr<juce::Component> ValueTreeItemCustom::createItemComponent()
{
    if (owner != nullptr && owner->makeInformationView)
        if (auto view = owner->makeInformationView (patchIndex, look))
            return view;
    return std::make_unique<juce::Component>();
}
