/*
 * One chain slot's button. A press hands the cell to the enclosing DragAndDropContainer, and a
 * right-button press also opens the Copy / Paste / Delete menu, whose actions the owner supplies
 * through setMenuActions. Drags and releases are reported to the chain-view listeners as
 * cellDragged or cellClicked, and the module switch reports to the state listeners. Painting reads
 * the category's pictures, the bypass state and the drag flags. Listener loops run from the last
 * index down.
 */
#include "chain/CollectionCell.h"

#include "constants/ConstVar.h"
#include "widgets/PictureLoader.h"

namespace
{
juce::String switchPicture (const juce::String& category, const char* state)
{
    // An empty category gives an empty path instead of a picture name.
    return category.isEmpty() ? juce::String() : "Switch/home_chain_btn_" + category + "_switch_" + state + ".png";
}
} // namespace

CollectionCell::CollectionCell() : juce::Button (juce::String())
{
    // The switch is added hidden and only shows once updateSwitchImages finds a category.
    onOffSwitch = std::make_unique<ZDSwitch> (juce::String(), juce::String());
    onOffSwitch->addListener (this);
    addChildComponent (*onOffSwitch);
}

CollectionCell::~CollectionCell()
{
    onOffSwitch->removeListener (this);
    // The menu draws with this cell's look.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void CollectionCell::addListener (ZDEffectChainViewImageButtonListener* l)
{
    // Null listeners are ignored and duplicates are kept out.
    if (l != nullptr)
        listeners.addIfNotAlreadyThere (l);
}

void CollectionCell::tellClicked()
{
    // The walk runs over a copy, so a listener that adds or removes listeners during the call
    // doesn't change it.
    const auto heard = listeners;
    for (int i = heard.size(); --i >= 0;)
        heard.getUnchecked (i)->cellClicked (this);
}

void CollectionCell::updateSwitchImages()
{
    onOffSwitch->setImages (switchPicture (categoryName, "on"), switchPicture (categoryName, "off"));
    onOffSwitch->setVisible (categoryName.isNotEmpty());
    onOffSwitch->repaint();
}

void CollectionCell::setMenuActions (std::function<bool()> pasteOffered, std::function<void (short)> copy,
                                     std::function<void (short, short)> paste, std::function<void (short, short)> clear)
{
    canPaste = std::move (pasteOffered);
    onCopy = std::move (copy);
    onPaste = std::move (paste);
    onClear = std::move (clear);
}

juce::PopupMenu CollectionCell::buildMenu (bool pasteEnabled)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    // Item ids are the MenuItem values. Paste is greyed and disabled when it isn't offered.
    menu.addColouredItem (copyItem, TRANS ("Copy"), juce::Colour (0xffffffff), true);
    menu.addSeparator();
    menu.addColouredItem (pasteItem, TRANS ("Paste"), juce::Colour (pasteEnabled ? 0xffffffff : 0xff808080),
                          pasteEnabled);
    menu.addSeparator();
    menu.addColouredItem (deleteItem, TRANS ("Delete"), juce::Colour (0xffe04949), true);
    menu.addSeparator();
    return menu;
}

void CollectionCell::menuChosen (int result)
{
    // A dismissed menu returns 0, which matches no item, and a choice whose action was never set
    // does nothing. Copy passes only the module; paste and delete also pass the position as a
    // short.
    if (result == copyItem && onCopy)
        onCopy (module);
    else if (result == pasteItem && onPaste)
        onPaste ((short)position, module);
    else if (result == deleteItem && onClear)
        onClear ((short)position, module);
}

void CollectionCell::mouseDown (const juce::MouseEvent& e)
{
    // Every mouse press on a showing cell starts a container drag described as "swipe" with no
    // image; this happens before the right-button check, so a right click starts one too.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (isShowing() && e.source.isMouse())
            container->startDragging ("swipe", this, juce::ScaledImage(), false);
    if (e.mods.isRightButtonDown())
        openMenu();
}

void CollectionCell::openMenu()
{
    // The menu runs asynchronously; the SafePointer makes the callback do nothing if the cell was
    // deleted in the meantime.
    juce::Component::SafePointer<CollectionCell> safe (this);
    menuOpen = true;
    buildMenu (isPasteOffered())
        .showMenuAsync (juce::PopupMenu::Options(),
                        [safe] (int result)
                        {
                            if (safe == nullptr)
                                return;
                            safe->menuOpen = false;
                            safe->menuChosen (result);
                        });
}

void CollectionCell::mouseDrag (const juce::MouseEvent& e)
{
    // Drag events without travel are ignored.
    if (!e.mouseWasDraggedSinceMouseDown())
        return;
    dragging = true;
    setAlpha (0.4f);
    // paintButton compares this drag-start position with the current position to keep the alpha in
    // step.
    dragStartPosition = position;
    const auto d = e.getOffsetFromDragStart();
    // The size check skips indexes that an earlier callback removed.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->cellDragged (d.x, d.y, this, false);
}

void CollectionCell::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    setAlpha (1.0f);
    dragStartPosition = -1;
    const auto d = e.getOffsetFromDragStart();
    // Worked: a left-button release at offset (2, -2) is a click; one at (3, 0), or any release
    // without the left button, is a drop reported as cellDragged with mouseUp true.
    const bool click = std::abs (d.x) <= 2 && std::abs (d.y) <= 2 && e.mods.isLeftButtonDown();
    juce::Component::SafePointer<CollectionCell> safe (this);
    // The walk stops as soon as a callback deletes the cell.
    for (int i = listeners.size(); --i >= 0 && safe != nullptr;)
        if (i < listeners.size())
        {
            if (click)
                listeners.getUnchecked (i)->cellClicked (this);
            else
                listeners.getUnchecked (i)->cellDragged (d.x, d.y, this, true);
        }
}

void CollectionCell::resized()
{
    // For example, rate 1.5 gives a switch 24 px high, inset 2 px on each side.
    onOffSwitch->setBounds (2, 3, getWidth() - 4, (int)(16 * ConstVar::getInstance()->rate));
}

// An empty slot is never bypassed, whatever its switch's state.
bool CollectionCell::isBypassed() const { return categoryName.isNotEmpty() && !onOffSwitch->getToggleState(); }

void CollectionCell::buttonClicked (juce::Button*)
{
    // Repaints first so the dimming follows the switch, then tells the state listeners; the walk
    // stops if the cell is deleted.
    repaint();
    juce::Component::SafePointer<CollectionCell> safe (this);
    for (int i = stateListeners.size(); --i >= 0 && safe != nullptr;)
        if (i < stateListeners.size())
            stateListeners.getUnchecked (i)->modulStateChanged (this);
}

void CollectionCell::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const float r = ConstVar::getInstance()->rate;
    const int w = getWidth(), h = getHeight();
    const bool bypassed = isBypassed();
    // The font size is clamped to at least 0.1.
    g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 8 * r)));
    g.setColour (bypassed ? juce::Colour (0xff96897d) : juce::Colours::white);
    g.drawFittedText (algorithmName, 0, (int)(48 * r), w, (int)(12 * r), juce::Justification::centred, 1, 1.0f);
    // The alpha is kept at 0.4 while dragging and 1 otherwise, but only while the position still
    // equals the one recorded at drag start.
    if (dragging && dragStartPosition == position && getAlpha() != 0.4f)
        setAlpha (0.4f);
    else if (!dragging && dragStartPosition == position && getAlpha() != 1.0f)
        setAlpha (1.0f);
    if (!isEnabled())
        return;
    // The name is always drawn, but no icon or outline is drawn when the cell or any ancestor is
    // disabled.
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (!p->isEnabled())
            return;

    // An empty slot has no icon to look for.
    const auto icon =
        categoryName.isEmpty() ? juce::Image() : pictures.get ("Switch/home_chain_icon_" + categoryName + ".png");
    // A bypassed module's icon is drawn faint, so the tile reads as off from
    // across the room, not only by its small switch.
    const auto drawInto = [this, &g, bypassed] (const juce::Image& image, int x, int y, int iw, int ih)
    {
        if (!image.isValid())
            return;
        g.setOpacity (bypassed ? 0.3f : 1.0f);
        drawn.draw (g, image, {x, y, iw, ih});
        g.setOpacity (1.0f);
    };
    const auto placeholder = [&]
    { drawInto (pictures.get ("Switch/effects list_icon_none.png"), 1, (int)(10 * r), w, (int)(31 * r)); };
    // When highlighted or selected, the icon is drawn with a rounded outline, or the placeholder
    // if there is no icon. Otherwise the icon is drawn alone, or the placeholder only while
    // dragging, and an empty idle tile shows just its name.
    if (highlighted || selected)
    {
        if (icon.isValid())
        {
            drawInto (icon, 2, (int)(18 * r), w - 4, (int)(31 * r));
            g.setColour (juce::Colour (0xffd9b776));
            g.drawRoundedRectangle (2.0f, 2.5f, (float)w - 4.0f, (float)h - 10 * r - 6.0f, 5 * r, 1.0f);
        }
        else
            placeholder();
    }
    else if (icon.isValid())
        drawInto (icon, 2, (int)(18 * r), w - 4, (int)(31 * r));
    else if (dragging)
        placeholder();
}
